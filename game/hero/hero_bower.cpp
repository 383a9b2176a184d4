/*
 * Turns the first touch into arrows. On release, update() saves strength, lastTouch and
 * heroScreenPos and starts a routine; after a delay that routine calls ShootArrow(), which works
 * from these members. While canmove is set, fixedUpdate() keeps the power bar, the aim indicator
 * and the hero's facing on the pointer. The arrow budget is GameData's nAnmu, where a negative
 * count means unlimited, and the level's fail, pause and win flags hold back aiming and new shots.
 */
#include "game/hero/hero_bower.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/audio/game_manager.hpp"
#include "game/core/event_manager.hpp"
#include "game/core/event_name.hpp"
#include "game/core/game_data.hpp"
#include "game/core/level_control.hpp"
#include "game/hero/fake_hero_bower.hpp"
#include "game/popups/common_lib_toastand_dialog.hpp"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kMaxReach = 2.1f;   // half the pointer distance that fills the bar
constexpr float kDeadZone = 0.6f;   // below it the bar stays empty
constexpr float kTapLength = 0.5f;  // a release this close to its touch is a tap
constexpr float kRadToDeg = 57.29578f;
constexpr float kShotDelay = 0.4f;
constexpr float kFallOutHeight = -20;
constexpr float kShotForce = 1000;
constexpr size_t kKeptArrows = 3;

bool levelStopped(engine::World& w) {
    return LevelControl::isFail(w) || LevelControl::isPaused(w) || LevelControl::isWin(w);
}
}  // namespace

// 90 gives 3, while 10 and 170 give 1. Type 2 takes the rest: 0, 180 and above, and exactly 165,
// which neither open range includes.
int Hero_Bower::shotTypeForAngle(float z) {
    if (z > 15 && z < 165) return 3;
    if ((z > 0 && z <= 15) || (z > 165 && z < 180)) return 1;
    return 2;
}

// A tap counts as full strength. Otherwise the result is 3t - 2, with t reaching 1 at a distance
// of 4.2: 3.5 gives t = 0.833 and strength 0.5, 2.8 gives 0, and nearer pointers go negative, down
// to -2. shotAnim() then raises low values.
float Hero_Bower::strengthFor(float dragLength, float pointerDistance) {
    if (dragLength <= kTapLength) return 1;
    float t = std::min(0.5f * pointerDistance, kMaxReach) / kMaxReach;
    return t - 2 * (1 - t);
}

// The same curve as strengthFor() without the tap case, so 3.5 shows half a bar. A distance below
// 1.2 counts as 0 and yields -2; the curve itself is at or below 0 up to 2.8.
float Hero_Bower::powerFor(float pointerDistance) {
    float a = 0.5f * pointerDistance;
    if (a > kMaxReach)
        a = kMaxReach;
    else if (a < kDeadZone)
        a = 0;
    float t = a / kMaxReach;
    return t - 2 * (1 - t);
}

engine::Camera* Hero_Bower::camera() {
    if (gameCamera) return gameCamera.get();
    return engine::Camera::main(*world());
}

