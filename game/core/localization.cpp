/*
 * Turns language assets into key and value tables and serves texts from the selected one. Tables
 * are built on the first selection, and the first lookup selects language 0 if none is chosen.
 * CurrentData points into the tables held by data, so the two must change together. Each
 * successful selection notifies the listeners.
 */
#include "game/core/localization.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"

namespace game {

namespace {
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Only a backslash followed by n is converted; any other backslash, including one at the very end,
// is copied unchanged.
std::string unescapeLineBreaks(std::string v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}
}  // namespace

void Localization::LocalizeEvent::add(engine::Component* owner, std::function<void()> fn) {
    listeners_.emplace_back(owner, std::move(fn));
}

// Also drops entries whose owner no longer exists, so the list is tidied on each removal.
void Localization::LocalizeEvent::remove(engine::Component* owner) {
    std::erase_if(listeners_,
                  [owner](const auto& l) { return !l.first || l.first.get() == owner; });
}

void Localization::LocalizeEvent::raise() const {
    // Iterating over a copy lets a listener add or remove entries while it runs; the changes count
    // from the next raise.
    const auto snapshot = listeners_;
    for (const auto& [owner, fn] : snapshot)
        if (owner) fn();
}

Localization::Table Localization::parse(engine::DebugLog& log, const std::string& text) {
    Table table;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // The split is at the first equals sign, so "a=b=c" gives key "a" and value "b=c".
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = unescapeLineBreaks(trim(line.substr(eq + 1)));
        if (!table.emplace(key, std::move(value)).second)
            log.log("language key \"" + key + "\" repeated: the first is kept");
    }
    return table;
}

void Localization::Generate() {
    data.emplace();
    for (const auto& asset : languages) {
        if (!asset) continue;
        if (data->contains(asset->name)) {
            world()->log().log("language \"" + asset->name + "\" repeated: the first is kept");
            continue;
        }
        (*data)[asset->name] = parse(world()->log(), asset->text);
    }
    // Rebuilding data destroyed the old tables, so the old pointer must not be kept; a language
    // has to be selected again.
    CurrentData = nullptr;
}

// An id that is out of range or names an empty slot leaves the current language in place and
// notifies nobody.
void Localization::SetLanguage(int id) {
    if (!data) Generate();
    if (id < 0 || static_cast<std::size_t>(id) >= languages.size() || !languages[id]) return;
    auto it = data->find(languages[id]->name);
    if (it == data->end()) return;
    // Set before the listeners run, so that their own GetString calls read the new table and do
    // not start another selection.
    CurrentData = &it->second;
    onLocalize.raise();
}

std::string Localization::GetString(const std::string& key) {
    if (!CurrentData && !languages.empty()) SetLanguage(0);
    if (CurrentData) {
        auto it = CurrentData->find(key);
        if (it != CurrentData->end()) return it->second;
    }
    // A missing key comes back as the text itself, whereas Get returns an empty string when there
    // is no instance.
    return key;
}

std::string Localization::Get(engine::World& world, const std::string& key) {
    Localization* loc = Instance(world);
    return loc ? loc->GetString(key) : std::string();
}

ENGINE_COMPONENT(Localization) {
    type.field("languages", &Localization::languages);
}

}  // namespace game
