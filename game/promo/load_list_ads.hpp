#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/web_request.hpp"
#include "engine/scene/component.hpp"
#include "game/core/game_state.hpp"
#include "game/promo/app_data.hpp"

namespace game {

// The list of the maker's other apps. Once per run it takes the list from the cache file when
// that was written on the same day of the month, or else downloads it, drops the running app,
// shuffles it and caches every good download. Lives on the map catalogue's object.
class LoadListAds : public engine::Component {
  public:
    static inline const std::string kListPath = "/base/game1.txt";
    // The document and its fetch are bounded: the list server is not ours.
    static engine::WebLimits defaultListLimits() {
        engine::WebLimits l;
        l.maxBytes = 256 * 1024;
        l.connectTimeoutMs = 5000;
        l.totalTimeoutMs = 15000;
        return l;
    }
    struct ListLimits : engine::WebLimits {
        ListLimits() : engine::WebLimits(defaultListLimits()) {}
    };
    static engine::WebLimits& listLimits(engine::World& w) {
        return GameState::of(w).value<ListLimits>();
    }
    // Icons for the promotion views, from addresses in the document.
    static engine::WebLimits defaultIconLimits() {
        engine::WebLimits l;
        l.maxBytes = 512 * 1024;
        l.maxImageSide = 1024;
        return l;
    }
    struct IconLimits : engine::WebLimits {
        IconLimits() : engine::WebLimits(defaultIconLimits()) {}
    };
    static engine::WebLimits& iconLimits(engine::World& w) {
        return GameState::of(w).value<IconLimits>();
    }
    // Tests fix the day of the month; unset, the device's local date.
    static std::function<int()>& dayOfMonthSource(engine::World& w) {
        return GameState::of(w).dayOfMonthSource;
    }

    void start() override;

    std::shared_ptr<AppData> Appdata() const { return appdata; }
    void setAppdata(std::shared_ptr<AppData> d) { appdata = std::move(d); }
    bool isListLoaded() const { return isListAppLoaded; }
    void ShuffleListAPP();

    const std::string& getHostName() const { return hostName; }
    const std::string& getDatafile() const { return datafile; }

    static int dayOfMonth(engine::World& world);
    // The list address from the setting: a bare scheme and host get the list's fixed path.
    static std::string listAddress(const std::string& setting);
    // "id" and "priority": a JSON integer, or a text holding a decimal integer (sign and blanks
    // allowed), within 32 bits; nothing else.
    static std::optional<std::int32_t> readInt(const nlohmann::json& v);

  private:
    engine::Routine startUp();
    void readCache();
    void Processjson(const std::string& text);

    std::string hostName;
    std::string datafile = "/store.dat";
    bool isListAppLoaded = false;
    std::shared_ptr<AppData> appdata;
};

}  // namespace game
