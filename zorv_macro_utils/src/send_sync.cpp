#include "zorv_macro_utils/src/send_sync.h"

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_macro_utils::send_sync {

void add_send_sync_predicate(zorv_syntax::Generics& generics) {
  // Every token is at the call site, so the predicate is built once.
  static const zorv_syntax::TokenStream bound =
      zorv_syntax::Template("Self: #Send + #Sync + 'static", {"Send", "Sync"})(
          {{"Send", fq_std::FQSend{}}, {"Sync", fq_std::FQSync{}}});
  generics.make_where_clause().push(
      zorv_syntax::WherePredicate{zorv_syntax::WherePredicate::Kind::Type, bound});
}

}  // namespace zorv_macro_utils::send_sync
