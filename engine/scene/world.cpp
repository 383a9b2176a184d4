#include "engine/scene/world.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/scene/component_registry.hpp"
#include "engine/scene/system_registry.hpp"
#include "engine/storage/storage.hpp"

namespace engine {
namespace {
// Frame order: the object's place in the world, then the component's place on the object
// (components are numbered as they are made, and are attached in that order).
bool framesBefore(const Component* a, const Component* b) {
    std::uint64_t sa = a->gameObject()->worldSeq(), sb = b->gameObject()->worldSeq();
    if (sa != sb) return sa < sb;
    return a->instanceId() < b->instanceId();
}
}  // namespace

World::World(std::string contentDir)
    : contentDir_(std::move(contentDir)),
      scheduler_(clock_, log_, [this](Object* o) { destroy(o); }),
      scenes_(*this),
      templates_(*this, contentDir_) {}

World::~World() {
    shutdown();
    stopSystems();
}

void World::startSystems() {
    if (!systems_.empty()) return;
    for (auto& item : SystemRegistry::items())
        systems_.emplace_back(item.type, item.factory(*this));
}

void World::stopSystems() {
    // Last made, first gone: a later system may hold on to an earlier one.
    while (!systems_.empty()) systems_.pop_back();
}

void World::requestQuit() {
    if (!storage_.flushAll()) log_.error("AppQuit: some stored data could not be written");
    quitRequested_ = true;
}

// Objects are destroyed first, while the scheduler and templates still exist for their hooks;
// persistent roots are included. The hook lists hold raw pointers, so they are emptied before
// objects_ frees the components. The destructor calls this again after an explicit shutdown and
// then finds no objects left.
void World::shutdown() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->isAlive() && !go->transform().parent()) destroyNow(go);
    }
    scheduler_.clear();
    updateHooks_.clear();
    fixedHooks_.clear();
    lateHooks_.clear();
    objects_.clear();
    templates_.clear();
    pendingStart_.clear();
}

// --- the frame -------------------------------------------------------------------------------

void World::runStarts() {
    size_t n = pendingStart_.size();
    if (n == 0) return;
    // The waiting ones go to a list kept between calls, so that components that wait for
    // good (on inactive objects) cost no allocation each step.
    std::vector<Ref<Component>>& keep = startsKept_;
    keep.clear();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) continue;
        if (c->createdFrame_ >= clock_.frame || !c->isActiveAndEnabled()) {
            keep.push_back(pendingStart_[i]);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    for (size_t i = n; i < pendingStart_.size(); ++i) keep.push_back(pendingStart_[i]);
    pendingStart_.swap(keep);
    keep.clear();
}

void World::runHook(HookList& list, void (Component::*hook)()) {
    // Hooks may enable, disable and destroy anything: after a change the walk goes on after
    // the last component it reached, so each one runs at most once and in frame order.
    std::uint64_t seen = hookVersion_;
    const Component* last = nullptr;
    size_t i = 0;
    while (true) {
        // The version is shared by the three lists, so a change to another list only costs a fresh
        // search. A component inserted before last waits for the next pass, while a started one
        // after it still runs in this one. last may be dead by now, but its memory lasts until
        // cleanup, so it can still be compared.
        if (seen != hookVersion_) {
            seen = hookVersion_;
            i = last ? static_cast<size_t>(
                           std::upper_bound(list.begin(), list.end(), last, framesBefore) -
                           list.begin())
                     : 0;
        }
        if (i >= list.size()) break;
        Component* c = list[i++];
        last = c;
        GameObject* go = c->owner_;
        if (c->isAlive() && c->started_ && c->enabled_ && go->activeInHierarchy()) (c->*hook)();
    }
}

void World::listInsert(HookList& list, Component* c) {
    // The binary search needs the list sorted by framesBefore, so an object's worldSeq must not
    // change while its components are listed. The check below turns a second insert into a no-op.
    auto at = std::lower_bound(list.begin(), list.end(), c, framesBefore);
    if (at != list.end() && *at == c) return;
    list.insert(at, c);
    ++hookVersion_;
}

