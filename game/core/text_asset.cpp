#include "game/core/text_asset.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/engine.hpp"

namespace game {

namespace fs = std::filesystem;

std::shared_ptr<TextAsset> TextAsset::load(const std::string& path) {
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) {
        engine::DebugLog::log("text asset \"" + path + "\" refused");
        return nullptr;
    }
    for (const auto& part : rel)
        if (part == "..") {
            engine::DebugLog::log("text asset \"" + path + "\" refused");
            return nullptr;
        }
    engine::Engine* e = engine::Engine::instance();
    fs::path file = fs::path(e ? e->config().contentDir : std::string(CONTENT_DIR)) / rel;
    if (!rel.has_extension()) file += ".txt";

    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        engine::DebugLog::log("text asset \"" + path + "\" " + (ec ? "missing" : "too large"));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        engine::DebugLog::log("text asset \"" + path + "\" unreadable");
        return nullptr;
    }
    return std::make_shared<TextAsset>(rel.stem().string(), text.str());
}

}  // namespace game
