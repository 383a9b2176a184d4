/*
 * Wraps array text as the "items" object that FromJsonWrapped() expects.
 */
#include "game/core/json_helper.hpp"

namespace game {

std::string JsonHelper::WrapArray(const std::string& jsonArray) {
    return "{ \"items\": " + jsonArray + "}";
}

}  // namespace game
