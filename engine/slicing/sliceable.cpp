/*
 * Breaks an object into physical pieces. `explode` takes the first collider outline that can be
 * cut, moves it to world space, has OutlineCutter cut it and builds one object per piece in the
 * block's local space, then destroys the block. `recapture` stores the sprite's look and `uvOf`
 * turns it into texture coordinates; pieces inherit the stored image, so they can be exploded
 * again without a sprite renderer. The piece count and the list of last pieces are shared through
 * a service of the world.
 */
#include "engine/slicing/sliceable.hpp"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/anim/animation.hpp"
#include "engine/core/debug_log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/edge_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/random.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"
#include "engine/scene/world.hpp"
#include "engine/slicing/outline_cutter.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, SliceTextureType> kTextureTypes[] = {
    {"Sprite", SliceTextureType::Sprite}, {"Texture", SliceTextureType::Texture}};
constexpr EnumSpelling<SliceTextureType> kTextureType{
    .names = kTextureTypes,
    .numbers = EnumNumbers::Any,
    .expected = "expected a texture type \"Sprite\" or \"Texture\", got "};

constexpr std::pair<std::string_view, SliceColliderType> kColliderTypes[] = {
    {"Polygon", SliceColliderType::Polygon}, {"Edge", SliceColliderType::Edge}};
constexpr EnumSpelling<SliceColliderType> kColliderType{
    .names = kColliderTypes,
    .numbers = EnumNumbers::Any,
    .expected = "expected a collider type \"Polygon\" or \"Edge\", got "};
}  // namespace

template <>
struct FieldCodec<SliceTextureType> : EnumCodec<SliceTextureType, kTextureType> {};
template <>
struct FieldCodec<SliceColliderType> : EnumCodec<SliceColliderType, kColliderType> {};

ENGINE_COMPONENT(Sliceable) {
    type.field("textureType", &Sliceable::textureType)
        .field("sliceLimit", &Sliceable::sliceLimit)
        .field("maxSlices", &Sliceable::maxSlices)
        .field("recalculateMass", &Sliceable::recalculateMass)
        .field("colliderType", &Sliceable::colliderType)
        .field("sliceCounter", &Sliceable::sliceCounter);
}

namespace {

// The outline of a collider in its object's own space; circles become a polygon.
std::vector<Vec2> localOutline(const Collider2D& c) {
    ColliderShape s = c.localShape();
    if (s.kind != ColliderShape::Kind::Circle) return s.points;
    std::vector<Vec2> out;
    // Steps of 22.5 degrees, counter-clockwise from the right: radius 2 around (1, 0) gives (3, 0)
    // as the first corner and (1, 2) as the fifth.
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / n;
        out.push_back(s.center + Vec2{std::cos(a), std::sin(a)} * s.radius);
    }
    return out;
}

// What a piece does not copy: it gets its own outline, body and drawing.
bool copiedToPieces(const Component& c) {
    // The casts also catch derived types. Sliceable is left out because `explode` fills it by
    // hand: its counter goes up by one and its private image must go along.
    return !dynamic_cast<const Collider2D*>(&c) && !dynamic_cast<const SpriteRenderer*>(&c) &&
           !dynamic_cast<const Rigidbody2D*>(&c) && !dynamic_cast<const Animation*>(&c) &&
           !dynamic_cast<const MeshRenderer*>(&c) && !dynamic_cast<const Sliceable*>(&c);
}

}  // namespace

void Sliceable::recapture() {
    auto* sr = getComponent<SpriteRenderer>();
    if (!sr) return;
    // Starts from defaults, so a sprite without a texture clears the earlier texture instead of
    // mixing two captures.
    Image img;
    img.captured = true;
    img.size = sr->localSize();
    img.color = sr->color;
    img.flipX = sr->flipX;
    img.flipY = sr->flipY;
    img.sortingOrder = sr->sortingOrder;
    if (const Sprite* s = sr->sprite.get(); s && s->texture()) {
        img.texture = s->texture();
        img.pivot = s->pivot();
        img.region = textureType == SliceTextureType::Texture
                         ? Rect(0, 0, static_cast<float>(s->texture()->width()),
                                static_cast<float>(s->texture()->height()))
                         : s->rect();
    }
    image_ = img;
}

