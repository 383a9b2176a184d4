#include "engine/platform/link_opener.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/debug_log.hpp"

extern char** environ;

namespace engine {
namespace {
constexpr std::size_t kMaxUrlLength = 4096;
constexpr std::size_t kMaxPackageIdLength = 255;

bool isAsciiAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string shown(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

LinkOpener::~LinkOpener() {
    reapChildren();
}

void LinkOpener::spawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The opener must not read the game's input, and starts with plain signal handling.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = command_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_.error("LinkOpener: could not start \"" + shown(program) + "\": " + std::strerror(rc));
        return;
    }
    children_.push_back(pid);
}

bool LinkOpener::open(const std::string& url) {
    reapChildren();
    if (!isAllowedUrl(url)) {
        log_.warning("LinkOpener: refused link \"" + shown(url) + "\"");
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    if (!headless_) spawnOpener(url);
    return true;
}

void LinkOpener::reapChildren(bool wait) {
    auto& children = children_;
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(*it, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Still running: keep it for a later call. Ended or no longer ours: forget it.
        if (r == 0)
            ++it;
        else
            it = children.erase(it);
    }
}

bool LinkOpener::isAllowedUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    // Plain ASCII with no spaces or control characters: nothing else has a place in a link the
    // game makes, and such bytes could hide what is being opened.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return false;

    // Exactly "scheme://host" first; the parser below would also take other spellings.
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !isAsciiAlpha(url[0])) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (scheme != "https" && scheme != "http" && scheme != "market") return false;
    if (url.compare(colon + 1, 2, "//") != 0) return false;
    const std::size_t start = colon + 3;
    if (start >= url.size() || url[start] == '/' || url[start] == '?' || url[start] == '#')
        return false;
    // Dot segments: the parser would quietly resolve them into another path.
    if (url.find("/.") != std::string::npos) return false;

    // libcurl's parser says what the host, user, port and path really are, as a browser would.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                                CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return false;
    auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* value = nullptr;
        if (curl_url_get(parsed.get(), which, &value, 0) != CURLUE_OK || value == nullptr)
            return std::nullopt;
        std::string text(value);
        curl_free(value);
        return text;
    };
    // No user, password, login options, port or fragment: the game's links have none, and user
    // info is how "https://store.example@elsewhere.example/" hides its real host.
    for (CURLUPart absent : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_PORT,
                             CURLUPART_FRAGMENT})
        if (part(absent)) return false;
    // A host name of letters, digits and hyphens in dot-separated labels.
    const auto host = part(CURLUPART_HOST);
    if (!host || host->empty() || host->front() == '.' || host->back() == '.') return false;
    for (std::size_t i = 0; i < host->size(); ++i) {
        const char c = (*host)[i];
        if (c == '.' && (*host)[i - 1] == '.') return false;
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '-' && c != '.') return false;
    }
    // Nor an address in any spelling the parser takes (127.0.0.1, 0x7f.1, 2130706433, 0177.1):
    // the last label of a real host name begins with a letter.
    const std::size_t lastDot = host->rfind('.');
    if (!isAsciiAlpha((*host)[lastDot == std::string::npos ? 0 : lastDot + 1])) return false;
    const auto path = part(CURLUPART_PATH);
    if (!path) return false;
    for (char c : *path)
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) &&
            std::string_view("/._~-%").find(c) == std::string_view::npos)
            return false;
    // A store page names one package and nothing else: its query is "id=" and a package id.
    if (scheme == "market" || *path == "/store/apps/details") {
        const auto query = part(CURLUPART_QUERY);
        if (!query || query->rfind("id=", 0) != 0 || !isValidPackageId(query->substr(3)))
            return false;
    }
    return true;
}

bool LinkOpener::isValidPackageId(const std::string& text) {
    if (text.empty() || text.size() > kMaxPackageIdLength) return false;
    std::size_t segments = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('.', start);
        if (end == std::string::npos) end = text.size();
        if (end == start || !isAsciiAlpha(text[start])) return false;
        for (std::size_t i = start + 1; i < end; ++i)
            if (!isAsciiAlpha(text[i]) && !isAsciiDigit(text[i]) && text[i] != '_') return false;
        ++segments;
        if (end == text.size()) break;
        start = end + 1;
    }
    return segments >= 2;
}

}  // namespace engine
