#pragma once
#include "engine/scene/bound_call.hpp"
#include "engine/scene/component.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// Shared by the tween components set up in scene data: timing settings, autoplay and a bound
// completion. The tween is made when first played, so it starts from where things stand then.
class TweenComponent : public Component {
  public:
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoPlay = true;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    BoundCall onComplete;

    // Plays the tween, making it if there is none alive.
    void play();
    // From the start; a fresh tween when the last one is gone.
    void restart();
    void pause();
    // Kills without completing.
    void kill();
    void complete();
    bool isPlaying() const { return tween_ && tween_->isPlaying(); }
    const TweenPtr& tween() const { return tween_; }

    void start() override;
    void onDestroy() override;

  protected:
    // The tween this component describes, not yet configured.
    virtual TweenPtr makeTween() = 0;

  private:
    void build();
    TweenPtr tween_;
    bool warnedDuration_ = false;
};

}  // namespace engine
