/*
 * Exercises four small helpers: random draws from a float range, setting a layer on a whole object
 * tree, fetching an object's RectTransform, and reading component members by name. The range draws
 * run without an engine. The other cases share a fixture that starts a headless one and registers
 * the widget and core GUI components they use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "core/FloatRange.h"
#include "core/GameObjectExtensions.h"
#include "core/NotificationManager.h"
#include "core/ReflectionUtils.h"
#include "core/SelectionBaseMono.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/WidgetComponents.h"
#include "support/EngineTestConfig.h"

namespace {

TEST(FloatRange, DrawsFromBothEndsIncludedAndNothingOutside) {
    // The fixed seed gives the same draws on each run, so a failure can be repeated.
    std::mt19937 generator(7);
    // Two neighbouring floats: a range that left out its upper end would only ever give the lower one.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 200; ++i) {
        const float v = kel::FloatRange{lo, hi}.Random(generator);
        // No float lies between the two bounds, so any other value is out of range.
        ASSERT_TRUE(v == lo || v == hi) << v;
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);

    const struct {
        float min, max;
    } cases[] = {{-2.0f, 3.0f}, {3.0f, -2.0f}, {5.0f, 5.0f}, {0.0f, std::numeric_limits<float>::max()}};
    // Covers mixed signs, reversed bounds, a range of one value and one reaching the largest
    // float. Reversed bounds are accepted: 3 and -2 give values from -2 to 3, hence the min and
    // max in the checks.
    for (const auto& c : cases) {
        const kel::FloatRange range{c.min, c.max};
        for (int i = 0; i < 100; ++i) {
            const float v = range.Random(generator);
            EXPECT_GE(v, std::min(c.min, c.max));
            EXPECT_LE(v, std::max(c.min, c.max));
        }
    }
    // Without a generator argument the draw cannot be repeated here, so only the bounds are
    // checked.
    const float unseeded = kel::FloatRange{0.25f, 0.5f}.Random();
    EXPECT_GE(unseeded, 0.25f);
    EXPECT_LE(unseeded, 0.5f);
}

class GameObjectHelpers : public ::testing::Test {
protected:
    GameObjectHelpers() {
        engine::RegisterWidgetComponents();
        kel::RegisterCoreGuiComponents();
    }
    engine::Engine engine{enginetest::HeadlessConfig(0.1f)};
};

TEST_F(GameObjectHelpers, SetLayerReachesEveryDescendantAndRefusesABadLayerWholly) {
    engine::GameObject& root = engine::GameObject::Create("root");
    engine::GameObject& a = engine::GameObject::Create("a");
    engine::GameObject& a1 = engine::GameObject::Create("a1");
    engine::GameObject& b = engine::GameObject::Create("b");
    engine::GameObject& other = engine::GameObject::Create("other");
    // Builds root with children a and b, and a1 below a; other stays outside the tree and must
    // keep layer 0.
    a.GetTransform().SetParent(&root.GetTransform());
    a1.GetTransform().SetParent(&a.GetTransform());
    b.GetTransform().SetParent(&root.GetTransform());
    a1.SetActive(false);  // inactive children are reached too

    kel::GameObjectExtensions::KelSetLayerApplyToChildren(root, 5);
    for (engine::GameObject* go : {&root, &a, &a1, &b}) EXPECT_EQ(go->GetLayer(), 5) << go->GetName();
    EXPECT_EQ(other.GetLayer(), 0);

    // Starting at a changes a and a1 but not their parent, so the call works downwards only.
    kel::GameObjectExtensions::KelSetLayerApplyToChildren(a, 7);
    EXPECT_EQ(root.GetLayer(), 5);
    EXPECT_EQ(a1.GetLayer(), 7);

    // These are the nearest values on either side of the valid layers 0 to 31. The layer has to be
    // checked before the first object is written, or root would already have changed when the
    // exception arrives.
    for (int bad : {-1, 32}) {
        EXPECT_THROW(kel::GameObjectExtensions::KelSetLayerApplyToChildren(root, bad), std::out_of_range);
        EXPECT_EQ(root.GetLayer(), 5);
        EXPECT_EQ(a1.GetLayer(), 7);
    }
}

TEST_F(GameObjectHelpers, RectTransformOnlyForWidgetObjects) {
    // Passing the RectTransform type makes it the object's transform, which the pointer comparison
    // below and the cast in the next test rely on.
    engine::GameObject& widget =
        engine::GameObject::Create("widget", engine::TypeOf<engine::RectTransform>());
    engine::GameObject& plain = engine::GameObject::Create("plain");
    EXPECT_EQ(kel::GameObjectExtensions::KelRectTransform(widget), &widget.GetTransform());
    EXPECT_EQ(kel::GameObjectExtensions::KelRectTransform(plain), nullptr);
}

TEST_F(GameObjectHelpers, KelGetReadsFieldsAndPropertiesByNameAndNothingElse) {
    engine::GameObject& widget =
        engine::GameObject::Create("widget", engine::TypeOf<engine::RectTransform>());
    auto& rect = static_cast<engine::RectTransform&>(widget.GetTransform());
    rect.sizeDelta = {120, 30};
    rect.SetLocalPosition({1, 2, 3});
    const engine::ComponentType& type = *engine::ComponentRegistry::Instance().Find("RectTransform");

    const auto size = kel::ReflectionUtils::KelGet(type, rect, "sizeDelta");  // the type's own field
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, engine::Json::array({120.0, 30.0}));
    // Without a type argument the lookup goes by the instance's own type and also finds members of
    // its base. The widget has no parent, so its position equals the local one set above.
    const auto position = kel::ReflectionUtils::KelGet(rect, "position");  // a property of the base
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(*position, engine::Json::array({1.0, 2.0, 3.0}));
    // An unknown name gives an empty result, not an exception.
    EXPECT_FALSE(kel::ReflectionUtils::KelGet(type, rect, "noSuchMember").has_value());

    // The wrong type for the instance would read it with another layout.
    kel::SelectionBaseMono& marker = widget.AddComponent<kel::SelectionBaseMono>();
    EXPECT_THROW(kel::ReflectionUtils::KelGet(type, marker, "sizeDelta"), std::invalid_argument);
    // Here the type does match the instance; it merely has no such member, so the answer is empty.
    EXPECT_FALSE(kel::ReflectionUtils::KelGet(marker, "sizeDelta").has_value());
}

}  // namespace
