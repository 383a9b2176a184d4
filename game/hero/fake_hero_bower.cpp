/*
 * Plays a timed demonstration by chaining tweens: moveHand() waves the hand, its completion calls
 * insOver(1) for the pull and the power bar, and the end of the pull calls insOver(2), which
 * enables Hero_Bower. Meanwhile fixedUpdate() reads the hand's position and turns the aim
 * indicator and the hero towards it, so moving the hand is what drives the aim. A missing hand is
 * replaced by waits of equal length, so the hand-over still comes. startnow() takes a separate
 * route through a delayed routine.
 */
#include "game/hero/fake_hero_bower.hpp"

#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"
#include "game/core/game_data.hpp"
#include "game/core/level_control.hpp"
#include "game/hero/hero_bower.hpp"
#include "game/hero/loopbg.hpp"

namespace game {

Hero_Bower* FakeHero_Bower::hero() const {
    return getComponent<Hero_Bower>();
}

loopbg* FakeHero_Bower::sky() const {
    engine::GameObject* s = world()->find("sky");
    return s ? s->getComponent<loopbg>() : nullptr;
}

// Also loads the level's arrow budget into GameData, but only when the label is known; without it
// nothing changes. A negative budget is shown as the infinity sign, 3 as "x3".
void FakeHero_Bower::updateAnum() {
    if (!nAnumText) return;
    GameData& gd = GameData::getInstance(*world());
    gd.nAnmu = gd.getLevelAnum();
    nAnumText->setText(gd.nAnmu < 0 ? "\u221e" : "x" + std::to_string(gd.nAnmu));
}

void FakeHero_Bower::onEnable() {
    updateAnum();
    nAnumText.reset();
    if (engine::GameObject* icon = world()->find("arrowIcon"))
        nAnumText = icon->getComponentInChildren<engine::Text>();
}

void FakeHero_Bower::start() {
    engine::World& e = *world();
    if (CanvasArrow)
        if (engine::Transform* t = CanvasArrow->transform().find("arrowContainer")) gameArrow = t;
    // Scene data may name them; the hidden "textContainer" cannot be found by name.
    if (!textContainer) textContainer = e.find("textContainer");
    if (!pb)
        if (engine::GameObject* p = e.find("pb")) pb = p->getComponent<engine::Image>();
    if (!hand) hand = e.find("hand");
    if (!hand || !gameArrow)
        world()->log().warning(
            "FakeHero_Bower: the tutorial scene has no \"hand\" or aim "
            "indicator; the demonstration only hands over");
    moveHand();
    if (Hero_Bower* h = hero()) h->canmove = false;
    if (loopbg* s = sky()) s->canshoot = false;
    updateAnum();
    startCoroutine(showAtEndOfFrame());
}

engine::Routine FakeHero_Bower::showAtEndOfFrame() {
    // Waiting for the end of the frame lets this showing of the overlay come after a hiding
    // earlier in the same frame.
    co_await engine::endOfFrame();
    updateAnum();
    if (CanvasArrow && !CanvasArrow->activeSelf()) CanvasArrow->setActive(true);
}

void FakeHero_Bower::moveHand() {
    // The tweens may belong to the hand, not to this component, and can finish after it is gone,
    // so the callback checks the reference first.
    engine::Ref<FakeHero_Bower> self(this);
    auto done = [self] {
        if (self) self->insOver(1);
    };
    if (!hand) {
        // Six legs of 0.6 s make 3.6 s, the same time as the wave below.
        engine::Tweens::delayedCall(gameObject(), 6 * kWaveLeg, done);
        return;
    }
    float y = hand->transform().position().y;
    auto wave = engine::Tweens::sequence(hand.get());
    for (float to : {y - 1, y + 1, y - 1, y + 1, y - 1, y})
        wave->append(
            engine::Tweens::moveY(&hand->transform(), to, kWaveLeg)->setEase(engine::Ease::Linear));
    wave->onComplete(done);
}

void FakeHero_Bower::fixedUpdate() {
    // Holds a world position here, as does h, so the angle needs no camera.
    heroScreenPos = transform().position();
    if (!hand) return;
    engine::Vec3 h = hand->transform().position();
    float angle = std::atan2(h.y - heroScreenPos.y, h.x - heroScreenPos.x) * 57.29578f;
    if (gameArrow) gameArrow->setEulerAngles({0, 0, angle});
    // atan2 gives -180 to 180 degrees: a hand at 120 lies to the left and sets x scale 1, one at
    // 30 sets -1.
    transform().setLocalScale(angle < -90 || angle > 90 ? engine::Vec3{1, 1, 1}
                                                        : engine::Vec3{-1, 1, 1});
}

void FakeHero_Bower::insOver(int step) {
    engine::Ref<FakeHero_Bower> self(this);
    if (step == 1) {
        if (pb) {
            engine::Ref<engine::Image> bar = pb;
            auto get = [bar] { return bar ? bar->fillAmount() : 0.0f; };
            auto set = [bar](const float& f) {
                if (bar) bar->setFillAmount(f);
            };
            // The bar reaches 0.3 after one second and 1 after two, in step with the hand's two
            // one-second moves: 1.5 to the left, then back.
            pbSeq = engine::Tweens::sequence(pb.get());
            pbSeq->append(engine::Tweens::to(pb.get(), get, set, 0.3f, 1));
            pbSeq->append(engine::Tweens::to(pb.get(), get, set, 1.0f, 1));
        }
        auto over = [self] {
            if (self) self->insOver(2);
        };
        if (hand) {
            float x = hand->transform().position().x;
            mySequence = engine::Tweens::sequence(hand.get());
            mySequence->append(engine::Tweens::moveX(&hand->transform(), x - 1.5f, 1)
                                   ->setEase(engine::Ease::Linear));
            mySequence->append(
                engine::Tweens::moveX(&hand->transform(), x, 1)->setEase(engine::Ease::Linear));
            mySequence->onComplete(over);
        } else {
            mySequence = engine::Tweens::sequence(gameObject());
            mySequence->appendInterval(2)->onComplete(over);
        }
        return;
    }
    // Steps other than 1 and 2 do nothing.
    if (step != 2) return;
    setEnabled(false);
    LevelControl::isPaused(*world()) = false;
    Hero_Bower* h = hero();
    if (h) h->setEnabled(true);
    istutorialStrenth = 0;
    if (hand) hand->setActive(false);
    if (h) h->canmove = true;
    if (loopbg* s = sky()) s->canshoot = true;
}

void FakeHero_Bower::startnow() {
    if (hand) hand->setActive(false);
    setEnabled(false);
    if (mySequence) mySequence->kill();
    if (pbSeq) pbSeq->kill();
    if (textContainer) textContainer->setActive(true);
    startCoroutine(enableHeroLater());
}

engine::Routine FakeHero_Bower::enableHeroLater() {
    co_await engine::waitSeconds(kSkipDelay);
    // The search starts at the parent when there is one, so a Hero_Bower on a sibling object can
    // be found too.
    engine::Transform* parent = transform().parent();
    engine::GameObject* root = parent ? parent->gameObject() : gameObject();
    if (Hero_Bower* h = root->getComponentInChildren<Hero_Bower>(true)) h->setEnabled(true);
}

void FakeHero_Bower::onDestroy() {
    // The sequences may run on the hand and the bar, which can outlive this component.
    if (mySequence) mySequence->kill();
    if (pbSeq) pbSeq->kill();
}

ENGINE_COMPONENT(FakeHero_Bower) {
    type.field("CanvasArrow", &FakeHero_Bower::CanvasArrow)
        .field("pb", &FakeHero_Bower::pb)
        .field("hand", &FakeHero_Bower::hand)
        .field("textContainer", &FakeHero_Bower::textContainer)
        .field("istutorialStrenth", &FakeHero_Bower::istutorialStrenth)
        .op("startnow", &FakeHero_Bower::startnow)
        .op("insOver", &FakeHero_Bower::insOver);
}

}  // namespace game
