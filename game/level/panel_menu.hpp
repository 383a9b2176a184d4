#pragma once
#include <cstdint>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "engine/storage/save_file_store.hpp"
#include "engine/time/routine.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LevelManager;

// The in-level pause, win and fail panel (and the win board): renames its buttons by kind, sets
// its title, shows the tutorial text, rates a won level and pops the result stars.
class PanelMenu : public engine::Component {
  public:
    engine::Ref<engine::Text> titleSp;
    engine::Ref<engine::GameObject> btn0, btn1, btn2;
    engine::Ref<engine::Text> btnText0, btnText1;
    engine::Ref<engine::GameObject> insText;
    engine::Ref<engine::GameObject> stars;  // carries the StarEffect
    engine::Ref<LevelManager> levelManager;
    int ncstar = 0;

    void awake() override;
    void onEnable() override;

    // Renames and relabels the panel's buttons and sets its title for kind 0 pause, 1 win, 2 fail.
    void showMenuTitle(int kind);
    // Rates the won level from the arrows left, stores the best and shows the stars.
    void showStars();
    // Pops one result star.
    void starShow(engine::Transform* tstar);
    // The same for the star effect's star `index` (what the effect's scene binding passes).
    void starShowAt(int index);
    void panelup();

    // The rating for `arrowsLeft`: 3 from t3 up, 2 from t2 up, else 1.
    static int rating(int arrowsLeft, int t3, int t2);

    struct Credit {
        int oldBest = 0;        // the level's best before (0 when absent or unknown)
        int best = 0;           // after
        std::int64_t gain = 0;  // stars added to the balance and the total
        bool saved = false;     // false: nothing was stored (a file may not be written)
    };
    // Stores `stars` as the best of `level` in `saves` and credits the improvement, as one step.
    static Credit recordRating(engine::SaveFileStore& saves, int level, int stars);

  private:
    engine::Routine waitaframe();
};

}  // namespace game
