#include <gtest/gtest.h>

#include "../hero/hero_scene.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/slicing/sliceable.hpp"
#include "game/objects/sheep.hpp"

namespace game::test {
namespace {

class PropRuleTest : public HeroTest {
  protected:
    // The level stage of the hero tests with its controller and the given objects.
    void level(std::vector<std::string> objects) {
        objects.insert(objects.begin(), R"({"template":"level/UICanvas","name":"UICanvas"})");
        stage(objects);
        ASSERT_NE(GameData::getInstance(e.world()).main.get(), nullptr);
    }
    bool failPanelShown() {
        return GameData::getInstance(e.world()).main.as<MainScript>()->menu->activeSelf();
    }
};

// A balloon held still at a height: above 12 it has escaped and fails the level.
TEST_F(PropRuleTest, ABalloonEscapesOnlyAboveTheEscapeHeight) {
    for (float y : {12.0f, 12.01f}) {
        SCOPED_TRACE(y);
        level({R"({"template":"objects/BalloonEvil","name":"b","transform":{"position":[0,)" +
                   std::to_string(y) + R"(,0]},"components":[
                   {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})",
               R"({"template":"objects/BalloonEvil","name":"other","transform":{"position":[3,0,0]},
                 "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})"});
        e.runFrames(3);
        EXPECT_EQ(MainScript::isFail(e.world()), y > 12);
        newRun();
    }
}

// A sheep set down a little above the ground: the landing is a hit only when ground hits count.
TEST_F(PropRuleTest, TheGroundFlinchesASheepOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        stage({R"({"template":"objects/Sheep","name":"sheep","transform":{"position":[2,-1.3,0]},
            "components":[{"type":"Sheep","fields":{"isAllowGroundHit":)" +
               std::string(allowed ? "true" : "false") + "}}]}"});
        e.runSeconds(0.5);
        EXPECT_EQ(e.find("sheep")->getComponent<engine::SkeletonAnimation>()->currentAnimation(),
                  allowed ? "stand2" : "stand");
    }
}

TEST_F(PropRuleTest, ASheepThatDiesAfterTheWinOpensNoFailPanel) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won);
        level({R"({"template":"objects/Sheep","name":"sheep","transform":{"position":[2,-1.3,0]}})",
               R"({"template":"objects/BalloonEvil","name":"b","transform":{"position":[3,0,0]},
                 "components":[{"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}}]})"});
        e.runFrames(2);
        if (won) MainScript::isWin(e.world()) = true;
        e.find("sheep")->transform().setPosition({2, -6, 0});  // below the line of -5
        e.runFrames(2);
        EXPECT_TRUE(MainScript::isFail(e.world()));
        EXPECT_EQ(animation(), "sad");
        e.runSeconds(3.2);
        EXPECT_EQ(failPanelShown(), !won);
        newRun();
    }
}

// Read every frame from the sheep's body: moving from a squared speed of 1e-10 up.
TEST_F(PropRuleTest, ASheepMovesFromATenthOfAMillionthSquared) {
    struct {
        float speed;
        bool moving;
    } cases[] = {{0, false}, {5e-6f, false}, {2e-5f, true}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        stage({R"({"template":"objects/Sheep","name":"sheep","transform":{"position":[2,3,0]},
            "components":[{"type":"Rigidbody2D","fields":{"gravityScale":0}}]})"});
        auto* sheep = e.find("sheep")->getComponent<Sheep>();
        e.find("sheep")->getComponent<engine::Rigidbody2D>()->setVelocity({c.speed, 0});
        e.runFrames(2);
        EXPECT_EQ(sheep->isMoving, c.moving);
    }
}

TEST_F(PropRuleTest, ASheepInFireDies) {
    level({R"({"template":"objects/Fire","name":"fire","transform":{"position":[2,-1.5,0]},
             "components":[{"type":"FireControl","fields":{"AutoShotFire":false}}]})",
           R"({"template":"objects/Sheep","name":"sheep","transform":{"position":[2,-1.5,0]}})"});
    e.runFrames(3);
    EXPECT_TRUE(e.find("sheep")->getComponent<Sheep>()->isDead());
    EXPECT_TRUE(MainScript::isFail(e.world()));
}

