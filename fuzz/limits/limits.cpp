// Runs every derive on very large and very deep items, each in a child
// process, and reports per case what came out, the time taken and the
// child's peak memory. A case that crashes or runs past the time limit is a
// finding; the exit status counts them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "fuzz/support/test_package.h"
#include "zorv_ecs_macros/src/entry_table.h"
#include "zorv_syntax/src/lexer.h"

namespace {

// Wall-clock seconds for one derive on one case, counted in the child.
constexpr int kTimeLimitSeconds = 60;

// The source is a function so that a large text is built when its case is reached and released
// after it. The name is printed and also matched against the command-line filter.
struct Case {
  const char* name;
  std::function<std::string()> source;
};

// Reserves the final size first, so megabyte texts are built without regrowing.
std::string repeat(std::string_view text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Writes the index between the two texts: "V" and ", " with 3 give "V0, V1, V2, ".
std::string numbered(std::string_view before, std::string_view after, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i)
    out += std::string(before) + std::to_string(i) + std::string(after);
  return out;
}

// The megabyte cases divide 1 << 20 by the length of the repeated text: "u8, " has 4 bytes and is
// written 262,144 times, "1, " has 3 and is written 349,525 times. The other cases count members
// or nesting levels, which stress list handling and recursion.
const std::vector<Case> kCases = {
    {"1 MB doc comment", [] { return "#[doc = \"" + std::string(1 << 20, 'x') + "\"] struct A;"; }},
    {"1 MB of tuple type",
     [] { return "struct A { a: (" + repeat("u8, ", (1 << 20) / 4) + ") }"; }},
    {"1 MB of attribute",
     [] { return "#[component(on_add = f(" + repeat("1, ", (1 << 20) / 3) + "))] struct A;"; }},
    {"10,000 named fields",
     [] { return "struct A { " + numbered("pub f", ": u32, ", 10000) + "}"; }},
    {"10,000 tuple fields", [] { return "struct A(" + repeat("u32, ", 10000) + ");"; }},
    {"10,000 entity fields",
     [] { return "struct A { " + numbered("#[entities] f", ": Entity, ", 10000) + "}"; }},
    {"10,000 variants", [] { return "enum A { " + numbered("V", ", ", 10000) + "}"; }},
    {"10,000 variants with fields",
     [] { return "enum A { " + numbered("V", "(u8, Entity), ", 10000) + "}"; }},
    {"10,000 generic parameters", [] { return "struct A<" + numbered("T", ", ", 10000) + ">;"; }},
    {"nesting 10,000: parentheses",
     [] { return "struct A { a: " + repeat("(", 10000) + "u8" + repeat(")", 10000) + " }"; }},
    {"nesting 10,000: generic arguments",
     [] { return "struct A { a: " + repeat("Vec<", 10000) + "u8" + repeat(">", 10000) + " }"; }},
    {"nesting 10,000: references", [] { return "struct A { a: " + repeat("&", 10000) + "u8 }"; }},
    {"nesting 10,000: unary expression",
     [] { return "enum A { V = " + repeat("!", 10000) + "1 }"; }},
    {"nesting 10,000: binary expression",
     [] { return "enum A { V = " + repeat("1 + ", 10000) + "1 }"; }},
    {"nesting 10,000: require expression",
     [] { return "#[require(A = " + repeat("-", 10000) + "1)] struct B;"; }},
    {"nesting 10,000: closures",
     [] { return "#[component(on_add = " + repeat("|x| ", 10000) + "1)] struct B;"; }},
    {"nesting 10,000: bounds",
     [] { return "struct A<T: " + repeat("Fn() -> ", 10000) + "u8>(T);"; }},
    {"nesting 10,000: qualified paths",
     [] {
       // Openers come first and closers last, so two levels would read "<<u8 as T>::X as T>::X".
       return "struct A { a: " + repeat("<", 10000) + "u8" + repeat(" as T>::X", 10000) + " }";
     }},
};

// Runs in the child: what the derive gave, in a few words.
std::string run_case(const zorv_ecs_macros::DeriveEntry& entry, const std::string& source) {
  auto tokens = zorv_syntax::lex(source);
  if (!tokens) return "lex error: " + tokens.error().messages()[0].text;
  const zorv_fuzz::Outcome outcome = zorv_fuzz::run_derive(entry.function, *tokens);
  // A stop comes back as a string and is an ordinary answer here. It must be handled first, since
  // std::get below throws if the outcome holds another alternative.
  if (const auto* message = std::get_if<std::string>(&outcome)) return "stop: " + *message;
  const auto& output = std::get<zorv_syntax::TokenStream>(outcome);
  // Runs in the child as well, so its time and memory are part of the figures.
  zorv_fuzz::check_round_trip(output);
  const std::string text = output.to_string();
  // rfind with position 0 tests the beginning of the text alone, without searching a large output.
  // An error that comes later in the text is reported as output.
  if (text.rfind(":: core :: compile_error !", 0) == 0) {
    return "compile error: " + text.substr(0, 120);
  }
  return "output: " + std::to_string(text.size()) + " bytes";
}

struct Measured {
  std::string outcome;
  double seconds;
  long peak_kib;
  bool finding;
};

// Each measurement gets its own process, so a stack overflow ends the child and not the run, and
// the peak memory belongs to this one case. The outcome text comes back through a pipe, the way
// the child ended through its wait status.
Measured measure(const zorv_ecs_macros::DeriveEntry& entry, const std::string& source) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) zorv_fuzz::fail("pipe failed");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    // Set after the fork because a child does not inherit a pending alarm. SIGALRM is left at its
    // default action, which kills the process even in the middle of a deep recursion.
    alarm(kTimeLimitSeconds);
    const std::string outcome = run_case(entry, source);
    // _exit skips the flush of stdio buffers. The child holds a copy of the parent's unflushed
    // output, such as the table header, and a normal exit could print it again.
    if (write(pipe_ends[1], outcome.data(), outcome.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent has to give up its copy of the write end, or read would never see the end of the
  // stream once the child is gone.
  close(pipe_ends[1]);
  std::string outcome;
  char buffer[4096];
  // Drains the pipe before waiting, so a child blocked on a full pipe cannot leave both processes
  // waiting for each other.
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  // wait4 reaps the child and returns the resource usage of that child, where getrusage would
  // combine the children so far.
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bool finding = false;
  // A death by signal replaces the outcome text: SIGALRM means the time limit was reached, while a
  // segmentation fault, for example, is reported as a crash with its name.
  if (WIFSIGNALED(status)) {
    finding = true;
    outcome = WTERMSIG(status) == SIGALRM ? "TIMEOUT"
                                          : "CRASH: " + std::string(strsignal(WTERMSIG(status)));
  } else if (WEXITSTATUS(status) != 0) {
    // Stops, lexer errors and compile errors exit with 0 and are not findings; another exit code
    // is one, and whatever text arrived is kept behind it.
    finding = true;
    outcome = "FAILED: exit " + std::to_string(WEXITSTATUS(status)) + " " + outcome;
  }
  return {outcome, seconds, usage.ru_maxrss, finding};
}

}  // namespace

