/*
 * Adds the offset, trigger flag, material and density to the type builder of a concrete collider,
 * so that type registers only its own fields.
 */
#pragma once
#include "engine/physics/collider2d.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {

// The fields every collider type shares in scene data.
template <class C>
void addColliderFields(TypeBuilder<C>& type) {
    // The template keyword is required because the type of the builder depends on C.
    type.template property<Vec2>("offset", &Collider2D::offset, &Collider2D::setOffset)
        .template property<bool>("isTrigger", &Collider2D::isTrigger, &Collider2D::setIsTrigger)
        .template property<PhysicsMaterial2D>("material", &Collider2D::material,
                                              &Collider2D::setMaterial)
        .template property<float>("density", &Collider2D::density, &Collider2D::setDensity);
}

}  // namespace engine
