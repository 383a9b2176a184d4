#pragma once
#include <string>

namespace game {

// The maker's name.
class CommonLib_DevName {
  public:
    static inline const std::string DevName = "Kelvarin";
};

}  // namespace game
