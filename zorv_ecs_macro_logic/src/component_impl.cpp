/*
 * Generates the Component implementation of a type from its parsed DeriveComponent record.
 * impl_component checks the lifetimes, builds each part of the implementation with a helper below,
 * expands them into one template and then appends the relationship implementations. The helpers
 * share no state: each reads the record and returns tokens, and a part that does not apply comes
 * back empty. A bad lifetime fails the whole derive, whereas a relationship that cannot be built
 * becomes a compile error within the output, next to the Component implementation.
 */
#include "zorv_ecs_macro_logic/src/component_impl.h"

#include <optional>
#include <string>
#include <vector>

#include "zorv_ecs_macro_logic/src/component_relationship_derive.h"
#include "zorv_macro_utils/src/fq_std.h"
#include "zorv_macro_utils/src/send_sync.h"
#include "zorv_syntax/src/quote.h"

namespace zorv_ecs_macro_logic::component {

using zorv_macro_utils::fq_std::FQDefault;
using zorv_macro_utils::fq_std::FQOption;
using zorv_syntax::DeriveInput;
using zorv_syntax::Error;
using zorv_syntax::Ident;
using zorv_syntax::Path;
using zorv_syntax::Result;
using zorv_syntax::TokenStream;

// Any value other than Table is emitted as SparseSet, so a new StorageTy member needs its own case
// here.
TokenStream storage_path(const Path& path, StorageTy storage) {
  const Ident variant(storage == StorageTy::Table ? "Table" : "SparseSet", {});
  static const zorv_syntax::Template tmpl("#P::component::StorageType::#variant", {"P", "variant"});
  return tmpl({{"P", path}, {"variant", variant}});
}

namespace {

bool is_static_bound(const zorv_syntax::Lifetime& bound) { return bound.ident == "static"; }

// Requires each lifetime parameter to carry a `'static` bound in its own declaration; where
// clauses are not looked at. Errors are gathered instead of stopping at the first: for `<'a, 'b:
// 'static, 'c>` both `'a` and `'c` are reported in one combined error.
Result<void> check_lifetimes(const zorv_syntax::Generics& generics) {
  std::optional<Error> errors;
  for (const auto* param : generics.params.values()) {
    const auto* lifetime = std::get_if<zorv_syntax::LifetimeParam>(&param->param);
    if (!lifetime) continue;
    bool has_static = false;
    for (const auto* bound : lifetime->bounds.values()) has_static |= is_static_bound(*bound);
    if (has_static) continue;
    Error error = Error::spanned(*lifetime, "Lifetimes must be 'static");
    if (errors) {
      errors->combine(std::move(error));
    } else {
      errors = std::move(error);
    }
  }
  if (errors) return std::move(*errors);
  return {};
}

// An implementation, or in its place the compile error that stopped it.
std::optional<TokenStream> output_or_error(Result<std::optional<TokenStream>> result) {
  if (!result) return result.error().to_compile_error();
  return std::move(result).value();
}

// Either side of a relationship, whether or not its implementation could be
// built.
bool is_related(const DeriveComponent& record) {
  return record.relationship.has_value() || record.relationship_target.has_value();
}

// The generated parameter is called `this`, and the same identifier is handed to map_entities so
// that the body refers to it. When no body comes back, the method is left out altogether.
std::optional<TokenStream> mapping_method(const DeriveComponent& record, const DeriveInput& input,
                                          const Path& path) {
  auto body = map_entities::map_entities(
      input.data, path, Ident("this", {}), record.relationship.has_value(),
      record.relationship_target.has_value(), record.map_entities);
  if (!body) return std::nullopt;
  static const zorv_syntax::Template tmpl(R"q(
    fn map_entities<M: #P::entity::EntityMapper>(this: &mut Self, mapper: &mut M) {
      use #P::entity::MapEntities;
      #body
    }
  )q",
                                          {"P", "body"});
  return tmpl({{"P", path}, {"body", *body}});
}

TokenStream summary(const DeriveComponent& record) {
  if (!record.summary_tick) return {};
  static const zorv_syntax::Template tmpl("const HAS_SUMMARY_TICK: bool = true;");
  return tmpl();
}

