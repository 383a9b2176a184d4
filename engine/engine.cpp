#include "engine/engine.hpp"

#include <algorithm>

#include "engine/core/debug_log.hpp"
#include "engine/platform/app_quit.hpp"
#include "engine/scene/component_registry.hpp"

namespace engine {
namespace {
Engine* current = nullptr;

std::vector<SystemRegistry::Item>& systemItems() {
    static std::vector<SystemRegistry::Item> items;
    return items;
}
}  // namespace

bool SystemRegistry::add(int order, std::type_index type, Factory f) {
    auto& items = systemItems();
    items.push_back({order, type, std::move(f)});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    return true;
}

const std::vector<SystemRegistry::Item>& SystemRegistry::items() { return systemItems(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), scheduler_(clock_), scenes_(*this), templates_(*this) {
    previous_ = current;
    current = this;
    AppQuit::clear();
    scenes_.scanContent(config_.contentDir);
    for (auto& item : SystemRegistry::items()) systems_.emplace_back(item.type, item.factory(*this));
}

Engine::~Engine() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->isAlive() && !go->transform().parent()) destroyNow(go);
    }
    scheduler_.clear();
    objects_.clear();
    templates_.clear();
    pendingStart_.clear();
    systems_.clear();
    current = previous_;
}

Engine& Engine::get() {
    if (!current) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *current;
}

Engine* Engine::instance() { return current; }

// --- the frame -------------------------------------------------------------------------------

void Engine::frame(double dt) {
    if (dt < 0) dt = 0;
    Clock& c = clock_;
    ++c.frame;
    double capped = std::min(dt, Time::kMaxDeltaTime);
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.unscaledTime += dt;
    c.deltaTime = static_cast<float>(capped * c.timeScale);
    c.scaledTime += c.deltaTime;

    for (auto& [_, s] : systems_) s->beginFrame();

    c.accumulator += c.deltaTime;
    const double step = Time::kFixedDeltaTime;
    while (c.accumulator + 1e-9 >= step) {
        c.accumulator -= step;
        c.fixedTime += step;
        c.inFixed = true;
        runStarts();
        forEachComponent([](Component& comp) { comp.fixedUpdate(); });
        for (auto& [_, s] : systems_) s->physicsStep(Time::kFixedDeltaTime);
        scheduler_.runFixedStep();
        c.inFixed = false;
    }

    for (auto& [_, s] : systems_) s->uiDispatch();

    runStarts();
    forEachComponent([](Component& comp) { comp.update(); });

    scheduler_.runRoutines();
    scheduler_.runInvokes();
    scheduler_.runDelayedDestroys();

    for (auto& [_, s] : systems_) s->afterUpdate(c.deltaTime, static_cast<float>(dt));

    forEachComponent([](Component& comp) { comp.lateUpdate(); });

    for (auto& [_, s] : systems_) s->render();

    scheduler_.runEndOfFrame();

    cleanup();
    scenes_.processPending();
    for (auto& [_, s] : systems_) s->endFrame();
}

void Engine::runFrames(int n, double dt) {
    for (int i = 0; i < n && !quitRequested(); ++i) frame(dt);
}

void Engine::requestQuit() { AppQuit::request(); }

bool Engine::quitRequested() const { return AppQuit::requested(); }

void Engine::runSeconds(double seconds, double dt) {
    int n = static_cast<int>(seconds / dt + 0.5);
    runFrames(n, dt);
}

void Engine::runStarts() {
    size_t n = pendingStart_.size();
    std::vector<Ref<Component>> keep;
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
    pendingStart_ = std::move(keep);
}

void Engine::forEachComponent(const std::function<void(Component&)>& fn) {
    size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = objects_[i].get();
        if (!go->isAlive() || !go->activeInHierarchy()) continue;
        size_t m = go->components_.size();
        for (size_t k = 0; k < m; ++k) {
            Component* comp = go->components_[k].get();
            if (comp->isAlive() && comp->started_ && comp->enabled_ && go->activeInHierarchy())
                fn(*comp);
            if (!go->isAlive()) break;
        }
    }
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

GameObject* Engine::createObject(const std::string& name, Transform* parent) {
    GameObject* go = adopt(std::make_unique<GameObject>(name));
    if (parent) go->transform().setParent(parent, false);
    if (go->activeInHierarchy()) activateTree(go);
    return go;
}

