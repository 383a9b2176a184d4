/*
 * Checks the rank list popup at two levels. The table-driven test calls the static rankOf and
 * rowsFor directly, with a made-up table, to pin down where the player's row lands among the
 * entries. The fixture tests load a small scene whose UIControl serves as the popup's holder, call
 * Show, and read the rows, scroll offset and fade from the live objects. They share the world's
 * UIControl slot, which has to be filled before Show can display anything.
 */
#include "game/promo/dialog_rank_list.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_test_fixture.hpp"
#include "game/popups/ui_control.hpp"
#include "game/promo/dialog_rank_list_item.hpp"

namespace game::test {
namespace {

using Row = DialogRankList::Row;

// The table of 100 entries whose values fall from 100 to 1 (entry i has 100 - i).
std::vector<RankList::RankPlayer> falling() {
    // The values fall strictly, so a level from 1 to 100 matches exactly one entry: level L sits
    // at index 100 - L, such as 70 at index 30.
    std::vector<RankList::RankPlayer> t;
    for (int i = 0; i < 100; ++i) t.emplace_back(nullptr, "P" + std::to_string(i), 100 - i);
    return t;
}

// Entry rows a..b (inclusive) shown at places from `number` + 1 on.
void entries(std::vector<Row>& out, int a, int b, int number) {
    // The first member of a row is its zero-based place, the second the entry's index. entries(r,
    // 31, 58, 32) appends {32, 31} up to {59, 58}; place and index differ by one there because the
    // player's row has taken a place.
    for (int i = a; i <= b; ++i) out.push_back({number++, i});
}

// The expected rank equals the number of entries with more levels than the player, so 70 gives 30
// and 0 gives 100. The player's row (index -1) follows the entry at that rank, at place rank + 1.
// A full window of 50 is up to 21 entries, the player, then entries until it is full: 21 + 1 + 28
// for rank 30, 3 + 1 + 46 for rank 2. With rank 100 no entry follows, so the window stays at 21
// rows.
TEST(RankListRows, PlacesThePlayerByLevelsPassed) {
    struct Case {
        int level;
        int rank;
        std::function<std::vector<Row>()> rows;
    } cases[] = {
        {70, 30,
         [] {
             std::vector<Row> r;
             entries(r, 10, 30, 10);
             r.push_back({31, -1});
             entries(r, 31, 58, 32);
             return r;
         }},
        {100, 0,
         [] {
             std::vector<Row> r{{0, 0}, {1, -1}};
             entries(r, 1, 48, 2);
             return r;
         }},
        {500, 0,
         [] {
             std::vector<Row> r{{0, 0}, {1, -1}};
             entries(r, 1, 48, 2);
             return r;
         }},
        {98, 2,
         [] {
             std::vector<Row> r;
             entries(r, 0, 2, 0);
             r.push_back({3, -1});
             entries(r, 3, 48, 4);
             return r;
         }},
        {0, 100,
         [] {
             std::vector<Row> r;
             entries(r, 80, 99, 80);
             r.push_back({100, -1});
             return r;
         }},
    };
    const auto table = falling();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(DialogRankList::rankOf(table, c.level), c.rank);
        // Built from the expected rank and not from rankOf's result, so a failure in one function
        // does not also show up as a failure in the other.
        auto rows = DialogRankList::rowsFor(c.rank, 100, 50);
        EXPECT_EQ(rows, c.rows());
    }
    // With no entry to stand behind, the player takes place 0, not rank + 1.
    EXPECT_EQ(DialogRankList::rowsFor(0, 0, 50), (std::vector<Row>{{0, -1}})) << "empty table";
}

class DialogRankListTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A holder already in the slot would keep it, so the slot is emptied before the scene
        // brings its own UIControl.
        UIControl::instane(e.world()).reset();
        load("menu", R"({"objects":[{"name":"UI","components":[{"type":"Canvas"},
            {"type":"RectTransform"},{"type":"UIControl"}]}]})");
    }
    // Null when no popup hangs under UI; the scene must be loaded first, since the result of the
    // search for UI is used unchecked.
    engine::GameObject* popup() {
        auto* t = e.find("UI")->transform().find("DialogRankList");
        return t ? t->gameObject() : nullptr;
    }
    std::vector<engine::GameObject*> rows(engine::GameObject* p) {
        std::vector<engine::GameObject*> out;
        // Destroyed children are left out, so sizes and indices count live rows in grid order.
        engine::Transform* g = p->transform().find("board/view/content/grid");
        for (int i = 0; i < g->childCount(); ++i)
            if (g->child(i)->gameObject()->isAlive()) out.push_back(g->child(i)->gameObject());
        return out;
    }
    static std::string cell(engine::GameObject* row, const char* name) {
        return row->transform().find(name)->gameObject()->getComponent<engine::Text>()->text;
    }
};