// The pointer taken as a screen point at depth 0, through the camera: on the camera's plane.
Vec3 Hero_Bower::pointerWorld() {
    Vec2 p = world()->system<engine::Input>()->mousePosition();
    engine::Camera* cam = camera();
    return cam ? cam->screenToWorldPoint({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
}

Vec3 Hero_Bower::heroScreenPoint() {
    engine::Camera* cam = camera();
    Vec3 p = transform().position();
    return cam ? cam->worldToScreenPoint(p) : p;
}

void Hero_Bower::onEnable() {
    engine::World& e = *world();
    gameCamera.reset();
    if (engine::GameObject* cam = e.find("gameCamera"))
        gameCamera = cam->getComponent<engine::Camera>();
    gameArrow = e.find("arrowContainer");
    // The indicator sits in the aim overlay, which is hidden between shots.
    if (!gameArrow && CanvasArrow)
        if (engine::Transform* t = CanvasArrow->transform().find("arrowContainer"))
            gameArrow = t->gameObject();
    bowArrays.clear();
    nAnumText.reset();
    if (engine::GameObject* icon = e.find("arrowIcon"))
        nAnumText = icon->getComponentInChildren<engine::Text>();
    GameData& gd = GameData::getInstance(*world());
    // Each enabling refills the budget, so the count starts fresh when the tutorial hands over.
    gd.nAnmu = gd.getLevelAnum();
    if (bowArrow) updateAnum();
}

void Hero_Bower::start() {
    updateAnum();
    auto* fake = getComponent<FakeHero_Bower>();
    bool tutorial = fake && fake->enabled();
    if (CanvasArrow && CanvasArrow->activeSelf() && !tutorial) CanvasArrow->setActive(false);
}

void Hero_Bower::updateAnum() {
    // Sent on each refresh of the counter, also from onEnable() and start(), so a listener cannot
    // take it as proof of a shot. It comes before the label check, so scenes without a label send
    // it too.
    EventManager::TriggerEvent(*world(), EventName::ArrowShot, gameObject());
    if (!nAnumText) return;
    int n = GameData::getInstance(*world()).nAnmu;
    nAnumText->setText(n < 0 ? "\u221e" : "x" + std::to_string(n));
}

void Hero_Bower::update() {
    if (world()->system<engine::Input>()->touchCount() > 0) {
        engine::Touch touch = world()->system<engine::Input>()->getTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            // A press that lands on a widget taking touches (a button, a toggle, a field)
            // belongs to the interface: no aim, no overlay, and its release shoots nothing.
            // Labels and the power bar take none.
            auto* ui = world()->system<engine::UISystem>();
            touchOnUI = ui && engine::UISystem::handlerFor(ui->raycast(touch.position)) != nullptr;
            if (touchOnUI) {
                canmove = false;
            } else {
                pointDown = pointerWorld();
                if (effectTouch) world()->instantiate(effectTouch.get(), pointDown, {});
                if (CanvasArrow && !CanvasArrow->activeSelf()) CanvasArrow->setActive(true);
                if (pb) pb->setFillAmount(0);
                canmove = true;
                touchBeganStopped = levelStopped(*world());
            }
        } else if (touch.phase == engine::TouchPhase::Ended) {
            // A press made while the level stood still is no shot even when its release ends
            // the pause: the Resume button acts before the hero sees the release.
            if (levelStopped(*world()) || touchBeganStopped || touchOnUI) return;
            Vec3 pointer = pointerWorld();
            pointUp = pointer;
            pointDes = Vec3::distance(pointDown, pointUp);
            canmove = false;
            // ShootArrow() runs 0.4 s later and takes the direction from this touch and
            // heroScreenPos, so both are saved now, in screen coordinates.
            lastTouch = world()->system<engine::Input>()->touches().front();
            heroScreenPos = heroScreenPoint();
            strength = strengthFor(pointDes, Vec3::distance(transform().position(), pointer));
            float z = gameArrow ? gameArrow->transform().eulerAngles().z : 0;
            // Must follow the strength calculation, because shotAnim() replaces low strengths.
            shotAnim(shotTypeForAngle(z));
            isShooting = true;
            startCoroutine(shootAArrowAnim());
        }
    }

    // Speeds below 0.00001 count as standing still, and so does a missing body. An ignored release
    // returns above, so that frame updates neither this nor the fall-out check.
    isMoving = body && body->velocity().sqrLength() >= 1e-10f;

    if (transform().position().y < kFallOutHeight && !LevelControl::isWin(*world()) &&
        !LevelControl::isFail(*world())) {
        // Setting the flag closes the condition above, so later updates do not open the menu
        // again.
        LevelControl::isFail(*world()) = true;
        if (LevelControl* main = GameData::getInstance(*world()).main.get()) {
            main->showMenu(2);
            main->hideUI();
        } else {
            world()->log().log("hero fell out with no level controller");
        }
    }
}

void Hero_Bower::fixedUpdate() {
    if (!canmove || levelStopped(*world())) return;
    heroScreenPos = heroScreenPoint();
    float fill = powerFor(Vec3::distance(transform().position(), pointerWorld()));
    if (pb) pb->setFillAmount(fill);
    Vec2 p = world()->system<engine::Input>()->mousePosition();
    float angle = std::atan2(p.y - heroScreenPos.y, p.x - heroScreenPos.x) * kRadToDeg;
    bool hint = powerHintActive();
    if (hint) {
        // The bar's own amount is read back because fill can be as low as -2; without a bar the 0
        // to 1 range is applied here. 0.5 shows as 50.
        float shown = pb ? pb->fillAmount() : std::clamp(fill, 0.0f, 1.0f);
        powerHint->setText(std::to_string(static_cast<int>(std::ceil(shown * 100))));
        if (angleHint) angleHint->setText(std::to_string(static_cast<int>(std::ceil(angle))));
    }
    if (!gameArrow) return;
    engine::Transform& indicator = gameArrow->transform();
    indicator.setEulerAngles({0, 0, angle});

    float facing = (angle > 90 || angle < -90) ? -1.0f : 1.0f;  // indicator x scale
    // The indicator's x scale remembers the current side, so the flips below run only when the aim
    // changes sides. The hero gets the opposite sign: aiming left gives him 1 and the indicator
    // -1.
    if (indicator.localScale().x == facing) return;
    transform().setLocalScale({-facing, 1, 1});
    indicator.setLocalScale({facing, 1, 1});
    if (hint) {
        float s = scaleHintPanel;
        // Negating x and y together equals a half turn; negating one alone would mirror the text.
        Vec3 panel = facing < 0 ? Vec3{-s, -s, s} : Vec3{s, s, s};
        for (engine::Text* t : {powerHint.get(), angleHint.get()})
            if (t && t->transform().parent()) t->transform().parent()->setLocalScale(panel);
    }
}

// The panel's visibility doubles as the hint state: it turns on the numbers in fixedUpdate() and
// makes ShootArrow() use bowArrowPower.
bool Hero_Bower::powerHintActive() const {
    engine::Text* t = powerHint.get();
    engine::Transform* panel = t ? t->transform().parent() : nullptr;
    return panel && panel->gameObject()->activeSelf();
}

void Hero_Bower::shotAnim(int type) {
    // A weak pull becomes a full one: 0.1 turns into 1. A shot therefore leaves with a strength
    // above 0.15 and at most 1.
    if (strength <= 0.15f) strength = 1;
    if (LevelControl::isFail(*world())) return;
    setAnimation(type == 3 ? "fight3" : type == 2 ? "fight2" : "fight");
}

void Hero_Bower::setAnimation(const std::string& name) {
    if (!skeleton) return;
    skeleton->animationName = name;
    skeleton->initialize(true);
}

engine::Routine Hero_Bower::shootAArrowAnim() {
    co_await engine::waitSeconds(kShotDelay);
    isShooting = false;
    setAnimation("IDLE");
    // Tested after the delay, so a fail or a confirm dialog that came up meanwhile costs no arrow.
    if (!LevelControl::isFail(*world()) &&
        !CommonLib_ToastandDialog::isShowingDialogConfirm(*world())) {
        ShootArrow();
        GameManager::getInstance(*world()).playSfx("arrowshoot");
    }
}

void Hero_Bower::ShootArrow() {
    GameData& gd = GameData::getInstance(*world());
    if (gd.nAnmu == 0) return;
    // A negative count is not lowered. The last arrow takes nAnmu from 1 to 0 and sets outOfArrow
    // to 0.
    if (gd.nAnmu > 0 && --gd.nAnmu == 0) outOfArrow = 0;
    updateAnum();

    // The upper bound is exclusive, as its use for an index below shows, so the default 5 gives a
    // shout on one shot in five on average.
    if (world()->service<engine::Random>().range(0, randomShout) == 0) {
        AudioManager* player = AudioManager::createIfNeeded(*world());
        if (player && !audioShoout.empty())
            player->PlaySound(audioShoout[world()->service<engine::Random>().range(
                0, static_cast<int>(audioShoout.size()))]);
    }

    Vec2 dir{lastTouch.position.x - heroScreenPos.x, lastTouch.position.y - heroScreenPos.y};
    float len = dir.length();
    // An offset of (30, 40) becomes (0.6, 0.8), and strength 0.5 then gives a force of (300, 400).
    // A release on the hero's own point gives no direction and so no force, instead of a division
    // by zero.
    dir = len > 1e-5f ? dir / len : Vec2{};

    engine::GameObject* tpl = powerHintActive() ? bowArrowPower.get() : bowArrow.get();
    engine::World& e = *world();
    engine::GameObject* arrow = e.instantiate(tpl, transform().position(), {0, 0, 0});
    if (!arrow) return;
    arrow->setName("cloneBow");
    arrow->transform().setLocalScale({-1, 1, 1});
    if (auto* rb = arrow->getComponent<engine::Rigidbody2D>()) {
        // Comes before the force, which a kinematic body would not respond to; BowArrow also waits
        // for this before it starts turning.
        rb->setIsKinematic(false);
        rb->addForce(dir * strength * kShotForce);
    }
    bowArrays.emplace_back(arrow);
    if (bowArrays.size() > kKeptArrows) {
        engine::Ref<engine::GameObject> oldest = bowArrays.front();
        bowArrays.erase(bowArrays.begin());
        // The fourth arrow pushes out the first. That one may already be gone by its own timer,
        // hence the check.
        if (oldest) e.destroy(oldest.get(), 0.1f);
    }
}

void Hero_Bower::showHint() {
    for (engine::Text* t : {powerHint.get(), angleHint.get()})
        if (t && t->transform().parent()) t->transform().parent()->gameObject()->setActive(true);
    if (fireEffect) fireEffect->play();
}

void Hero_Bower::playMood(const std::string& animation,
                          const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    setAnimation(animation);
    if (CanvasArrow) CanvasArrow->setActive(false);
    if (clips.empty()) return;
    if (AudioManager* player = AudioManager::createIfNeeded(*world()))
        player->PlaySound(
            clips[world()->service<engine::Random>().range(0, static_cast<int>(clips.size()))]);
}

void Hero_Bower::playAnimSad() {
    playMood("sad", audioSad);
}
void Hero_Bower::playAnimHappy() {
    playMood("LAUGH", audioLaugh);
}

void Hero_Bower::checkTimeOutMovingWhenBalloonKilled() {
    // The stored handle marks the time-out as started, so further balloons do not restart the five
    // seconds.
    if (!CheckTimeOutMoving.state()) CheckTimeOutMoving = startCoroutine(runCheckTimeOutMoving());
}

engine::Routine Hero_Bower::runCheckTimeOutMoving() {
    world()->log().log("runCheckTimeOutMoving");
    co_await engine::waitSeconds(5);
    isTimeOut = true;
}

ENGINE_COMPONENT(Hero_Bower) {
    type.field("skeleton", &Hero_Bower::skeleton)
        .field("CanvasArrow", &Hero_Bower::CanvasArrow)
        .field("bowArrow", &Hero_Bower::bowArrow)
        .field("bowArrowPower", &Hero_Bower::bowArrowPower)
        .field("effectTouch", &Hero_Bower::effectTouch)
        .field("pb", &Hero_Bower::pb)
        .field("audioSad", &Hero_Bower::audioSad)
        .field("audioLaugh", &Hero_Bower::audioLaugh)
        .field("randomShout", &Hero_Bower::randomShout)
        .field("audioShoout", &Hero_Bower::audioShoout)
        .field("audiosadBG", &Hero_Bower::audiosadBG)
        .field("fireEffect", &Hero_Bower::fireEffect)
        .field("powerHint", &Hero_Bower::powerHint)
        .field("angleHint", &Hero_Bower::angleHint)
        .field("body", &Hero_Bower::body)
        .field("PointBaseObj", &Hero_Bower::PointBaseObj)
        .op("playAnimSad", &Hero_Bower::playAnimSad)
        .op("playAnimHappy", &Hero_Bower::playAnimHappy)
        .op("showHint", &Hero_Bower::showHint)
        .op("checkTimeOutMovingWhenBalloonKilled",
            &Hero_Bower::checkTimeOutMovingWhenBalloonKilled);
}

}  // namespace game
