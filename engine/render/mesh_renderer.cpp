/*
 * Keeps a MeshRenderer on its world's DrawList while it is enabled, and registers its fields by
 * name.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/render/draw_list.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void MeshRenderer::onEnable() {
    if (World* w = world()) w->service<DrawList>().add(*this);
}

void MeshRenderer::onDisable() {
    // sortingOrder tells DrawList where to look first; it searches by id if the order has changed.
    if (World* w = world()) w->service<DrawList>().remove(*this, sortingOrder);
}

ENGINE_COMPONENT(MeshRenderer) {
    type.field("texture", &MeshRenderer::texture)
        .field("outline", &MeshRenderer::outline)
        .field("uvs", &MeshRenderer::uvs)
        .field("color", &MeshRenderer::color)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
}

}  // namespace engine
