/*
 * Turns scene JSON into a tree of game objects. A scene is built in layers: its base first,
 * through the same steps, then its own objects, then its changes to either. build() makes an
 * object or clones a template, hands ownership to sink_ and recurses into children, while apply()
 * and applyComponent() write the described values onto it. The rest of the code holds plain
 * pointers into what sink_ owns. A mistake in the data is reported through ctx_, which carries the
 * current file, object path and field, and building goes on with the next part.
 */
#include "engine/scene/scene_builder.hpp"

#include <algorithm>
#include <set>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_case.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
// Keys outside these sets are reported, but the rest of the description is still used. "comment"
// is accepted at each level and read by nothing here, so data can carry notes.
const std::set<std::string> kObjectKeys = {"name",      "tag",        "layer",    "active",
                                           "transform", "components", "children", "template",
                                           "modify",    "comment"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "index", "comment"};
const std::set<std::string> kModifyKeys = {"path",   "name",      "tag",        "layer",
                                           "active", "transform", "components", "comment"};
const std::set<std::string> kSceneKeys = {"base", "objects", "modify", "comment"};

// The member `key` of an object, or null: one lookup where contains() and [] take two or three.
const nlohmann::json* member(const nlohmann::json& j, const char* key) {
    // find() gives end() for a value that is not an object, so that case reads as null too. The
    // pointer is into `j` and lasts only while `j` is left unchanged.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The text "name" of an object description, or `fallback` when it has none.
std::string nameOr(const nlohmann::json& j, const char* fallback) {
    const nlohmann::json* name = j.is_object() ? member(j, "name") : nullptr;
    return name && name->is_string() ? name->get<std::string>() : std::string(fallback);
}

// The DOM parser, also measuring how deep values nest, so the document needs no second walk.
// A value's depth counts the containers around it, plus one. Parsing goes on past the limit so
// that a syntax error later in the text is still the one reported.
class DepthCheckedSax : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  public:
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    // The `true` lets the base parser throw on a syntax error; parse() catches it and logs the
    // text.
    DepthCheckedSax(nlohmann::json& doc, int maxDepth) : Base(doc, true), max_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool null() { return value() && Base::null(); }
    bool boolean(bool v) { return value() && Base::boolean(v); }
    bool number_integer(number_integer_t v) { return value() && Base::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return value() && Base::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) {
        return value() && Base::number_float(v, s);
    }
    bool string(string_t& v) { return value() && Base::string(v); }
    bool binary(binary_t& v) { return value() && Base::binary(v); }
    // The container is counted before open_ goes up, so it has the depth of a plain value in the
    // same place.
    bool start_object(std::size_t n) {
        value();
        ++open_;
        return Base::start_object(n);
    }
    bool end_object() {
        --open_;
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        value();
        ++open_;
        return Base::start_array(n);
    }
    bool end_array() {
        --open_;
        return Base::end_array();
    }

  private:
    // With a limit of 2, [[1]] has the outer list at depth 1, the inner at 2 and the number at 3,
    // which sets the flag. It returns true even then, so the callers' && goes on to the base
    // parser.
    bool value() {
        if (open_ + 1 > max_) tooDeep_ = true;
        return true;
    }
    int max_;
    int open_ = 0;
    bool tooDeep_ = false;
};
}  // namespace

// True means `doc` holds the parsed text. On a size or syntax error `doc` keeps what it had, and
// on too much nesting it becomes null. Failures go straight to `log`, so they do not add to
// ctx_.errors.
bool SceneBuilder::parse(DebugLog& log, const std::string& text, const std::string& file,
                         nlohmann::json& doc) {
    if (text.size() > kMaxFileBytes) {
        log.error("scene data error: " + file + ": larger than 16 MiB");
        return false;
    }
    bool tooDeep = false;
    try {
        // Parsed into a local so that an exception halfway leaves the caller's `doc` untouched.
        nlohmann::json parsed;
        DepthCheckedSax sax(parsed, kMaxDocumentDepth);
        nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, true);
        tooDeep = sax.tooDeep();
        doc = std::move(parsed);
    } catch (const std::exception& e) {
        log.error("scene data error: " + file + ": " + e.what());
        return false;
    }
    if (tooDeep) {
        log.error("scene data error: " + file + ": nested deeper than " +
                  std::to_string(kMaxDocumentDepth) + " levels");
        doc = nullptr;
        return false;
    }
    return true;
}

