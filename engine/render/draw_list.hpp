#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/ref.hpp"

namespace engine {

class Component;
class Transform;
class SpriteRenderer;
class MeshRenderer;
class Drawable;

// A world's sprite and mesh renderers and other drawables between onEnable and onDisable (a
// service of the world), kept in draw order (sorting order, then creation order) as they come and
// go, so that no frame walks the objects to find them. A sorting order changed in between is put
// in place at the next collect.
class DrawList {
  public:
    // One renderer to draw: exactly one of the three is set; `transform` is its object's.
    struct Item {
        SpriteRenderer* sprite = nullptr;
        MeshRenderer* mesh = nullptr;
        Drawable* drawable = nullptr;
        const Transform* transform = nullptr;
    };

    void add(SpriteRenderer& sr);
    void add(MeshRenderer& mr);
    // A component that draws itself, placed by the sorting order `order` points at.
    void add(Component& c, Drawable& d, const int* order);
    void remove(const Component& c, int sortingOrder);
    // The enabled renderers on active objects (those between onEnable and onDisable), in draw
    // order; `out` is refilled.
    void collect(std::vector<Item>& out);

  private:
    struct Entry {
        Ref<Component> ref;
        const int* order;  // the renderer's sortingOrder, read while ref is alive
        Item item;
        int key;  // the sorting order the entry is placed by
        std::int64_t id;
        bool listed;  // false once removed, until the next collect drops it
    };
    void insert(Component& c, const int* order, Item item);

    std::vector<Entry> list_;
    bool compactNeeded_ = false;
};

}  // namespace engine
