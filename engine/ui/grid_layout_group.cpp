/*
 * Lays out the living, self-active children in a grid by writing their local positions. Skipped
 * children take no cell, so the rest close up, and each child keeps its own z.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <vector>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup) {
    type.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("columns", &GridLayoutGroup::columns);
}

void GridLayoutGroup::apply() {
    if (!gameObject()) return;
    std::vector<Transform*> items;
    for (Transform* t : transform().children())
        if (t->gameObject()->isAlive() && t->gameObject()->activeSelf()) items.push_back(t);
    if (items.empty()) return;
    const int n = static_cast<int>(items.size());
    const int cols = columns > 0 ? std::min(columns, n) : n;
    // Rounds up so a partly filled last row counts: 7 items in 3 columns make 3 rows.
    const int rows = (n + cols - 1) / cols;
    const Vec2 step = cellSize + spacing;
    const float width = static_cast<float>(cols) * step.x - spacing.x;
    const float height = static_cast<float>(rows) * step.y - spacing.y;
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        Vec3 p = items[static_cast<size_t>(i)]->localPosition();
        // With cells 100 wide, spacing 10 and 3 columns, width is 320 and the centres fall at
        // -110, 0 and 110.
        p.x = -width / 2 + cellSize.x / 2 + static_cast<float>(c) * step.x;
        p.y = height / 2 - cellSize.y / 2 - static_cast<float>(r) * step.y;
        items[static_cast<size_t>(i)]->setLocalPosition(p);
    }
}

}  // namespace engine
