#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/field_codec.hpp"

namespace game {

// The made-up players of the rank list, highest value first, and name pools (scene data).
class RankList : public engine::Component {
  public:
    struct RankPlayer {
        std::shared_ptr<engine::Sprite> fag;
        std::string name;
        int value = 0;
        RankPlayer() = default;
        RankPlayer(std::shared_ptr<engine::Sprite> f, std::string n, int v)
            : fag(std::move(f)), name(std::move(n)), value(v) {}
    };
    struct PlayerElement {
        std::shared_ptr<engine::Sprite> fag;
        std::vector<std::string> listLastName;
        std::vector<std::string> listFristName;
        std::vector<std::string> listLastNameF;
        std::vector<std::string> listFristNameF;
    };

    std::vector<RankPlayer> listPlayer;
    std::vector<PlayerElement> list_Element;

    // A made-up player from a random pool: a first name, then a blank and a last name when the
    // pool has last names.
    RankPlayer getRandom(int point) const;
    // Higher value first.
    static int SortByValue(const RankPlayer& p1, const RankPlayer& p2);
};

}  // namespace game

namespace engine {

// {"fag": {"asset": ...}, "name": "Ann", "value": 120}
template <>
struct FieldCodec<game::RankList::RankPlayer> {
    static bool read(game::RankList::RankPlayer& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(game::RankList::RankPlayer&, const RemapTable&) {}
};
// {"fag": ..., "listLastName": [...], "listFristName": [...], "listLastNameF": [...],
// "listFristNameF": [...]}
template <>
struct FieldCodec<game::RankList::PlayerElement> {
    static bool read(game::RankList::PlayerElement& v, const nlohmann::json& j, LoadContext& ctx);
    static void remap(game::RankList::PlayerElement&, const RemapTable&) {}
};

}  // namespace engine
