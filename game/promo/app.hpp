/*
 * Holds one promoted app as a plain value that can be copied, compared and changed field by field.
 * The setters store what they are given without checks, and nothing here orders entries by
 * priority.
 */
#pragma once
#include <cstdint>
#include <string>

namespace game {

// One entry of the cross-promotion list: another app of the maker.
class App {
  public:
    App() = default;
    // The texts are taken by value and moved into place, so temporaries are not copied.
    App(std::int32_t id, std::string name, std::string package, std::string icon,
        std::int32_t priority)
        : id_(id),
          name_(std::move(name)),
          package_(std::move(package)),
          icon_(std::move(icon)),
          priority_(priority) {}

    std::int32_t Id() const { return id_; }
    void setId(std::int32_t v) { id_ = v; }
    const std::string& Name() const { return name_; }
    void setName(std::string v) { name_ = std::move(v); }
    const std::string& Package() const { return package_; }
    void setPackage(std::string v) { package_ = std::move(v); }
    const std::string& Icon() const { return icon_; }
    void setIcon(std::string v) { icon_ = std::move(v); }
    std::int32_t Priority() const { return priority_; }
    void setPriority(std::int32_t v) { priority_ = v; }

    // Compares all five fields, so two entries with the same id but different priorities are
    // unequal.
    bool operator==(const App&) const = default;

  private:
    std::int32_t id_ = 0;
    std::string name_;
    std::string package_;
    std::string icon_;
    std::int32_t priority_ = 0;
};

}  // namespace game
