#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Stored templates by path ("Kelvarin/Toast" is content/templates/Kelvarin/Toast.json), read
// once and kept asleep; clones of them are what the scene uses.
class TemplateStore {
public:
    explicit TemplateStore(Engine& engine) : engine_(engine) {}
    ~TemplateStore();

    GameObject* load(const std::string& path);
    void addTemplate(const std::string& path, std::string jsonText);
    bool exists(const std::string& path) const;
    void clear();

private:
    Engine& engine_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::string> loading_;  // guards against a template that places itself
};

}  // namespace engine
