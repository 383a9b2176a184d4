/*
 * Keeps one map catalogue alive across scene loads and reads its entries from scene JSON. The
 * first MapManager to wake becomes the shared instance and derives GameData::totalLevel from its
 * Maps; later ones destroy their own game object. The codec at the end fills each entry of Maps,
 * which the lookups then scan in list order.
 */
#include "game/menus/map_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "game/core/game_data.hpp"

namespace game {

void MapManager::awake() {
    MapManager* current = instance.get();
    if (current && current != this) {
        // A later return to the main menu: the first catalogue and its unlocks stay in force.
        world()->destroy(gameObject());
        // Returning here keeps the duplicate from replacing instance or recomputing totalLevel
        // from its own Maps.
        return;
    }
    instance = this;
    if (!transform().parent())
        world()->dontDestroyOnLoad(gameObject());
    else
        engine::DebugLog::warning(
            "MapManager is not on a root object: it will not outlive its scene");
    GameData::totalLevel = lastLevel(Maps, GameData::totalLevel);
    engine::DebugLog::log("totalLevel " + std::to_string(GameData::totalLevel));
}

// Gives the index of the first entry that holds level n, so an earlier map wins if ranges overlap;
// -1 means none does.
int MapManager::mapIndexOf(int n) const {
    for (size_t i = 0; i < Maps.size(); ++i)
        if (Maps[i].holds(n)) return static_cast<int>(i);
    return -1;
}

int MapManager::lastLevel(const std::vector<MapItem>& maps, int fallback) {
    int total = fallback;
    // List order decides, not the highest number: entries ending at 10 and 20, then one with
    // isComing() true, give 20. With no usable entry the fallback is returned.
    for (const MapItem& m : maps)
        if (!m.isComing()) total = m.level_To;
    return total;
}

ENGINE_COMPONENT(MapManager) {
    type.field("Maps", &MapManager::Maps);
}

}  // namespace game

namespace engine {

bool FieldCodec<game::MapManager::MapItem>::read(game::MapManager::MapItem& v,
                                                 const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("a map entry is an object, got " + j.dump());
        return false;
    }
    // Resetting first means keys absent from the JSON keep their defaults, not old values in v.
    v = game::MapManager::MapItem{};
    // Each read stands before "&& ok", so later keys are still read after one fails.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& val = it.value();
        if (key == "id")
            ok = FieldCodec<int>::read(v.id, val, ctx) && ok;
        else if (key == "name")
            ok = FieldCodec<std::string>::read(v.name, val, ctx) && ok;
        else if (key == "level_From")
            ok = FieldCodec<int>::read(v.level_From, val, ctx) && ok;
        else if (key == "level_To")
            ok = FieldCodec<int>::read(v.level_To, val, ctx) && ok;
        else if (key == "starNeedUnlock")
            ok = FieldCodec<int>::read(v.starNeedUnlock, val, ctx) && ok;
        else if (key == "isUnlock")
            ok = FieldCodec<bool>::read(v.isUnlock, val, ctx) && ok;
        else if (key == "img")
            ok = FieldCodec<std::shared_ptr<Sprite>>::read(v.img, val, ctx) && ok;
        else if (key == "bg")
            ok = FieldCodec<Ref<GameObject>>::read(v.bg, val, ctx) && ok;
        else {
            ctx.error("unknown map entry key \"" + key + "\"");
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
