/*
 * Makes a lower-case copy of a string, byte by byte.
 */
#include "engine/core/text_case.hpp"

#include <cctype>

namespace engine {

std::string TextCase::lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace engine
