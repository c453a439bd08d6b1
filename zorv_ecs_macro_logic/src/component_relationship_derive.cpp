/*
 * Builds the Rust trait implementations for the two sides of a relationship from the parsed
 * attributes in a component record. Both entry points return nothing when their attribute is
 * absent, then pick the field that holds the other side, sort the remaining fields apart, and fill
 * a quote template. The relationship side holds an entity in that field, the target side a
 * collection, and only the target side also demands that the field be private. Errors from
 * choosing the field go back to the caller in place of an implementation.
 */
#include "zorv_ecs_macro_logic/src/component_relationship_derive.h"

#include <string>
#include <vector>

#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macro_logic::component {

using zorv_macro_utils::fq_std::FQDefault;
using zorv_syntax::DeriveInput;
using zorv_syntax::Error;
using zorv_syntax::Field;
using zorv_syntax::Ident;
using zorv_syntax::Member;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

namespace {

// The struct's fields split for a generated struct literal: the one that takes the passed-in
// value, and the rest, which are filled with their defaults.
struct Members {
  Member member;
  std::vector<Member> others;
};

// A Rust struct literal must set each field, so the others are kept too. With fields a, b, c and b
// chosen, this gives member b and others a, c. For a tuple struct the members are positions, which
// the braced form `Self { 0: entity }` accepts as well.
Members split_members(const zorv_syntax::Fields& fields, const Field& chosen) {
  const Member member = field_member(fields, chosen);
  std::vector<Member> others;
  for (const Member& candidate : fields.members()) {
    if (candidate.text() != member.text()) others.push_back(candidate);
  }
  return {member, std::move(others)};
}

// The pointer refers into the DeriveInput that was searched, so this must not outlive that input.
struct ChosenField {
  const Field* field;
  Members members;
};

// Only a struct has a field to hold the other side.
Result<ChosenField> choose_field(const DeriveInput& input, const std::string& derive_name) {
  const auto* data = input.data.as_struct();
  // The error spans the whole input, since an enum or union has no single field to blame.
  if (!data) return Error::spanned(input, derive_name + " can only be derived for structs.");
  const Field* field =
      ZORV_TRY(relationship_field(data->fields, derive_name, data->struct_token.span()));
  return ChosenField{field, split_members(data->fields, *field)};
}

// Spells a C++ flag as the Rust word `true` or `false`, so that it can stand as the value of an
// associated const.
Ident bool_ident(bool value) { return Ident(value ? "true" : "false", {}); }

// `pub(self)` is private in all but spelling.
bool is_private(const zorv_syntax::Visibility& vis) {
  return vis.kind == zorv_syntax::Visibility::Kind::Inherited ||
         vis.kind == zorv_syntax::Visibility::Kind::Self;
}

}  // namespace

Result<std::optional<TokenStream>> derive_relationship(const DeriveComponent& record,
                                                       const DeriveInput& input, const Path& path) {
  // Tested before the field is chosen: a component without the attribute may be an enum, which
  // choose_field would reject.
  if (!record.relationship) return std::optional<TokenStream>();
  const Relationship& relationship = *record.relationship;
  const ChosenField chosen = ZORV_TRY(choose_field(input, "Relationship"));
  const auto split = input.generics.split_for_impl();
  // Built on the first call and reused. The names listed after the text are the placeholders it
  // uses, and the call below has to supply a value under each of them.
  static const zorv_syntax::Template tmpl(
      R"q(
    impl #IG #P::relationship::Relationship for #Name #TG #WC {
      type RelationshipTarget = #relationship_target;
      const ALLOW_SELF_REFERENTIAL: bool = #allow_self_referential;
      #[inline(always)]
      fn get(&self) -> #P::entity::Entity {
        self.#member
      }
      #[inline]
      fn from(entity: #P::entity::Entity) -> Self {
        Self { #(#other_members: #Default::default(),)* #member: entity }
      }
      #[inline]
      fn set_risky(&mut self, entity: #P::entity::Entity) {
        self.#member = entity;
      }
    }
  )q",
      {"IG", "P", "Name", "TG", "WC", "relationship_target", "allow_self_referential", "member",
       "other_members", "Default"});
  // For `struct A { n: u32, #[relationship] e: Entity }` the body of `from` becomes `Self { n:
  // Default::default(), e: entity }`, with the default trait written as FQDefault spells it. Each
  // extra field's type therefore has to implement Default.
  return std::optional(
      tmpl({{"IG", split.impl_generics},
            {"P", path},
            {"Name", input.ident},
            {"TG", split.type_generics},
            {"WC", split.where_clause},
            {"relationship_target", relationship.relationship_target},
            {"allow_self_referential", bool_ident(relationship.allow_self_referential)},
            {"member", chosen.members.member},
            {"other_members", chosen.members.others},
            {"Default", FQDefault{}}}));
}

// Follows the same steps as derive_relationship, with a visibility check between choosing the
// field and filling the template.
Result<std::optional<TokenStream>> derive_relationship_target(const DeriveComponent& record,
                                                              const DeriveInput& input,
                                                              const Path& path) {
  if (!record.relationship_target) return std::optional<TokenStream>();
  const RelationshipTarget& target = *record.relationship_target;
  const ChosenField chosen = ZORV_TRY(choose_field(input, "RelationshipTarget"));
  // Privacy here means no visibility or `pub(self)`; `pub`, `pub(crate)` and other restricted
  // forms give the error, placed on the field itself.
  if (!is_private(chosen.field->vis)) {
    return Error::spanned(*chosen.field,
                          "The collection in RelationshipTarget must be private to prevent users "
                          "from directly mutating it, which could invalidate the correctness of "
                          "relationships.");
  }
  const auto split = input.generics.split_for_impl();
  static const zorv_syntax::Template tmpl(
      R"q(
    impl #IG #P::relationship::RelationshipTarget for #Name #TG #WC {
      const LINKED_SPAWN: bool = #linked_spawn;
      type Relationship = #relationship;
      type Collection = #collection_type;
      #[inline]
      fn collection(&self) -> &Self::Collection {
        &self.#member
      }
      #[inline]
      fn collection_mut_risky(&mut self) -> &mut Self::Collection {
        &mut self.#member
      }
      #[inline]
      fn from_collection_risky(collection: Self::Collection) -> Self {
        Self { #(#other_members: #Default::default(),)* #member: collection }
      }
    }
  )q",
      {"IG", "P", "Name", "TG", "WC", "linked_spawn", "relationship", "collection_type", "member",
       "other_members", "Default"});
  // The associated Collection type is the chosen field's type as written, so the accessors can
  // hand out references to the field without converting it.
  return std::optional(tmpl({{"IG", split.impl_generics},
                             {"P", path},
                             {"Name", input.ident},
                             {"TG", split.type_generics},
                             {"WC", split.where_clause},
                             {"linked_spawn", bool_ident(target.linked_spawn)},
                             {"relationship", target.relationship},
                             {"collection_type", chosen.field->type},
                             {"member", chosen.members.member},
                             {"other_members", chosen.members.others},
                             {"Default", FQDefault{}}}));
}

}  // namespace zorv_ecs_macro_logic::component
