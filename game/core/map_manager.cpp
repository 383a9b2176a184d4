/*
 * Keeps the catalogue of maps, each covering a range of levels, and derives the game's level total
 * from it. The first manager to wake becomes the world's instance and publishes the total through
 * GameData, where resetData reads it. The lookups then answer which map holds a level and whether
 * a map is unlocked.
 */
#include "game/core/map_manager.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/struct_codec.hpp"
#include "engine/storage/save_file_store.hpp"
#include "game/core/const.hpp"
#include "game/core/game_data.hpp"

namespace game {

void MapManager::awake() {
    MapManager* current = instance(*world()).get();
    if (current && current != this) {
        // A later return to the main menu: the first catalogue and its unlocks stay in force.
        world()->destroy(gameObject());
        // Leaving here keeps the duplicate's own catalogue from overwriting the level total.
        return;
    }
    instance(*world()) = this;
    if (!transform().parent())
        world()->dontDestroyOnLoad(gameObject());
    else
        world()->log().warning("MapManager is not on a root object: it will not outlive its scene");
    GameData::totalLevel(*world()) = lastLevel(Maps, GameData::totalLevel(*world()));
    world()->log().log("totalLevel " + std::to_string(GameData::totalLevel(*world())));
}

// A stored value wins over the catalogue's isUnlock, which serves as the default when the file or
// key is absent. Map 3 is looked up under "3unlock".
bool MapManager::storedUnlock(engine::SaveFileStore& saves, const MapItem& m) {
    const std::string key = Const::mapUnlockKey(m.id);
    if (!saves.fileExists(Const::FILEMAP) || !saves.keyExists(Const::FILEMAP, key))
        return m.isUnlock;
    return saves.loadBool(Const::FILEMAP, key, m.isUnlock);
}

// The first match wins if ranges overlap; -1 means that no map holds the level, so check it before
// indexing Maps.
int MapManager::mapIndexOf(int n) const {
    for (size_t i = 0; i < Maps.size(); ++i)
        if (Maps[i].holds(n)) return static_cast<int>(i);
    return -1;
}

// Takes level_To from the last entry that is not marked as coming, not the largest one, so the
// catalogue must stay in level order: entries ending at 20 and 40 give 40. An empty list returns
// the fallback.
int MapManager::lastLevel(const std::vector<MapItem>& maps, int fallback) {
    int total = fallback;
    for (const MapItem& m : maps)
        if (!m.isComing()) total = m.level_To;
    return total;
}

ENGINE_COMPONENT(MapManager) {
    type.field("Maps", &MapManager::Maps);
}

}  // namespace game

namespace engine {

using MapItem = game::MapManager::MapItem;

// Tells the engine how to read a map entry, which lets the Maps field be registered as scene data.
template <>
const StructCodec<MapItem>& StructFieldCodec<MapItem>::codec() {
    static const StructCodec<MapItem> kCodec =
        StructCodec<MapItem>("map entry")
            .field("id", &MapItem::id)
            .field("name", &MapItem::name)
            .field("level_From", &MapItem::level_From)
            .field("level_To", &MapItem::level_To)
            .field("starNeedUnlock", &MapItem::starNeedUnlock)
            .field("isUnlock", &MapItem::isUnlock)
            .field("img", &MapItem::img)
            .field("bg", &MapItem::bg);
    return kCodec;
}

}  // namespace engine