// A ball thrown to the right out of a camera 10 units high: the effect comes where it was at
// the last whole second of level time.
TEST_F(PropRuleTest, ABallThatLeavesTheScreenLeavesItsEffectWhereItLastTicked) {
    struct {
        const char* name;
        bool active;
        bool deactivate;
        bool effect;
    } cases[] = {{"active", true, false, true},
                 {"inactive", false, false, false},
                 {"deactivatedOnScreen", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load("balls", R"({"objects":[
          {"name":"cam","tag":"MainCamera","components":[{"type":"Camera","fields":{"orthographicSize":5}}]},
          {"name":"ball","components":[
            {"type":"SpriteRenderer","fields":{"sprite":{"asset":"sprites/dot"},"size":[0.3,0.3]}},
            {"type":"Rigidbody2D","fields":{"bodyType":"Kinematic","velocity":[4,0]}},
            {"type":"BallManager","fields":{"active":)" +
                          std::string(c.active ? "true" : "false") +
                          R"(,"effectInvisiable":{"template":"objects/EffectInvisible"}}}]}]})");
        e.runSeconds(0.5);
        if (c.deactivate) e.find("ball")->setActive(false);
        e.runSeconds(2.5);  // out past x 8.9 at about 2.3 s
        auto fx = e.findGameObjectsWithTag("invisibleFx");
        ASSERT_EQ(fx.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            EXPECT_NEAR(fx[0]->transform().position().x, 8, 0.1f);
        }
    }
}

TEST_F(PropRuleTest, TheTitleBlockFallsWhenAUfoEntersIt) {
    for (const char* visitor : {"ufo2", "bird"}) {
        SCOPED_TRACE(visitor);
        load("title", R"({"objects":[
          {"name":"title","components":[{"type":"Rigidbody2D","fields":{"bodyType":"Kinematic"}},
            {"type":"BoxCollider2D","fields":{"size":[2,0.5],"isTrigger":true}},
            {"type":"TitleGameManager","fields":{"rigidbody2D":{"ref":"title","component":"Rigidbody2D"}}}]},
          {"name":")" + std::string(visitor) +
                          R"(","transform":{"position":[0,1,0]},"components":[
            {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[0,-3]}},
            {"type":"CircleCollider2D","fields":{"radius":0.1}}]}]})");
        e.runSeconds(0.5);
        const bool falls = visitor == std::string("ufo2");
        engine::GameObject* title = e.find("title");
        EXPECT_EQ(title->getComponent<engine::Rigidbody2D>()->bodyType() ==
                      engine::RigidbodyType2D::Dynamic,
                  falls);
        EXPECT_EQ(title->getComponent<engine::BoxCollider2D>()->isTrigger(), !falls);
    }
}

TEST_F(PropRuleTest, ASliceGroupGivesItsSettingsToChildrenWithoutTheirOwn) {
    load("group", R"({"objects":[{"name":"group","components":[
        {"type":"Sliceable","fields":{"sliceLimit":true,"maxSlices":5,"recalculateMass":false}},
        {"type":"SliceGroupManager"}],
      "children":[{"name":"plain"},{"name":"own","components":[
        {"type":"Sliceable","fields":{"maxSlices":9}}]}]}]})");
    e.runFrames(1);
    auto* plain = e.find("group/plain")->getComponent<engine::Sliceable>();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->enabled());
    EXPECT_TRUE(plain->sliceLimit);
    EXPECT_EQ(plain->maxSlices, 5);
    EXPECT_FALSE(plain->recalculateMass);
    auto* own = e.find("group/own")->getComponent<engine::Sliceable>();
    EXPECT_EQ(own->maxSlices, 9);
    EXPECT_FALSE(own->sliceLimit);
    EXPECT_EQ(e.find("group/own")->getComponents<engine::Sliceable>().size(), 1u);
}

TEST_F(PropRuleTest, ASheepBalloonGoesOnlyForAnArrowTip) {
    for (const char* tag : {"arrow", "bowArrow"}) {
        SCOPED_TRACE(tag);
        load("sky", R"({"objects":[{"name":"carrier","components":[
            {"type":"BoxCollider2D","fields":{"size":[0.6,0.6],"isTrigger":true}},
            {"type":"TweenAnimation","fields":{"animationType":"Move","endValue":[0,2,0],"duration":5}},
            {"type":"BallonSheepMove","fields":{"da":{"ref":"carrier","component":"TweenAnimation"}}}]},
          {"name":"tip","tag":")" +
                        std::string(tag) +
                        R"(","transform":{"position":[-1,0,0]},"components":[
            {"type":"Rigidbody2D","fields":{"gravityScale":0,"velocity":[5,0]}},
            {"type":"CircleCollider2D","fields":{"radius":0.05}}]}]})");
        e.runSeconds(0.5);
        EXPECT_EQ(e.find("carrier") == nullptr, tag == std::string("arrow"));
    }
}

}  // namespace
}  // namespace game::test
