/*
 * Reads a file into a local buffer and moves it to the caller's string as the last step, so a
 * failed read leaves that string as it was.
 */
#include "engine/core/text_file.hpp"

#include <fstream>
#include <iterator>

namespace engine {

TextFile::Status TextFile::read(const std::filesystem::path& path, std::string& text,
                                std::uintmax_t maxBytes) {
    std::error_code ec;
    // The error_code form reports trouble without throwing; a directory also counts as Missing.
    if (!std::filesystem::is_regular_file(path, ec)) return Status::Missing;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Status::Unreadable;
    if (size > maxBytes) return Status::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::Unreadable;
    // One read of the size the file has; whatever it has grown by since is read on after it.
    std::string content(static_cast<size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    content.resize(static_cast<size_t>(in.gcount()));
    // A short read sets the stream's fail state, so this runs only if all the expected bytes
    // arrived, including zero of them.
    if (in) content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Status::Unreadable;
    text = std::move(content);
    return Status::Ok;
}

bool TextFile::exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
