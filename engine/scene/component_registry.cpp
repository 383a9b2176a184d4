/*
 * Keeps the registered component types in two process-wide maps, found by name or by C++ type.
 * Nothing erases an entry, so the pointers find returns stay valid while the maps live.
 */
#include "engine/scene/component_registry.hpp"

#include <cstdio>

namespace engine {
namespace {
struct Tables {
    std::map<std::string, TypeInfo> byName;
    std::map<std::type_index, std::string> byType;
};
Tables& tables() {
    // Made on first use, because types register from static initialisers whose order across source
    // files is unspecified.
    static Tables t;
    return t;
}
}  // namespace

const FieldInfo* TypeInfo::findField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void ComponentRegistry::insert(TypeInfo info) {
    auto& t = tables();
    if (t.byName.count(info.name)) {
        // Types register before any world (and its log) exists.
        std::fprintf(stderr, "component type registered twice: %s\n", info.name.c_str());
        return;
    }
    // A type registered under two names keeps both in byName, but byType, and so typeName(), holds
    // the first.
    t.byType.emplace(info.type, info.name);
    std::string name = info.name;
    t.byName.emplace(name, std::move(info));
}

const TypeInfo* ComponentRegistry::find(const std::string& name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const TypeInfo* ComponentRegistry::find(std::type_index type) {
    auto& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : find(it->second);
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [n, _] : tables().byName) out.push_back(n);
    return out;
}

}  // namespace engine
