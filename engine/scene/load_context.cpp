/*
 * Words scene data errors with the place they came from, and holds references given by path until
 * the objects they name exist. deferRef() stores each one with its setter; resolveDeferred()
 * matches them against the finished roots and then empties the list.
 */
#include "engine/scene/load_context.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/template_store.hpp"

namespace engine {

GameObject* loadTemplateRoot(LoadContext& ctx, const std::string& path) {
    return ctx.templates ? ctx.templates->load(path) : nullptr;
}

void LoadContext::error(const std::string& message) {
    ++errors;
    std::string where = file;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!field.empty()) where += ": " + field;
    log.error("scene data error: " + where + ": " + message);
}

void LoadContext::deferRef(const std::string& path, std::function<void(GameObject*)> assign) {
    // The place is copied along, since file, objectPath and field will have moved on by the time a
    // failed reference is reported.
    deferred_.push_back({path, file, objectPath, field, std::move(assign)});
}

void LoadContext::resolveDeferred(const std::vector<GameObject*>& roots) {
    for (auto& d : deferred_) {
        // "Yard/Gate/Lock" splits into head "Yard" and rest "Gate/Lock"; "Yard" alone leaves rest
        // empty and means the root itself.
        std::string head = d.path.substr(0, d.path.find('/'));
        std::string rest = d.path.size() > head.size() ? d.path.substr(head.size() + 1) : "";
        GameObject* found = nullptr;
        for (GameObject* r : roots) {
            if (!r->isAlive() || r->name() != head) continue;
            if (rest.empty()) {
                found = r;
            } else if (Transform* t = r->transform().find(rest)) {
                found = t->gameObject();
            }
            // With several live roots of one name, the first that holds the whole path wins.
            if (found) break;
        }
        if (!found) {
            file = d.file;
            objectPath = d.objectPath;
            field = d.field;
            error("no object at \"" + d.path + "\"");
            continue;
        }
        d.assign(found);
    }
    deferred_.clear();
    objectPath.clear();
    field.clear();
}

}  // namespace engine
