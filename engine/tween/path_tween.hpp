#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// Moves a transform along straight segments through waypoints at an even speed, from where it
// stands at the first update. Relative waypoints are offsets from that start.
class PathTween : public Tween {
  public:
    PathTween(Transform* transform, std::vector<Vec3> waypoints, float duration, bool local);

    const std::vector<Vec3>& points() const { return points_; }

  protected:
    void captureStart() override;
    void apply(float eased, float linear, int loop) override;
    bool subjectAlive() const override { return static_cast<bool>(subject_); }

  private:
    Vec3 read() const;
    void write(Vec3 p) const;
    Ref<Object> subject_;
    Transform* transform_;  // lives as long as subject_, its object
    std::vector<Vec3> waypoints_;
    bool local_;
    std::vector<Vec3> points_;
    std::vector<float> lengths_;  // cumulative, per point
};

}  // namespace engine
