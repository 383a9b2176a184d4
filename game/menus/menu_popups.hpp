#pragma once
#include <functional>

namespace game {

// The popups the main menu opens that come with screens of their own: the rank list fills this
// slot when it exists. An empty slot is logged and reported as not shown.
class MenuPopups {
  public:
    using RankFn = std::function<void(int)>;

    static inline RankFn showRankList;

    // DialogRankList.Show(levels): the rank list, -1 for the stored progress.
    static bool ShowRankList(int levels);
};

}  // namespace game
