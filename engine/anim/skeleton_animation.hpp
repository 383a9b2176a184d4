#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.hpp"
#include "engine/scene/bound_call.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A skeleton playing one animation at a time (track 0) in a skin, in scaled time. The fields
// are what initialize() applies: `animationName` with `loop`, and `initialSkinName`.
// An animation's end (each loop's end when looping) is its completion: listeners are told
// the animation's name, and `onComplete` is called with it.
class SkeletonAnimation : public Component {
  public:
    std::shared_ptr<SkeletonData> skeletonData;
    std::string animationName;
    bool loop = false;
    std::string initialSkinName = "default";
    float timeScale = 1;
    BoundCall onComplete;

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

    using CompleteListener = std::function<void(const std::string&)>;
    int addCompleteListener(CompleteListener fn);
    void removeCompleteListener(int id);

    void awake() override;
    void update() override;

  private:
    void completed();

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
