/*
 * Runs a loop out of tween callbacks: startHammer drops the hammer, the end of the drop calls
 * StartHammerComplete to lift it, and the end of the lift starts the next drop while play is set.
 * Sounds run beside it in a coroutine timed from the start of the drop. The rest height must be
 * known before the first drop, which start sees to.
 */
#include "game/hazards/hammer_trap.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/tween/tweens.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

void HammerTrap::start() {
    curentY = transform().position().y;
    if (playOnStart) startHammer();
}

void HammerTrap::startHammer() {
    play = true;
    if (!moveHere || !gearItem) {
        world()->log().warning("HammerTrap \"" + gameObject()->name() +
                               "\" has no moveHere or gearItem: it stays where it is");
        return;
    }
    // The tween may outlive the component, so the callbacks hold a Ref and test it instead of
    // capturing this.
    engine::Ref<HammerTrap> self(this);
    engine::Tweens::moveY(&transform(), moveHere->transform().position().y, kDropSeconds)
        ->setEase(engine::Ease::OutBounce)
        ->onComplete([self] {
            if (self) self->StartHammerComplete();
        });
    engine::Tweens::rotate(&gearItem->transform(), {0, 0, 180}, kDropSeconds)
        ->setEase(engine::Ease::OutBounce);
    startCoroutine(playSounds());
}

void HammerTrap::StartHammerComplete() {
    // The flag is read once, as the lift begins: cleared during the drop, it makes this lift the
    // last move.
    bool again = play;
    engine::Ref<HammerTrap> self(this);
    auto lift = engine::Tweens::moveY(&transform(), curentY, kLiftSeconds);
    if (again)
        lift->onComplete([self] {
            if (self) self->startHammer();
        });
    if (gearItem) engine::Tweens::rotate(&gearItem->transform(), {0, 0, 0}, kLiftSeconds);
}

engine::Routine HammerTrap::playSounds() {
    // The sounds fall 0.7 s and 1.4 s into the 2 s drop.
    co_await engine::waitSeconds(0.7);
    AudioManager* player = AudioManager::createIfNeeded(*world());
    if (hammer && player) player->PlaySound(hammer);
    co_await engine::waitSeconds(0.7);
    // The same player, not looked up again; it may have gone with its scene.
    if (hammer2 && AudioManager::instance(*world()))
        AudioManager::instance(*world())->PlaySound(hammer2);
}

ENGINE_COMPONENT(HammerTrap) {
    type.field("moveHere", &HammerTrap::moveHere)
        .field("gearItem", &HammerTrap::gearItem)
        .field("hammer", &HammerTrap::hammer)
        .field("hammer2", &HammerTrap::hammer2)
        .field("playOnStart", &HammerTrap::playOnStart)
        .field("play", &HammerTrap::play)
        .op("startHammer", &HammerTrap::startHammer)
        .op("StartHammerComplete", &HammerTrap::StartHammerComplete)
        .op("setPlay", &HammerTrap::setPlay);
}

}  // namespace game
