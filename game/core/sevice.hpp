#pragma once
#include <optional>
#include <string>

#include "engine/physics/collision2d.hpp"
#include "engine/scene/component.hpp"
#include "game/core/game_state.hpp"

namespace engine {
class AppInfo;
}

namespace game {

// Small static services: store links, the version text, the impulse of a collision, and the
// flag of the rate popup. A component so that buttons can call RateIt and MoreGameClick.
class Sevice : public engine::Component {
  public:
    static bool& isDialogRateShow(engine::World& w) { return GameState::of(w).isDialogRateShow; }
    // Never used.
    static bool& isShowPopupRate(engine::World& w) { return GameState::of(w).isShowPopupRate; }
    static inline const std::string appIdIphone = "1450011000";

    static inline const std::string kAndroid = "Android";
    static inline const std::string kIPhone = "IPhonePlayer";

    // The store link of an app on the world's platform; an absent or empty package means the
    // running app. A package that is not a well-formed package id gives "" (logged).
    static std::string GetAppLink(engine::World& world,
                                  const std::optional<std::string>& packageName, bool native);
    // The same on the given platform, for the app that `app` describes.
    static std::string GetAppLink(const engine::AppInfo& app, const std::string& platform,
                                  const std::optional<std::string>& packageName, bool native);
    static std::string GetDevLink(const std::string& platform);

    // Bound to buttons: open the running app's store page, or the maker's page.
    void RateIt();
    void MoreGameClick();

    // The sum of the normal impulses of every contact point of the collision.
    static float ImpactForce(const engine::Collision2D& collision);
    static std::string getVetsionName(engine::World& world);
};

}  // namespace game
