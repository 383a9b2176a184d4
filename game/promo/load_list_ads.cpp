/*
 * Supplies the cross-promotion list, from the cache file when its stored day matches today's,
 * otherwise from the list server. startUp() makes that choice, and Processjson() checks a
 * downloaded document, shuffles it and writes it to the cache. The result is shared through
 * appdata, and isListAppLoaded is set only after a whole list has been accepted. A failed download
 * or a bad document leaves both the flag and the cache file untouched.
 */
#include "game/promo/load_list_ads.hpp"

#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/debug_log.hpp"
#include "engine/net/net_settings.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/platform/random.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/promo/app_data_cache.hpp"

namespace game {

ENGINE_COMPONENT(LoadListAds) {}

namespace {
const char* kWho = "LoadListAds: ";

// The cache's name inside the data folder: the field is "/store.dat", a path under the folder.
std::string cacheName(const std::string& datafile) {
    // "/store.dat" becomes "store.dat"; a field that is empty or all slashes gives an empty name.
    size_t from = datafile.find_first_not_of('/');
    return from == std::string::npos ? std::string() : datafile.substr(from);
}
}  // namespace

// A source set for the world replaces the clock. Otherwise the day is taken in local time, so it
// changes at local midnight.
int LoadListAds::dayOfMonth(engine::World& world) {
    if (dayOfMonthSource(world)) return dayOfMonthSource(world)();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

// A setting of just scheme and host, with or without a final slash, gets kListPath appended. One
// that has a path, or has no "://", is returned unchanged.
std::string LoadListAds::listAddress(const std::string& setting) {
    if (setting.empty()) return "";
    auto scheme = setting.find("://");
    if (scheme == std::string::npos) return setting;
    // Searching from scheme + 3 skips the two slashes of "://", which would otherwise pass for the
    // start of the path.
    auto path = setting.find('/', scheme + 3);
    if (path != std::string::npos && setting.substr(path) != "/") return setting;
    std::string base = path == std::string::npos ? setting : setting.substr(0, path);
    return base + kListPath;
}

// Takes a JSON integer or a text holding one: 7, "7" and " +7 " all give 7, while 7.5, "7x", a
// blank text and 3000000000 give nothing.
std::optional<std::int32_t> LoadListAds::readInt(const nlohmann::json& v) {
    std::string text;
    // Integers go back to text so that one parse and one range check serve both forms.
    if (v.is_number_integer())
        text = v.dump();
    else if (v.is_string())
        text = v.get<std::string>();
    else
        return std::nullopt;  // fractions, null, flags, objects
    const char* blanks = " \t\r\n\v\f";
    size_t from = text.find_first_not_of(blanks);
    if (from == std::string::npos) return std::nullopt;
    size_t to = text.find_last_not_of(blanks) + 1;
    const char* first = text.data() + from;
    const char* last = text.data() + to;
    // from_chars does not accept a leading plus, so it is dropped here. A second sign is refused,
    // or "+-7" would pass as -7.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '-' || *first == '+') return std::nullopt;
    }
    std::int32_t out = 0;
    auto [end, ec] = std::from_chars(first, last, out);
    // The error code catches values beyond 32 bits, and the end check catches trailing characters.
    if (ec != std::errc() || end != last) return std::nullopt;
    return out;
}

void LoadListAds::start() {
    // Must come before the routine starts, since startUp() takes an empty hostName to mean that no
    // server is set.
    hostName = listAddress(world()->service<engine::NetSettings>().listUrl());
    startCoroutine(startUp());
}

void LoadListAds::readCache() {
    const std::string name = cacheName(datafile);
    std::string bytes;
    const auto status = world()->dataFolder().readChecked(name, bytes, AppDataCache::kMaxFileBytes);
    // No cache is the normal state of a first run, so it is not logged.
    if (status == engine::DataFolder::ReadStatus::Missing) return;
    // Stays as the reason for read failures other than size; decode() puts in its own when the
    // bytes arrive but do not parse.
    std::string why = "it could not be read";
    if (status == engine::DataFolder::ReadStatus::TooLarge) why = "it is too large";
    if (status == engine::DataFolder::ReadStatus::Ok) {
        if (auto data = AppDataCache::decode(bytes, &why)) {
            appdata = std::make_shared<AppData>(std::move(*data));
            return;
        }
    }
    // An unreadable cache must not block every later run: keep it aside and go on without it.
    const std::string aside = name + ".corrupt";
    if (world()->dataFolder().moveAside(name, aside))
        world()->log().error(std::string(kWho) + "the cache \"" + name + "\" is unusable (" + why +
                             "); kept aside as \"" + aside + "\"");
    else
        world()->log().error(std::string(kWho) + "the cache \"" + name + "\" is unusable (" + why +
                             ") and could not be moved aside");
}

engine::Routine LoadListAds::startUp() {
    readCache();
    if (appdata && appdata->id == dayOfMonth(*world())) {
        // The cached list is shuffled again, so its order can differ between runs on the same day.
        ShuffleListAPP();
        isListAppLoaded = true;
        co_return;
    }
    if (hostName.empty()) co_return;  // no list server set: no promotion, nothing to say
    auto request = engine::WebRequest::get(*world(), hostName, listLimits(*world()));
    co_await request;
    // After a failed fetch appdata may still hold an older cached list, but isListAppLoaded is not
    // set for it.
    if (!request->error().empty()) {
        world()->log().warning(std::string(kWho) +
                               "the list could not be fetched: " + request->error());
        co_return;
    }
    Processjson(request->text());
}

void LoadListAds::Processjson(const std::string& text) {
    // A new record replaces the old one, so code still holding the earlier pointer keeps its list
    // unchanged. Entries read before a fault stay in the new record, but it is neither shuffled
    // nor cached.
    appdata = std::make_shared<AppData>();
    appdata->id = dayOfMonth(*world());
    auto bad = [this](const std::string& why) {
        world()->log().warning(std::string(kWho) + "the list document is bad: " + why);
    };
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object() test below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return bad("not a JSON object");
    auto list = doc.find("appsads");
    if (list == doc.end() || !list->is_array()) return bad("no array \"appsads\"");
    const std::string self = world()->service<engine::AppInfo>().packageId();
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = "entry " + std::to_string(i) + ": ";
        // Counts positions in the document, including an entry skipped as this app's own: indexes
        // 0 to 999 pass and 1000 ends the reading.
        if (i >= AppDataCache::kMaxEntries) return bad(at + "more entries than the cache holds");
        const nlohmann::json& e = (*list)[i];
        if (!e.is_object()) return bad(at + "not an object");
        // The caps are those of the cache format, in bytes, so each accepted text fits the file; a
        // text of exactly cap bytes passes.
        auto text = [&](const char* key, size_t cap, std::string& out) {
            auto it = e.find(key);
            if (it == e.end() || !it->is_string()) {
                bad(at + "\"" + key + "\" is missing or not a text");
                return false;
            }
            out = it->get<std::string>();
            if (out.size() > cap) {
                bad(at + "\"" + key + "\" is longer than " + std::to_string(cap) + " bytes");
                return false;
            }
            return true;
        };
        auto number = [&](const char* key, std::int32_t& out) {
            auto it = e.find(key);
            auto v = it == e.end() ? std::nullopt : readInt(*it);
            if (!v) {
                bad(at + "\"" + key + "\" is missing or not a 32-bit integer");
                return false;
            }
            out = *v;
            return true;
        };
        std::int32_t id = 0, priority = 0;
        std::string name, package, icon;
        // The chain stops at the first bad field, so a document logs one warning and is given up
        // as a whole.
        if (!number("id", id) || !text("name1", AppDataCache::kMaxName, name) ||
            !text("packageName", AppDataCache::kMaxPackage, package) ||
            !text("icon", AppDataCache::kMaxIcon, icon) || !number("priority", priority))
            return;
        // Leaves this app out of its own promotion. The check comes after validation, so a
        // malformed entry for this app still rejects the document.
        if (package == self) continue;
        appdata->listApp.emplace_back(id, std::move(name), std::move(package), std::move(icon),
                                      priority);
    }
    ShuffleListAPP();
    isListAppLoaded = true;
    const std::string name = cacheName(datafile);
    // A failed write costs only the cache; the list is already in use for this run.
    if (!world()->dataFolder().writeAtomic(name, AppDataCache::encode(*appdata)))
        world()->log().warning(std::string(kWho) + "the list could not be cached");
}

void LoadListAds::ShuffleListAPP() {
    if (!appdata) return;
    auto& list = appdata->listApp;
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        // Fisher-Yates shuffle: position i swaps with one drawn from i onwards, so places already
        // filled stay put. The draw must exclude n, because list[n] is past the end.
        int j = world()->service<engine::Random>().range(i, n);
        std::swap(list[i], list[j]);
    }
}

}  // namespace game
