/*
 * Keeps one rank popup under the UIControl holder and rebuilds its rows whenever it is enabled.
 * onEnable() takes the level from GameData and finds the rank in the table; build() then turns the
 * plan from rowsFor() into row objects and schedules the scroll to the player's row. start() fades
 * the popup in, while onClose() fades it out and destroys it.
 */
#include "game/promo/dialog_rank_list.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_state.hpp"
#include "game/popups/ui_control.hpp"
#include "game/promo/dialog_rank_list_item.hpp"

namespace game {

ENGINE_COMPONENT(DialogRankList) {
    type.field("content", &DialogRankList::content)
        .field("grid", &DialogRankList::grid)
        .field("itemPrelab", &DialogRankList::itemPrelab)
        .field("yourRankTxt", &DialogRankList::yourRankTxt)
        .field("rankList", &DialogRankList::rankList)
        .field("playerIcon", &DialogRankList::playerIcon)
        .field("totalRow", &DialogRankList::totalRow)
        .op("onClose", &DialogRankList::onClose);
}

// The popup goes one place after sibling position index: 2 moves it to 3, and a negative index
// leaves it where it is. Without a live holder the call does nothing.
void DialogRankList::Show(engine::World& world, int index) {
    UIControl* holder = UIControl::instane(world).get();
    if (!holder) return;
    engine::Transform& h = holder->transform();
    engine::GameObject* popup = nullptr;
    for (int i = 0; i < h.childCount(); ++i)
        if (h.child(i)->gameObject()->name() == kName) {
            popup = h.child(i)->gameObject();
            break;
        }
    if (popup) {
        popup->setActive(true);
    } else {
        engine::World& e = *holder->world();
        engine::GameObject* original = e.templates().load(kTemplate);
        if (!original) {
            world.log().error("popup template \"" + kTemplate + "\" is missing");
            return;
        }
        popup = e.instantiate(original, &h);
        if (!popup) return;
        popup->transform().setLocalPosition({0, 0, 0});
        // The search above goes by this name, so a later Show() finds this popup instead of
        // cloning another.
        popup->setName(kName);
    }
    if (index >= 0) popup->transform().setSiblingIndex(index + 1);
}

// Expects the values in descending order. With 90, 70 and 50, level 70 gives 1 and level 10 gives
// 3, the count.
int DialogRankList::rankOf(const std::vector<RankList::RankPlayer>& players, int level) {
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i].value <= level) return static_cast<int>(i);
    return static_cast<int>(players.size());
}

// With rank 30, n 100 and totalRow 50, entries 10 to 30 come first and leave a budget of 29. The
// player's row takes number 31, and entries 31 to 58 follow, numbered one above their index, which
// makes 50 rows.
std::vector<DialogRankList::Row> DialogRankList::rowsFor(int rank, int n, int totalRow) {
    std::vector<Row> rows;
    int budget = totalRow;
    // Starting at -1 gives the player number 0, the first place, when the table is empty.
    int last = -1;
    for (int i = rank - 20; i <= rank; ++i)
        if (i >= 0 && i < n) {
            rows.push_back({i, i});
            --budget;
            last = i;
        }
    rows.push_back({last + 1, -1});
    // Starting at rank + 1 with a strict bound allows budget - 1 rows, which leaves one for the
    // player's own.
    for (int a = rank + 1; a < rank + budget; ++a)
        if (a < n) rows.push_back({a + 1, a});
    return rows;
}

void DialogRankList::onEnable() {
    // The ranking, the caption and the player's row all use this value, one less than levelPassed.
    level = GameData::getInstance(*world()).levelPassed - 1;
    // Stands in for a missing rankList, which then ranks the player at 0; it is static so that the
    // reference can bind to it without a copy.
    static const std::vector<RankList::RankPlayer> none;
    const auto& players = rankList ? rankList->listPlayer : none;
    rank = rankOf(players, level);
    build();
}

void DialogRankList::build() {
    engine::World& e = *world();
    if (!grid || !itemPrelab) {
        world()->log().error("DialogRankList: the grid or the row template is not set");
        return;
    }
    engine::Transform& g = grid->transform();
    // The loop relies on destroy() leaving the child list as it is for now; if children left at
    // once, it would skip every second row.
    for (int i = 0; i < g.childCount(); ++i) e.destroy(g.child(i)->gameObject());
    static const std::vector<RankList::RankPlayer> none;
    const auto& players = rankList ? rankList->listPlayer : none;
    const float rowHeight = engine::RectTransform::sizeOf(itemPrelab.get()).y;
    engine::GameObject* playerRow = nullptr;
    // Counts positions from the top, apart from the place numbers: when the first row is entry 10,
    // it still sits at y = 0.
    int shown = 0;
    for (const Row& r : rowsFor(rank, static_cast<int>(players.size()), totalRow)) {
        if (r.entry >= 0 && r.entry <= rank) world()->log().log("Debug " + std::to_string(r.entry));
        engine::GameObject* row = e.instantiate(itemPrelab.get(), &g);
        // The engine has no layout groups: rows stack downwards from the grid's top.
        row->transform().setLocalPosition({0, -rowHeight * static_cast<float>(shown++), 0});
        auto* item = row->getComponent<DialogRankList_Item>();
        if (r.entry < 0) {
            playerRow = row;
            if (yourRankTxt)
                yourRankTxt->text = "Your rank " + std::to_string(r.number + 1) + " with " +
                                    std::to_string(level) + " levels";
            if (item) item->setup(r.number, RankList::RankPlayer(playerIcon, "You", level));
        } else if (item) {
            item->setup(r.number, players[r.entry]);
        }
    }
    if (playerRow) startCoroutine(snapLater(playerRow));
}

// Holds a Ref because a rebuild or a close during the wait can destroy the row.
engine::Routine DialogRankList::snapLater(engine::Ref<engine::GameObject> row) {
    co_await engine::waitRealSeconds(0.1);
    if (row) SnapTo(row.get());
}

void DialogRankList::SnapTo(engine::GameObject* target) {
    engine::RectTransform::forceUpdateRectTransforms();
    if (!content || !target) return;
    // Rows lie at negative y, so the sign is turned: with rows 40 high, the player's row after 21
    // others is at -840, and the content moves to 840 to bring it to the top.
    content->setAnchoredPosition({0, -target->transform().localPosition().y});
}

void DialogRankList::start() {
    auto* group = getComponent<engine::CanvasGroup>();
    if (!group) return;
    group->setAlpha(0);
    engine::Ref<engine::CanvasGroup> g = group;
    // The getter and setter test the Ref on each call, since the popup can be destroyed while the
    // fade runs.
    engine::Tweens::fade(
        group, [g] { return g ? g->alpha() : 0.0f; },
        [g](const float& a) {
            if (g) g->setAlpha(a);
        },
        1, 0.3f)
        ->setUnscaled();
}

void DialogRankList::onClose() {
    auto* group = getComponent<engine::CanvasGroup>();
    // Captured in place of this, because the fade completes 0.3 s later and the object may be gone
    // by then.
    engine::Ref<engine::GameObject> self = gameObject();
    // With no CanvasGroup there is nothing to fade, so the popup is destroyed straight away.
    if (!group) {
        world()->destroy(gameObject());
        return;
    }
    engine::Ref<engine::CanvasGroup> g = group;
    engine::Tweens::fade(
        group, [g] { return g ? g->alpha() : 0.0f; },
        [g](const float& a) {
            if (g) g->setAlpha(a);
        },
        0, 0.3f)
        ->setUnscaled()
        ->onComplete([self] {
            if (self) self->world()->destroy(self.get());
        });
}

}  // namespace game
