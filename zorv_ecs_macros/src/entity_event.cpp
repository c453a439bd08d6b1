/*
 * Expands a struct into Event and EntityEvent impls, plus SetEntityEventTarget when the event
 * propagates. checked_attributes first reads the options and rejects a conflicting pair;
 * entity_event_expansion then finds the field that holds the target entity, adds the Send and Sync
 * predicate to a copy of the generics and fills the templates. The attribute record decides the
 * trigger type and whether the setter is emitted, while the target member is what the generated
 * accessors read and write.
 */
#include <optional>

#include "zorv_ecs_macros/src/engine_path.h"
#include "zorv_ecs_macros/src/entry.h"
#include "zorv_ecs_macros/src/event.h"
#include "zorv_ecs_macros/src/impl_bindings.h"
#include "zorv_ecs_macros/src/lib.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/item.h"
#include "zorv_macro_utils/src/label.h"
#include "zorv_macro_utils/src/send_sync.h"
#include "zorv_syntax/src/quote.h"
#include "zorv_syntax/src/syntax.h"

namespace zorv_ecs_macros::event {

using zorv_syntax::DeriveInput;
using zorv_syntax::Error;
using zorv_syntax::Field;
using zorv_syntax::Fields;
using zorv_syntax::Member;
using zorv_syntax::ParseNestedMeta;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::Span;
using zorv_syntax::TokenStream;
using zorv_syntax::Type;

namespace {

struct EntityEventAttributes {
  // True for `auto_propagate` as well, so code that asks whether the event propagates needs to
  // test only this flag.
  bool propagate = false;
  bool auto_propagate = false;
  // Set only by `propagate = Type`; when it is empty on a propagating event, trigger_type falls
  // back to ChildOf.
  std::optional<Type> traversal;
  std::optional<Type> trigger;
};

Result<EntityEventAttributes> entity_event_attributes(const DeriveInput& input) {
  // Declared outside the loop so that a key repeated in a second `entity_event` attribute is also
  // caught as a duplicate.
  std::vector<std::string> seen;
  EntityEventAttributes attributes;
  for (const auto& attr : input.attrs) {
    if (!attr.path().is_ident("entity_event")) continue;
    ZORV_CHECK(zorv_syntax::parse_nested_meta(attr, [&](ParseNestedMeta& meta) -> Result<void> {
      ZORV_ASSIGN_OR_RETURN(std::string key, unseen_key(meta, seen));
      if (key == "auto_propagate") {
        attributes.propagate = true;
        attributes.auto_propagate = true;
      } else if (key == "propagate") {
        attributes.propagate = true;
        // A bare `propagate` is complete in itself, so a value is read only when `=` follows.
        // `auto_propagate, propagate = T` is accepted in either order and gives both flags and the
        // traversal T.
        if (meta.input.peek_punct('=')) {
          ZORV_ASSIGN_OR_RETURN(zorv_syntax::ParseStream * value, meta.value());
          ZORV_ASSIGN_OR_RETURN(attributes.traversal, zorv_syntax::parse_type(*value));
        }
      } else if (key == "trigger") {
        ZORV_ASSIGN_OR_RETURN(zorv_syntax::ParseStream * value, meta.value());
        ZORV_ASSIGN_OR_RETURN(attributes.trigger, zorv_syntax::parse_type(*value));
      } else {
        return meta.error("unsupported attribute: " + key);
      }
      seen.push_back(std::move(key));
      return {};
    }));
  }
  return attributes;
}

// Runs on the finished record, so the order of the keys does not matter. `trigger` with
// `auto_propagate` is rejected too, because that key also sets `propagate`.
Result<void> check_trigger_conflict(const DeriveInput& input,
                                    const EntityEventAttributes& attributes) {
  if (attributes.trigger && attributes.propagate) {
    return Error::spanned(
        input, "Cannot define both #[entity_event(trigger)] and #[entity_event(propagate)]");
  }
  return {};
}

bool is_event_target(const Field& field) {
  return zorv_macro_utils::item::has_attribute(field.attrs, "event_target");
}

// The first field in declaration order that meets either condition wins: in `{ #[event_target]
// victim: Entity, entity: Entity }` the target is victim. Only for named fields, since `ident` is
// dereferenced unchecked.
Result<Member> named_target(const Fields& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields.fields[i];
    if (field.ident->text() == "entity" || is_event_target(field)) {
      return Member::named(*field.ident);
    }
  }
  return Error(fields.span(),
               "EntityEvent derive expected a field name 'entity' or a field annotated with "
               "#[event_target].");
}

Result<Member> unnamed_target(const Fields& fields) {
  using zorv_macro_utils::item::member_at_call_site;
  // A single field needs no annotation. With several, one must carry it: `(u32, #[event_target]
  // Entity)` gives member 1. An empty tuple struct falls through to the error.
  if (fields.size() == 1) return member_at_call_site(fields.fields[0], 0);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (is_event_target(fields.fields[i])) return member_at_call_site(fields.fields[i], i);
  }
  return Error(fields.span(),
               "EntityEvent derive expected unnamed structs with one field or with a field "
               "annotated with #[event_target].");
}