// The list starts with the scene's own name, so a chain that comes back to it is caught: for a
// scene A on base B on base A, the second A is refused and B is built without it. `doc` is used up
// by the build.
void SceneBuilder::buildScene(nlohmann::json& doc, std::vector<GameObject*>& roots,
                              const std::string& sceneName) {
    // Scene names match without regard to case, so the loop check does too.
    std::vector<std::string> bases;
    if (!sceneName.empty()) bases.push_back(TextCase::lower(sceneName));
    buildLayer(doc, roots, bases);
}

void SceneBuilder::buildLayer(nlohmann::json& doc, std::vector<GameObject*>& roots,
                              std::vector<std::string>& bases) {
    ctx_.objectPath.clear();
    if (!doc.is_object()) {
        ctx_.error("a scene is {\"base\": path, \"objects\": [...], \"modify\": [...]}");
        return;
    }
    for (auto& [k, _] : doc.items())
        if (!kSceneKeys.count(k)) ctx_.error("unknown scene key \"" + k + "\"");
    // The order matters: "modify" searches `roots`, so the base's objects and this layer's own
    // must be there first. A base's own "modify" runs inside this call and so cannot reach objects
    // that this layer adds.
    if (doc.contains("base")) buildBase(doc["base"], roots, bases);
    if (doc.contains("objects")) {
        ctx_.objectPath.clear();
        if (!doc["objects"].is_array()) {
            ctx_.error("\"objects\" must be a list");
        } else {
            roots.reserve(roots.size() + doc["objects"].size());
            sink_.reserve(sink_.size() + doc["objects"].size());
            for (auto& o : doc["objects"]) {
                if (GameObject* r = build(o, nullptr, nameOr(o, "?"))) roots.push_back(r);
                // Frees each description once its object is built, so the whole document is not
                // held beside the whole scene.
                o = nullptr;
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
    // `bases` holds just the chain now being built, so one base may be named again once its
    // earlier use is finished.
    if (std::find(bases.begin(), bases.end(), TextCase::lower(path)) != bases.end()) {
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
    // parse() has already logged the details under the base's file. The error below names the base
    // from the file that asked for it, and is the one that counts in ctx_.errors.
    if (!parse(world_.log(), *text, where, doc)) {
        ctx_.error("scene base \"" + path + "\" is not readable scene data");
        return;
    }
    // Errors inside the base name the base's file.
    std::string file = ctx_.file;
    ctx_.file = where;
    // Pushed before the nested build and popped after it, so that layers further down see this
    // base as in use.
    bases.push_back(TextCase::lower(path));
    buildLayer(doc, roots, bases);
    bases.pop_back();
    ctx_.file = file;
    ctx_.objectPath.clear();
}

// Applies a scene's changes to objects already built. An entry that is malformed or finds no
// target is reported and skipped, and later entries still run.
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
            // Roots may share a name, so the search goes on to the next one when this one lacks
            // the child.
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
        // `true` lets component entries change the components the object already has instead of
        // adding more.
        apply(target->gameObject(), change, path, true);
    }
}

// Returns null when the object is skipped, and the errors have then been reported. The pointer
// returned is not an owner; the object itself sits in sink_.
GameObject* SceneBuilder::build(const nlohmann::json& desc, Transform* parent,
                                const std::string& path) {
    ctx_.objectPath = path;
    // depth_ counts the build() calls in progress. With a limit of 3, a root, its child and its
    // grandchild enter at 0, 1 and 2 and are built; the next level enters at 3 and is skipped.
    if (depth_ >= kMaxChildDepth) {
        ctx_.error("children nested deeper than " + std::to_string(kMaxChildDepth) +
                   " levels; skipped");
        return nullptr;
    }
    // Lowers depth_ again on each way out, including the early returns below.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth_);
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
        go->setHome(home_);
        // `made` owns the clones and ends with this block, so they must move to sink_ or `go`
        // would dangle.
        for (auto& m : made) sink_.push_back(std::move(m));
        if (parent) go->transform().setParent(parent, false);
        // The placement's own keys go on after the clone and so win over the template's values.
        // The "modify" entries below run later still, and win over both where they touch the same
        // object.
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
                    // A missing or empty path means the root of the clone.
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
        auto obj = std::make_unique<GameObject>(nameOr(desc, "GameObject"));
        go = obj.get();
        go->setHome(home_);
        // Set before apply(), because attach() tells the world about contact hooks only when
        // world_ is there.
        go->world_ = &world_;
        sink_.push_back(std::move(obj));
        if (parent) go->transform().setParent(parent, false);
        apply(go, desc, path, false);
    }

    // Children come last, so a "modify" list above can find the template's children but not the
    // ones listed here. A child that fails is dropped without stopping its siblings.
    if (const nlohmann::json* children = member(desc, "children")) {
        if (!children->is_array()) {
            ctx_.error("\"children\" must be a list");
        } else {
            for (auto& c : *children) build(c, &go->transform(), path + "/" + nameOr(c, "?"));
        }
    }
    return go;
}

// Writes only the keys that are present, which lets the same code fill a new object and change
// part of a clone. `placed` is passed on to decide whether component entries may match existing
// components.
void SceneBuilder::apply(GameObject* go, const nlohmann::json& desc, const std::string& path,
                         bool placed) {
    ctx_.objectPath = path;
    auto text = [&](const char* key, auto setter) {
        const nlohmann::json* v = member(desc, key);
        if (!v) return;
        if (!v->is_string()) {
            ctx_.error(std::string("\"") + key + "\" must be text");
            return;
        }
        setter(v->get<std::string>());
    };
    text("name", [&](std::string v) { go->name_ = std::move(v); });
    text("tag", [&](std::string v) { go->tag_ = std::move(v); });
    if (const nlohmann::json* layer = member(desc, "layer")) {
        std::string why;
        // A number written as 2.0 is parsed as a float and is refused here, though its value is
        // whole.
        if (!layer->is_number_integer() || !numberFits(*layer, go->layer_, why))
            ctx_.error("\"layer\" must be a whole number");
    }
    if (const nlohmann::json* active = member(desc, "active")) {
        // Sets the flag without setActive(), so no activation calls reach the world while the
        // object is still being built.
        if (active->is_boolean())
            go->setActiveSelf(active->get<bool>());
        else
            ctx_.error("\"active\" must be true or false");
    }
    if (const nlohmann::json* transform = member(desc, "transform")) {
        const auto& t = *transform;
        if (!t.is_object()) {
            ctx_.error("\"transform\" must be an object");
        } else {
            Transform& tr = go->transform();
            for (auto& [k, v] : t.items()) {
                ctx_.field.assign("transform.").append(k);  // keeps its buffer
                if (k == "position") {
                    // Starts from the current position, so any part the codec leaves alone keeps
                    // its value; nothing is stored when the read fails.
                    Vec3 p = tr.localPosition();
                    if (FieldCodec<Vec3>::read(p, v, ctx_)) tr.setLocalPosition(p);
                } else if (k == "rotation") {
                    // Starts from zero, not from the current angles. A plain number turns about z,
                    // so 90 gives (0, 0, 90) and clears any x and y the template had.
                    Vec3 e{};
                    if (v.is_number() ? !FieldCodec<float>::read(e.z, v, ctx_)
                                      : !FieldCodec<Vec3>::read(e, v, ctx_))
                        continue;
                    tr.setLocalEulerAngles(e);
                } else if (k == "scale") {
                    Vec3 s = tr.localScale();
                    float uniform = 1;
                    if (v.is_number()) {
                        if (!FieldCodec<float>::read(uniform, v, ctx_)) continue;
                        // A plain number scales all three axes, so 2 gives (2, 2, 2).
                        s = {uniform, uniform, uniform};
                    } else if (!FieldCodec<Vec3>::read(s, v, ctx_)) {
                        continue;
                    }
                    // A two-part list sets z to 1 whatever it was before, so [2, 3] gives (2, 3,
                    // 1).
                    if (v.is_array() && v.size() == 2) s.z = 1;
                    tr.setLocalScale(s);
                } else {
                    ctx_.error("unknown transform key");
                }
            }
            // Cleared so that later errors on this object are not worded as transform errors.
            ctx_.field.clear();
        }
    }
    if (const nlohmann::json* components = member(desc, "components")) {
        if (!components->is_array()) {
            ctx_.error("\"components\" must be a list");
        } else {
            go->components_.reserve(go->components_.size() + components->size());
            for (auto& c : *components) applyComponent(go, c, placed);
        }
    }
    // A collider under a scale of 0 has no area, and Box2D cannot build one.
    const Vec3 scale = go->transform().localScale();
    // Checked after both transform and components, since either one may bring in the bad pairing.
    // A scale of (0, 2, 1) with a collider becomes (1, 2, 1); z is not tested.
    if (scale.x == 0 || scale.y == 0) {
        for (auto& c : go->components_) {
            if (!c->typeName().ends_with("Collider2D")) continue;
            ctx_.error("a collider under a scale of 0 has no area; that axis is scaled by 1");
            go->transform().setLocalScale(
                {scale.x == 0 ? 1.0f : scale.x, scale.y == 0 ? 1.0f : scale.y, scale.z});
            // One collider is enough: the scale belongs to the object, so it is mended and
            // reported once.
            break;
        }
    }
}

// Finds or adds one component, then sets its enabled flag and fields. An unknown type is reported
// and only that component is left out.
void SceneBuilder::applyComponent(GameObject* go, const nlohmann::json& desc, bool placedTemplate) {
    const nlohmann::json* typeField = desc.is_object() ? member(desc, "type") : nullptr;
    if (!typeField || !typeField->is_string()) {
        ctx_.error("a component needs a \"type\"");
        return;
    }
    const std::string& type = typeField->get_ref<const std::string&>();
    for (auto& [k, _] : desc.items())
        if (!kComponentKeys.count(k))
            ctx_.error("component " + type + ": unknown key \"" + k + "\"");
    const TypeInfo* info = ComponentRegistry::find(type);
    if (!info) {
        ctx_.error("unknown component type \"" + type + "\"");
        return;
    }
    Component* c = nullptr;
    // "index" counts among components of the same type, from 0. For Light, Sound, Light and index
    // 1, the first Light lowers the count to 0, Sound is passed over and the second Light matches.
    // Entries without an index go to the first of their type.
    if (placedTemplate) {
        const nlohmann::json* at = member(desc, "index");
        int index = at && at->is_number_integer() ? at->get<int>() : 0;
        for (auto& existing : go->components_) {
            if (existing->typeName() == type && index-- == 0) {
                c = existing.get();
                break;
            }
        }
    }
    // Reached for a new object, and also when a placed one has no component of that type at that
    // index: then the entry adds one.
    if (!c) {
        auto made = info->factory();
        // Taken before the move, which leaves `made` empty; the object owns the component from
        // then on.
        c = made.get();
        go->attach(std::move(made));
    }
    if (const nlohmann::json* enabled = member(desc, "enabled")) {
        if (enabled->is_boolean())
            c->enabled_ = enabled->get<bool>();
        else
            ctx_.error("component " + type + ": \"enabled\" must be true or false");
    }
    if (const nlohmann::json* fields = member(desc, "fields")) {
        if (!fields->is_object()) {
            ctx_.error("component " + type + ": \"fields\" must be an object");
            return;
        }
        for (auto& [k, v] : fields->items()) {
            // Names the field for errors, as in "Light.color", including those the field's own
            // reader reports. A bad field does not keep the others from being set.
            ctx_.field.assign(type).append(".").append(k);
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
