#pragma once
#include <cstdint>
#include <vector>

#include "game/promo/app.hpp"

namespace game {

// The cross-promotion list and the day of the month (1 to 31) on which it was downloaded.
class AppData {
  public:
    std::int32_t id = 0;
    std::vector<App> listApp;

    bool operator==(const AppData&) const = default;
};

}  // namespace game
