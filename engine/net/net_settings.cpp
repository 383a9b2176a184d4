/*
 * Keeps the list address in one function-local static string, created on first use, which the
 * setter replaces and reset() empties.
 */
#include "engine/net/net_settings.hpp"

namespace engine {

namespace {
std::string& listUrlSetting() {
    static std::string url;
    return url;
}
}  // namespace

const std::string& NetSettings::listUrl() {
    return listUrlSetting();
}

void NetSettings::setListUrl(std::string url) {
    listUrlSetting() = std::move(url);
}

void NetSettings::reset() {
    listUrlSetting().clear();
}

}  // namespace engine
