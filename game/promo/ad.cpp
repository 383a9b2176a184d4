/*
 * Reads an advert record out of JSON text without throwing on malformed input.
 */
#include "game/promo/ad.hpp"

#include <nlohmann/json.hpp>

namespace game {

Ad Ad::CreateFromJSON(const std::string& jsonString) {
    Ad ad;
    // The last argument turns parse errors into a discarded value, which is not an object and so
    // yields the empty record.
    const nlohmann::json j = nlohmann::json::parse(jsonString, nullptr, false);
    if (!j.is_object()) return ad;
    auto take = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        // Values are not converted: "id": 7 is skipped and leaves id empty, while "id": "7" is
        // taken.
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    take("id", ad.id);
    take("app_name", ad.app_name);
    take("app_des", ad.app_des);
    take("app_url", ad.app_url);
    take("app_image", ad.app_image);
    take("app_banner", ad.app_banner);
    take("ad_type", ad.ad_type);
    take("ad_priority", ad.ad_priority);
    take("app_note", ad.app_note);
    return ad;
}

}  // namespace game