GameObject* Engine::cloneTree(const GameObject* original, RemapTable& map,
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
        copy->tag_ = src->tag_;
        copy->layer_ = src->layer_;
        copy->activeSelf_ = src->activeSelf_;
        Transform& t = copy->transform();
        t.localPosition_ = src->transform().localPosition_;
        t.localEuler_ = src->transform().localEuler_;
        t.localScale_ = src->transform().localScale_;
        if (parent) t.setParent(parent, false);
        map[src] = copy;
        map[&src->transform()] = &t;
        for (auto& comp : src->components_) {
            if (!comp->isAlive()) continue;
            const Component& original = *comp;
            const TypeInfo* info = ComponentRegistry::find(std::type_index(typeid(original)));
            if (!info) {
                DebugLog::warning("cannot copy a component that is not registered, on " +
                                  src->name_);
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

GameObject* Engine::instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->isAlive()) {
        DebugLog::error("The Object you want to instantiate is null.");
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

GameObject* Engine::instantiate(GameObject* original, Vec3 position, Vec3 euler,
                                Transform* parent) {
    if (!original || !original->isAlive()) {
        DebugLog::error("The Object you want to instantiate is null.");
        return nullptr;
    }
    // Place before waking, so awake sees the final placement.
    bool wasActive = original->activeSelf_;
    original->activeSelf_ = false;
    GameObject* root = instantiate(original, parent);
    original->activeSelf_ = wasActive;
    if (!root) return nullptr;
    root->transform().setPosition(position);
    root->transform().setEulerAngles(euler);
    root->activeSelf_ = wasActive;
    if (root->activeInHierarchy()) activateTree(root);
    return root;
}

void Engine::dontDestroyOnLoad(GameObject* go) {
    if (!go || !go->isAlive()) return;
    GameObject* root = go->transform().root()->gameObject();
    root->home_ = ObjectHome::Persistent;
}

GameObject* Engine::find(const std::string& nameOrPath) const {
    std::string path = nameOrPath;
    if (!path.empty() && path[0] == '/') path = path.substr(1);
    auto slash = path.find('/');
    if (slash != std::string::npos) {
        std::string head = path.substr(0, slash);
        for (auto& go : objects_) {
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

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go->isAlive() && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

void Engine::componentAttached(Component* c) {
    GameObject* go = c->owner_;
    if (!go->activeInHierarchy()) return;
    c->awoken_ = true;
    c->createdFrame_ = clock_.frame;
    pendingStart_.emplace_back(c);
    c->awake();
    if (c->isAlive() && c->enabled_ && !c->enableCalled_ && go->activeInHierarchy()) {
        c->enableCalled_ = true;
        c->onEnable();
    }
}

void Engine::activateTree(GameObject* go) {
    if (!go->isAlive() || !go->activeSelf_) return;
    Ref<GameObject> self(go);
    go->awoken_ = true;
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
            c->enableCalled_ = true;
            c->onEnable();
            if (!self || !go->activeInHierarchy()) return;
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform().children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && self && go->activeInHierarchy()) activateTree(k.get());
}

void Engine::deactivateTree(GameObject* go) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> rec = [&](GameObject* g) {
        if (!g->isAlive()) return;
        if (g != go && !g->activeSelf_) return;
        tree.push_back(g);
        for (Transform* t : g->transform().children()) rec(t->gameObject());
    };
    rec(go);
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
        }
    }
    scheduler_.purge();
}

void Engine::componentEnabledChanged(Component* c) {
    if (!c->isAlive() || !c->awoken_ || !c->owner_->activeInHierarchy()) return;
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->onEnable();
    } else if (!c->enabled_ && c->enableCalled_) {
        c->enableCalled_ = false;
        c->onDisable();
    }
}

void Engine::awakeNew(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        if (r->isAlive() && r->activeInHierarchy()) activateTree(r);
}

void Engine::destroy(Object* target, float delay) {
    if (!target || !target->isAlive()) return;
    if (delay > 0) {
        scheduler_.destroyLater(target, delay);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target))
        destroyNow(go);
    else if (auto* t = dynamic_cast<Transform*>(target))
        destroyNow(t->gameObject());
    else if (auto* c = dynamic_cast<Component*>(target))
        destroyComponent(c);
}

void Engine::collectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform().children())
        if (t->gameObject()->isAlive()) collectTree(t->gameObject(), out);
}

void Engine::destroyNow(GameObject* go) {
    if (!go->isAlive() || go->destroying_) return;
    std::vector<GameObject*> tree;
    collectTree(go, tree);
    for (GameObject* g : tree) g->destroying_ = true;
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
        }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->isAlive() && c->awoken_) c->onDestroy();
        }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            scheduler_.cancelInvokes(c.get(), nullptr);
            c->markDead();
        }
        g->transform_->markDead();
        g->markDead();
    }
    scheduler_.purge();
    needsCleanup_ = true;
}

void Engine::destroyComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->onDisable();
    }
    if (c->isAlive() && c->awoken_) c->onDestroy();
    scheduler_.cancelInvokes(c, nullptr);
    c->markDead();
    scheduler_.purge();
    needsCleanup_ = true;
}

void Engine::cleanup() {
    if (!needsCleanup_) return;
    needsCleanup_ = false;
    for (auto& go : objects_) {
        if (!go->isAlive()) {
            Transform* p = go->transform().parent();
            if (p && p->gameObject()->isAlive()) go->transform().detach();
            continue;
        }
        auto& comps = go->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [](const auto& c) { return !c->isAlive(); }),
                    comps.end());
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r) { return !r; }),
                        pendingStart_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const auto& go) { return !go->isAlive(); }),
                   objects_.end());
}

void Engine::unloadScene() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->isAlive() && !go->transform().parent() && go->home_ == ObjectHome::Scene)
            destroyNow(go);
    }
    needsCleanup_ = true;
    cleanup();
    for (auto& [_, s] : systems_) s->sceneUnloaded();
}

}  // namespace engine
