/*
 * Compares the whole generated `Component` implementation with expected Rust text for a range of
 * derive inputs. Each case pairs a source with an `Expected` that starts out as the result for a
 * plain struct, and `with` changes just the parts that differ. The parameterized test parses the
 * source, reads its attributes into a record, splits the generics, builds the implementation and
 * compares it with `Expected::text()`. Separate tests cover the errors for lifetimes and the
 * storage paths.
 */
#include "zorv_ecs_macro_logic/src/component_impl.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/support/derive_test_support.h"

namespace {

using derive_test::column_of;
using derive_test::derive_input;
using derive_test::engine;
using derive_test::same_as;
using zorv_ecs_macro_logic::component::DeriveComponent;
using zorv_ecs_macro_logic::component::impl_component;
using zorv_ecs_macro_logic::component::send_sync_split;
using zorv_ecs_macro_logic::component::storage_path;
using zorv_ecs_macro_logic::component::StorageTy;

// The predicate that the expected headers end with. It stands alone after `where` when the source
// has no clause of its own and follows the existing predicates otherwise.
const std::string kSendSync = "Self: ::core::marker::Send + ::core::marker::Sync + 'static";
// Method lookup in Rust starts at the receiver's own type and dereferences from there, so the
// leading `&`s let traits implemented at different reference depths be tried in turn. Both traits
// have to be imported for the call to find them. Here three `&`s go with two traits; the
// relationship variant below has seven for six.
const std::string kDefaultClone =
    "use zorv_ecs::component::{DefaultCloneBehaviorBase, DefaultCloneBehaviorViaClone}; "
    "(&&&zorv_ecs::component::DefaultCloneBehaviorSpecialization::<Self>::default())"
    ".default_clone_behavior()";
const std::string kRelationshipClone =
    "use zorv_ecs::relationship::{RelationshipCloneBehaviorBase, "
    "RelationshipCloneBehaviorViaClone, RelationshipCloneBehaviorViaReflect, "
    "RelationshipTargetCloneBehaviorViaClone, RelationshipTargetCloneBehaviorViaReflect, "
    "RelationshipTargetCloneBehaviorHierarchy}; "
    "(&&&&&&&zorv_ecs::relationship::RelationshipCloneBehaviorSpecialization::<Self>::default())"
    ".default_clone_behavior()";
// The full path keeps generated code working where the user's module has its own `Option` or
// `None`.
const std::string kNone = "::core::option::Option::None";

// Expected method for a hook with exactly one function, which is returned as it stands. `hooks`
// reuses it by passing a whole closure as that function.
std::string hook(const std::string& name, const std::string& function) {
  return "fn " + name +
         "() -> ::core::option::Option<zorv_ecs::lifecycle::ComponentHook> { "
         "::core::option::Option::Some(" +
         function + ") }";
}

// Expected method for a hook with several functions, called in list order inside one closure. The
// functions are inserted without parentheses, so this helper suits paths but not closures. For
// `{"mine", kRelDiscard}` the body is `mine(...);` followed by the relationship's own `on_discard`
// call.
std::string hooks(const std::string& name, const std::vector<std::string>& functions) {
  std::string calls;
  for (const auto& f : functions) calls += f + "(world.reborrow(), context.clone());";
  return hook(name,
              "|mut world: zorv_ecs::world::DeferredWorld, context: "
              "zorv_ecs::lifecycle::HookContext| { " +
                  calls + " }");
}

// Wraps a body in the expected `map_entities` method. The `use` inside it brings the trait into
// scope, which method calls such as `this.0.map_entities(mapper)` need.
std::string mapping(const std::string& body) {
  return "fn map_entities<M: zorv_ecs::entity::EntityMapper>(this: &mut Self, mapper: &mut M) "
         "{ use zorv_ecs::entity::MapEntities; " +
         body + " }";
}

// The doubled backslashes leave `\n\n` as an escape inside the Rust string literal instead of real
// line breaks. The list is inserted unchecked, so an empty `#[require()]` still expects the
// attribute, with nothing between the colon and the full stop.
std::string docs(const std::string& list) {
  return "#[doc = \"**Required Components**: " + list +
         ". \\n\\n A component's Required Components are inserted whenever it is inserted. "
         "Note that this will also insert the required components _of_ the required "
         "components, recursively, in depth-first order.\"]";
}

// Naming the trait in the path selects its function even if the component type has an inherent
// function of the same name.
const std::string kRelInsert = "<Self as zorv_ecs::relationship::Relationship>::on_insert";
const std::string kRelDiscard = "<Self as zorv_ecs::relationship::Relationship>::on_discard";
const std::string kTargetDiscard =
    "<Self as zorv_ecs::relationship::RelationshipTarget>::on_discard";
const std::string kTargetDespawn =
    "<Self as zorv_ecs::relationship::RelationshipTarget>::on_despawn";

// The variable parts of one expected implementation. The defaults describe `struct A;`: table
// storage, mutable, no hooks, no entity mapping and no relationship. A part left empty adds
// nothing but spaces to the text, so a case sets only what its attributes change.
struct Expected {
  std::string docs;
  std::string header = "impl zorv_ecs::component::Component for A where " + kSendSync;
  std::string storage = "Table";
  std::string mutability = "Mutable";
  std::string registrations;
  std::string hooks;
  std::string clone = kDefaultClone;
  std::string mapping;
  std::string accessor = kNone;
  std::string summary;
  std::string after;  // what follows the Component implementation

