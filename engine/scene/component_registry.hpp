#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

using Operation = std::function<void(Component&, const nlohmann::json&)>;

struct FieldInfo {
    std::string name;
    // Returns false when the value was rejected; the codec reports the reason through the context.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    // Takes destination, then source, then the map used to redirect references to the copies.
    std::function<void(Component&, const Component&, const RemapTable&)> copy;
};

struct TypeInfo {
    std::string name;
    // type_index has no default constructor, so void stands in until add sets the real type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::map<std::string, Operation> operations;
    const FieldInfo* findField(const std::string& n) const;
};

// Converts an operation's one argument from scene data (a number, text or flag).
template <class A>
std::decay_t<A> operationArgument(const nlohmann::json& j) {
    using D = std::decay_t<A>;
    // A conversion that throws, such as the text "abc" for a number, yields a default value, and
    // the operation is still called with it.
    try {
        if constexpr (std::is_same_v<D, std::string>) {
            if (j.is_string()) return j.get<std::string>();
            // Without this case dump() would turn null into the text "null". Other non-text values
            // do arrive as their JSON text, so 3 becomes "3".
            if (j.is_null()) return std::string();
            return j.dump();
        } else if constexpr (std::is_same_v<D, bool>) {
            if (j.is_boolean()) return j.get<bool>();
            // Zero is false and other numbers are true. Text is not interpreted, so even "true"
            // gives false.
            if (j.is_number()) return j.get<double>() != 0;
            return false;
        } else if constexpr (std::is_arithmetic_v<D>) {
            if (j.is_number()) return j.get<D>();
            // Numeric text is parsed as a double and then cast, so "2.5" passed to an int
            // operation arrives as 2.
            if (j.is_string()) return static_cast<D>(std::stod(j.get<std::string>()));
            return D{};
        } else {
            return j.get<D>();
        }
    } catch (const std::exception&) {
        return D{};
    }
}

// Fills a type's entry: its fields (read from scene data, copied on clone) and operations.
template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B, class F>
    requires std::is_base_of_v<B, C> TypeBuilder& field(const std::string& name, F B::*member) {
        info_.fields.push_back(
            {name,
             [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 return FieldCodec<F>::read(static_cast<C&>(c).*member, j, ctx);
             },
             [member](Component& dst, const Component& src, const RemapTable& m) {
                 F& d = static_cast<C&>(dst).*member;
                 d = static_cast<const C&>(src).*member;
                 FieldCodec<F>::remap(d, m);
             }});
        return *this;
    }

    // A field read and copied through accessors, for state that needs work when it changes.
    template <class F>
    TypeBuilder& property(const std::string& name, F (C::*getter)() const, void (C::*setter)(F)) {
        info_.fields.push_back(
            {name,
             [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                 auto& self = static_cast<C&>(c);
                 // Starts from the current value so that codecs accepting partial input, such as
                 // {"x": 1} for a Vec2, keep the rest. The setter is skipped if reading fails.
                 F v = (self.*getter)();
                 if (!FieldCodec<F>::read(v, j, ctx)) return false;
                 (self.*setter)(v);
                 return true;
             },
             [getter, setter](Component& dst, const Component& src, const RemapTable& m) {
                 F v = (static_cast<const C&>(src).*getter)();
                 // Remapped before the setter runs, so the setter's work sees the final value.
                 FieldCodec<F>::remap(v, m);
                 (static_cast<C&>(dst).*setter)(v);
             }});
        return *this;
    }

    // The same with a check of the value read: it may mend the value (and say so in `why`) or
    // refuse it (return false); either way `why` becomes one error line naming the file, the
    // object and the field, and a refused value leaves the field as it was.
    template <class F>
    TypeBuilder& property(const std::string& name, F (C::*getter)() const, void (C::*setter)(F),
                          bool (*check)(F&, std::string& why)) {
        property(name, getter, setter);
        info_.fields.back().read = [getter, setter, check](Component& c, const nlohmann::json& j,
                                                           LoadContext& ctx) {
            auto& self = static_cast<C&>(c);
            F v = (self.*getter)();
            if (!FieldCodec<F>::read(v, j, ctx)) return false;
            std::string why;
            const bool ok = check(v, why);
            if (!why.empty()) ctx.error(why);
            if (!ok) return false;
            (self.*setter)(v);
            return true;
        };
        return *this;
    }

    template <class B, class R>
    requires std::is_base_of_v<B, C> TypeBuilder& op(const std::string& name, R (B::*fn)()) {
        info_.operations[name] = [fn](Component& c, const nlohmann::json&) {
            (static_cast<C&>(c).*fn)();
        };
        return *this;
    }
    template <class B, class R, class A>
    requires std::is_base_of_v<B, C> TypeBuilder& op(const std::string& name, R (B::*fn)(A)) {
        info_.operations[name] = [fn](Component& c, const nlohmann::json& j) {
            (static_cast<C&>(c).*fn)(operationArgument<A>(j));
        };
        return *this;
    }
    TypeBuilder& op(const std::string& name, std::function<void(C&, const nlohmann::json&)> fn) {
        info_.operations[name] = [fn](Component& c, const nlohmann::json& j) {
            fn(static_cast<C&>(c), j);
        };
        return *this;
    }

  private:
    TypeInfo& info_;
};

// Every component type that scene data, templates and clones can name.
class ComponentRegistry {
  public:
    // Builds the entry completely before insert, because the builder refers to the local info that
    // is moved away at the end. The result is always true, even for a duplicate name; it exists so
    // that a static variable can be initialised by the call.
    template <class C>
    static bool add(const std::string& name, void (*fill)(TypeBuilder<C>&)) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(C);
        // The hooks are worked out from C here, while the concrete type is still known; callers of
        // the factory see only a Component.
        info.factory = [] {
            std::unique_ptr<Component> c(new C());
            c->frameHooks_ = Component::frameHooksOf<C>();
            c->setContactHooks(Component::contactHooksOf<C>());
            return c;
        };
        TypeBuilder<C> b(info);
        if (fill) fill(b);
        insert(std::move(info));
        return true;
    }
    static const TypeInfo* find(const std::string& name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<std::string> names();

  private:
    static void insert(TypeInfo info);
};

}  // namespace engine

// Registers a component type under its own name; the block that follows lists its fields
// and operations: ENGINE_COMPONENT(MyType) { type.field("speed", &MyType::speed); }
#define ENGINE_COMPONENT_AS(Type, Name)                                       \
    static void engineRegister_##Type(::engine::TypeBuilder<Type>& type);     \
    [[maybe_unused]] static const bool engineRegistered_##Type =              \
        ::engine::ComponentRegistry::add<Type>(Name, &engineRegister_##Type); \
    static void engineRegister_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_AS(Type, #Type)