void World::listErase(HookList& list, Component* c) {
    auto at = std::lower_bound(list.begin(), list.end(), c, framesBefore);
    if (at == list.end() || *at != c) return;
    list.erase(at);
    ++hookVersion_;
}

void World::callEnable(Component* c) {
    // Set before onEnable runs, so a hook that switches the component off again finds it counted
    // as enabled and gets the matching onDisable.
    c->enableCalled_ = true;
    if (c->frameHooks_ & kUpdateHook) listInsert(updateHooks_, c);
    if (c->frameHooks_ & kFixedUpdateHook) listInsert(fixedHooks_, c);
    if (c->frameHooks_ & kLateUpdateHook) listInsert(lateHooks_, c);
    c->onEnable();
}

void World::callDisable(Component* c) {
    c->enableCalled_ = false;
    if (c->frameHooks_ & kUpdateHook) listErase(updateHooks_, c);
    if (c->frameHooks_ & kFixedUpdateHook) listErase(fixedHooks_, c);
    if (c->frameHooks_ & kLateUpdateHook) listErase(lateHooks_, c);
    c->onDisable();
}

// --- objects -----------------------------------------------------------------------------------

GameObject* World::adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->world_ = this;
    raw->worldSeq_ = nextObjectSeq_++;
    objects_.push_back(std::move(go));
    // What it heard and where it stood were not counted while it had no world.
    ++transformEdits_;
    ++contactHookEpoch_;
    return raw;
}

void World::adoptAll(std::vector<std::unique_ptr<GameObject>>& made) {
    objects_.reserve(objects_.size() + made.size());
    for (auto& m : made) adopt(std::move(m));
}

GameObject* World::createObject(const std::string& name, Transform* parent) {
    GameObject* go = adopt(std::make_unique<GameObject>(name));
    if (parent) go->transform().setParent(parent, false);
    if (go->activeInHierarchy()) activateTree(go);
    return go;
}

GameObject* World::cloneTree(const GameObject* original, RemapTable& map,
                             std::vector<std::unique_ptr<GameObject>>& out) {
    struct Pair {
        const Component* src;
        Component* dst;
        const TypeInfo* info;
    };
    std::vector<Pair> pairs;
    std::function<GameObject*(const GameObject*, Transform*)> rec = [&](const GameObject* src,
                                                                        Transform* parent) {
        auto owned = std::make_unique<GameObject>(src->name_);
        GameObject* copy = owned.get();
        out.push_back(std::move(owned));
        copy->world_ = this;
        copy->tag_ = src->tag_;
        copy->layer_ = src->layer_;
        copy->setActiveSelf(src->activeSelf_);
        Transform& t = copy->transform();
        t.localPosition_ = src->transform().localPosition_;
        t.localScale_ = src->transform().localScale_;
        t.setLocalEuler(src->transform().localEuler_);
        if (parent) t.setParent(parent, false);
        map[src] = copy;
        map[&src->transform()] = &t;
        for (auto& comp : src->components_) {
            if (!comp->isAlive()) continue;
            const Component& original = *comp;
            const TypeInfo* info = ComponentRegistry::find(std::type_index(typeid(original)));
            if (!info) {
                log_.warning("cannot copy a component that is not registered, on " + src->name_);
                continue;
            }
            auto made = info->factory();
            made->enabled_ = comp->enabled_;
            made->owner_ = copy;
            map[comp.get()] = made.get();
            pairs.push_back({comp.get(), made.get(), info});
            copy->components_.push_back(std::move(made));
        }
        for (Transform* ch : src->transform().children())
            if (ch->gameObject()->isAlive()) rec(ch->gameObject(), &t);
        return copy;
    };
    GameObject* root = rec(original, nullptr);
    for (auto& p : pairs)
        for (auto& f : p.info->fields) f.copy(*p.dst, *p.src, map);
    return root;
}

