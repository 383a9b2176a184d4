/*
 * Turns a platform name into the store link of an app or of the developer, and opens the link when
 * a bound button calls. The `GetAppLink` overload taking a world only looks up `AppInfo` and
 * passes its platform on; the other one decides. Platforms other than Android and iPhone get a
 * page of the maker's site. The remaining helpers, for impulses and the version text, stand alone,
 * and no function here keeps state.
 */
#include "game/core/sevice.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/platform/app_info.hpp"
#include "engine/platform/link_opener.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/world.hpp"
#include "game/core/common_lib_dev_name.hpp"

namespace game {

ENGINE_COMPONENT(Sevice) {
    type.op("RateIt", &Sevice::RateIt).op("MoreGameClick", &Sevice::MoreGameClick);
}

namespace {
const std::string kMakerSite = "https://www.kelvarin.example/";
const std::string kMakerGames = "https://www.kelvarin.example/games";
const std::string kIPhoneDeveloperId = "1450010000";
}  // namespace

std::string Sevice::GetAppLink(engine::World& world, const std::optional<std::string>& packageName,
                               bool native) {
    const auto& app = world.service<engine::AppInfo>();
    return GetAppLink(app, app.platformName(), packageName, native);
}

std::string Sevice::GetAppLink(const engine::AppInfo& app, const std::string& platform,
                               const std::optional<std::string>& packageName, bool native) {
    // An absent and an empty name both become the running app's own id. The check below runs
    // before the platform is looked at, so a malformed id gives "" on every platform.
    std::string package = packageName && !packageName->empty() ? *packageName : app.packageId();
    // Package names also arrive in downloaded lists: only a plain package id goes into a link.
    if (!engine::LinkOpener::isValidPackageId(package)) {
        app.log().warning("no store link for the package name \"" + package + "\"");
        return "";
    }
    if (platform == kAndroid)
        return native ? "market://details?id=" + package
                      : "https://play.google.com/store/apps/details?id=" + package;
    if (platform == kIPhone)
        return native ? "itms-apps://itunes.apple.com/app/id" + appIdIphone
                      : "https://itunes.apple.com/app/id" + appIdIphone;
    return kMakerSite;
}

std::string Sevice::GetDevLink(const std::string& platform) {
    if (platform == kIPhone)
        return "itms-apps://itunes.apple.com/developer/id" + kIPhoneDeveloperId;
    if (platform == kAndroid)
        return "https://play.google.com/store/apps/developer?id=" + CommonLib_DevName::DevName;
    return kMakerGames;
}

void Sevice::RateIt() {
    std::string link = GetAppLink(*world(), std::nullopt, true);
    // An empty link means the package id was refused and already logged, so the opener is not
    // called.
    if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
}

void Sevice::MoreGameClick() {
    std::string link = GetDevLink(world()->service<engine::AppInfo>().platformName());
    if (!link.empty()) world()->service<engine::LinkOpener>().open(link);
}

float Sevice::ImpactForce(const engine::Collision2D& collision) {
    float sum = 0;
    // Contacts with impulses 3 and 4.5 give 7.5; a collision without contacts gives 0.
    for (const auto& c : collision.contacts) sum += c.normalImpulse;
    return sum;
}

std::string Sevice::getVetsionName(engine::World& world) {
    return world.service<engine::AppInfo>().version();
}

}  // namespace game
