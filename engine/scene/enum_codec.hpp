#pragma once
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/text_case.hpp"
#include "engine/scene/field_codec.hpp"

namespace engine {

// Which JSON numbers stand for an enum value besides its name.
enum class EnumNumbers {
    None,   // names only
    Whole,  // a whole number equal to the value's
    Any,    // any number equal to the value's (2.0 reads as 2)
};

// How one enum is written in scene data. Each enum keeps the forms and the error wording its
// scenes and players already know, so these differ from enum to enum.
template <class E>
struct EnumSpelling {
    std::span<const std::pair<std::string_view, E>> names;  // several names may share a value
    EnumNumbers numbers = EnumNumbers::None;
    bool anyCase = false;          // names matched without regard to case
    std::string_view expected;     // the error for a bad value, followed by the value's JSON
    std::string_view unknownName;  // when set, the error for text that names no value
};

template <class E>
bool readEnum(E& v, const nlohmann::json& j, LoadContext& ctx, const EnumSpelling<E>& s) {
    std::string_view error = s.expected;
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        const std::string folded = s.anyCase ? TextCase::lower(text) : std::string();
        for (const auto& [name, value] : s.names)
            if (s.anyCase ? TextCase::lower(name) == folded : name == text) {
                v = value;
                return true;
            }
        if (!s.unknownName.empty()) error = s.unknownName;
    } else if (s.numbers == EnumNumbers::Any
                   ? j.is_number()
                   : s.numbers == EnumNumbers::Whole && j.is_number_integer()) {
        // Compared by value, never first cut to an int (4294967297 is no 1).
        for (const auto& [name, value] : s.names)
            if (j == static_cast<std::underlying_type_t<E>>(value)) {
                v = value;
                return true;
            }
    }
    ctx.error(std::string(error) + j.dump());
    return false;
}

// The field codec of an enum read by its spelling:
//   template <> struct FieldCodec<E> : EnumCodec<E, kESpelling> {};
template <class E, const EnumSpelling<E>& Spelling>
struct EnumCodec {
    static bool read(E& v, const nlohmann::json& j, LoadContext& ctx) {
        return readEnum(v, j, ctx, Spelling);
    }
    static void remap(E&, const RemapTable&) {}
};

}  // namespace engine
