#pragma once
#include <optional>
#include <string>

namespace engine {

class DebugLog;

// What the app knows about itself and the system it runs on, a service of the world
// (`world.service<AppInfo>()`). Setters are for start-up and tests.
class AppInfo {
  public:
    // A refused setting is said on `log`, which must outlive it.
    explicit AppInfo(DebugLog& log) : log_(log) {}
    // The log it was handed, for code that reads it and has nothing else to say things on.
    DebugLog& log() const { return log_; }

    std::string version() const { return version_; }
    void setVersion(const std::string& version) { version_ = version; }
    std::string packageId() const { return packageId_; }
    // Refused (logged, kept as it was) unless it is a valid package id.
    void setPackageId(const std::string& packageId);
    std::string platformName() const { return platform_; }
    void setPlatformName(const std::string& name) { platform_ = name; }

    // The system language as an English name ("English", "German", ...), from $LANG; "English"
    // when it is unset or not known. A language set here wins over the environment.
    std::string systemLanguage() const;
    void setSystemLanguage(const std::string& language) { language_ = language; }
    // "de_DE.UTF-8" -> "German"; "English" for anything not known.
    static std::string languageFromLocale(const std::string& locale);

  private:
    DebugLog& log_;
    std::string version_ = "1.0.0";
    std::string packageId_ = "com.kelvarin.bowballoon";
    std::string platform_ = "Linux";
    std::optional<std::string> language_;
};

}  // namespace engine
