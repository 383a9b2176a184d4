/*
 * Keeps the registered systems in one list sorted by order value, which callers read back in that
 * sequence. Registering a type again changes nothing, while two types with one order value end the
 * program.
 */
#include "engine/scene/system_registry.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
std::vector<SystemRegistry::Item>& systemItems() {
    // Created on first use, so registering during static initialisation does not depend on which
    // file is initialised first.
    static std::vector<SystemRegistry::Item> items;
    return items;
}
}  // namespace

bool SystemRegistry::add(SystemOrder order, std::type_index type, Factory f) {
    auto& items = systemItems();
    for (auto& item : items) {
        if (item.type == type) return true;
        if (item.order == order) {
            std::fprintf(stderr, "two engine systems share one place in SystemOrder: %s and %s\n",
                         item.type.name(), type.name());
            std::abort();
        }
    }
    items.push_back({order, type, std::move(f)});
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.order < b.order; });
    return true;
}

const std::vector<SystemRegistry::Item>& SystemRegistry::items() {
    return systemItems();
}

}  // namespace engine
