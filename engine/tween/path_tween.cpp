/*
 * Turns waypoints into a polyline with running lengths when the tween captures its start, then
 * places the transform by distance covered, so speed doesn't depend on how the waypoints are
 * spaced.
 */
#include "engine/tween/path_tween.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"

namespace engine {

PathTween::PathTween(Transform* transform, std::vector<Vec3> waypoints, float duration, bool local)
    : Tween(transform ? transform->gameObject() : nullptr, duration),
      subject_(transform ? transform->gameObject() : nullptr),
      transform_(transform),
      waypoints_(std::move(waypoints)),
      local_(local) {}

Vec3 PathTween::read() const {
    return local_ ? transform_->localPosition() : transform_->position();
}

void PathTween::write(Vec3 p) const {
    if (local_)
        transform_->setLocalPosition(p);
    else
        transform_->setPosition(p);
}

void PathTween::captureStart() {
    Vec3 start = read();
    points_.assign(1, start);
    // Relative waypoints all count from the start, not from the waypoint before.
    for (Vec3 w : waypoints_) points_.push_back(relative() ? start + w : w);
    lengths_.assign(1, 0.0f);
    for (size_t i = 1; i < points_.size(); ++i)
        lengths_.push_back(lengths_.back() + Vec3::distance(points_[i - 1], points_[i]));
}

void PathTween::apply(float eased, float, int loop) {
    if (points_.size() < 2) return;
    float total = lengths_.back();
    // Eases that leave [0, 1] stop at the path's ends instead of overshooting.
    float along = std::clamp(eased, 0.0f, 1.0f) * total;
    Vec3 offset{};
    // Later loops carry on from where the path ended, shifted by its start-to-end displacement per
    // loop.
    if (loop > 0) offset = (points_.back() - points_.front()) * static_cast<float>(loop);
    if (total <= 0) {
        write(points_.back() + offset);
        return;
    }
    // Finds the segment holding the distance: with lengths 0, 3, 4 and along 2, it is the first,
    // at f = 2/3.
    size_t i = 1;
    while (i + 1 < points_.size() && lengths_[i] < along) ++i;
    float seg = lengths_[i] - lengths_[i - 1];
    // Repeated waypoints make a zero-length segment, which must not be divided by.
    float f = seg > 0 ? (along - lengths_[i - 1]) / seg : 1.0f;
    write(points_[i - 1] + (points_[i] - points_[i - 1]) * f + offset);
}

}  // namespace engine
