/*
 * Registers the text's fields, with spellings for the alignment, and strips the markup for
 * plainText(). The stripping is a single scan from left to right that drops recognised tags and
 * copies everything else. It does not pair opening tags with closing ones, so a lone closing tag
 * is dropped too.
 */
#include "engine/ui/text.hpp"

#include "engine/scene/component_registry.hpp"
#include "engine/scene/enum_codec.hpp"

namespace engine {

namespace {
constexpr std::pair<std::string_view, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
constexpr EnumSpelling<TextAnchor> kAnchor{
    .names = kAnchors,
    .numbers = EnumNumbers::Any,
    .expected = "expected an alignment such as \"MiddleCenter\", got "};
}  // namespace

template <>
struct FieldCodec<TextAnchor> : EnumCodec<TextAnchor, kAnchor> {};

ENGINE_COMPONENT(Text) {
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("font", &Text::font)
        .field("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget);
}

std::string Text::plainText() const {
    if (!richText) return text;
    static const char* tags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string inner = text.substr(i + 1, close - i - 1);
                // With the slash gone, a closing tag is looked up by the same names as its opening
                // tag.
                if (!inner.empty() && inner[0] == '/') inner.erase(0, 1);
                // Leaves out the value, so "color=red" gives "color"; without a '=' find returns
                // npos and the whole of inner is the name. The comparison is exact, so a capital
                // "B" is not a tag.
                std::string name = inner.substr(0, inner.find('='));
                bool known = false;
                for (const char* t : tags) known = known || name == t;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag or an unclosed '<' only that one character is copied and the scan
        // goes on right behind it. A real tag that follows before the same '>' is therefore still
        // found and dropped.
        out += text[i++];
    }
    return out;
}

}  // namespace engine
