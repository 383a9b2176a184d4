#pragma once
#include <string>

namespace engine {

// What the app knows about itself and the system it runs on. Setters are for tests and start-up.
class AppInfo {
  public:
    static std::string version();
    static void setVersion(const std::string& version);
    static std::string packageId();
    // Refused (logged, kept as it was) unless it is a valid package id.
    static void setPackageId(const std::string& packageId);
    static std::string platformName();
    static void setPlatformName(const std::string& name);

    // The system language as an English name ("English", "German", ...), from $LANG; "English"
    // when it is unset or not known. A language set here wins over the environment.
    static std::string systemLanguage();
    static void setSystemLanguage(const std::string& language);
    // "de_DE.UTF-8" -> "German"; "English" for anything not known.
    static std::string languageFromLocale(const std::string& locale);

    // Back to the defaults.
    static void reset();
};

}  // namespace engine
