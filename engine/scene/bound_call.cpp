/*
 * Delivers an operation named in scene data to components of a target object, and reads such a
 * binding from JSON.
 */
#include "engine/scene/bound_call.hpp"

#include "engine/core/debug_log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

bool BoundCall::invoke() const {
    GameObject* go = target.get();
    if (!go) return false;
    bool called = false;
    // An operation may destroy or add components, so the loop walks handles taken beforehand; a
    // destroyed one reads null and is skipped.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || (!component.empty() && c->typeName() != component)) continue;
        if (c->callOperation(op, arg)) {
            called = true;
            if (!component.empty()) break;
        }
    }
    if (!called && go->world())
        go->world()->log().warning("bound call " + op + " found no receiver on " + go->name());
    return called;
}

bool FieldCodec<BoundCall>::read(BoundCall& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string() || !j.contains("target")) {
        ctx.error("a bound call is {\"target\": {\"ref\": path}, \"op\": name}");
        return false;
    }
    v.op = j["op"].get<std::string>();
    if (j.contains("component") && !j["component"].is_string()) {
        ctx.error("a bound call's \"component\" must be text");
        return false;
    }
    v.component = j.value("component", std::string());
    v.arg = j.value("arg", nlohmann::json());
    // For a "ref" path the codec keeps the address of v.target, so v must stay in place until the
    // deferred references resolve.
    return FieldCodec<Ref<GameObject>>::read(v.target, j["target"], ctx);
}

}  // namespace engine
