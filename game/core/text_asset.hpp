#pragma once
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace game {

// A text file of the content folder, such as a language table ("lang/English" reads
// content/lang/English.txt). Its name is the file's name without folder and extension.
class TextAsset {
  public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    TextAsset(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}
    // Null (and logged) when the path leaves the content folder, is missing or is too large.
    static std::shared_ptr<TextAsset> load(engine::World& world, const std::string& path);

    std::string name;
    std::string text;
};

}  // namespace game
