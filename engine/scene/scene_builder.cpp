#include "engine/scene/scene_builder.hpp"

#include <algorithm>
#include <set>

#include "engine/scene/component_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
const std::set<std::string> kObjectKeys = {"name",     "tag",    "layer",    "active",  "transform",
                                           "components", "children", "template", "modify", "comment"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "index", "comment"};
const std::set<std::string> kModifyKeys = {"path",      "name",       "tag",    "layer",
                                           "active",    "transform",  "components", "comment"};
const std::set<std::string> kSceneKeys = {"base", "objects", "modify", "comment"};
}  // namespace

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void SceneBuilder::buildScene(const nlohmann::json& doc, std::vector<GameObject*>& roots,
                              const std::string& sceneName) {
    // Scene names match without regard to case, so the loop check does too.
    std::vector<std::string> bases;
    if (!sceneName.empty()) bases.push_back(lower(sceneName));
    buildLayer(doc, roots, bases);
}

void SceneBuilder::buildLayer(const nlohmann::json& doc, std::vector<GameObject*>& roots,
                              std::vector<std::string>& bases) {
    ctx_.objectPath.clear();
    if (!doc.is_object()) {
        ctx_.error("a scene is {\"base\": path, \"objects\": [...], \"modify\": [...]}");
        return;
    }
    for (auto& [k, _] : doc.items())
        if (!kSceneKeys.count(k)) ctx_.error("unknown scene key \"" + k + "\"");
    if (doc.contains("base")) buildBase(doc["base"], roots, bases);
    if (doc.contains("objects")) {
        ctx_.objectPath.clear();
        if (!doc["objects"].is_array()) {
            ctx_.error("\"objects\" must be a list");
        } else {
            for (auto& o : doc["objects"]) {
                std::string oname = o.is_object() && o.contains("name") && o["name"].is_string()
                                        ? o["name"].get<std::string>()
                                        : "?";
                if (GameObject* r = build(o, nullptr, oname)) roots.push_back(r);
            }
        }
    }
    if (doc.contains("modify")) modify(doc["modify"], roots);
}

void SceneBuilder::buildBase(const nlohmann::json& name, std::vector<GameObject*>& roots,
                             std::vector<std::string>& bases) {
    ctx_.objectPath.clear();
    if (!name.is_string()) {
        ctx_.error("\"base\" must be a scene path");
        return;
    }
    std::string path = name.get<std::string>();
    if (std::find(bases.begin(), bases.end(), lower(path)) != bases.end()) {
        ctx_.error("scene base \"" + path + "\" is its own base");
        return;
    }
    std::string where;
    auto text = world_.scenes().sceneText(path, where);
    if (!text) {
        ctx_.error("no scene base \"" + path + "\"");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text, nullptr, true, true);
    } catch (const std::exception& e) {
        ctx_.error("scene base \"" + path + "\": " + e.what());
        return;
    }
    // Errors inside the base name the base's file.
    std::string file = ctx_.file;
    ctx_.file = where;
    bases.push_back(lower(path));
    buildLayer(doc, roots, bases);
    bases.pop_back();
    ctx_.file = file;
    ctx_.objectPath.clear();
}

void SceneBuilder::modify(const nlohmann::json& entries, const std::vector<GameObject*>& roots) {
    ctx_.objectPath.clear();
    if (!entries.is_array()) {
        ctx_.error("\"modify\" must be a list");
        return;
    }
    for (auto& m : entries) {
        ctx_.objectPath.clear();
        if (!m.is_object() || !m.contains("path") || !m["path"].is_string()) {
            ctx_.error("a scene's \"modify\" entry is {\"path\": text, ...}");
            continue;
        }
        std::string path = m["path"].get<std::string>();
        std::string head = path.substr(0, path.find('/'));
        std::string rest = path.size() > head.size() ? path.substr(head.size() + 1) : "";
        Transform* target = nullptr;
        for (GameObject* r : roots) {
            if (r->name() != head) continue;
            target = rest.empty() ? &r->transform() : r->transform().find(rest);
            if (target) break;
        }
        ctx_.objectPath = path;
        if (!target) {
            ctx_.error("no object to modify");
            continue;
        }
        nlohmann::json change = m;
        change.erase("path");
        for (auto& [k, _] : m.items())
            if (!kModifyKeys.count(k)) ctx_.error("\"" + k + "\" cannot be modified");
        apply(target->gameObject(), change, path, true);
    }
}

