#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/struct_codec.hpp"
#include "game/core/game_state.hpp"

namespace engine {
class SaveFileStore;
}

namespace game {

// The game's maps in play order. The first catalogue of a run stays across scene loads and
// fixes the number of levels; later copies remove their own object.
class MapManager : public engine::Component {
  public:
    // One map: the levels level_From + 1 to level_To, its tile picture, price and lock.
    struct MapItem {
        int id = 0;
        std::string name = "Map";  // "Comming" marks a coming-soon placeholder
        int level_From = 0;
        int level_To = 0;
        int starNeedUnlock = 0;
        bool isUnlock = false;
        std::shared_ptr<engine::Sprite> img;
        engine::Ref<engine::GameObject> bg;  // a stored template cloned behind the level grid

        bool isComing() const { return name == kComing; }
        // The map holds level n.
        bool holds(int n) const { return level_From < n && n <= level_To; }
    };

    static inline const std::string kComing = "Comming";

    std::vector<MapItem> Maps;

    static engine::Ref<MapManager>& instance(engine::World& w) {
        return GameState::of(w).mapManager;
    }

    void awake() override;

    // The map's unlock as stored in the map save file; its `isUnlock` when none is stored.
    static bool storedUnlock(engine::SaveFileStore& saves, const MapItem& m);

    // The index of the first map holding level n, or -1.
    int mapIndexOf(int n) const;
    // The level_To of the last entry not named "Comming", or `fallback` when there is none.
    static int lastLevel(const std::vector<MapItem>& maps, int fallback);
};

}  // namespace game

namespace engine {

// A catalogue entry in scene data: {"id": 1, "name": "Forest", "level_From": 0, "level_To": 20,
// "starNeedUnlock": 0, "isUnlock": true, "img": {"asset": ...}, "bg": {"template": ...}}.
template <>
const StructCodec<game::MapManager::MapItem>& StructFieldCodec<game::MapManager::MapItem>::codec();
template <>
struct FieldCodec<game::MapManager::MapItem> : StructFieldCodec<game::MapManager::MapItem> {};

}  // namespace engine
