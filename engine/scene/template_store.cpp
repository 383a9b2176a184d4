#include "engine/scene/template_store.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TemplateStore::~TemplateStore() { clear(); }

void TemplateStore::clear() {
    // The roots point into objects_, so they are dropped before their owners.
    roots_.clear();
    objects_.clear();
}

void TemplateStore::addTemplate(const std::string& path, std::string jsonText) {
    texts_[path] = std::move(jsonText);
    // The next load() builds from the new text. Objects of the old version stay in objects_ until
    // clear().
    roots_.erase(path);
}

bool TemplateStore::exists(const std::string& path) const {
    if (texts_.count(path) || roots_.count(path)) return true;
    return TextFile::exists(contentDir_ + "/templates/" + path + ".json");
}

GameObject* TemplateStore::load(const std::string& path) {
    auto it = roots_.find(path);
    if (it != roots_.end()) return it->second;
    // Template paths come from content; still keep them inside the templates folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos) {
        world_.log().error("template path refused: " + path);
        return nullptr;
    }
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        world_.log().error("template places itself: " + path);
        return nullptr;
    }
    std::string text;
    std::string file = contentDir_ + "/templates/" + path + ".json";
    if (auto t = texts_.find(path); t != texts_.end()) {
        text = t->second;
        file = "template " + path;
    } else {
        if (TextFile::read(file, text) != TextFile::Status::Ok) return nullptr;
    }
    nlohmann::json doc;
    if (!SceneBuilder::parse(world_.log(), text, file, doc)) return nullptr;
    loading_.push_back(path);
    LoadContext ctx(world_.log());
    ctx.file = file;
    ctx.templates = this;
    ctx.world = &world_;
    SceneBuilder builder(world_, ctx, ObjectHome::Template, objects_);
    std::string rootName = doc.is_object() && doc.contains("name") && doc["name"].is_string()
                               ? doc["name"].get<std::string>()
                               : path;
    GameObject* root = builder.build(doc, nullptr, rootName);
    if (root) ctx.resolveDeferred({root});
    loading_.pop_back();
    if (root) roots_[path] = root;
    return root;
}

}  // namespace engine