GameObject* SceneBuilder::build(const nlohmann::json& desc, Transform* parent,
                                const std::string& path) {
    ctx_.objectPath = path;
    if (!desc.is_object()) {
        ctx_.error("an object must be a JSON object");
        return nullptr;
    }
    for (auto& [k, _] : desc.items())
        if (!kObjectKeys.count(k)) ctx_.error("unknown key \"" + k + "\"");

    GameObject* go = nullptr;
    if (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            ctx_.error("\"template\" must be a path");
            return nullptr;
        }
        std::string tpath = desc["template"].get<std::string>();
        GameObject* tpl = world_.templates().load(tpath);
        ctx_.objectPath = path;
        if (!tpl) {
            ctx_.error("no template \"" + tpath + "\"");
            return nullptr;
        }
        RemapTable map;
        std::vector<std::unique_ptr<GameObject>> made;
        go = world_.cloneTree(tpl, map, made);
        go->home_ = home_;
        for (auto& m : made) sink_.push_back(std::move(m));
        if (parent) go->transform().setParent(parent, false);
        apply(go, desc, path, true);
        if (desc.contains("modify")) {
            if (!desc["modify"].is_array()) {
                ctx_.error("\"modify\" must be a list");
            } else {
                for (auto& m : desc["modify"]) {
                    if (!m.is_object() || (m.contains("path") && !m["path"].is_string())) {
                        ctx_.error("a \"modify\" entry is {\"path\": text, ...}");
                        continue;
                    }
                    std::string sub = m.value("path", std::string());
                    Transform* t = sub.empty() ? &go->transform() : go->transform().find(sub);
                    ctx_.objectPath = path + "/" + sub;
                    if (!t) {
                        ctx_.error("no child \"" + sub + "\" in the template");
                        continue;
                    }
                    nlohmann::json rest = m;
                    rest.erase("path");
                    apply(t->gameObject(), rest, path + "/" + sub, true);
                }
            }
        }
    } else {
        // The name itself is checked (and reported) by apply().
        std::string name = desc.contains("name") && desc["name"].is_string()
                               ? desc["name"].get<std::string>()
                               : std::string("GameObject");
        auto obj = std::make_unique<GameObject>(name);
        go = obj.get();
        go->home_ = home_;
        go->world_ = &world_;
        sink_.push_back(std::move(obj));
        if (parent) go->transform().setParent(parent, false);
        apply(go, desc, path, false);
    }

    if (desc.contains("children")) {
        if (!desc["children"].is_array()) {
            ctx_.error("\"children\" must be a list");
        } else {
            for (auto& c : desc["children"]) {
                std::string cname = c.is_object() && c.contains("name") && c["name"].is_string()
                                        ? c["name"].get<std::string>()
                                        : "?";
                build(c, &go->transform(), path + "/" + cname);
            }
        }
    }
    return go;
}

void SceneBuilder::apply(GameObject* go, const nlohmann::json& desc, const std::string& path,
                         bool placed) {
    ctx_.objectPath = path;
    auto text = [&](const char* key, auto setter) {
        if (!desc.contains(key)) return;
        if (!desc[key].is_string()) {
            ctx_.error(std::string("\"") + key + "\" must be text");
            return;
        }
        setter(desc[key].get<std::string>());
    };
    text("name", [&](std::string v) { go->name_ = std::move(v); });
    text("tag", [&](std::string v) { go->tag_ = std::move(v); });
    if (desc.contains("layer")) {
        if (desc["layer"].is_number_integer())
            go->layer_ = desc["layer"].get<int>();
        else
            ctx_.error("\"layer\" must be a whole number");
    }
    if (desc.contains("active")) {
        if (desc["active"].is_boolean())
            go->activeSelf_ = desc["active"].get<bool>();
        else
            ctx_.error("\"active\" must be true or false");
    }
    if (desc.contains("transform")) {
        const auto& t = desc["transform"];
        if (!t.is_object()) {
            ctx_.error("\"transform\" must be an object");
        } else {
            Transform& tr = go->transform();
            for (auto& [k, v] : t.items()) {
                ctx_.field = "transform." + k;
                if (k == "position") {
                    Vec3 p = tr.localPosition();
                    if (FieldCodec<Vec3>::read(p, v, ctx_)) tr.setLocalPosition(p);
                } else if (k == "rotation") {
                    Vec3 e{};
                    if (v.is_number())
                        e.z = v.get<float>();
                    else if (!FieldCodec<Vec3>::read(e, v, ctx_))
                        continue;
                    tr.setLocalEulerAngles(e);
                } else if (k == "scale") {
                    Vec3 s = tr.localScale();
                    if (v.is_number())
                        s = {v.get<float>(), v.get<float>(), v.get<float>()};
                    else if (!FieldCodec<Vec3>::read(s, v, ctx_))
                        continue;
                    if (v.is_array() && v.size() == 2) s.z = 1;
                    tr.setLocalScale(s);
                } else {
                    ctx_.error("unknown transform key");
                }
            }
            ctx_.field.clear();
        }
    }
    if (desc.contains("components")) {
        if (!desc["components"].is_array()) {
            ctx_.error("\"components\" must be a list");
        } else {
            for (auto& c : desc["components"]) applyComponent(go, c, placed);
        }
    }
}

void SceneBuilder::applyComponent(GameObject* go, const nlohmann::json& desc, bool placedTemplate) {
    if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
        ctx_.error("a component needs a \"type\"");
        return;
    }
    std::string type = desc["type"].get<std::string>();
    for (auto& [k, _] : desc.items())
        if (!kComponentKeys.count(k)) ctx_.error("component " + type + ": unknown key \"" + k + "\"");
    const TypeInfo* info = ComponentRegistry::find(type);
    if (!info) {
        ctx_.error("unknown component type \"" + type + "\"");
        return;
    }
    Component* c = nullptr;
    if (placedTemplate) {
        int index = desc.contains("index") && desc["index"].is_number_integer()
                        ? desc["index"].get<int>()
                        : 0;
        for (auto& existing : go->components_) {
            if (existing->typeName() == type && index-- == 0) {
                c = existing.get();
                break;
            }
        }
    }
    if (!c) {
        auto made = info->factory();
        c = made.get();
        go->attach(std::move(made));
    }
    if (desc.contains("enabled")) {
        if (desc["enabled"].is_boolean())
            c->enabled_ = desc["enabled"].get<bool>();
        else
            ctx_.error("component " + type + ": \"enabled\" must be true or false");
    }
    if (desc.contains("fields")) {
        if (!desc["fields"].is_object()) {
            ctx_.error("component " + type + ": \"fields\" must be an object");
            return;
        }
        for (auto& [k, v] : desc["fields"].items()) {
            ctx_.field = type + "." + k;
            const FieldInfo* f = info->findField(k);
            if (!f)
                ctx_.error("unknown field");
            else
                f->read(*c, v, ctx_);
        }
        ctx_.field.clear();
    }
}

}  // namespace engine
