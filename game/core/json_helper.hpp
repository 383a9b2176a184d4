#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/debug_log.hpp"

namespace game {

// JSON arrays read and written through a one-member record {"items": [...]}, with nlohmann's
// conversions of the element type. Text that does not read gives an empty array (said on `log`).
class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
    };

    static std::string WrapArray(const std::string& jsonArray);

    template <class T>
    static std::vector<T> FromJson(engine::DebugLog& log, const std::string& jsonArray) {
        return FromJsonWrapped<T>(log, WrapArray(jsonArray));
    }

    template <class T>
    static std::vector<T> FromJsonWrapped(engine::DebugLog& log, const std::string& jsonObject) {
        const nlohmann::json j = nlohmann::json::parse(jsonObject, nullptr, false);
        auto items = j.is_object() ? j.find("items") : j.end();
        if (!j.is_object() || items == j.end()) {
            log.warning("JsonHelper: not an object with \"items\"");
            return {};
        }
        try {
            return items->template get<std::vector<T>>();
        } catch (const nlohmann::json::exception& e) {
            log.warning(std::string("JsonHelper: ") + e.what());
            return {};
        }
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::json j = nlohmann::json::object();
        j["items"] = array;
        return j.dump(prettyPrint ? 4 : -1);
    }
};

}  // namespace game