// Turns the point into a fraction of the drawn size, with the pivot at the object's origin, flips
// it, then maps it into the region. With width 2, pivot 0.5 and a region at x 32 of width 64 in a
// texture 128 wide, p.x = 0.5 gives fx = 0.75 and u = (32 + 48) / 128 = 0.625; with flipX, fx =
// 0.25 and u = 0.375.
Vec2 Sliceable::uvOf(Vec2 p) const {
    const Image& img = image_;
    if (!img.texture || img.texture->width() <= 0 || img.texture->height() <= 0) return {};
    // A side of zero length would divide by zero; the middle of the region is used for it.
    float fx = img.size.x != 0 ? p.x / img.size.x + img.pivot.x : 0.5f;
    float fy = img.size.y != 0 ? p.y / img.size.y + img.pivot.y : 0.5f;
    if (img.flipX) fx = 1 - fx;
    if (img.flipY) fy = 1 - fy;
    return {(img.region.x + fx * img.region.width) / img.texture->width(),
            (img.region.y + fy * img.region.height) / img.texture->height()};
}

// Every false return comes before the first piece is made and before `lastPieces` is cleared, so a
// refused call leaves the object and the previous list as they were.
bool Sliceable::explode() {
    if (!isActiveAndEnabled()) return false;
    // With the limit on and maxSlices 1, an object with counter 0 can be sliced, but its pieces
    // carry counter 1 and cannot.
    if (sliceLimit && sliceCounter >= maxSlices) return false;
    GameObject* block = gameObject();
    World* engine = world();
    if (!engine) return false;
    Collider2D* source = nullptr;
    // The first match in component order wins. A shape with fewer than three points encloses no
    // area, so it is passed over unless it is a circle.
    for (Collider2D* c : block->getComponents<Collider2D>())
        if (c->localShape().points.size() >= 3 ||
            c->localShape().kind == ColliderShape::Kind::Circle) {
            source = c;
            break;
        }
    if (!source) {
        engine->log().warning("Sliceable on \"" + block->name() +
                              "\" has no collider outline to cut; it stays whole");
        return false;
    }
    Shared& shared = engine->service<Shared>();
    int count = shared.explosionPieceCount;
    if (count < kMinPieces || count > kMaxPieces) {
        // Only the local count is clamped; the shared setting stays, so the warning returns with
        // the next explode. 100 becomes 64, and 0 becomes 1, for which no line is drawn and the
        // object is only replaced by its convex parts.
        int fixed = std::clamp(count, kMinPieces, kMaxPieces);
        engine->log().warning("explosion piece count " + std::to_string(count) + " for \"" +
                              block->name() + "\" is outside " + std::to_string(kMinPieces) + ".." +
                              std::to_string(kMaxPieces) + "; using " + std::to_string(fixed));
        count = fixed;
    }
    Transform& bt = block->transform();
    // Cut in world units, so that the minimum area and the weld distance hold at the block's real
    // size, whatever its scale. This local hides the `world()` method, so the world itself is
    // reached through `engine`.
    std::vector<Vec2> world;
    for (Vec2 p : localOutline(*source)) world.push_back(bt.transformPoint({p.x, p.y, 0}).xy());
    std::vector<std::vector<Vec2>> pieces =
        OutlineCutter::cut(world, count, OutlineCutter::randomLines(engine->service<Random>()));
    if (pieces.empty()) {
        engine->log().warning("outline of \"" + block->name() +
                              "\" is too small to cut; it stays whole");
        return false;
    }
    // A piece already carries its block's image. On a block captured earlier, a later change of
    // sprite shows in the pieces only after another `recapture`.
    if (!image_.captured) recapture();
    float totalArea = OutlineCutter::area(world);
    auto* body = getComponent<Rigidbody2D>();
    float blockMass = body ? body->mass() : 0;

    shared.lastPieces.clear();
    std::vector<GameObject*> made;
    int k = 0;
    for (const auto& piece : pieces) {
        // The piece belongs to this pointer until `adopt` takes it over; `go` is only for use in
        // between.
        auto owned = std::make_unique<GameObject>(block->name() + " (" + std::to_string(++k) + ")");
        GameObject* go = owned.get();
        go->setTag("PieceSlice");
        go->setLayer(block->layer());
        Transform& t = go->transform();
        // The piece becomes a sibling of the block with the same local placement. Both then share
        // one local space, so corners brought back through the block's transform fit the piece as
        // they are.
        if (bt.parent()) t.setParent(bt.parent(), false);
        t.setLocalPosition(bt.localPosition());
        t.setLocalEulerAngles(bt.localEulerAngles());
        t.setLocalScale(bt.localScale());

        std::vector<Vec2> local;
        for (Vec2 p : piece) local.push_back(bt.inverseTransformPoint({p.x, p.y, 0}).xy());

        auto* rb = go->addComponent<Rigidbody2D>();
        // The piece has a body even when the block has none; that body then keeps its defaults.
        if (body) {
            rb->setBodyType(body->isKinematic() ? RigidbodyType2D::Kinematic
                                                : RigidbodyType2D::Dynamic);
            rb->setVelocity(body->velocity());
            rb->setAngularVelocity(body->angularVelocity());
            rb->setAngularDrag(body->angularDrag());
            rb->setConstraints(body->constraints());
            rb->setGravityScale(body->gravityScale());
            rb->setCollisionDetectionMode(body->collisionDetectionMode());
        }
        // Mass is shared out by area: a block of mass 6 and area 3 gives a piece of area 1 a mass
        // of 2. A block without a body has blockMass 0, and the piece's mass is then not set here.
        if (recalculateMass && blockMass > 0 && totalArea > 0)
            rb->setExplicitMass(blockMass * OutlineCutter::area(piece) / totalArea);

        Collider2D* col;
        if (colliderType == SliceColliderType::Edge) {
            auto* edge = go->addComponent<EdgeCollider2D>();
            std::vector<Vec2> chain = local;
            // The first corner is repeated to close the chain: four corners become five points and
            // four edges.
            chain.push_back(local.front());
            edge->setPoints(chain);
            col = edge;
        } else {
            auto* poly = go->addComponent<PolygonCollider2D>();
            poly->setPoints(local);
            col = poly;
        }
        col->setMaterial(source->material());
        col->setIsTrigger(source->isTrigger());
        col->setDensity(source->density());

        auto* mesh = go->addComponent<MeshRenderer>();
        mesh->texture = image_.texture;
        mesh->outline = local;
        // One coordinate per corner, in the order of the outline.
        for (Vec2 p : local) mesh->uvs.push_back(uvOf(p));
        mesh->color = image_.color;
        mesh->sortingOrder = image_.sortingOrder;

        auto* own = go->addComponent<Sliceable>();
        own->textureType = textureType;
        own->sliceLimit = sliceLimit;
        own->maxSlices = maxSlices;
        own->recalculateMass = recalculateMass;
        own->colliderType = colliderType;
        own->sliceCounter = sliceCounter + 1;
        own->image_ = image_;
        own->setEnabled(enabled());

        // The other components: registered settings copied, the rest at its defaults.
        RemapTable none;
        for (auto& c : block->components()) {
            if (!c->isAlive() || !copiedToPieces(*c)) continue;
            // `typeid` on a reference gives the object's real type, so a derived component is
            // looked up as itself. Types the registry does not know are skipped.
            const Component& comp = *c;
            const TypeInfo* info = ComponentRegistry::find(std::type_index(typeid(comp)));
            if (!info) continue;
            Component* copy = go->addComponentByName(info->name);
            if (!copy) continue;
            // No object of the block is mapped to a copy here, so the remap table passed along is
            // empty.
            for (const FieldInfo& f : info->fields) f.copy(*copy, *c, none);
            copy->setEnabled(c->enabled());
        }
        made.push_back(engine->adopt(std::move(owned)));
    }
    // Pieces are woken together, so none wakes before the last one is built and adopted.
    // `lastPieces` is still empty while they wake.
    engine->awakeNew(made);
    for (GameObject* go : made) shared.lastPieces.emplace_back(go);
    // The block is marked dead now but freed at the end of the frame, so this component is still
    // there for the return.
    engine->destroy(block);
    return true;
}

}  // namespace engine
