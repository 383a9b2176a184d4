#pragma once
#include <memory>
#include <optional>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "game/promo/app.hpp"

namespace game {

// One slot of the main-menu strip: the entry it shows (none for a bonus slot or an unfilled
// one) and its downloaded icon.
class appaditem : public engine::Component {
  public:
    std::optional<App> app;
    std::shared_ptr<engine::Texture> img;
    bool animDone = false;  // scene data: left out of the re-showing

    void setApp(App a) { app = std::move(a); }
    const std::optional<App>& getApp() const { return app; }
    void setImg(std::shared_ptr<engine::Texture> t) { img = std::move(t); }
    const std::shared_ptr<engine::Texture>& getImg() const { return img; }
};

}  // namespace game
