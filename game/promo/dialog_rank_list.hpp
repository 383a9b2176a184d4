#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/promo/rank_list.hpp"

namespace game {

// The rank list popup: the player ("You") placed by levels passed among a fixed table of
// made-up players, scrolled so that the player's row is at the top. All its times are real.
class DialogRankList : public engine::Component {
  public:
    static inline const std::string kTemplate = "Kelvarin/DialogRankList";
    static inline const std::string kName = "DialogRankList";

    // One row to build: the place shown is number + 1; entry -1 is the player.
    struct Row {
        int number;
        int entry;
        bool operator==(const Row&) const = default;
    };

    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::GameObject> grid;
    engine::Ref<engine::GameObject> itemPrelab;
    engine::Ref<engine::Text> yourRankTxt;
    engine::Ref<RankList> rankList;
    std::shared_ptr<engine::Sprite> playerIcon;
    int totalRow = 50;
    int level = 0;
    int rank = -1;

    static void Show(engine::World& world, int index);

    void onEnable() override;
    void start() override;
    void onClose();
    void SnapTo(engine::GameObject* target);

    // The index of the first value at or below the level, or the count when there is none.
    static int rankOf(const std::vector<RankList::RankPlayer>& players, int level);
    // The rows in display order for a table of n entries.
    static std::vector<Row> rowsFor(int rank, int n, int totalRow);

  private:
    void build();
    engine::Routine snapLater(engine::Ref<engine::GameObject> row);
};

}  // namespace game
