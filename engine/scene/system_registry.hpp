#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/scene/engine_system.hpp"
#include "engine/scene/system_order.hpp"

namespace engine {

class World;

// The table of system types, filled once at start-up, before any world exists: the engine's
// systems by their ENGINE_SYSTEM lines, the game's by its registration call. Every world makes
// one of each, in the table's order.
class SystemRegistry {
  public:
    using Factory = std::function<std::unique_ptr<EngineSystem>(World&)>;
    // Two systems under one entry of the order table stop the program at start-up; adding the
    // same type twice keeps the first (a registration call made again).
    static bool add(SystemOrder order, std::type_index type, Factory f);
    template <class S>
    static bool add(SystemOrder order) {
        return add(order, typeid(S), [](World& w) { return std::make_unique<S>(w); });
    }
    struct Item {
        SystemOrder order;
        std::type_index type;
        Factory factory;
    };
    static const std::vector<Item>& items();
};

}  // namespace engine

#define ENGINE_SYSTEM(Type, Order)                           \
    [[maybe_unused]] static const bool engineSystem_##Type = \
        ::engine::SystemRegistry::add<Type>(Order)
