/*
 * Maps a relative path to a file under the content folder, reads it whole and wraps the text in a
 * shared object. The path is checked before the disk is touched, and each failure logs its own
 * line and returns null.
 */
#include "game/core/text_asset.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/world.hpp"

namespace game {

namespace fs = std::filesystem;

std::shared_ptr<TextAsset> TextAsset::load(engine::World& world, const std::string& path) {
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) {
        world.log().log("text asset \"" + path + "\" refused");
        return nullptr;
    }
    // Whole path parts are compared: "lang/../x" is refused, while a file name such as "a..b"
    // passes.
    for (const auto& part : rel)
        if (part == "..") {
            world.log().log("text asset \"" + path + "\" refused");
            return nullptr;
        }
    fs::path file = fs::path(world.contentDir()) / rel;
    // "lang/English" becomes "lang/English.txt", while "a.json" keeps its extension.
    if (!rel.has_extension()) file += ".txt";

    std::string text;
    switch (engine::TextFile::read(file, text, kMaxBytes)) {
        case engine::TextFile::Status::Ok:
            return std::make_shared<TextAsset>(rel.stem().string(), std::move(text));
        case engine::TextFile::Status::Missing:
            world.log().log("text asset \"" + path + "\" missing");
            return nullptr;
        case engine::TextFile::Status::TooLarge:
            world.log().log("text asset \"" + path + "\" too large");
            return nullptr;
        default:
            world.log().log("text asset \"" + path + "\" unreadable");
            return nullptr;
    }
}

}  // namespace game
