/*
 * Turns a derive input's generics and fields into the pieces that query templates interpolate:
 * generics split with extra lifetimes in front, higher-ranked forms of the field types, and
 * parallel per-field lists. query_generics picks the fresh lifetimes once and returns them with
 * the split forms, so that a caller can pass the same `a` on to higher_ranked_types. There a new
 * LifetimeBinder per type first rewrites the tokens and then reports the lifetimes it handed out;
 * its state carries from the one step to the other.
 */
#include "zorv_ecs_macros/src/world_query_model.h"

#include <string>
#include <utility>

#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macros::world_query {

using zorv_syntax::Fields;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::Template;
using zorv_syntax::TokenStream;

namespace {

QueryLifetimes query_lifetimes(const zorv_syntax::Generics& generics) {
  using zorv_macro_utils::label::fresh_lifetime;
  return {fresh_lifetime("__w", generics), fresh_lifetime("__s", generics),
          fresh_lifetime("__wlong", generics), fresh_lifetime("__wshort", generics),
          fresh_lifetime("__a", generics)};
}

}  // namespace

// Takes `generics` by value, so the insertions stay in this copy and query_generics can pass the
// same item's generics twice.
zorv_syntax::SplitGenerics split_with_lifetimes(
    zorv_syntax::Generics generics, std::initializer_list<zorv_syntax::Lifetime> lifetimes) {
  size_t index = 0;
  for (const zorv_syntax::Lifetime& lifetime : lifetimes) {
    zorv_syntax::LifetimeParam param{{}, lifetime, std::nullopt, {}};
    // The rising index keeps the list's order: {w, s} on `<T>` gives `<'__w, '__s, T>`.
    generics.insert_param(index++, zorv_syntax::GenericParam{std::move(param)});
  }
  return generics.split_for_impl();
}

QueryGenerics query_generics(const zorv_syntax::Generics& generics) {
  QueryLifetimes lifetimes = query_lifetimes(generics);
  // Braced initializers run left to right, so `lifetimes` is moved from after both splits have
  // read it.
  return {generics.split_for_impl(), split_with_lifetimes(generics, {lifetimes.w}),
          split_with_lifetimes(generics, {lifetimes.w, lifetimes.s}), std::move(lifetimes)};
}

namespace {

// Binds the item's lifetimes that a type names to the lifetimes of a binder,
// the first to `a`, each further one to a fresh `a` with a number appended.
class LifetimeBinder {
 public:
  LifetimeBinder(const zorv_syntax::Generics& generics, const zorv_syntax::Lifetime& a)
      : generics_(generics), a_(a) {}

  // For `&'w Foo<'s, 'w>` on an item declaring both, the result is `&'__a Foo<'__a1, '__a>`.
  // `'static` and lifetimes bound inside the type are not declared by the item and pass through.
  TokenStream rebind(const TokenStream& tokens) {
    TokenStream out;
    const auto& trees = tokens.trees();
    for (size_t i = 0; i < trees.size(); ++i) {
      const zorv_syntax::TokenTree& tree = trees[i];
      if (tree.is_group()) {
        const zorv_syntax::Group& group = tree.group();
        out.push(zorv_syntax::Group(group.delimiter(), rebind(group.stream()), group.span(),
                                    group.span_open(), group.span_close()));
      } else if (tree.is_punct('\'') && i + 1 < trees.size() && trees[i + 1].is_ident() &&
                 declared(trees[i + 1].ident().text())) {
        const Ident& name = trees[i + 1].ident();
        out.push(tree);
        out.push(Ident(bound_name(name.text()), name.span()));
        // The name was consumed together with its quote; without this step it would be pushed a
        // second time.
        ++i;
      } else {
        out.push(tree);
      }
    }
    return out;
  }

  // The binder's lifetimes, in the order the type first names them; `a`
  // alone when it names none.
  std::vector<zorv_syntax::Lifetime> binder() const {
    if (bound_.empty()) return {a_};
    std::vector<zorv_syntax::Lifetime> lifetimes;
    for (const auto& [name, lifetime] : bound_) lifetimes.push_back(lifetime);
    return lifetimes;
  }

 private:
  bool declared(const std::string& name) const {
    for (const auto* param : generics_.lifetimes()) {
      if (param->lifetime.ident.text() == name) return true;
    }
    return false;
  }

  std::string bound_name(const std::string& name) {
    for (const auto& [item_name, lifetime] : bound_) {
      if (item_name == name) return lifetime.ident.text();
    }
    // The arguments are evaluated before the insertion, so size() is 1 for the second name, which
    // yields `'__a1`.
    bound_.emplace_back(
        name, bound_.empty() ? a_
                             : zorv_macro_utils::label::fresh_lifetime(
                                   a_.ident.text() + std::to_string(bound_.size()), generics_));
    return bound_.back().second.ident.text();
  }

  const zorv_syntax::Generics& generics_;
  const zorv_syntax::Lifetime& a_;
  std::vector<std::pair<std::string, zorv_syntax::Lifetime>> bound_;
};

}  // namespace

std::vector<TokenStream> higher_ranked_types(const std::vector<TokenStream>& types,
                                             const zorv_syntax::Generics& generics,
                                             const zorv_syntax::Lifetime& a) {
  static const Template predicate_type("for<#(#binder),*> #F", {"binder", "F"});
  std::vector<TokenStream> out;
  for (const TokenStream& type : types) {
    LifetimeBinder binder(generics, a);
    // Must run before binder(): the rewrite fills the list that binder() reads, and with the list
    // still empty the predicate would bind `'__a` alone.
    const TokenStream rebound = binder.rebind(type);
    out.push_back(predicate_type({{"binder", binder.binder()}, {"F", rebound}}));
  }
  return out;
}

namespace {

std::vector<Ident> field_slots(const std::vector<Member>& members) {
  std::vector<Ident> slots;
  for (const Member& member : members) {
    slots.push_back(zorv_syntax::format_ident("field{}", {member}, member.span));
  }
  return slots;
}

}  // namespace

QueryFields query_fields(const Fields& fields) {
  QueryFields lists;
  for (const auto* field : fields.fields.values()) {
    lists.field_types.push_back(field->type.tokens);
    lists.field_attrs.push_back(field->attrs);
    lists.field_visibilities.push_back(field->vis);
  }
  lists.members = zorv_macro_utils::item::members_at_type(fields);
  // Reads the members filled just above, so it has to come second. Position 0 gives `field0`, a
  // field `mask` gives `fieldmask`.
  lists.slots = field_slots(lists.members);
  return lists;
}

}  // namespace zorv_ecs_macros::world_query