  // Joins the parts in the order the generator emits them, which matters because the comparison
  // covers the full output. The summary constant is the last item inside the braces, and `after`
  // follows the closing brace because it holds further implementations or an error. A new
  // generated item needs its place here as well.
  std::string text() const {
    return docs + " " + header + " { const STORAGE_TYPE: zorv_ecs::component::StorageType = " +
           "zorv_ecs::component::StorageType::" + storage +
           "; type Mutability = zorv_ecs::component::" + mutability +
           "; fn register_required_components(_requiree: zorv_ecs::component::ComponentId, "
           "required_components: &mut zorv_ecs::component::RequiredComponentsRegistrator,) { " +
           registrations + " } " + hooks +
           " fn clone_behavior() -> zorv_ecs::component::ComponentCloneBehavior { " + clone +
           " } " + mapping +
           " fn relationship_accessor() -> "
           "::core::option::Option<zorv_ecs::relationship::ComponentRelationshipAccessor<Self>> "
           "{ " +
           accessor + " } " + summary + " } " + after;
  }
};

// Applies a change to a fresh `Expected`, so that one case can't affect another.
template <class F>
Expected with(F change) {
  Expected expected;
  change(expected);
  return expected;
}

// The name becomes the suffix of the test's name, so it has to be unique in the suite and made of
// characters GoogleTest accepts there.
struct ImplCase {
  std::string name;
  std::string source;
  Expected expected;
};

class ImplComponent : public ::testing::TestWithParam<ImplCase> {};

// Runs the steps in the order they depend on each other: the record and the split generics both
// come from the parsed input. The assertions stop the test before an error result is dereferenced,
// and print its first message.
TEST_P(ImplComponent, ExactOutput) {
  const ImplCase& c = GetParam();
  auto input = derive_input(c.source);
  auto record = DeriveComponent::parse(input, false);
  ASSERT_TRUE(record) << record.error().messages()[0].text;
  auto out = impl_component(*record, input, send_sync_split(input.generics), engine(), false);
  // Success is expected even for the cases whose relationship can't be derived, since that error
  // is part of the output tokens instead of the result.
  ASSERT_TRUE(out) << out.error().messages()[0].text;
  EXPECT_TRUE(same_as(*out, c.expected.text()));
}

// Expected for a struct with a `parent` relationship field and a `u32` field named `internal`. In
// `from`, the other field is filled with its default and comes first, although `parent` is
// declared first.
const std::string kChildOfRelationship =
    "impl zorv_ecs::relationship::Relationship for A { type RelationshipTarget = Children; "
    "const ALLOW_SELF_REFERENTIAL: bool = false; #[inline(always)] fn get(&self) -> "
    "zorv_ecs::entity::Entity { self.parent } #[inline] fn from(entity: "
    "zorv_ecs::entity::Entity) -> Self { Self { internal: ::core::default::Default::default(), "
    "parent: entity } } #[inline] fn set_risky(&mut self, entity: zorv_ecs::entity::Entity) { "
    "self.parent = entity; } }";

// The member is a field name or a tuple position, giving `offset_of!(Self, parent)` or
// `offset_of!(Self, 1)`.
std::string relationship_accessor(const std::string& member) {
  return "::core::option::Option::Some(unsafe { "
         "zorv_ecs::relationship::ComponentRelationshipAccessor::<Self>::relationship("
         "::core::mem::offset_of!(Self, " +
         member + ")) })";
}

// Unlike the relationship side, this accessor takes no field offset.
const std::string kTargetAccessor =
    "::core::option::Option::Some("
    "zorv_ecs::relationship::ComponentRelationshipAccessor::<Self>::relationship_target())";

// Expected for `struct A(Vec<Entity>)` with `ChildOf` as its relationship. The argument is pasted
// in as Rust text, so it must be `true` or `false`.
std::string target_impl(const std::string& linked_spawn) {
  return "impl zorv_ecs::relationship::RelationshipTarget for A { const LINKED_SPAWN: bool = " +
         linked_spawn +
         "; type Relationship = ChildOf; type Collection = Vec<Entity>; #[inline] fn "
         "collection(&self) -> &Self::Collection { &self.0 } #[inline] fn "
         "collection_mut_risky(&mut self) -> &mut Self::Collection { &mut self.0 } #[inline] fn "
         "from_collection_risky(collection: Self::Collection) -> Self { Self { 0: collection } } "
         "}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImplComponent,
    ::testing::Values(
        ImplCase{"Plain", "struct A;", Expected{}},
        ImplCase{"Union", "union A { a: u32 }", Expected{}},
        ImplCase{
            "WhereClauseGainsPredicate", "struct A<T>(T) where T: Clone;", with([](Expected& e) {
              // The user's own predicate stays first and the added one follows after a comma.
              e.header =
                  "impl<T> zorv_ecs::component::Component for A<T> where T: Clone, " + kSendSync;
            })},
        ImplCase{"StaticLifetime", "struct A<'a: 'static>(&'a str);", with([](Expected& e) {
                   // The bound is repeated where the lifetime is declared, in `impl<'a: 'static>`,
                   // but dropped where it is used as an argument, in `A<'a>`.
                   e.header = "impl<'a: 'static> zorv_ecs::component::Component for A<'a> where " +
                              kSendSync;
                 })},
        ImplCase{"SparseSet", "#[component(storage = \"SparseSet\")] struct A;",
                 with([](Expected& e) { e.storage = "SparseSet"; })},
        ImplCase{"Immutable", "#[component(immutable)] struct A;",
                 with([](Expected& e) { e.mutability = "Immutable"; })},
        ImplCase{"SummaryTickLast", "#[component(summary_tick)] struct A;",
                 with([](Expected& e) { e.summary = "const HAS_SUMMARY_TICK: bool = true;"; })},
        ImplCase{"CloneBehaviorKey", "#[component(clone_behavior = Ignore)] struct A;",
                 with([](Expected& e) {
                   // The key's value becomes the last segment of the behavior's path and replaces
                   // the trait lookup of the default.
                   e.clone = "zorv_ecs::component::ComponentCloneBehavior::Ignore";
                 })},
        ImplCase{"Requires", "#[require(A2, B(1))] #[require(m::W<u8>(2))] struct A;",
                 with([](Expected& e) {
                   // Both `#[require]` attributes feed one list, in source order. Constructor
                   // arguments are left out, so `B(1)` is listed as `B`, and a type is printed
                   // with spaces between its tokens.
                   e.docs = docs("[`A2`], [`B`], [`m :: W < u8 >`]");
                   // The three forms differ in how the value is made. `A2` has no arguments and
                   // uses its `Default`. `B(1)` is run in an inner closure and converted with
                   // `into()`. `m::W<u8>(2)` is written `m::W::<u8>(2)` in the call, because Rust
                   // needs the extra `::` before type arguments in an expression.
                   e.registrations =
                       "required_components.register_required::<A2>(<A2 as "
                       "::core::default::Default>::default); "
                       "required_components.register_required::<B>(|| { let x: B = (|| B(1))()"
                       ".into(); x }); "
                       "required_components.register_required::<m::W<u8> >(|| { let x: "
                       "m::W<u8> = (|| m::W::<u8>(2))().into(); x });";
                 })},
        ImplCase{"EmptyRequire", "#[require()] struct A;",
                 with([](Expected& e) { e.docs = docs(""); })},
        ImplCase{"Hooks",
                 "#[component(on_add, on_remove = get_closure(\"Hi!\"), on_despawn = f::<Self>)] "
                 "struct A;",
                 with([](Expected& e) {
                   // Covers the three ways to give a function: no value falls back to
                   // `Self::on_add`, a call is wrapped in a closure, and a path is used directly.
                   e.hooks = hook("on_add", "Self::on_add") +
                             hook("on_remove",
                                  "|world: zorv_ecs::world::DeferredWorld, ctx: "
                                  "zorv_ecs::lifecycle::HookContext| (get_closure(\"Hi!\"))(world, "
                                  "ctx)") +
                             hook("on_despawn", "f::<Self>");
                 })},
        ImplCase{"MapEntitiesKey", "#[component(map_entities)] struct A { #[entities] e: Entity }",
                 with([](Expected& e) {
                   // With the key present the method hands over to the type's own `MapEntities`;
                   // the field marked `#[entities]` isn't visited here.
                   e.mapping = mapping(
                       "<Self as zorv_ecs::entity::MapEntities>::map_entities(this, mapper)");
                 })},
        ImplCase{"EnumAlwaysMaps", "enum A { X }", with([](Expected& e) {
                   // An enum gets the method even with nothing to map, while a plain struct
                   // without entity fields gets none. The `_` arm covers whatever variants the
                   // listed arms leave out.
                   e.mapping = mapping("match this { Self::X { .. } => {}, _ => {} }");
                 })},
        ImplCase{"Relationship",
                 "#[relationship(relationship_target = Children)] #[component(clone_behavior = "
                 "Ignore, on_insert = some_function::<Self>)] struct A { #[relationship] parent: "
                 "Entity, internal: u32 }",
                 with([](Expected& e) {
                   // A relationship makes the component immutable without the `immutable` key.
                   e.mutability = "Immutable";
                   // The user's `on_insert` runs before the relationship's own, so two functions
                   // share a closure. `on_discard` has just one function and is returned directly.
                   e.hooks = hooks("on_insert", {"some_function::<Self>", kRelInsert}) +
                             hook("on_discard", kRelDiscard);
                   // The relationship's lookup takes precedence over the `clone_behavior = Ignore`
                   // in the source.
                   e.clone = kRelationshipClone;
                   // The relationship field is mapped without needing an `#[entities]` attribute.
                   e.mapping = mapping("this.parent.map_entities(mapper);");
                   e.accessor = relationship_accessor("parent");
                   e.after = kChildOfRelationship;
                 })},
        ImplCase{"TupleRelationship",
                 "#[relationship(relationship_target = T)] struct A(u32, #[relationship] Entity);",
                 with([](Expected& e) {
                   e.mutability = "Immutable";
                   e.hooks = hook("on_insert", kRelInsert) + hook("on_discard", kRelDiscard);
                   e.clone = kRelationshipClone;
                   e.mapping = mapping("this.1.map_entities(mapper);");
                   e.accessor = relationship_accessor("1");
                   // Rust accepts positions as field names in a struct literal, so the tuple
                   // struct uses the same form as a named one: position 0 gets its default and
                   // position 1 the entity.
                   e.after =
                       "impl zorv_ecs::relationship::Relationship for A { type RelationshipTarget "
                       "= T; const ALLOW_SELF_REFERENTIAL: bool = false; #[inline(always)] fn "
                       "get(&self) -> zorv_ecs::entity::Entity { self.1 } #[inline] fn "
                       "from(entity: zorv_ecs::entity::Entity) -> Self { Self { 0: "
                       "::core::default::Default::default(), 1: entity } } #[inline] fn "
                       "set_risky(&mut self, entity: zorv_ecs::entity::Entity) { self.1 = "
                       "entity; } }";
                 })},
        ImplCase{
            "RelationshipTarget",
            "#[relationship_target(relationship = ChildOf, linked_spawn)] #[component(on_despawn)] "
            "struct A(Vec<Entity>);",
            with([](Expected& e) {
              // `linked_spawn` adds a despawn function, which runs after the user's
              // `Self::on_despawn`. The component stays mutable, unlike one with a relationship.
              e.hooks = hook("on_discard", kTargetDiscard) +
                        hooks("on_despawn", {"Self::on_despawn", kTargetDespawn});
              e.clone = kRelationshipClone;
              e.mapping = mapping("this.0.map_entities(mapper);");
              e.accessor = kTargetAccessor;
              e.after = target_impl("true");
            })},
        ImplCase{"TargetWithoutLinkedSpawn",
                 "#[relationship_target(relationship = ChildOf)] struct A(Vec<Entity>);",
                 with([](Expected& e) {
                   // Without `linked_spawn` there is no `on_despawn` method at all, and the
                   // constant below becomes `false`.
                   e.hooks = hook("on_discard", kTargetDiscard);
                   e.clone = kRelationshipClone;
                   e.mapping = mapping("this.0.map_entities(mapper);");
                   e.accessor = kTargetAccessor;
                   e.after = target_impl("false");
                 })},
        ImplCase{"BothSides",
                 "#[relationship(relationship_target = Children)] #[relationship_target("
                 "relationship = ChildOf)] #[component(on_discard = mine)] "
                 "struct A { #[relationship] parent: Entity, internal: u32 }",
                 with([](Expected& e) {
                   e.mutability = "Immutable";
                   // Three functions meet in `on_discard`: the user's first, then the
                   // relationship's, then the target's.
                   e.hooks = hook("on_insert", kRelInsert) +
                             hooks("on_discard", {"mine", kRelDiscard, kTargetDiscard});
                   e.clone = kRelationshipClone;
                   e.mapping = mapping("this.parent.map_entities(mapper);");
                   // There is room for a single accessor, and the relationship side takes it over
                   // the target side.
                   e.accessor = relationship_accessor("parent");
                   // The two implementations follow one another and share the `parent` field, so
                   // the collection type is simply `Entity`.
                   e.after = kChildOfRelationship +
                             " impl zorv_ecs::relationship::RelationshipTarget for A { const "
                             "LINKED_SPAWN: bool = false; type Relationship = ChildOf; type "
                             "Collection = Entity; #[inline] fn collection(&self) -> "
                             "&Self::Collection { &self.parent } #[inline] fn "
                             "collection_mut_risky(&mut self) -> &mut Self::Collection { &mut "
                             "self.parent } #[inline] fn from_collection_risky(collection: "
                             "Self::Collection) -> Self { Self { internal: "
                             "::core::default::Default::default(), parent: collection } } }";
                 })},
        // The failed implementation gives way to its error; the hooks stay.
        ImplCase{"EnumRelationship", "#[relationship(relationship_target = T)] enum A { X }",
                 with([](Expected& e) {
                   e.mutability = "Immutable";
                   e.hooks = hook("on_insert", kRelInsert) + hook("on_discard", kRelDiscard);
                   e.clone = kRelationshipClone;
                   e.mapping = mapping("match this { Self::X { .. } => {}, _ => {} }");
                   // The accessor stays `None` here because there is no field to take an offset
                   // from.
                   e.after =
                       "::core::compile_error! { \"Relationship can only be derived for "
                       "structs.\" }";
                 })},
        ImplCase{"UnchoosableField",
                 "#[relationship(relationship_target = T)] struct A(u8, Entity);",
                 with([](Expected& e) {
                   // Two unmarked fields leave no choice of relationship field, so in addition to
                   // the error there is neither a mapping method nor an accessor. Mutability,
                   // hooks and clone behavior depend on the attribute alone and remain.
                   e.mutability = "Immutable";
                   e.hooks = hook("on_insert", kRelInsert) + hook("on_discard", kRelDiscard);
                   e.clone = kRelationshipClone;
                   e.after =
                       "::core::compile_error! { \"Relationship derive expected unnamed structs "
                       "with one field or with a field annotated with #[relationship].\" }";
                 })}),
    [](const auto& info) { return info.param.name; });

TEST(ImplComponent, LifetimesWithoutStaticBoundAreAllReported) {
  // Only a `'static` bound at the declaration counts: the second case has one in its `where`
  // clause and still fails. In the third, `'b: 'a` is a bound but not the required one, so both
  // lifetimes are reported, in declaration order.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"struct R<'a>(&'a str);", {"'a"}},
      {"struct R<'a>(&'a str) where 'a: 'static;", {"'a"}},
      {"struct R<'a, T, 'b: 'a>(&'a T, &'b T);", {"'a", "'b"}},
  };
  for (const auto& [source, lifetimes] : cases) {
    auto input = derive_input(source);
    // An empty record keeps attributes out of the test, so the errors can come only from the
    // generics.
    auto out =
        impl_component(DeriveComponent{}, input, send_sync_split(input.generics), engine(), false);
    ASSERT_FALSE(out) << source;
    const auto& messages = out.error().messages();
    // Equal sizes are required before the loop, which indexes both lists together.
    ASSERT_EQ(messages.size(), lifetimes.size()) << source;
    for (size_t i = 0; i < lifetimes.size(); ++i) {
      EXPECT_EQ(messages[i].text, "Lifetimes must be 'static");
      // The lookup finds the first occurrence in the source, which in these cases is the
      // lifetime's declaration and not a later use.
      EXPECT_EQ(messages[i].start.column, column_of(source, lifetimes[i])) << source;
    }
  }
}

// The kind's name is expected as the last segment of a fully qualified path.
TEST(StoragePath, NamesTheStorageKind) {
  EXPECT_TRUE(
      same_as(storage_path(engine(), StorageTy::Table), "zorv_ecs::component::StorageType::Table"));
  EXPECT_TRUE(same_as(storage_path(engine(), StorageTy::SparseSet),
                      "zorv_ecs::component::StorageType::SparseSet"));
}

}  // namespace
