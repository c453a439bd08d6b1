// Binary operators, assignment, ranges and casts. Operators wait on a stack
// until one that binds less tightly arrives, so a long chain of operators
// costs a loop, not a recursion per term.
#include <string_view>
#include <vector>

#include "zorv_syntax/src/internal/expr_parser.h"
#include "zorv_syntax/src/internal/grammar.h"

namespace zorv_syntax::expr {

namespace {

struct Operator {
  enum class Form { Binary, Assign, Range, Cast };
  Form form;
  Prec prec;
  size_t width;         // tokens it takes
  bool closed = false;  // `..=`, whose end is required
  bool comparison() const { return form == Form::Binary && prec == Prec::Compare; }
  bool right_assoc() const { return prec == Prec::Assign; }
};

struct Spelling {
  std::string_view text;
  Prec prec;
};

// Longest first wherever one spelling begins another.
constexpr Spelling kBinary[] = {
    {"<<=", Prec::Assign}, {">>=", Prec::Assign}, {"+=", Prec::Assign},  {"-=", Prec::Assign},
    {"*=", Prec::Assign},  {"/=", Prec::Assign},  {"%=", Prec::Assign},  {"^=", Prec::Assign},
    {"&=", Prec::Assign},  {"|=", Prec::Assign},  {"&&", Prec::And},     {"||", Prec::Or},
    {"<<", Prec::Shift},   {">>", Prec::Shift},   {"==", Prec::Compare}, {"<=", Prec::Compare},
    {"!=", Prec::Compare}, {">=", Prec::Compare}, {"+", Prec::Sum},      {"-", Prec::Sum},
    {"*", Prec::Product},  {"/", Prec::Product},  {"%", Prec::Product},  {"^", Prec::BitXor},
    {"&", Prec::BitAnd},   {"|", Prec::BitOr},    {"<", Prec::Compare},  {">", Prec::Compare},
};

std::optional<Operator> peek_operator(const ParseStream& input) {
  using Form = Operator::Form;
  if (input.peek_op("..=")) return Operator{Form::Range, Prec::Range, 3, true};
  if (input.peek_op("..")) return Operator{Form::Range, Prec::Range, 2};
  if (input.peek_op("->") || input.peek_op("=>")) return std::nullopt;
  for (const Spelling& spelling : kBinary) {
    if (input.peek_op(spelling.text)) {
      return Operator{Form::Binary, spelling.prec, spelling.text.size()};
    }
  }
  if (input.peek_punct('=')) return Operator{Form::Assign, Prec::Assign, 1};
  if (input.peek_keyword("as")) return Operator{Form::Cast, Prec::Cast, 1};
  return std::nullopt;
}

Node combined(const Operator& op) {
  switch (op.form) {
    case Operator::Form::Assign:
      return Node{Expr::Kind::Assign};
    case Operator::Form::Range:
      return Node{Expr::Kind::Range};
    case Operator::Form::Cast:
      return Node{Expr::Kind::Cast};
    case Operator::Form::Binary:
      break;
  }
  return Node{Expr::Kind::Binary, op.comparison()};
}

// Folds the waiting operators that bind more tightly than `next` into their
// operands; the result of the last fold is `next`'s left operand.
void reduce(std::vector<Node>& operands, std::vector<Operator>& waiting, const Operator& next) {
  while (!waiting.empty()) {
    const Operator& top = waiting.back();
    bool binds_first = top.prec > next.prec || (top.prec == next.prec && !next.right_assoc());
    if (!binds_first) break;
    operands.pop_back();
    operands.back() = combined(top);
    waiting.pop_back();
  }
}

// `a..` has no end when what follows cannot begin one.
bool range_has_end(const ParseStream& input, bool allow_struct) {
  if (!allow_struct && input.peek_group(Delimiter::Brace)) return false;
  return can_begin_expr(input);
}

// Rust refuses postfix operators straight after a cast type.
Result<void> check_cast(const ParseStream& input) {
  const char* what = nullptr;
  if (input.peek_punct('.') && !input.peek_op("..")) {
    if (input.peek_keyword("await", 1)) {
      what = "`.await`";
    } else if (input.peek_ident(1) &&
               (input.peek_group(Delimiter::Parenthesis, 2) || input.peek_op("::", 2))) {
      what = "a method call";
    } else {
      what = "a field access";
    }
  } else if (input.peek_punct('?')) {
    what = "`?`";
  } else if (input.peek_group(Delimiter::Bracket)) {
    what = "indexing";
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    what = "a function call";
  }
  if (!what) return {};
  return input.error(std::string("casts cannot be followed by ") + what);
}

}  // namespace

Result<Node> prefix_range_expr(ParseStream& input, bool allow_struct) {
  bool closed = input.peek_op("..=");
  for (size_t i = closed ? 3 : 2; i > 0; --i) input.advance();
  if (closed || range_has_end(input, allow_struct)) {
    ZORV_CHECK(binary_expr(input, allow_struct, Prec::Or));
  }
  return Node{Expr::Kind::Range};
}

Result<Node> binary_expr(ParseStream& input, bool allow_struct, Prec base) {
  std::vector<Node> operands;
  std::vector<Operator> waiting;
  ZORV_ASSIGN_OR_RETURN(Node first, unary_expr(input, allow_struct));
  operands.push_back(std::move(first));
  while (true) {
    std::optional<Operator> op = peek_operator(input);
    if (!op || op->prec < base) break;
    reduce(operands, waiting, *op);
    Node& left = operands.back();
    // A range is never the left operand of another operator.
    if (left.kind == Expr::Kind::Range) break;
    if (op->comparison() && left.kind == Expr::Kind::Binary && left.comparison) {
      return input.error("comparison operators cannot be chained");
    }
    for (size_t i = 0; i < op->width; ++i) input.advance();
    if (op->form == Operator::Form::Cast) {
      // `x as u8 + 1` adds one: the type takes no `+`.
      ZORV_CHECK(grammar::parse_type(input, false));
      ZORV_CHECK(check_cast(input));
      left = combined(*op);
      continue;
    }
    if (op->form == Operator::Form::Range && !op->closed && !range_has_end(input, allow_struct)) {
      left = combined(*op);
      continue;
    }
    waiting.push_back(*op);
    ZORV_ASSIGN_OR_RETURN(Node operand, unary_expr(input, allow_struct));
    operands.push_back(std::move(operand));
  }
  reduce(operands, waiting, Operator{Operator::Form::Binary, Prec::Min, 0});
  return std::move(operands.back());
}

}  // namespace zorv_syntax::expr