TEST_F(DialogRankListTest, ShowsThePlayersPlaceScrolledToTheTopAndFades) {
    GameData::getInstance(e.world()).levelPassed = 31;  // 30 levels: mid-table
    DialogRankList::Show(e.world(), -1);
    engine::GameObject* p = popup();
    ASSERT_TRUE(p);
    auto* d = p->getComponent<DialogRankList>();
    const auto& table = d->rankList->listPlayer;
    // Taken from the same function the popup is compared with; the table test above is what pins
    // down its value.
    const int rank = DialogRankList::rankOf(table, 30);
    EXPECT_EQ(d->rank, rank);
    auto r = rows(p);
    ASSERT_EQ(r.size(), 50u);
    // The indices below assume a mid-table rank: r[0] is entry rank - 20 and r[20] is entry rank.
    // The player's zero-based place is rank + 1, which is shown counted from one, hence rank + 2.
    engine::GameObject* you = r[21];  // after the 21 entries from rank - 20 to rank
    EXPECT_EQ(cell(you, "name"), "You");
    EXPECT_EQ(cell(you, "value"), "30");
    EXPECT_EQ(cell(you, "number"), std::to_string(rank + 2) + ".");
    EXPECT_EQ(d->yourRankTxt->text, "Your rank " + std::to_string(rank + 2) + " with 30 levels");
    EXPECT_EQ(you->getComponent<DialogRankList_Item>()->panel->color,
              you->getComponent<DialogRankList_Item>()->playerColor);
    EXPECT_EQ(cell(r[0], "name"), table[rank - 20].name);
    EXPECT_TRUE(e.world().log().contains("Debug " + std::to_string(rank)));

    e.world().time().setTimeScale(0);  // all of it runs in real time
    e.frame();
    EXPECT_LT(p->getComponent<engine::CanvasGroup>()->alpha(), 0.2f);
    e.runSeconds(0.35);
    EXPECT_FLOAT_EQ(p->getComponent<engine::CanvasGroup>()->alpha(), 1);
    // The content is shifted by the row's own local y with the sign turned, which cancels the
    // row's offset inside it.
    EXPECT_FLOAT_EQ(d->content->anchoredPosition().y, -you->transform().localPosition().y);
    EXPECT_GT(you->transform().localScale().x, 1.0f) << "the player's row pulses";

    DialogRankList::Show(e.world(), -1);  // already there: nothing new
    EXPECT_EQ(e.find("UI")->transform().childCount(), 1);
    // The Ref turns empty once the object is destroyed, so it can be tested after closing, when
    // the plain pointers p and d must no longer be used. The time scale is still 0 here, so the
    // closing fade has to run in real time too.
    engine::Ref<engine::GameObject> ref = p;
    d->onClose();
    e.runSeconds(0.4);
    EXPECT_FALSE(ref);
    e.world().time().setTimeScale(1);
}

TEST_F(DialogRankListTest, NeedsAHolder) {
    // The UI object itself stays in the scene, so popup() can still search it; what Show lacks is
    // the slot's entry.
    UIControl::instane(e.world()).reset();
    DialogRankList::Show(e.world(), -1);
    EXPECT_FALSE(popup());
}

TEST_F(DialogRankListTest, TheFirstLiveHolderKeepsTheSlot) {
    UIControl* first = UIControl::instane(e.world()).get();
    ASSERT_TRUE(first);
    // Created while the slot is taken, this one is turned away and does not get a second chance:
    // after the first is gone the slot stays empty until a newly created UIControl claims it.
    auto* second = e.createObject("UI2")->addComponent<UIControl>();
    EXPECT_EQ(UIControl::instane(e.world()).get(), first);
    e.destroy(first->gameObject());
    e.frame();
    EXPECT_FALSE(UIControl::instane(e.world())) << "a destroyed holder reads as empty";
    auto* third = e.createObject("UI3")->addComponent<UIControl>();
    EXPECT_EQ(UIControl::instane(e.world()).get(), third) << second << " does not take it later";
}

}  // namespace
}  // namespace game::test
