#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class DebugLog;
class GameObject;
class Object;
class TemplateStore;
class World;

// Old-to-new map used when cloning, so references inside a copied tree point at the copies.
using RemapTable = std::unordered_map<const Object*, Object*>;

// Where scene data is being read from, to word errors and to resolve references by path.
class LoadContext {
  public:
    // Errors are said on `log` (the world's, or the one the reader was handed).
    explicit LoadContext(DebugLog& log) : log(log) {}

    DebugLog& log;
    std::string file;
    std::string objectPath;
    std::string field;
    int errors = 0;
    // Where {"template": path} references are loaded from; null: none can be.
    TemplateStore* templates = nullptr;
    // Where assets ({"asset": path}) are loaded from; null: none can be.
    World* world = nullptr;

    void error(const std::string& message);
    // Resolves "Root/child/..." against the roots being built, after every object exists.
    void deferRef(const std::string& path, std::function<void(GameObject*)> assign);
    void resolveDeferred(const std::vector<GameObject*>& roots);

  private:
    struct Deferred {
        std::string path, file, objectPath, field;
        std::function<void(GameObject*)> assign;
    };
    std::vector<Deferred> deferred_;
};

}  // namespace engine
