#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class GameObject;

// Where a piece's image comes from: the sprite's own region of its texture, or the whole
// texture stretched over the drawn sprite.
enum class SliceTextureType { Sprite = 0, Texture = 1 };
// What outline each piece's collider takes.
enum class SliceColliderType { Polygon = 0, Edge = 1 };

// Makes its object breakable into loose physical pieces. The outline of the object's first
// collider, in world space, is cut by random straight lines (see OutlineCutter); each piece is a
// new object with a collider of its shape, a body like the object's, its part of the captured
// image and copies of the object's other components. The object itself is then removed.
class Sliceable : public Component {
  public:
    SliceTextureType textureType = SliceTextureType::Sprite;
    bool sliceLimit = false;
    int maxSlices = 1;
    bool recalculateMass = true;
    SliceColliderType colliderType = SliceColliderType::Polygon;
    // How many times the pieces of this object have been sliced already.
    int sliceCounter = 0;

    // What the world's sliceables share (a service of the world): the one count of pieces every
    // explode asks for, and the pieces made by the last explode of any object, in name order
    // (tests, effects).
    struct Shared {
        int explosionPieceCount = 3;
        std::vector<Ref<GameObject>> lastPieces;
    };
    static int explosionPieceCount(World& world) {
        return world.service<Shared>().explosionPieceCount;
    }
    static void setExplosionPieceCount(World& world, int n) {
        world.service<Shared>().explosionPieceCount = n;
    }
    static const std::vector<Ref<GameObject>>& lastPieces(World& world) {
        return world.service<Shared>().lastPieces;
    }
    // Piece counts outside this range are logged and brought into it.
    static constexpr int kMinPieces = 1;
    static constexpr int kMaxPieces = 64;

    // What the object's sprite renderer shows now, kept for the pieces' drawing.
    struct Image {
        std::shared_ptr<Texture> texture;  // none: the pieces are filled with `color`
        Rect region;                       // texture pixels, origin bottom-left
        Vec2 size{1, 1};                   // drawn size in the object's own space
        Vec2 pivot{0.5f, 0.5f};
        bool flipX = false, flipY = false;
        Color color = Color::white();
        int sortingOrder = 0;
        bool captured = false;
    };
    // Takes the look of the object's sprite renderer as it is now; without one the last capture
    // (a piece inherits its block's) stays.
    void recapture();
    const Image& image() const { return image_; }
    // The texture coordinate of a point of the object's own space.
    Vec2 uvOf(Vec2 local) const;

    // Cuts the object into pieces and removes it. Nothing (false) while the component is not
    // active and enabled, at its slice limit, or when the object has no collider to cut.
    bool explode();

  private:
    Image image_;
};

}  // namespace engine
