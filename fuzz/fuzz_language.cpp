// Language files ("key = value" lines): the parser, then the text as the running language,
// filling a localized label.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "fuzz_env.hpp"
#include "game/core/localization.hpp"
#include "game/core/text_asset.hpp"

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

void checkTable(const game::Localization::Table& table) {
    for (const auto& [key, value] : table) {
        FuzzEnv::require(key.find('\n') == std::string::npos, "a key holds a line break");
        FuzzEnv::require(key.find('=') == std::string::npos, "a key holds '='");
        FuzzEnv::require(key.empty() || (!isSpace(key.front()) && !isSpace(key.back())),
                         "a key is not trimmed");
    }
}

// The label's key: the first key of the table that a label can follow (not empty), or one that
// is not there.
std::string labelKey(const game::Localization::Table& table) {
    for (const auto& [key, value] : table)
        if (!key.empty()) return key;
    return "fuzz.missing";
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnv::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEnv::beginRun();
    const std::string text = FuzzEnv::text(data, size);
    engine::DebugLog log;
    FuzzEnv::quiet(log);
    const game::Localization::Table table = game::Localization::parse(log, text);
    checkTable(table);

    engine::Engine e;

    FuzzEnv::prepare(e);
    const std::string key = labelKey(table);
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "loc"}, {"components", {{{"type", "Localization"}}}}},
          {{"name", "label"},
           {"components",
            {{{"type", "Text"}}, {{"type", "TextLocalizer"}, {"fields", {{"key", key}}}}}}}}}};
    // Text that is not valid UTF-8 goes into the scene replaced; the label then follows another
    // key than the table's.
    const std::string sceneText =
        scene.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const bool keyIntact =
        nlohmann::json::parse(sceneText)["objects"][1]["components"][1]["fields"]["key"] == key;
    if (!e.scenes().loadFromText("fuzz", sceneText)) return 0;
    engine::GameObject* locObject = e.find("loc");
    auto* loc = locObject ? locObject->getComponent<game::Localization>() : nullptr;
    FuzzEnv::require(loc != nullptr, "the localization object was not built");
    loc->languages = {std::make_shared<game::TextAsset>("Fuzz", text),
                      game::TextAsset::load(e.world(), "lang/English")};
    loc->data.reset();
    loc->SetLanguage(1);
    loc->SetLanguage(0);
    for (const auto& [k, v] : table)
        FuzzEnv::require(game::Localization::Get(e.world(), k) == v, "a key reads another value");
    e.runFrames(2);

    engine::GameObject* label = e.find("label");
    auto* shown = label ? label->getComponent<engine::Text>() : nullptr;
    if (shown && keyIntact && table.count(key))
        FuzzEnv::require(shown->text == table.at(key), "the label does not show its key's text");
    return 0;
}