// The functions to run for each event, in the order in which they will be called.
struct HookLists {
  std::vector<HookFunction> on_add, on_insert, on_discard, on_remove, on_despawn;
};

std::vector<HookFunction> user_hook(const std::optional<HookAttributeKind>& hook,
                                    const Path& path) {
  if (!hook) return {};
  return {hook->function(path)};
}

// The fully qualified form `<Self as Trait>::event` picks the trait's function even when the type
// has an inherent function of the same name, such as a user's own `Self::on_insert`.
HookFunction injected_hook(const Path& path, const char* trait, const char* event) {
  static const zorv_syntax::Template tmpl("<Self as #P::relationship::#trait>::#event",
                                          {"P", "trait", "event"});
  return HookFunction{
      HookAttributeKind::Kind::FunctionPath,
      tmpl({{"P", path}, {"trait", Ident(trait, {})}, {"event", Ident(event, {})}})};
}

// An injected hook goes with its attribute, also when the relationship's
// implementation was refused.
HookLists hook_lists(const DeriveComponent& record, const Path& path) {
  // The user's hook comes first in each list, and the injected ones are appended after it, so the
  // user's code runs before the relationship bookkeeping. The longest case is on_discard on a type
  // with both attributes: user hook, Relationship, then RelationshipTarget.
  HookLists lists{user_hook(record.on_add, path), user_hook(record.on_insert, path),
                  user_hook(record.on_discard, path), user_hook(record.on_remove, path),
                  user_hook(record.on_despawn, path)};
  if (record.relationship) {
    lists.on_insert.push_back(injected_hook(path, "Relationship", "on_insert"));
    lists.on_discard.push_back(injected_hook(path, "Relationship", "on_discard"));
  }
  if (record.relationship_target) {
    lists.on_discard.push_back(injected_hook(path, "RelationshipTarget", "on_discard"));
    // The despawn hook is injected only when the target asked for `linked_spawn`; otherwise
    // on_despawn holds at most the user's hook.
    if (record.relationship_target->linked_spawn) {
      lists.on_despawn.push_back(injected_hook(path, "RelationshipTarget", "on_despawn"));
    }
  }
  return lists;
}

TokenStream hook_methods(const DeriveComponent& record, const Path& path) {
  const HookLists lists = hook_lists(record, path);
  // The event name is also the name of the generated method, and an event without functions adds
  // no tokens.
  const auto method = [&](const char* name, const std::vector<HookFunction>& functions) {
    return hook_register_function_call(path, zorv_syntax::to_token_stream(Ident(name, {})),
                                       functions);
  };
  TokenStream methods;
  methods.extend(method("on_add", lists.on_add));
  methods.extend(method("on_insert", lists.on_insert));
  methods.extend(method("on_discard", lists.on_discard));
  methods.extend(method("on_remove", lists.on_remove));
  methods.extend(method("on_despawn", lists.on_despawn));
  return methods;
}

std::vector<TokenStream> required_registrations(const DeriveComponent& record) {
  std::vector<TokenStream> statements;
  if (!record.requires_) return statements;
  for (const Require* require : record.requires_->values()) {
    if (require->constructor) {
      // The annotation on `x` fixes the type that `into()` converts to, so the constructor may
      // return another type that converts into the component. The parentheses around it let a
      // closure expression be called in place as well as a path.
      static const zorv_syntax::Template with_constructor(R"q(
        required_components.register_required::<#path>(|| {
          let x: #path = (#ctor)().into();
          x
        });
      )q",
                                                          {"path", "ctor"});
      statements.push_back(
          with_constructor({{"path", require->component_path}, {"ctor", *require->constructor}}));
    } else {
      static const zorv_syntax::Template with_default(
          "required_components.register_required::<#path>(<#path as #Default>::default);",
          {"path", "Default"});
      statements.push_back(
          with_default({{"path", require->component_path}, {"Default", FQDefault{}}}));
    }
  }
  return statements;
}