GameObject* World::instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->isAlive()) {
        log_.error("The Object you want to instantiate is null.");
        return nullptr;
    }
    RemapTable map;
    std::vector<std::unique_ptr<GameObject>> made;
    GameObject* root = cloneTree(original, map, made);
    for (auto& m : made) adopt(std::move(m));
    root->name_ = original->name_ + "(Clone)";
    if (parent) {
        root->transform().setParent(parent, false);
    } else if (original->home_ != ObjectHome::Template) {
        root->transform().setPosition(original->transform().position());
        root->transform().setEulerAngles(original->transform().eulerAngles());
        root->transform().setLocalScale(original->transform().lossyScale());
    }
    if (root->activeInHierarchy()) activateTree(root);
    return root;
}

GameObject* World::instantiate(GameObject* original, Vec3 position, Vec3 euler, Transform* parent) {
    if (!original || !original->isAlive()) {
        log_.error("The Object you want to instantiate is null.");
        return nullptr;
    }
    // Place before waking, so awake sees the final placement.
    bool wasActive = original->activeSelf_;
    original->setActiveSelf(false);
    GameObject* root = instantiate(original, parent);
    original->setActiveSelf(wasActive);
    if (!root) return nullptr;
    root->transform().setPosition(position);
    root->transform().setEulerAngles(euler);
    root->setActiveSelf(wasActive);
    if (root->activeInHierarchy()) activateTree(root);
    return root;
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go || !go->isAlive()) return;
    GameObject* root = go->transform().root()->gameObject();
    root->setHome(ObjectHome::Persistent);
}

GameObject* World::find(const std::string& nameOrPath) const {
    std::string path = nameOrPath;
    if (!path.empty() && path[0] == '/') path = path.substr(1);
    auto slash = path.find('/');
    if (slash != std::string::npos) {
        std::string head = path.substr(0, slash);
        for (auto& go : objects_) {
            // Several roots can share the name, so a failed path or an inactive match moves on to
            // the next one.
            if (!go->isAlive() || go->transform().parent() || go->name_ != head) continue;
            if (Transform* t = go->transform().find(path.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (auto& go : objects_)
        if (go->isAlive() && go->name_ == path && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go->isAlive() && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

void World::componentAttached(Component* c) {
    GameObject* go = c->owner_;
    if (!go->activeInHierarchy()) return;
    c->awoken_ = true;
    c->createdFrame_ = clock_.frame;
    pendingStart_.emplace_back(c);
    c->awake();
    // awake may have destroyed, disabled or already enabled the component, or switched off its
    // object, so all of it is tested again.
    if (c->isAlive() && c->enabled_ && !c->enableCalled_ && go->activeInHierarchy()) callEnable(c);
}

// Wakes and enables the object's own components one by one, then its children. Only the object's
// own flag is tested at the top, so callers first make sure that its ancestors are active.
// Repeated calls do not wake or enable twice, because awoken_ and enableCalled_ record what has
// run.
void World::activateTree(GameObject* go) {
    if (!go->isAlive() || !go->activeSelf_) return;
    Ref<GameObject> self(go);
    go->awoken_ = true;
    // Indexed because awake can add components, and a growing vector would invalidate iterators.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (!c->isAlive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->createdFrame_ = clock_.frame;
            pendingStart_.emplace_back(c);
            c->awake();
            if (!self || !go->activeInHierarchy()) return;
        }
        if (c->isAlive() && c->enabled_ && !c->enableCalled_) {
            callEnable(c);
            if (!self || !go->activeInHierarchy()) return;
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform().children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && self && go->activeInHierarchy()) activateTree(k.get());
}

void World::deactivateTree(GameObject* go) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> rec = [&](GameObject* g) {
        if (!g->isAlive()) return;
        // A branch that is off by its own flag was not active before either. The top object is let
        // through, since its own flag may be what was just cleared.
        if (g != go && !g->activeSelf_) return;
        tree.push_back(g);
        for (Transform* t : g->transform().children()) rec(t->gameObject());
    };
    rec(go);
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->enableCalled_) callDisable(c);
        }
    }
    scheduler_.purge();
}

void World::componentEnabledChanged(Component* c) {
    // Before awake nothing needs doing: componentAttached and activateTree read enabled_
    // themselves when they wake the component.
    if (!c->isAlive() || !c->awoken_ || !c->owner_->activeInHierarchy()) return;
    if (c->enabled_ && !c->enableCalled_)
        callEnable(c);
    else if (!c->enabled_ && c->enableCalled_)
        callDisable(c);
}

void World::awakeNew(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        if (r->isAlive() && r->activeInHierarchy()) activateTree(r);
}

void World::destroy(Object* target, float delay) {
    if (!target || !target->isAlive()) return;
    if (delay > 0) {
        scheduler_.destroyLater(target, delay);
        return;
    }
    // Destroying a transform takes its whole object along, while a component goes alone. A zero or
    // negative delay acts at once.
    if (auto* go = dynamic_cast<GameObject*>(target))
        destroyNow(go);
    else if (auto* t = dynamic_cast<Transform*>(target))
        destroyNow(t->gameObject());
    else if (auto* c = dynamic_cast<Component*>(target))
        destroyComponent(c);
}

void World::collectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform().children())
        if (t->gameObject()->isAlive()) collectTree(t->gameObject(), out);
}

