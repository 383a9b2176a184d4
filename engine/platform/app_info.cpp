/*
 * Checks a package id before storing it and works out the system language as an English name. A
 * language set by hand is used first, then LANG, which languageFromLocale cuts down to a code and
 * looks up in a fixed table. The environment is read again on each call that needs it.
 */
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
// Keys must be lower case, since the lookup compares them with a lowered code. Codes may share a
// name, as bs, hr and sr do.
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

void AppInfo::setPackageId(const std::string& packageId) {
    if (!LinkOpener::isValidPackageId(packageId)) {
        log_.error("AppInfo: refused package id \"" + packageId + "\"");
        return;
    }
    packageId_ = packageId;
}

std::string AppInfo::systemLanguage() const {
    if (language_) return *language_;
    const char* lang = std::getenv("LANG");
    // getenv returns null when LANG is unset, and a std::string cannot be built from null.
    return languageFromLocale(lang != nullptr ? lang : "");
}

std::string AppInfo::languageFromLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": only the language part counts.
    std::size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    // For "pt_BR.UTF-8" the scan stops at the underscore with end at 2, giving "pt" and so
    // Portuguese. The whole code must match: "fil_PH" gives "fil", which is not taken for "fi" and
    // ends as English.
    const std::string code = TextCase::lower(std::string_view(locale).substr(0, end));
    for (const auto& [key, name] : kLanguages)
        if (code == key) return name;
    return "English";
}

}  // namespace engine
