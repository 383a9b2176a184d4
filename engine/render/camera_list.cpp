/*
 * Keeps handles to a world's enabled cameras and picks the main one in a single pass. The list
 * itself has no order, because before() compares the candidates.
 */
#include "engine/render/camera_list.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
bool before(const Camera* a, const Camera* b) {
    std::uint64_t sa = a->gameObject()->worldSeq(), sb = b->gameObject()->worldSeq();
    // Cameras on one object share its worldSeq, so the instance id decides between them.
    return sa != sb ? sa < sb : a->instanceId() < b->instanceId();
}
}  // namespace

void CameraList::add(Camera& camera) {
    cameras_.emplace_back(&camera);
}

void CameraList::remove(const Camera& camera) {
    // Handles whose camera is gone are swept out along with the one asked for.
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Ref<Camera>& c) { return !c || c.get() == &camera; }),
                   cameras_.end());
}

Camera* CameraList::main() const {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.get();
        if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (!first || before(c, first)) first = c;
        if (c->gameObject()->compareTag("MainCamera") && (!tagged || before(c, tagged))) tagged = c;
    }
    return tagged ? tagged : first;
}

}  // namespace engine
