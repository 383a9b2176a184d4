/*
 * Keeps a table of scenes keyed by lower-case name and swaps the running scene for another.
 * Requests made during a frame wait in a single pending slot, which the clean-up step empties;
 * from there control goes through lookup, reading and parsing to the build. The old scene is torn
 * down once the new document has been accepted, and the new objects are woken last, when
 * references are resolved and the world has them.
 */
#include "engine/scene/scene_manager.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_case.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/scene/world.hpp"

namespace engine {
// A missing folder registers nothing and is not an error. No text is stored here, so the file is
// read again at each load; a name that differs from an earlier one in case alone replaces it.
void SceneManager::scanContent(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(contentDir) / "scenes";
    if (!fs::is_directory(dir, ec)) return;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        scenes_[TextCase::lower(name)] = Source{name, entry.path().string(), std::nullopt};
    }
}

void SceneManager::addScene(const std::string& name, std::string jsonText) {
    // The second field stands in for a file path in error messages, since the text is at hand and
    // no file is read.
    scenes_[TextCase::lower(name)] = Source{name, "scene " + name, std::move(jsonText)};
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (const auto& [key, src] : scenes_) out.push_back(src.name);
    return out;
}

std::string SceneManager::canonicalName(const std::string& name) const {
    auto it = scenes_.find(TextCase::lower(name));
    return it == scenes_.end() ? std::string() : it->second.name;
}

void SceneManager::loadScene(const std::string& name) {
    // Due in the current frame; a second request before the switch replaces the first.
    pending_ = Pending{name, nullptr, world_.clock().frame};
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!hasScene(name)) {
        world_.log().error("Scene '" + name + "' couldn't be loaded: it is not in the content");
        op->failed = true;
        op->done = true;
        return op;
    }
    // Asked for in frame 10, this falls due in frame 11, where loadScene would give 10.
    pending_ = Pending{name, op, world_.clock().frame + 1};
    return op;
}

void SceneManager::processPending() {
    if (!pending_ || pending_->dueFrame > world_.clock().frame) return;
    Pending p = *pending_;
    // The slot is emptied before loading, because waking the new scene's objects may request
    // another switch; clearing it afterwards would lose that request.
    pending_.reset();
    bool ok = loadNow(p.name);
    if (p.op) {
        p.op->failed = !ok;
        p.op->done = true;
    }
}

bool SceneManager::loadNow(const std::string& name) {
    auto it = scenes_.find(TextCase::lower(name));
    if (it == scenes_.end()) {
        world_.log().error("Scene '" + name + "' couldn't be loaded: it is not in the content");
        return false;
    }
    return loadSource(it->second);
}

bool SceneManager::loadFromText(const std::string& name, const std::string& jsonText) {
    addScene(name, jsonText);
    return loadNow(name);
}

namespace {
std::optional<std::string> readFile(const std::string& path) {
    std::string text;
    if (TextFile::read(path, text) != TextFile::Status::Ok) return std::nullopt;
    return text;
}
}  // namespace

std::optional<std::string> SceneManager::sceneText(const std::string& path,
                                                   std::string& where) const {
    if (auto it = scenes_.find(TextCase::lower(path)); it != scenes_.end()) {
        where = it->second.path;
        return it->second.text ? it->second.text : readFile(it->second.path);
    }
    // Paths come from content; keep them inside the scenes folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos)
        return std::nullopt;
    where = world_.contentDir() + "/scenes/" + path + ".json";
    return readFile(where);
}

bool SceneManager::loadSource(const Source& src) {
    std::string read;
    if (!src.text) {
        if (auto t = readFile(src.path)) {
            read = std::move(*t);
        } else {
            world_.log().error("scene data error: " + src.path + ": cannot read the file");
            return false;
        }
    }
    const std::string& text = src.text ? *src.text : read;  // a scene given as text is not copied
    nlohmann::json doc;
    if (!SceneBuilder::parse(world_.log(), text, src.path, doc)) return false;
    // The contains test also guards the lookup: indexing a non-const document by a missing key
    // would insert a null member.
    if (!doc.is_object() || !(doc.contains("objects") || doc.contains("base")) ||
        (doc.contains("objects") && !doc["objects"].is_array())) {
        world_.log().error("scene data error: " + src.path +
                           ": a scene is {\"base\": path, \"objects\": [...], \"modify\": [...]}");
        return false;
    }
    // Comes after the checks that can refuse the document, so a scene that cannot be read or
    // parsed leaves the current one running.
    world_.unloadScene();
    return build(src.name, src.path, doc);
}

bool SceneManager::build(const std::string& name, const std::string& file, nlohmann::json& doc) {
    LoadContext ctx(world_.log());
    ctx.file = file;
    ctx.templates = &world_.templates();
    ctx.world = &world_;
    std::vector<std::unique_ptr<GameObject>> made;
    SceneBuilder builder(world_, ctx, ObjectHome::Scene, made);
    std::vector<GameObject*> roots;
    builder.buildScene(doc, roots, name);
    ctx.resolveDeferred(roots);
    world_.adoptAll(made);
    active_ = name;
    world_.clock().levelLoadTime = world_.clock().scaledTime;
    lastErrors_ = ctx.errors;
    // Last, so that code run on waking sees the new active name, load time and error count. Errors
    // in parts of the scene are counted in lastErrors_ and do not make the load fail.
    world_.awakeNew(roots);
    return true;
}

}  // namespace engine
