/*
 * Reads a JSON skeleton description into bones, slots, skins and animations linked by index, and
 * looks things up in the result. parse() runs the readers in a fixed order, because slots refer to
 * bones, and skins and animations refer to both. A reader that meets bad input throws Refused,
 * which parse() turns into a null result and a reason, so no half-read skeleton gets out. load()
 * adds the file, the cache and the sprite images. Attachment names are numbered per slot and
 * shared by all skins, which lets a pose keep its indices when the skin changes.
 */
#include "engine/anim/skeleton_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/debug_log.hpp"
#include "engine/core/text_file.hpp"
#include "engine/scene/asset_cache.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Descriptions stay far below these; beyond them a file is refused rather than built.
constexpr size_t kMaxBones = 256, kMaxSlots = 256, kMaxKeys = 4096, kMaxNames = 64;
// Limit on the magnitude of each number read through number(), key times and durations included.
constexpr double kMaxNumber = 1e6;

// Reading fails by throwing this; parse() turns it into the refusal's reason.
struct Refused {
    std::string why;
};
// Never returning lets boneProperty and slotProperty end in a refusal without a return value.
[[noreturn]] void refuse(const std::string& why) {
    throw Refused{why};
}

// A missing key gives the fallback, but a present one must be a finite number within the limit. A
// JSON null is therefore refused here, while text() treats it as missing.
float number(const json& o, const char* key, float fallback) {
    if (!o.is_object() || !o.contains(key)) return fallback;
    // Indexing a const JSON object requires the key to exist, hence the contains() test first.
    const json& v = o[key];
    if (!v.is_number()) refuse(std::string("\"") + key + "\" is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxNumber)
        refuse(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(d);
}

std::string text(const json& o, const char* key, const std::string& fallback = "") {
    if (!o.is_object() || !o.contains(key) || o[key].is_null()) return fallback;
    if (!o[key].is_string()) refuse(std::string("\"") + key + "\" is not a text");
    return o[key].get<std::string>();
}

// The leading # is optional. "#ff8000" gives red 1, green 128/255, blue 0 and, having no fourth
// pair, alpha 1. A value that is not a text becomes an empty string and fails the length test.
Color color(const json& o, const char* key, Color fallback) {
    if (!o.is_object() || !o.contains(key)) return fallback;
    const json& v = o[key];
    std::string s = v.is_string() ? v.get<std::string>() : "";
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if ((s.size() != 6 && s.size() != 8) ||
        s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        refuse(std::string("\"") + key + "\" is not a colour \"#rrggbb\" or \"#rrggbbaa\"");
    auto byte = [&](size_t i) {
        return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

// May return `empty` itself by reference, so callers pass an object that outlives the result; they
// use function statics.
const json& objectOr(const json& o, const char* key, const json& empty) {
    if (!o.contains(key)) return empty;
    if (!o[key].is_object()) refuse(std::string("\"") + key + "\" is not an object");
    return o[key];
}

const json& arrayOr(const json& o, const char* key, const json& empty) {
    if (!o.contains(key)) return empty;
    if (!o[key].is_array()) refuse(std::string("\"") + key + "\" is not a list");
    return o[key];
}

// Bones in parent-first order, so that a pose is computed in one pass.
void readBones(const json& root, SkeletonData& d) {
    static const json none = json::array();
    const json& list = arrayOr(root, "bones", none);
    if (list.size() > kMaxBones) refuse("too many bones");
    std::vector<SkeletonData::Bone> read;
    // Parents are kept as names for now, since a bone may be listed before its parent.
    std::vector<std::string> parents;
    for (const json& b : list) {
        if (!b.is_object()) refuse("a bone is not an object");
        SkeletonData::Bone bone;
        bone.name = text(b, "name");
        if (bone.name.empty()) refuse("a bone has no name");
        // Parents, slots and timelines find bones by name, so a duplicate would make those
        // references ambiguous.
        for (const auto& other : read)
            if (other.name == bone.name) refuse("two bones are named " + bone.name);
        bone.x = number(b, "x", 0);
        bone.y = number(b, "y", 0);
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        read.push_back(bone);
        parents.push_back(text(b, "parent"));
    }
    // Indices here follow the file's order, with -1 for a root; they are translated to the final
    // order below.
    std::vector<int> parentOf(read.size(), -1);
    for (size_t i = 0; i < read.size(); ++i) {
        if (parents[i].empty()) continue;
        auto it = std::find_if(read.begin(), read.end(),
                               [&](const auto& b) { return b.name == parents[i]; });
        if (it == read.end())
            refuse("bone " + read[i].name + " has a missing parent " + parents[i]);
        parentOf[i] = static_cast<int>(it - read.begin());
    }
    // Walking up from any bone must reach a root within as many steps as there are bones.
    for (size_t i = 0; i < read.size(); ++i) {
        int at = static_cast<int>(i);
        for (size_t steps = 0; at >= 0; ++steps) {
            // Without this refusal, the placing loop below would never end on a cycle, as none of
            // its bones could go first.
            if (steps > read.size()) refuse("bone " + read[i].name + " is its own ancestor");
            at = parentOf[at];
        }
    }
    std::vector<int> newIndex(read.size(), -1);
    // Each pass places the bones whose parent is already placed, and with no cycles at least one
    // is added per pass. For a file listing hand, arm, body, where body is the root, three passes
    // give body, arm, hand. SkeletonAnimation's pose depends on this order.
    while (d.bones.size() < read.size())
        for (size_t i = 0; i < read.size(); ++i)
            if (newIndex[i] < 0 && (parentOf[i] < 0 || newIndex[parentOf[i]] >= 0)) {
                newIndex[i] = static_cast<int>(d.bones.size());
                d.bones.push_back(read[i]);
                // The parent is stored as its new index, not its position in the file.
                d.bones.back().parent = parentOf[i] < 0 ? -1 : newIndex[parentOf[i]];
            }
}

// Gives positions in the parent-first list, so it is meaningful only once readBones has finished.
int boneIndex(const SkeletonData& d, const std::string& name) {
    for (size_t i = 0; i < d.bones.size(); ++i)
        if (d.bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int slotIndex(const SkeletonData& d, const std::string& name) {
    for (size_t i = 0; i < d.slots.size(); ++i)
        if (d.slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index of an attachment name in a slot's list, added when new.
int nameIndex(SkeletonData::Slot& slot, const std::string& name) {
    auto it = std::find(slot.names.begin(), slot.names.end(), name);
    if (it != slot.names.end()) return static_cast<int>(it - slot.names.begin());
    // Tested only for a name not yet in the list, so a full slot can still refer to the names it
    // has.
    if (slot.names.size() >= kMaxNames) refuse("slot " + slot.name + " has too many attachments");
    slot.names.push_back(name);
    return static_cast<int>(slot.names.size() - 1);
}

// The slots keep the file's order, which is also the order they are drawn in.
void readSlots(const json& root, SkeletonData& d) {
    static const json none = json::array();
    const json& list = arrayOr(root, "slots", none);
    if (list.size() > kMaxSlots) refuse("too many slots");
    for (const json& s : list) {
        if (!s.is_object()) refuse("a slot is not an object");
        SkeletonData::Slot slot;
        slot.name = text(s, "name");
        if (slot.name.empty()) refuse("a slot has no name");
        // `d.slots` holds just the slots read so far, so this finds a duplicate without matching
        // the slot against itself.
        if (slotIndex(d, slot.name) >= 0) refuse("two slots are named " + slot.name);
        std::string bone = text(s, "bone");
        slot.bone = boneIndex(d, bone);
        if (slot.bone < 0) refuse("slot " + slot.name + " is on no bone (\"" + bone + "\")");
        slot.color = color(s, "color", Color::white());
        std::string shown = text(s, "attachment");
        // This is the slot's first name, so it gets index 0. Skins read later may add names but
        // never renumber it.
        if (!shown.empty()) slot.attachment = nameIndex(slot, shown);
        d.slots.push_back(std::move(slot));
    }
}

// Skins come either as a list of names, which have no attachments of their own, or as an object of
// name, slot and attachment levels. The bodies are held as pointers into `root`, which stays
// unchanged meanwhile.
void readSkins(const json& root, SkeletonData& d) {
    std::vector<std::pair<std::string, const json*>> skins;
    static const json empty = json::object();
    if (root.contains("skins")) {
        const json& s = root["skins"];
        if (s.is_array()) {
            for (const json& n : s) {
                if (!n.is_string()) refuse("a skin name is not a text");
                skins.emplace_back(n.get<std::string>(), &empty);
            }
        } else if (s.is_object()) {
            for (auto it = s.begin(); it != s.end(); ++it) {
                if (!it->is_object()) refuse("skin " + it.key() + " is not an object");
                skins.emplace_back(it.key(), &*it);
            }
        } else {
            refuse("\"skins\" is neither a list of names nor an object");
        }
    }
    auto isDefault = [](const auto& p) { return p.first == "default"; };
    // A default skin always exists after this, even if the description has none, and it sits at
    // index 0. The list red, default, blue becomes default, red, blue.
    if (std::find_if(skins.begin(), skins.end(), isDefault) == skins.end())
        skins.insert(skins.begin(), {"default", &empty});
    else  // the default skin first, so that index 0 is the fallback
        std::stable_partition(skins.begin(), skins.end(), isDefault);
    for (const auto& [name, body] : skins) {
        // A name repeated in the list form is kept once, at its first place.
        if (d.skinIndex(name) >= 0) continue;
        SkeletonData::Skin skin;
        skin.name = name;
        std::vector<std::vector<std::pair<int, int>>> found(d.slots.size());
        for (auto s = body->begin(); s != body->end(); ++s) {
            int slot = slotIndex(d, s.key());
            if (slot < 0) refuse("skin " + name + " names no slot " + s.key());
            if (!s->is_object()) refuse("skin " + name + " slot " + s.key() + " is not an object");
            for (auto a = s->begin(); a != s->end(); ++a) {
                if (!a->is_object()) refuse("attachment " + a.key() + " is not an object");
                SkeletonData::Attachment at;
                at.sprite = text(*a, "sprite");
                at.x = number(*a, "x", 0);
                at.y = number(*a, "y", 0);
                at.rotation = number(*a, "rotation", 0);
                at.scaleX = number(*a, "scaleX", 1);
                at.scaleY = number(*a, "scaleY", 1);
                // A name already used by another skin or by the set-up gets the same index again,
                // so one index means the same attachment name in each skin.
                int n = nameIndex(d.slots[slot], a.key());
                // The attachment's position is taken before it is appended, so it is the index the
                // new entry will have.
                found[slot].emplace_back(n, static_cast<int>(d.attachments.size()));
                d.attachments.push_back(std::move(at));
            }
        }
        // One row per slot, even for slots this skin leaves alone, because attachment() indexes
        // the rows after checking only the number of slots.
        skin.attachments.resize(d.slots.size());
        for (size_t s = 0; s < found.size(); ++s)
            for (auto [n, index] : found[s]) {
                auto& row = skin.attachments[s];
                // Gaps are filled with -1, meaning the skin lacks that name. If the slot's names
                // are idle (0) and blink (1) and the skin defines only blink as attachment 7, the
                // row is {-1, 7}.
                if (row.size() <= static_cast<size_t>(n)) row.resize(n + 1, -1);
                row[n] = index;
            }
        d.skins.push_back(std::move(skin));
    }
}

// `slot` is used only for attachment keys, whose names may be added to it; bone timelines pass
// null.
std::vector<SkeletonData::Key> readKeys(const json& list, const std::string& what,
                                        SkeletonData::Property p, SkeletonData::Slot* slot) {
    if (!list.is_array()) refuse(what + " is not a list of keys");
    if (list.size() > kMaxKeys) refuse(what + " has too many keys");
    std::vector<SkeletonData::Key> keys;
    for (const json& k : list) {
        if (!k.is_object()) refuse("a key of " + what + " is not an object");
        SkeletonData::Key key;
        key.time = number(k, "time", 0);
        if (key.time < 0) refuse("a key of " + what + " is before 0");
        // Keys must be in order for the binary search made when posing. Equal times are allowed
        // and give an instant jump from one value to the next.
        if (!keys.empty() && key.time < keys.back().time)
            refuse("keys of " + what + " are out of order");
        std::string curve = text(k, "curve", "linear");
        if (curve != "linear" && curve != "stepped")
            refuse("a key of " + what + " has curve " + curve);
        key.stepped = curve == "stepped";
        using P = SkeletonData::Property;
        switch (p) {
            case P::Rotate:
                key.a = number(k, "angle", 0);
                break;
            case P::Translate:
                key.a = number(k, "x", 0);
                key.b = number(k, "y", 0);
                break;
            case P::Scale:
                // An omitted value leaves the set-up pose alone: 1 here because scale keys
                // multiply, 0 above because rotation and translation keys add.
                key.a = number(k, "x", 1);
                key.b = number(k, "y", 1);
                break;
            case P::Attachment: {
                std::string n = text(k, "name");
                // An empty or missing name means the slot shows nothing. A name that no skin
                // defines is accepted, and attachment() later finds nothing for it.
                key.a = n.empty() ? -1.0f : static_cast<float>(nameIndex(*slot, n));
                // Names cannot be blended, so the key holds until the next one whatever `curve`
                // says.
                key.stepped = true;
                break;
            }
            case P::Color:
                key.color = color(k, "color", Color::white());
                break;
        }
        keys.push_back(key);
    }
    return keys;
}

SkeletonData::Property boneProperty(const std::string& k) {
    using P = SkeletonData::Property;
    if (k == "rotate") return P::Rotate;
    if (k == "translate") return P::Translate;
    if (k == "scale") return P::Scale;
    refuse("a bone timeline is " + k + ", not rotate, translate or scale");
}

SkeletonData::Property slotProperty(const std::string& k) {
    using P = SkeletonData::Property;
    if (k == "attachment") return P::Attachment;
    if (k == "color") return P::Color;
    refuse("a slot timeline is " + k + ", not attachment or color");
}

// An animation's bone or slot timelines: each entry names a bone (or slot) and holds its
// timelines by property.
void readTimelines(SkeletonData& d, SkeletonData::Animation& anim, const std::string& name,
                   const json& entries, bool slots) {
    const std::string kind = slots ? "slot" : "bone";
    for (auto e = entries.begin(); e != entries.end(); ++e) {
        int target = slots ? slotIndex(d, e.key()) : boneIndex(d, e.key());
        if (target < 0) refuse("animation " + name + " names no " + kind + " " + e.key());
        if (!e->is_object())
            refuse("animation " + name + " " + kind + " " + e.key() + " is not an object");
        for (auto t = e->begin(); t != e->end(); ++t) {
            SkeletonData::Property p = slots ? slotProperty(t.key()) : boneProperty(t.key());
            std::string what = name + " " + e.key() + " " + t.key();
            // The slot pointer stays good while the keys are read, since the slot list no longer
            // grows at this stage.
            anim.timelines.push_back(
                {p, target, readKeys(*t, what, p, slots ? &d.slots[target] : nullptr)});
        }
    }
}

void readAnimations(const json& root, SkeletonData& d) {
    static const json empty = json::object();
    const json& list = objectOr(root, "animations", empty);
    for (auto it = list.begin(); it != list.end(); ++it) {
        SkeletonData::Animation anim;
        const std::string& name = it.key();
        float last = 0;
        bool hasDuration = false;
        // A bare number is an animation with a length and no timelines: it runs and completes but
        // leaves the set-up pose as it is.
        if (it->is_number()) {
            anim.duration = number(list, name.c_str(), 0);
            hasDuration = true;
        } else if (it->is_object()) {
            if (it->contains("duration")) {
                anim.duration = number(*it, "duration", 0);
                hasDuration = true;
            }
            readTimelines(d, anim, name, objectOr(*it, "bones", empty), false);
            readTimelines(d, anim, name, objectOr(*it, "slots", empty), true);
            for (const auto& t : anim.timelines)
                if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
        } else {
            refuse("animation " + name + " is neither a duration nor an object");
        }
        // A given duration wins over the keys. With a last key at 3, the length is 3 when none is
        // given, but a given 2 stays 2. A negative one becomes 0 on the next line.
        if (!hasDuration) anim.duration = last;
        anim.duration = std::max(0.0f, anim.duration);
        d.animations[name] = std::move(anim);
    }
}
}  // namespace

int SkeletonData::skinIndex(const std::string& s) const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == s) return static_cast<int>(i);
    return -1;
}

// An unknown animation reads as 0, the same as one of zero length; animation() tells the two
// apart.
float SkeletonData::duration(const std::string& a) const {
    auto it = animations.find(a);
    return it == animations.end() ? 0.0f : it->second.duration;
}

const SkeletonData::Animation* SkeletonData::animation(const std::string& a) const {
    auto it = animations.find(a);
    return it == animations.end() ? nullptr : &it->second;
}

// Looks in the given skin first, then in skin 0, so a skin needs to define only what differs from
// the default. A name index of -1, meaning nothing shown, gives null. The pointer refers to an
// entry in this object's list.
const SkeletonData::Attachment* SkeletonData::attachment(int skin, int slot, int n) const {
    if (n < 0 || slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
    for (int s : {skin, 0}) {
        if (s < 0 || static_cast<size_t>(s) >= skins.size()) continue;
        const auto& row = skins[s].attachments[slot];
        // The row may be shorter than the slot's name list, because names can be added by later
        // skins or by animations.
        if (static_cast<size_t>(n) < row.size() && row[n] >= 0) return &attachments[row[n]];
    }
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& name, const std::string& body,
                                                  std::string* why) {
    // The last argument turns off exceptions for malformed text, which gives a discarded value
    // instead.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (why) *why = "not a JSON object";
        return nullptr;
    }
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    try {
        // The order matters: each reader resolves names against what the earlier ones stored.
        // Attachments come out with their sprite names only; load() fetches the images.
        readBones(j, *d);
        readSlots(j, *d);
        readSkins(j, *d);
        readAnimations(j, *d);
    } catch (const Refused& r) {
        if (why) *why = r.why;
        return nullptr;
    } catch (const json::exception& e) {
        if (why) *why = e.what();
        return nullptr;
    }
    return d;
}

std::shared_ptr<SkeletonData> SkeletonData::load(World& world, const std::string& path) {
    auto& cache = world.service<AssetCache<std::shared_ptr<SkeletonData>>>();
    // Different spellings are brought to one cache key: "skeletons\hero", "skeletons/hero" and
    // "hero" all lead to the same file. The 10 is the length of the prefix.
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.rfind("skeletons/", 0) == 0) p = p.substr(10);
    fs::path file = fs::path(world.contentDir()) / "skeletons" / (p + ".json");
    // A hit returns the shared skeleton itself, so its users see the same data and none of them
    // should alter it.
    if (auto* hit = cache.find(file.string())) return *hit;
    std::string body;
    if (TextFile::read(file, body) != TextFile::Status::Ok) {
        world.log().warning("skeleton not found: " + path);
        return nullptr;
    }
    std::string why;
    auto d = parse(p, body, &why);
    if (!d) {
        world.log().warning("skeleton description refused: " + file.string() + ": " + why);
        return nullptr;
    }
    // Images are loaded before the skeleton enters the cache, so later hits come with them. An
    // attachment without a sprite name keeps no image, and drawing skips it.
    for (Attachment& a : d->attachments)
        if (!a.sprite.empty()) a.image = Sprite::load(world, a.sprite);
    // Only successes are stored: a missing or refused file is read again, and warned about again,
    // on the next call.
    cache.put(file.string(), d);
    return d;
}

}  // namespace engine