// Runs in full passes over the tree: the disables, then the onDestroy calls, then the dead marks,
// so hooks find the tree still in place. destroying_ is set on every object first, which makes a
// nested destroy of one of them return at once. Components that never woke get no onDestroy.
void World::destroyNow(GameObject* go) {
    if (!go->isAlive() || go->destroying_) return;
    std::vector<GameObject*> tree;
    collectTree(go, tree);
    for (GameObject* g : tree) g->destroying_ = true;
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->enableCalled_) callDisable(c);
        }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->awoken_) c->onDestroy();
        }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            // A component enabled again by a destroy hook must not stay listed once dead.
            if (c->enableCalled_) {
                listErase(updateHooks_, c.get());
                listErase(fixedHooks_, c.get());
                listErase(lateHooks_, c.get());
            }
            scheduler_.cancelInvokes(c.get(), nullptr);
            c->markDead();
        }
        g->transform_->markDead();
        g->markDead();
    }
    scheduler_.purge();
    needsCleanup_ = true;
}

void World::destroyComponent(Component* c) {
    if (c->enableCalled_) callDisable(c);
    // onDisable may already have destroyed the component; onDestroy has then run and must not run
    // again.
    if (c->isAlive() && c->awoken_) c->onDestroy();
    if (c->enableCalled_) {
        listErase(updateHooks_, c);
        listErase(fixedHooks_, c);
        listErase(lateHooks_, c);
    }
    scheduler_.cancelInvokes(c, nullptr);
    c->markDead();
    scheduler_.purge();
    needsCleanup_ = true;
}

void World::cleanup() {
    if (!needsCleanup_) return;
    needsCleanup_ = false;
    for (auto& go : objects_) {
        if (!go->isAlive()) {
            Transform* p = go->transform().parent();
            // A living parent would otherwise keep a pointer to freed memory in its child list. If
            // the parent is dead too, both are freed in this same call.
            if (p && p->gameObject()->isAlive()) go->transform().detach();
            continue;
        }
        auto& comps = go->components_;
        // Dead components are erased here and not when destroyed, so that index loops over
        // components_ do not skip an entry.
        comps.erase(
            std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return !c->isAlive(); }),
            comps.end());
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r) { return !r; }),
                        pendingStart_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const auto& go) { return !go->isAlive(); }),
                   objects_.end());
}

void World::unloadScene() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->isAlive() && !go->transform().parent() && go->home_ == ObjectHome::Scene)
            destroyNow(go);
    }
    needsCleanup_ = true;
    cleanup();
    forEachSystem([](EngineSystem& s) { s.sceneUnloaded(); });
}

}  // namespace engine
