#include "engine/platform/app_info.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_case.hpp"
#include "engine/platform/link_opener.hpp"

namespace engine {
namespace {
struct Info {
    std::string version = "1.0.0";
    std::string packageId = "com.kelvarin.bowballoon";
    std::string platform = "Linux";
    std::optional<std::string> language;
};
Info& info() {
    static Info s;
    return s;
}

constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},      {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},     {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},     {"hi", "Hindi"},         {"hr", "SerboCroatian"},
    {"hu", "Hungarian"},     {"id", "Indonesian"}, {"is", "Icelandic"},     {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},     {"lt", "Lithuanian"},    {"lv", "Latvian"},
    {"nb", "Norwegian"},     {"nl", "Dutch"},      {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},      {"ru", "Russian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};
}  // namespace

std::string AppInfo::version() {
    return info().version;
}
void AppInfo::setVersion(const std::string& version) {
    info().version = version;
}

std::string AppInfo::packageId() {
    return info().packageId;
}
void AppInfo::setPackageId(const std::string& packageId) {
    if (!LinkOpener::isValidPackageId(packageId)) {
        DebugLog::error("AppInfo: refused package id \"" + packageId + "\"");
        return;
    }
    info().packageId = packageId;
}

std::string AppInfo::platformName() {
    return info().platform;
}
void AppInfo::setPlatformName(const std::string& name) {
    info().platform = name;
}

std::string AppInfo::systemLanguage() {
    if (info().language) return *info().language;
    const char* lang = std::getenv("LANG");
    return languageFromLocale(lang != nullptr ? lang : "");
}
void AppInfo::setSystemLanguage(const std::string& language) {
    info().language = language;
}

std::string AppInfo::languageFromLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": only the language part counts.
    std::size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    const std::string code = TextCase::lower(std::string_view(locale).substr(0, end));
    for (const auto& [key, name] : kLanguages)
        if (code == key) return name;
    return "English";
}

void AppInfo::reset() {
    info() = Info{};
}

}  // namespace engine