// An explicit trigger is used as written, a plain event gets EntityTrigger, and a propagating one
// gets PropagateEntityTrigger. With `auto_propagate` alone the last becomes
// `PropagateEntityTrigger<true, Self, &'static ChildOf>`, with ChildOf written under the crate
// path.
TokenStream trigger_type(const EntityEventAttributes& attributes, const Path& path) {
  if (attributes.trigger) return to_token_stream(*attributes.trigger);
  static const zorv_syntax::Template entity_trigger("#P::event::EntityTrigger", {"P"});
  if (!attributes.propagate) return entity_trigger({{"P", path}});
  static const zorv_syntax::Template child_of("&'static #P::hierarchy::ChildOf", {"P"});
  const TokenStream traversal =
      attributes.traversal ? to_token_stream(*attributes.traversal) : child_of({{"P", path}});
  const zorv_syntax::Ident auto_propagate(attributes.auto_propagate ? "true" : "false",
                                          Span::call_site());
  static const zorv_syntax::Template propagate(
      "#P::event::PropagateEntityTrigger<#auto, Self, #traversal>", {"P", "auto", "traversal"});
  return propagate({{"P", path}, {"auto", auto_propagate}, {"traversal", traversal}});
}

// `generics` is the extended copy, not `input.generics`; `input` supplies only the name. The
// target field can be of any type that implements ContainsEntity, not just Entity.
TokenStream entity_event_impls(const DeriveInput& input, const zorv_syntax::Generics& generics,
                               const Path& path, const EntityEventAttributes& attributes,
                               const Member& member) {
  const auto split = generics.split_for_impl();
  static const zorv_syntax::Template event_impls(
      R"q(
    impl #IG #P::event::Event for #Name #TG #WC {
      type Trigger<#a> = #trigger;
    }
    impl #IG #P::event::EntityEvent for #Name #TG #WC {
      fn event_target(&self) -> #P::entity::Entity {
        #P::entity::ContainsEntity::entity(&self.#member)
      }
    }
  )q",
      {"IG", "P", "Name", "TG", "WC", "a", "trigger", "member"});
  TokenStream out =
      event_impls(impl_bindings(split, path, input.ident,
                                {{"a", zorv_macro_utils::label::fresh_lifetime("a", generics)},
                                 {"trigger", trigger_type(attributes, path)},
                                 {"member", member}}));
  // The setter converts with Into, so only a propagating event requires that its target field can
  // be made from an Entity.
  if (attributes.propagate) {
    static const zorv_syntax::Template set_target_impl(
        R"q(
      impl #IG #P::event::SetEntityEventTarget for #Name #TG #WC {
        fn set_event_target(&mut self, entity: #P::entity::Entity) {
          self.#member = #Into::into(entity);
        }
      }
    )q",
        {"IG", "P", "Name", "TG", "WC", "member", "Into"});
    set_target_impl.expand_into(
        out, impl_bindings(split, path, input.ident,
                           {{"member", member}, {"Into", zorv_macro_utils::fq_std::FQInto{}}}));
  }
  return out;
}

// Checking the conflict in the attribute step reports it before a missing target field, which is
// looked for only during expansion.
Result<EntityEventAttributes> checked_attributes(const DeriveInput& input) {
  ZORV_ASSIGN_OR_RETURN(EntityEventAttributes attributes, entity_event_attributes(input));
  ZORV_CHECK(check_trigger_conflict(input, attributes));
  return attributes;
}

Result<TokenStream> entity_event_expansion(const DeriveCall& call,
                                           const EntityEventAttributes& attributes) {
  ZORV_ASSIGN_OR_RETURN(const Member member, get_event_target_field(call.input));
  zorv_syntax::Generics generics = call.input.generics;
  // Has to come before split_for_impl in entity_event_impls, as the where clause in the impls is
  // taken from that split. The parsed item is const, hence the copy.
  zorv_macro_utils::send_sync::add_send_sync_predicate(generics);
  return entity_event_impls(call.input, generics, call.path, attributes, member);
}

}  // namespace

Result<Member> get_event_target_field(const DeriveInput& input) {
  const zorv_syntax::DataStruct* data = input.data.as_struct();
  if (!data) return Error::spanned(input, "EntityEvent can only be derived for structs.");
  switch (data->fields.kind) {
    case Fields::Kind::Named:
      return named_target(data->fields);
    case Fields::Kind::Unnamed:
      return unnamed_target(data->fields);
    case Fields::Kind::Unit:
      break;
  }
  // Reached only by unit structs, since the other two kinds return from the switch.
  return Error(data->fields.span(),
               "EntityEvent derive does not work on unit structs. Your type must have a field to "
               "store the `Entity` target, such as `Attack(Entity)` or `Attack { entity: Entity "
               "}`.");
}

TokenStream derive_entity_event(const TokenStream& tokens) {
  return derive(tokens, {zorv_ecs_path, PathAt::after_parse}, checked_attributes,
                entity_event_expansion);
}

}  // namespace zorv_ecs_macros::event
