#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/bound_call.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A skeleton playing one animation at a time (track 0) in a skin, in scaled time. The fields
// are what initialize() applies: `animationName` with `loop`, and `initialSkinName`.
// An animation's end (each loop's end when looping) is its completion: listeners are told
// the animation's name, and `onComplete` is called with it.
//
// It draws its slots' attachments at the object's placement (position, z rotation, scale:
// a negative x scale mirrors it), tinted by `color`, among the sprites by `sortingOrder`.
// The pose is worked out when the frame is drawn, into buffers sized when it is built.
class SkeletonAnimation : public Component, public Drawable {
  public:
    std::shared_ptr<SkeletonData> skeletonData;
    std::string animationName;
    bool loop = false;
    std::string initialSkinName = "default";
    float timeScale = 1;
    BoundCall onComplete;
    int sortingOrder = 0;
    Color color = Color::white();

    // Builds the skeleton from the fields; without `overwrite`, only when not built yet.
    void initialize(bool overwrite);
    // Starts an animation at once; false (and a log line) for an unknown one.
    bool setAnimation(const std::string& name, bool loop);
    // Sets the field and, once built, starts that animation with `loop`.
    void setAnimationName(const std::string& name);
    // Shows a skin at once; false (and a log line) for an unknown one.
    bool setSkin(const std::string& name);
    void clearAnimation();

    bool isValid() const { return valid_; }
    const std::string& currentAnimation() const { return current_; }
    bool currentLoop() const { return currentLoop_; }
    float trackTime() const { return time_; }
    const std::string& skin() const { return skin_; }

    // Told the finished animation's name at each completion, in this component's update (frame
    // step "update"): once when a one-shot animation reaches its end, once per loop end when
    // looping (several in one frame when the frame spans several, at most 100). Listeners run in
    // the order they were added, then `onComplete`; the list is copied first, so one added or
    // removed by a listener counts from the next completion. A listener may start another
    // animation (the remaining laps of the old one are then dropped) or destroy the skeleton
    // (the remaining listeners and `onComplete` are then skipped). Never called on
    // clearAnimation(), a new setAnimation() or when the object is destroyed.
    using CompleteListener = std::function<void(const std::string&)>;
    // Returns an id for removeCompleteListener.
    int addCompleteListener(CompleteListener fn);
    void removeCompleteListener(int id);

    // A bone's placement in world space after the current frame's pose; false when unknown.
    bool boneWorld(const std::string& bone, Vec2& position, float& degrees);
    // The sprite a slot shows after the current frame's pose, where its middle is in world space
    // and the tint it is drawn with; null when the slot is unknown or shows nothing.
    const Sprite* slotWorld(const std::string& slot, Vec2& middle, Color& tint);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void draw(Renderer& renderer, const Camera& camera) override;

  private:
    // A bone's world (skeleton space) transform: x' = a x + b y + tx, y' = c x + d y + ty.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    };
    struct BonePose {
        float x, y, rotation, scaleX, scaleY;
    };
    void completed();
    void pose();
    int skinIndex_ = 0;
    std::vector<BonePose> local_;
    std::vector<Affine> world_;
    std::vector<int> shown_;  // per slot: a name index, -1 none
    std::vector<Color> tint_;
    std::vector<Renderer::Vertex> vertices_;

    bool valid_ = false;
    std::string current_;
    bool currentLoop_ = false;
    float time_ = 0;
    bool doneOnce_ = false;
    std::string skin_;
    int nextListener_ = 1;
    std::vector<std::pair<int, CompleteListener>> listeners_;
};

}  // namespace engine
