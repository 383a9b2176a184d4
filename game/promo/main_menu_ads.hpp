#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/struct_codec.hpp"

namespace game {

class App;
class LoadListAds;

// The main menu's promotion strip: once the list is ready its slots show the maker's other apps
// (icon, then name; a touch opens the store page), and at most one slot of a filling may be a
// bonus slot that can be claimed once for show. The first strip with a bonus table is all
// bonus slots.
class MainMenuAds : public engine::Component {
  public:
    struct Bonus {
        std::string name;
        std::shared_ptr<engine::Texture> img;
        int MinBonus = 0;
        int MaxBonus = 0;
    };

    std::vector<engine::Ref<engine::GameObject>> listApp;
    std::vector<Bonus> listBous;
    std::shared_ptr<engine::Texture> taked;
    int TYPE_BONUS = 1;
    int TYPE_ADS = 2;
    bool loaded = false;
    bool isShowAppName = true;
    bool isFullBonus = false;
    engine::Ref<LoadListAds> AppCenter;
    int time = 0;

    void start() override;
    void update() override;
    void onEnable() override;

    void LoadAppsToUI();
    void onItemClick(engine::Ref<engine::GameObject> item, std::optional<std::string> package,
                     engine::Ref<engine::Animation> anim, int type, std::string bonusName,
                     int bonusNumber);

  private:
    void makeBonusSlot(engine::GameObject* slot);
    void makeAppSlot(engine::GameObject* slot, const App& app);
    void wire(engine::GameObject* slot, engine::Ref<engine::Animation> anim,
              std::optional<std::string> package, int type, std::string bonusName, int number);
    engine::Routine bonusRoutine(engine::Ref<engine::GameObject> slot,
                                 engine::Ref<engine::GameObject> image,
                                 std::shared_ptr<engine::Texture> img);
    engine::Routine iconRoutine(engine::Ref<engine::GameObject> slot,
                                engine::Ref<engine::GameObject> image, std::string icon);
    engine::Routine clickRoutine(engine::Ref<engine::GameObject> item,
                                 std::optional<std::string> package,
                                 engine::Ref<engine::Animation> anim, int type,
                                 std::string bonusName, int bonusNumber);
};

}  // namespace game

namespace engine {

// A bonus row in scene data: {"name": "Coins", "img": {"asset": ...}, "MinBonus": 10,
// "MaxBonus": 50}.
template <>
const StructCodec<game::MainMenuAds::Bonus>& StructFieldCodec<game::MainMenuAds::Bonus>::codec();
template <>
struct FieldCodec<game::MainMenuAds::Bonus> : StructFieldCodec<game::MainMenuAds::Bonus> {};

}  // namespace engine
