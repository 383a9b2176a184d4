#include "game/hero/fake_hero_bower.hpp"

#include <gtest/gtest.h>

#include "game/hero/loopbg.hpp"
#include "hero_scene.hpp"

namespace game::test {
namespace {

// The hero stage as a tutorial: the demonstration on, the hero off, the hand right of the
// hero, the sky with its shooting gate and the hidden skip text.
std::string tutorialStage() {
    std::string s = heroStage({R"({"name":"hand","transform":{"position":[-1.5,-0.5,0]},
        "components":[{"type":"handmove"}]})",
                               R"({"name":"sky","components":[{"type":"loopbg"}]})",
                               R"({"name":"textContainer","active":false})"});
    const std::string hero = R"("components":[{"type":"Hero_Bower","fields":{)";
    size_t at = s.find(hero);
    s.replace(at, hero.size(),
              R"("components":[{"type":"FakeHero_Bower","enabled":true,"fields":{
                 "CanvasArrow":{"ref":"CanvasArrow"},"textContainer":{"ref":"textContainer"},
                 "pb":{"ref":"CanvasArrow/powerBarBack/powerBar","component":"Image"}}},
                 {"type":"Hero_Bower","enabled":false,"fields":{)");
    return s;
}

class TutorialTest : public HeroTest {
  protected:
    void SetUp() override {
        HeroTest::SetUp();
        load("tutorial", tutorialStage());
        hero = e.find("hero")->getComponent<Hero_Bower>();
        fake = e.find("hero")->getComponent<FakeHero_Bower>();
        MainScript::isPaused(e.world()) = true;
    }
    FakeHero_Bower* fake = nullptr;
};

TEST_F(TutorialTest, TheDemonstrationHandsOverToThePlayerAfterFivePointSixSeconds) {
    e.runFrames(2);
    EXPECT_TRUE(e.find("CanvasArrow")->activeSelf());
    EXPECT_FALSE(e.find("sky")->getComponent<loopbg>()->canshoot);
    EXPECT_EQ(e.find("sky")->getComponent<loopbg>()->heroBow.get(), hero);
    // The hand is right of the hero: the hero faces right, the aim points at the hand.
    EXPECT_FLOAT_EQ(e.find("hero")->transform().localScale().x, -1);
    float z = e.find("CanvasArrow")->transform().find("arrowContainer")->eulerAngles().z;
    EXPECT_NEAR(z, std::atan2(0.7f, 2.0f) * engine::kRad2Deg, 2);
    // Touches do nothing during the demonstration.
    press({0, 0, 0});
    release({0, 0, 0});
    e.runSeconds(5.4);
    EXPECT_FALSE(hero->enabled());
    EXPECT_GT(
        e.find("CanvasArrow/powerBarBack/powerBar")->getComponent<engine::Image>()->fillAmount(),
        0.5f);
    e.runSeconds(0.3);  // 5.6 s after the start
    EXPECT_TRUE(hero->enabled());
    EXPECT_FALSE(fake->enabled());
    EXPECT_TRUE(hero->canmove);
    EXPECT_FALSE(MainScript::isPaused(e.world()));
    EXPECT_FALSE(e.find("hand") != nullptr);  // hidden
    EXPECT_TRUE(e.find("sky")->getComponent<loopbg>()->canshoot);
    EXPECT_EQ(GameData::getInstance(e.world()).nAnmu,
              GameData::getInstance(e.world()).getLevelAnum());
}

TEST_F(TutorialTest, ASkipDuringTheBarFillHandsOverHalfASecondLaterAndKeepsThePause) {
    e.runSeconds(4);  // in step 1
    fake->startnow();
    EXPECT_TRUE(e.find("textContainer") != nullptr);
    auto* bar = e.find("CanvasArrow/powerBarBack/powerBar")->getComponent<engine::Image>();
    float fill = bar->fillAmount();
    e.runSeconds(0.4);
    EXPECT_FALSE(hero->enabled());
    e.runSeconds(0.15);
    EXPECT_TRUE(hero->enabled());
    e.runSeconds(3);
    EXPECT_TRUE(MainScript::isPaused(e.world()));  // step 2 never ran
    EXPECT_FLOAT_EQ(bar->fillAmount(), fill);      // the bar stopped where it was
}

TEST_F(TutorialTest, OutsideATutorialTheDemonstrationStaysOff) {
    load("plain", heroStage({R"({"name":"hand","components":[{"type":"handmove"}]})"}));
    ASSERT_NE(e.find("hero"), nullptr);
    e.runSeconds(1);
    ASSERT_NE(e.find("hero"), nullptr);
    auto* f = e.find("hero")->getComponent<FakeHero_Bower>();
    ASSERT_NE(f, nullptr);  // the hero's template carries it, switched off
    EXPECT_FALSE(f->enabled());
    EXPECT_EQ(e.find("CanvasArrow"), nullptr);  // the hero hid the overlay
}

}  // namespace
}  // namespace game::test
