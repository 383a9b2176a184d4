#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "game/core/singleton.hpp"
#include "game/core/text_asset.hpp"

namespace game {

// The language text tables: one asset per language of "key = value" lines.
class Localization : public Singleton<Localization> {
  public:
    using Table = std::map<std::string, std::string>;

    // Raised after every language selection; each listener belongs to a component and is
    // skipped once that component is gone.
    class LocalizeEvent {
      public:
        void add(engine::Component* owner, std::function<void()> fn);
        void remove(engine::Component* owner);
        void raise() const;
        bool empty() const { return listeners_.empty(); }

      private:
        std::vector<std::pair<engine::Ref<engine::Component>, std::function<void()>>> listeners_;
    };

    LocalizeEvent onLocalize;
    std::vector<std::shared_ptr<TextAsset>> languages;
    std::optional<std::map<std::string, Table>> data;
    const Table* CurrentData = nullptr;

    static std::string Get(engine::World& world, const std::string& key);
    std::string GetString(const std::string& key);
    void SetLanguage(int id);
    void Generate();

    // Parses one asset's text: a line without "=" is skipped; key and value are trimmed and
    // "\n" in the value becomes a line break. The first of a repeated key is kept (said on
    // `log`).
    static Table parse(engine::DebugLog& log, const std::string& text);
};

}  // namespace game
