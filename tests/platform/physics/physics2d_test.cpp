/*
 * Casts at single points of a 2D scene and checks which object's collider is found. Objects are
 * built in a blank scene, mostly as sprites with a collider fitted to them, and a hit is reduced
 * to its object's name. Where boxes overlap, sorting order decides first and creation order
 * second; collider bounds follow offset, scale and parent.
 */
#include "platform/physics/Physics2D.h"

#include "support/BlankScene.h"

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    // A 1.28 x 1.28 sprite with a collider that takes its size.
    engine::SceneObject& cell(const std::string& name, engine::Vec2 at, int order) {
        auto& o = blank.fx.scene().createObject(name);
        o.transform().localPosition = {at.x, at.y, 0};
        auto& sprite = o.addComponent<engine::SpriteRenderer>();
        sprite.sprite = blank.fx.engine().resources().sprite("Sprites/200");
        sprite.sortingOrder = order;
        o.addComponent<engine::BoxCollider2D>();
        return o;
    }
    // An empty string stands for a miss, so objects in these tests need names that aren't empty.
    std::string hitAt(engine::Vec2 p) {
        const auto hit = engine::Physics2D::raycast(blank.fx.scene(), p);
        return hit ? hit.collider->gameObject().name() : "";
    }

    enginetest::BlankScene blank;
};

TEST_F(Physics2DTest, ThePointFindsTheColliderThere) {
    cell("Left", {-1, 0}, 0);
    cell("Right", {1, 0}, 0);
    EXPECT_EQ(hitAt({-1, 0}), "Left");
    // The box reaches 1.64 to the right and 0.64 up, so this point is just inside both edges.
    EXPECT_EQ(hitAt({1.6f, 0.6f}), "Right") << "inside the sprite-sized box";
    EXPECT_EQ(hitAt({1.7f, 0.0f}), "") << "just outside (1 + 0.64)";
    EXPECT_EQ(hitAt({0, 0}), "") << "between the two";
    const auto hit = engine::Physics2D::raycast(blank.fx.scene(), {-1, 0.5f});
    EXPECT_EQ(hit.point, (engine::Vec2{-1, 0.5f}));
}

TEST_F(Physics2DTest, OfOverlappingCollidersTheTopmostIsHit) {
    // Drawn on top: the higher sorting order, and of equal orders the one created last.
    cell("HighFirst", {0, 0}, 5);
    cell("LowLater", {0.2f, 0}, 1);
    // Both boxes hold this point: HighFirst spans -0.64 to 0.64 and LowLater -0.44 to 0.84. Order
    // 5 beats order 1 although LowLater is newer.
    EXPECT_EQ(hitAt({0.1f, 0}), "HighFirst");

    // Spans -0.24 to 1.04, so it shares the point 0.1 with HighFirst but leaves -0.5 alone.
    cell("HighLater", {0.4f, 0}, 5);
    EXPECT_EQ(hitAt({0.1f, 0}), "HighLater");
    EXPECT_EQ(hitAt({-0.5f, 0}), "HighFirst") << "only HighFirst reaches that far left";
    // Created last but with the lowest order, so being new must not lift it over the others.
    cell("Below", {0, 0}, -3);
    EXPECT_EQ(hitAt({0.1f, 0}), "HighLater");
}

TEST_F(Physics2DTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    auto& top = cell("Top", {0, 0}, 2);
    cell("Under", {0, 0}, 1);
    top.getComponent<engine::BoxCollider2D>()->enabled = false;
    EXPECT_EQ(hitAt({0, 0}), "Under");
    // Switched on again so that the next check depends on the inactive object alone.
    top.getComponent<engine::BoxCollider2D>()->enabled = true;
    top.setActive(false);
    EXPECT_EQ(hitAt({0, 0}), "Under");
}

TEST_F(Physics2DTest, BoundsFollowSizeOffsetScaleAndParents) {
    auto& parent = blank.fx.scene().createObject("Parent");
    parent.transform().localPosition = {2, 1, 0};
    parent.transform().localScale = {2, 2, 1};
    auto& child = blank.fx.scene().createObject("Child", &parent);
    auto& box = child.addComponent<engine::BoxCollider2D>();
    // Given by hand, as this object has no sprite to take a size from.
    box.size = engine::Vec2{1, 0.5f};
    box.offset = {0.5f, 0};

    // The parent's scale of 2 doubles size and offset: 1 x 0.5 becomes 2 x 1, and the centre is 2
    // + 0.5 * 2 = 3 across and 1 up. The box therefore spans 2 to 4 and 0.5 to 1.5, and the two
    // points below lie just inside and just outside it.
    const engine::Rect b = box.bounds();
    EXPECT_FLOAT_EQ(b.width, 2.0f);
    EXPECT_FLOAT_EQ(b.height, 1.0f);
    EXPECT_FLOAT_EQ(b.center().x, 3.0f);
    EXPECT_FLOAT_EQ(b.center().y, 1.0f);
    EXPECT_EQ(hitAt({3.9f, 1.4f}), "Child");
    EXPECT_EQ(hitAt({1.9f, 1.0f}), "");
}

} // namespace
