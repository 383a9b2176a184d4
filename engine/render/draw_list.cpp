/*
 * Keeps the enabled renderers sorted by sorting order, then instance id, so that drawing can run
 * straight through them. add() places an entry by binary search, remove() merely unlists it, and
 * collect() does the heavier work once: it drops dead and unlisted entries, re-sorts if an order
 * changed, and copies out the items.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>

#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
template <class E>
bool drawsBefore(const E& a, int key, std::int64_t id) {
    return a.key != key ? a.key < key : a.id < id;
}
}  // namespace

void DrawList::add(SpriteRenderer& sr) {
    insert(sr, &sr.sortingOrder, Item{&sr, nullptr, nullptr, &sr.transform()});
}

void DrawList::add(MeshRenderer& mr) {
    insert(mr, &mr.sortingOrder, Item{nullptr, &mr, nullptr, &mr.transform()});
}

void DrawList::add(Component& c, Drawable& d, const int* order) {
    insert(c, order, Item{nullptr, nullptr, &d, &c.transform()});
}

void DrawList::insert(Component& c, const int* order, Item item) {
    auto& list = list_;
    int key = *order;
    std::int64_t id = c.instanceId();
    // The 0 is a placeholder the comparison ignores; key and id are captured instead.
    auto at = std::lower_bound(list.begin(), list.end(), 0,
                               [&](const Entry& e, int) { return drawsBefore(e, key, id); });
    if (at != list.end() && at->id == id) {
        // Enabled again before the list was compacted.
        at->listed = true;
        return;
    }
    list.insert(at, Entry{Ref<Component>(&c), order, item, key, id, true});
}

void DrawList::remove(const Component& c, int sortingOrder) {
    auto& list = list_;
    std::int64_t id = c.instanceId();
    auto at = std::lower_bound(list.begin(), list.end(), 0, [&](const Entry& e, int) {
        return drawsBefore(e, sortingOrder, id);
    });
    // The search by key misses when sortingOrder is no longer the key the entry was placed by, so
    // the id alone has to find it.
    if (at == list.end() || at->id != id) {
        // Its sorting order changed since it was placed.
        at = std::find_if(list.begin(), list.end(),
                          [id](const Entry& e) { return e.id == id && e.listed; });
        if (at == list.end()) return;
    }
    at->listed = false;
    compactNeeded_ = true;
}

void DrawList::collect(std::vector<Item>& out) {
    auto& list = list_;
    bool moved = false;
    bool dead = compactNeeded_;
    for (Entry& e : list) {
        // Tested before e.order is read, since that pointer leads into the component and dangles
        // once it is gone.
        if (!e.ref.get()) {
            dead = true;
            continue;
        }
        if (*e.order != e.key) {
            e.key = *e.order;
            moved = true;
        }
    }
    if (dead) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const Entry& e) { return !e.listed || !e.ref.get(); }),
                   list.end());
        compactNeeded_ = false;
    }
    // Several keys may have changed at once, so the whole list is sorted again; unchanged frames
    // skip this.
    if (moved)
        std::sort(list.begin(), list.end(),
                  [](const Entry& a, const Entry& b) { return drawsBefore(a, b.key, b.id); });
    out.clear();
    // Listed means enabled on an active object: onDisable takes an entry off the list at once.
    for (const Entry& e : list)
        if (e.listed && e.ref.get()) out.push_back(e.item);
}

}  // namespace engine