int main(int argc, char** argv) {
  zorv_fuzz::use_test_package();
  // A substring filter on case names: "nesting" selects the nine nesting cases, and no argument
  // runs the whole table.
  const std::string only = argc > 1 ? argv[1] : "";
  int findings = 0;
  std::printf("%-38s %-14s %8s %10s  %s\n", "case", "derive", "seconds", "peak KiB", "outcome");
  for (const Case& c : kCases) {
    if (!only.empty() && std::string(c.name).find(only) == std::string::npos) continue;
    // Built once per case in the parent; the children forked for each derive inherit it.
    const std::string source = c.source();
    for (const auto& entry : zorv_ecs_macros::derive_entries()) {
      const Measured m = measure(entry, source);
      findings += m.finding;
      // The derive's name is printed with an explicit length, so it needs no terminating null.
      std::printf("%-38s %-14.*s %8.3f %10ld  %s\n", c.name, static_cast<int>(entry.name.size()),
                  entry.name.data(), m.seconds, m.peak_kib, m.outcome.substr(0, 100).c_str());
      // Shows each row as soon as it is measured and leaves nothing buffered for the next fork to
      // copy.
      std::fflush(stdout);
    }
  }
  std::printf("findings: %d\n", findings);
  // The status is 1 for any number of findings; the count itself is in the line printed above.
  return findings == 0 ? 0 : 1;
}