TokenStream required_docs(const DeriveComponent& record) {
  if (!record.requires_) return {};
  std::string list;
  // Each path becomes a link in the generated docs, separated by commas: A and B give "[`A`],
  // [`B`]".
  for (const Require* require : record.requires_->values()) {
    if (!list.empty()) list += ", ";
    list += "[`" + zorv_syntax::to_token_stream(require->component_path).to_string() + "`]";
  }
  const std::string text =
      "**Required Components**: " + list +
      ". \n\n A component's Required Components are inserted whenever it is inserted. Note that "
      "this will also insert the required components _of_ the required components, "
      "recursively, in depth-first order.";
  static const zorv_syntax::Template tmpl("#[doc = #text]", {"text"});
  return tmpl({{"text", zorv_syntax::Literal::string(text)}});
}

TokenStream mutability(const DeriveComponent& record, const Path& path) {
  // A relationship is immutable even without the `immutable` key; a relationship target is not
  // affected by this rule.
  const bool immutable = record.immutable || record.relationship.has_value();
  static const zorv_syntax::Template immutable_("#P::component::Immutable", {"P"});
  static const zorv_syntax::Template mutable_("#P::component::Mutable", {"P"});
  return (immutable ? immutable_ : mutable_)({{"P", path}});
}

TokenStream clone_behavior(const DeriveComponent& record, const Path& path) {
  if (is_related(record)) {
    // The choice is left to Rust's method lookup. It starts at the most referenced receiver type
    // and dereferences step by step, so the first level with an applicable trait method wins. The
    // imports bring the candidate traits into scope, and the number of `&` must reach the deepest
    // level any of them is implemented for, or that candidate loses its priority.
    static const zorv_syntax::Template relationship_clone(R"q(
      use #P::relationship::{
        RelationshipCloneBehaviorBase, RelationshipCloneBehaviorViaClone,
        RelationshipCloneBehaviorViaReflect, RelationshipTargetCloneBehaviorViaClone,
        RelationshipTargetCloneBehaviorViaReflect, RelationshipTargetCloneBehaviorHierarchy
      };
      (&&&&&&&#P::relationship::RelationshipCloneBehaviorSpecialization::<Self>::default())
        .default_clone_behavior()
    )q",
                                                          {"P"});
    return relationship_clone({{"P", path}});
  }
  if (!record.clone_behavior) {
    // The same lookup technique as above, with fewer candidates and so fewer references.
    static const zorv_syntax::Template default_clone(R"q(
      use #P::component::{DefaultCloneBehaviorBase, DefaultCloneBehaviorViaClone};
      (&&&#P::component::DefaultCloneBehaviorSpecialization::<Self>::default())
        .default_clone_behavior()
    )q",
                                                     {"P"});
    return default_clone({{"P", path}});
  }
  // The attribute's expression is pasted directly behind the enum path: `clone_behavior = Ignore`
  // becomes `ComponentCloneBehavior::Ignore`. The value must therefore be written without that
  // prefix.
  static const zorv_syntax::Template given_clone("#P::component::ComponentCloneBehavior::#expr",
                                                 {"P", "expr"});
  return given_clone({{"P", path}, {"expr", *record.clone_behavior}});
}

TokenStream relationship_accessor(const DeriveComponent& record, const DeriveInput& input,
                                  const Path& path) {
  static const zorv_syntax::Template option_none("#Option::None", {"Option"});
  const TokenStream none = option_none({{"Option", FQOption{}}});
  const auto* data = input.data.as_struct();
  // Enums, unions and types without a relationship attribute have no accessor. The struct test
  // also has to precede the use of `data` below.
  if (!data || !is_related(record)) return none;
  auto field = relationship_field(data->fields, "Relationship", data->struct_token.span());
  // A field that cannot be determined yields None here and drops the error, so the accessor itself
  // never stops the derive.
  if (!field) return none;
  // Reached only for a pure target. A type with both attributes gets the relationship accessor
  // below.
  if (!record.relationship) {
    static const zorv_syntax::Template target_accessor(R"q(
      #Option::Some(#P::relationship::ComponentRelationshipAccessor::<Self>::relationship_target())
    )q",
                                                       {"Option", "P"});
    return target_accessor({{"Option", FQOption{}}, {"P", path}});
  }
  // The accessor works from the byte offset of the field within the struct, so the member must be
  // the very field that relationship_field chose. For a tuple struct with a single field that is
  // the one at index 0.
  static const zorv_syntax::Template relationship_at_offset(R"q(
    #Option::Some(unsafe {
      #P::relationship::ComponentRelationshipAccessor::<Self>::relationship(
        ::core::mem::offset_of!(Self, #member)
      )
    })
  )q",
                                                            {"Option", "P", "member"});
  return relationship_at_offset({{"Option", FQOption{}},
                                 {"P", path},
                                 {"member", field_member(data->fields, *field.value())}});
}

}  // namespace

