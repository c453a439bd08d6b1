#include "zorv_macro_utils/src/send_sync.h"

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_macro_utils::send_sync {

void add_send_sync_predicate(zorv_syntax::Generics& generics) {
  static const zorv_syntax::Template bound("Self: #Send + #Sync + 'static", {"Send", "Sync"});
  zorv_syntax::WherePredicate predicate{
      zorv_syntax::WherePredicate::Kind::Type,
      bound({{"Send", fq_std::FQSend{}}, {"Sync", fq_std::FQSync{}}})};
  generics.make_where_clause().push(std::move(predicate));
}

}  // namespace zorv_macro_utils::send_sync
