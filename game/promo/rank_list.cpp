/*
 * Makes up players for the rank list and reads players and name pools from scene data. getRandom()
 * draws a pool, then a first and a last name from it, while SortByValue() gives the ranking order.
 * Both codecs reset their target and run readMembers(), which walks the JSON object and lets a
 * callback read each member.
 */
#include "game/promo/rank_list.hpp"

#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"

namespace game {

ENGINE_COMPONENT(RankList) {
    type.field("listPlayer", &RankList::listPlayer).field("list_Element", &RankList::list_Element);
}

namespace {
// The pointer refers into the list, so it must not outlive it. Null stands for an empty list,
// where there is no index to draw.
const std::string* pick(const std::vector<std::string>& list, engine::Random& random) {
    if (list.empty()) return nullptr;
    return &list[random.range(0, static_cast<int>(list.size()))];
}
}  // namespace

RankList::RankPlayer RankList::getRandom(int point) const {
    if (list_Element.empty()) return RankPlayer(nullptr, "", point);
    engine::Random& random = world()->service<engine::Random>();
    const PlayerElement& e = list_Element[random.range(0, static_cast<int>(list_Element.size()))];
    // The coin is tossed only if the pool has names in listFristNameF; otherwise the other pair of
    // lists is used without a draw.
    const bool woman = !e.listFristNameF.empty() && random.range(0, 2) == 1;
    const std::string* first = pick(woman ? e.listFristNameF : e.listFristName, random);
    // Both names come from the same pair of lists. An empty last-name list gives a first name
    // alone, with no fallback to the other pair.
    const std::string* last = pick(woman ? e.listLastNameF : e.listLastName, random);
    std::string name = first ? *first : "";
    if (last) name += " " + *last;
    return RankPlayer(e.fag, name, point);
}

// A three-way result, not a "less than" test: 120 against 80 gives -1, equal values give 0. As -1
// converts to true, std::sort needs a wrapper that checks for a result below 0. Comparing instead
// of subtracting avoids overflow with extreme values.
int RankList::SortByValue(const RankPlayer& p1, const RankPlayer& p2) {
    return p1.value > p2.value ? -1 : (p1.value < p2.value ? 1 : 0);
}

}  // namespace game

namespace engine {

namespace {
// The callback returns 1 for a member read, 0 for one whose value failed and -1 for an unknown
// key. The walk goes on after a failure, so one load can report several mistakes. Missing members
// are not an error.
template <class F>
bool readMembers(const nlohmann::json& j, LoadContext& ctx, const char* what, F member) {
    if (!j.is_object()) {
        ctx.error(std::string(what) + " is an object, got " + j.dump());
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        int r = member(it.key(), it.value());
        if (r < 0) {
            ctx.error(std::string("unknown ") + what + " member \"" + it.key() + "\"");
            ok = false;
        } else if (r == 0) {
            ok = false;
        }
    }
    return ok;
}
}  // namespace

bool FieldCodec<game::RankList::RankPlayer>::read(game::RankList::RankPlayer& v,
                                                  const nlohmann::json& j, LoadContext& ctx) {
    // Clears old contents first, so a missing member gets its default: {"name": "Ann"} gives value
    // 0 and no sprite. After a failed read, v may be partly filled.
    v = {};
    return readMembers(j, ctx, "a rank player", [&](const std::string& k, const nlohmann::json& x) {
        if (k == "fag") return FieldCodec<std::shared_ptr<Sprite>>::read(v.fag, x, ctx) ? 1 : 0;
        if (k == "name") return FieldCodec<std::string>::read(v.name, x, ctx) ? 1 : 0;
        if (k == "value") return FieldCodec<int>::read(v.value, x, ctx) ? 1 : 0;
        return -1;
    });
}

bool FieldCodec<game::RankList::PlayerElement>::read(game::RankList::PlayerElement& v,
                                                     const nlohmann::json& j, LoadContext& ctx) {
    // A list absent from the data ends up empty, which getRandom() allows for.
    v = {};
    using Names = std::vector<std::string>;
    return readMembers(j, ctx, "a name pool", [&](const std::string& k, const nlohmann::json& x) {
        if (k == "fag") return FieldCodec<std::shared_ptr<Sprite>>::read(v.fag, x, ctx) ? 1 : 0;
        if (k == "listLastName") return FieldCodec<Names>::read(v.listLastName, x, ctx) ? 1 : 0;
        if (k == "listFristName") return FieldCodec<Names>::read(v.listFristName, x, ctx) ? 1 : 0;
        if (k == "listLastNameF") return FieldCodec<Names>::read(v.listLastNameF, x, ctx) ? 1 : 0;
        if (k == "listFristNameF") return FieldCodec<Names>::read(v.listFristNameF, x, ctx) ? 1 : 0;
        return -1;
    });
}

}  // namespace engine