// `generics` is a copy, so the item's own declaration stays without the added predicate. The
// predicate has to be added before the split for the where clause to include it.
zorv_syntax::SplitGenerics send_sync_split(zorv_syntax::Generics generics) {
  zorv_macro_utils::send_sync::add_send_sync_predicate(generics);
  return generics.split_for_impl();
}

Result<TokenStream> impl_component(const DeriveComponent& record, const DeriveInput& input,
                                   const zorv_syntax::SplitGenerics& bounded, const Path& path,
                                   bool is_resource,
                                   const std::vector<TokenStream>& extra_registrations) {
  // Runs before anything is generated, so a lifetime error returns with no partial output.
  ZORV_CHECK(check_lifetimes(input.generics));
  // From here on errors are turned into tokens, so the Component implementation is still emitted
  // and other code that relies on it does not fail as well.
  const auto relationship = output_or_error(derive_relationship(record, input, path));
  const auto relationship_target = output_or_error(derive_relationship_target(record, input, path));
  const auto mapping = mapping_method(record, input, path);
  const TokenStream storage = storage_path(path, effective_storage(record, is_resource));
  const TokenStream hooks = hook_methods(record, path);
  const auto statements = required_registrations(record);
  // The doc attribute must come first in the stream, because an attribute applies to the item that
  // follows it.
  TokenStream out = required_docs(record);
  static const zorv_syntax::Template tmpl(
      R"q(
    impl #IG #P::component::Component for #Name #TG #WC {
      const STORAGE_TYPE: #P::component::StorageType = #storage;
      type Mutability = #mutability;
      fn register_required_components(
        _requiree: #P::component::ComponentId,
        required_components: &mut #P::component::RequiredComponentsRegistrator,
      ) {
        #(#statement)*
        #(#extra)*
      }
      #hooks
      fn clone_behavior() -> #P::component::ComponentCloneBehavior {
        #clone
      }
      #mapping
      fn relationship_accessor() -> #Option<#P::relationship::ComponentRelationshipAccessor<Self>> {
        #accessor
      }
      #summary
    }
  )q",
      {"IG", "P", "Name", "TG", "WC", "storage", "mutability", "statement", "extra", "hooks",
       "clone", "mapping", "Option", "accessor", "summary"});
  // Expands into `out` behind the docs. `statement` and `extra` are lists, repeated by the
  // template in order, so the caller's extra registrations come after those from `#[require]`.
  tmpl.expand_into(out, {{"IG", bounded.impl_generics},
                         {"P", path},
                         {"Name", input.ident},
                         {"TG", bounded.type_generics},
                         {"WC", bounded.where_clause},
                         {"storage", storage},
                         {"mutability", mutability(record, path)},
                         {"statement", statements},
                         {"extra", extra_registrations},
                         {"hooks", hooks},
                         {"clone", clone_behavior(record, path)},
                         {"mapping", mapping},
                         {"Option", FQOption{}},
                         {"accessor", relationship_accessor(record, input, path)},
                         {"summary", summary(record)}});
  // Appended as separate items after the closed `impl` block; each may be an implementation or a
  // compile error.
  if (relationship) out.extend(*relationship);
  if (relationship_target) out.extend(*relationship_target);
  return out;
}

}  // namespace zorv_ecs_macro_logic::component
