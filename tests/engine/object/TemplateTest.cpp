/*
 * Checks the optional third argument of Template::Register, a factory for the root's Transform, by
 * comparing the transform types of a template with a factory and one without.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "support/EngineSceneTest.h"

namespace {

using engine::GameObject;
using engine::Template;
using engine::Transform;

struct TaggedTransform : Transform {
    // Read back through the downcast pointer to show that the derived part was really constructed.
    int mark = 7;
};

class Templates : public testing_support::EngineSceneTest {};

TEST_F(Templates, ARootTransformFactoryGivesTheRootItsKindOfTransform) {
    const Template plain = Template::Register("Test/Plain", [](GameObject&) {});
    const Template derived = Template::Register(
        "Test/Derived", [](GameObject& root) { GameObject::Create("Child", &root.transform()); },
        [] { return std::make_unique<TaggedTransform>(); });
    GameObject* a = engine::Instantiate(plain);
    GameObject* b = engine::Instantiate(derived, &a->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(dynamic_cast<TaggedTransform*>(&a->transform()), nullptr);
    auto* tagged = dynamic_cast<TaggedTransform*>(&b->transform());
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->mark, 7);
    EXPECT_EQ(b->name(), "Derived");
    EXPECT_EQ(b->transform().parent(), &a->transform());
    // The child made inside the builder goes through GameObject::Create, which does not use the
    // factory.
    EXPECT_EQ(dynamic_cast<TaggedTransform*>(&b->transform().Find("Child")->transform()), nullptr)
        << "only the root";
}

}  // namespace
