/*
 * Turns an AppData into the bytes of the cache file and back. encode appends the header and then
 * the entries in a fixed order, and decode walks the same order through a Reader, whose cursor
 * moves on only after a successful read. decode gives either a complete record or nothing, so a
 * caller doesn't see a half-read list. A change to the order or width of a value has to be made on
 * both sides, together with a new kVersion.
 */
#include "game/promo/app_data_cache.hpp"

#include <cstring>

namespace game {

namespace {
constexpr char kMagic[4] = {'B', 'B', 'P', 'L'};

void putU32(std::string& out, std::uint32_t v) {
    // Lowest byte first: version 1 becomes the bytes 1, 0, 0, 0, whatever the byte order of the
    // machine.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putI32(std::string& out, std::int32_t v) {
    putU32(out, static_cast<std::uint32_t>(v));
}
void putText(std::string& out, const std::string& s) {
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

// Keeps a reference to the bytes, so they must outlive it. at_ stays at or below the size, which
// is why the subtractions in the length checks can't wrap around.
class Reader {
  public:
    explicit Reader(const std::string& b) : b_(b) {}
    bool u32(std::uint32_t& v) {
        if (b_.size() - at_ < 4) return false;
        v = 0;
        // The step through unsigned char stops a byte such as 0xFF from being sign-extended over
        // the higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool i32(std::int32_t& v) {
        std::uint32_t u;
        if (!u32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool text(std::string& s, std::size_t cap) {
        std::uint32_t n;
        // The length is checked against both the cap and the bytes left before anything is copied.
        if (!u32(n) || n > cap || b_.size() - at_ < n) return false;
        s.assign(b_, at_, n);
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

  private:
    const std::string& b_;
    std::size_t at_ = 0;
};
}  // namespace

// Checks no limits itself: a text over its cap, or a day left at 0, is written but refused by
// decode.
std::string AppDataCache::encode(const AppData& data) {
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putI32(out, data.id);
    putU32(out, static_cast<std::uint32_t>(data.listApp.size()));
    for (const App& a : data.listApp) {
        putI32(out, a.Id());
        putI32(out, a.Priority());
        putText(out, a.Name());
        putText(out, a.Package());
        putText(out, a.Icon());
    }
    return out;
}

std::optional<AppData> AppDataCache::decode(const std::string& bytes, std::string* why) {
    auto bad = [why](const char* reason) -> std::optional<AppData> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The limit is the largest valid file: 16 header bytes plus 1000 entries of at most 2579
    // bytes, 2,579,016 in all.
    if (bytes.size() > kMaxFileBytes) return bad("too large");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return bad("not a promotion list cache");
    Reader r(bytes);
    std::uint32_t skip, version, count;
    // Steps over the magic, already compared above; the size check there means this read can't
    // fail.
    r.u32(skip);
    if (!r.u32(version) || version != kVersion) return bad("unknown version");
    AppData data;
    if (!r.i32(data.id) || data.id < 1 || data.id > 31) return bad("bad day of the month");
    if (!r.u32(count)) return bad("cut short");
    // Must come before reserve, or a damaged count could ask for a huge allocation.
    if (count > kMaxEntries) return bad("too many entries");
    data.listApp.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t id, priority;
        std::string name, package, icon;
        if (!r.i32(id) || !r.i32(priority) || !r.text(name, kMaxName) ||
            !r.text(package, kMaxPackage) || !r.text(icon, kMaxIcon))
            return bad("an entry is cut short or too long");
        // The constructor takes the priority last, though the file holds it right after the id.
        data.listApp.emplace_back(id, std::move(name), std::move(package), std::move(icon),
                                  priority);
    }
    if (!r.atEnd()) return bad("bytes after the last entry");
    return data;
}

}  // namespace game
