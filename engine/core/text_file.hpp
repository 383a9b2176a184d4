#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace engine {

// Reads a whole file as bytes (scene data, templates, scripts, texts), the one way every
// loader does it: a file larger than the limit is refused before it is read.
class TextFile {
  public:
    enum class Status { Ok, Missing, TooLarge, Unreadable };
    static constexpr std::uintmax_t kNoLimit = std::numeric_limits<std::uintmax_t>::max();

    // Fills `text` only on Ok.
    static Status read(const std::filesystem::path& path, std::string& text,
                       std::uintmax_t maxBytes = kNoLimit);
    static bool exists(const std::filesystem::path& path);
};

}  // namespace engine
