// zorv-expand DERIVE [FILE]: runs one derive on one item, as the compiler
// would, and prints the generated code.
#include <stdlib.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/zorv-expand/compile_errors.h"
#include "tools/zorv-expand/options.h"
#include "tools/zorv-expand/rustfmt.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/error.h"
#include "zorv_syntax/src/lexer.h"

namespace {

using zorv_syntax::Span;

constexpr int kNoError = 0;
constexpr int kCompileErrors = 1;
constexpr int kStopped = 2;
// Also returned when the input file cannot be read.
constexpr int kBadUsage = 64;

// Reads the whole input at once. Nothing is returned when the file cannot be opened or reading it
// breaks off; the standard input branch always gives a string.
std::optional<std::string> read_source(const std::optional<std::string>& file) {
  if (!file) return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // The test is on `in`, not on `text`: inserting an empty file sets the fail bit of `text`, yet
  // an empty file is valid input and gives an empty string.
  if (in.bad()) return std::nullopt;
  return text.str();
}

void report(const std::string& file, Span at, const std::string& message) {
  std::cerr << file << ':' << at.line << ':' << at.column << ": error: " << message << '\n';
}

// Where errors at the call site point: the item's first token.
Span item_start(const zorv_syntax::TokenStream& tokens) {
  if (!tokens.empty() && tokens[0].span().line != 0) return tokens[0].span();
  return Span{0, 1, 1};
}

int expand(const zorv_expand::Options& options) {
  const std::string file = options.file.value_or("<stdin>");
  const std::optional<std::string> source = read_source(options.file);
  if (!source) {
    std::cerr << "zorv-expand: cannot read " << file << '\n';
    return kBadUsage;
  }
  // Must happen before the derive runs, so that a lookup of the variable during the run finds this
  // value. The 1 replaces a value inherited from the environment.
  if (options.manifest_dir) setenv("CARGO_MANIFEST_DIR", options.manifest_dir->c_str(), 1);

  auto tokens = zorv_syntax::lex(*source);
  if (!tokens) {
    for (const auto& message : tokens.error().messages()) report(file, message.start, message.text);
    return kCompileErrors;
  }
  // parse_options has already turned away names that find_derive does not know, so the pointer is
  // not null here.
  const zorv_ecs_macros::DeriveEntry& entry = *zorv_ecs_macros::find_derive(options.derive);
  zorv_syntax::TokenStream output;
  try {
    output = entry.function(*tokens);
  } catch (const zorv_syntax::Stop& stop) {
    std::cerr << "error: " << stop.what() << '\n';
    return kStopped;
  } catch (const std::exception& error) {
    std::cerr << "error: internal error in derive(" << entry.name << "): " << error.what() << '\n';
    return kStopped;
  }

  const std::string code = output.to_string();
  // The code is printed even if it carries compile errors. If rustfmt gives nothing, the
  // unformatted code is printed instead.
  std::cout << (options.pretty ? zorv_expand::rustfmt(code).value_or(code + '\n') : code + '\n');
  // Works on the tokens, not on the printed code, because only the tokens still have spans into
  // the source.
  const auto errors = zorv_expand::compile_errors(output);
  for (const auto& error : errors) {
    report(file, error.span.line == 0 ? item_start(*tokens) : error.span, error.message);
  }
  return errors.empty() ? kNoError : kCompileErrors;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = zorv_expand::parse_options(argc, argv);
  if (const auto* usage = std::get_if<zorv_expand::UsageError>(&parsed)) {
    std::cerr << "zorv-expand: " << usage->message << '\n' << zorv_expand::kUsage;
    return kBadUsage;
  }
  const auto& options = std::get<zorv_expand::Options>(parsed);
  if (options.help) {
    std::cout << zorv_expand::kUsage;
    return kNoError;
  }
  return expand(options);
}
