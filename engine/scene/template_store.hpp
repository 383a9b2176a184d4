#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

// Stored templates by path ("Kelvarin/Toast" is content/templates/Kelvarin/Toast.json), read
// once and kept asleep; clones of them are what the scene uses.
class TemplateStore {
public:
    TemplateStore(World& world, std::string contentDir)
        : world_(world), contentDir_(std::move(contentDir)) {}
    ~TemplateStore();

    GameObject* load(const std::string& path);
    void addTemplate(const std::string& path, std::string jsonText);
    bool exists(const std::string& path) const;
    void clear();

private:
    World& world_;
    std::string contentDir_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::string> loading_;  // guards against a template that places itself
};

}  // namespace engine
