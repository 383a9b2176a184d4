#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class World;

// A 2D skeleton: bones, slots drawing region attachments, skins and animations, read from
// content/skeletons/<name>.json. Units are world units and degrees, y up; every part is
// optional but "animations" and "skins" keep their older short forms.
//
//   {"bones": [{"name": "root"},
//              {"name": "arm", "parent": "root", "x": 0.1, "y": 0.3, "rotation": 10,
//               "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ffffffff"}],
//    "skins": {"default": {"arm": {"arm": {"sprite": "sprites/hero_arm", "x": 0, "y": -0.1,
//                                           "rotation": 0, "scaleX": 1, "scaleY": 1}}},
//              "red": {"arm": {"arm": {"sprite": "sprites/hero_arm_red"}}}},
//    "animations": {"IDLE": {"duration": 1.0,
//       "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20}],
//                         "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                         "scale": [{"time": 0, "x": 1, "y": 1}]}},
//       "slots": {"arm": {"attachment": [{"time": 0.2, "name": null}],
//                         "color": [{"time": 0, "color": "#ffffff"}]}}}}}
//
// - Bones name a parent anywhere in the list (none: a root); the rest pose is x, y, rotation,
//   scale, relative to the parent.
// - Slots draw in the order listed, first at the back. A slot shows one attachment by name
//   (none: nothing) tinted by its colour.
// - A skin maps slot -> attachment name -> region attachment: a sprite placed by its middle at
//   x, y in the bone's space, turned and scaled. A name missing from the shown skin comes from
//   "default". The short form "skins": ["default", "red"] names skins with no attachments.
// - An animation lasts "duration" seconds (default: its last key). Rotate keys add to the rest
//   rotation, translate keys to the rest position, scale keys multiply the rest scale;
//   attachment keys switch the slot's attachment; colour keys set its colour. Keys ease
//   linearly to the next unless "curve": "stepped"; attachment keys are always stepped. The
//   older short form "IDLE": 1.0 or {"duration": 1.0} is an animation with no timelines.
//
// A description is refused (null and one log line naming the file) when it does not read,
// a bone's parents loop or are missing, a slot is on no bone, a timeline names no bone or slot,
// or keys are out of time order.
class SkeletonData {
  public:
    struct Bone {
        std::string name;
        int parent = -1;  // earlier in `bones`: parents always come first here
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Attachment {
        std::string sprite;  // asset path
        std::shared_ptr<Sprite> image;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        int attachment = -1;  // index into `names` of the set-up attachment, -1 none
        Color color;
        std::vector<std::string> names;  // every attachment name the slot may show
    };
    struct Skin {
        std::string name;
        // attachments[slot][name index]: an index into `attachments`, -1 when not in this skin
        std::vector<std::vector<int>> attachments;
    };
    struct Key {
        float time = 0;
        float a = 0, b = 0;  // angle; x, y; an attachment name index (a); unused
        Color color;
        bool stepped = false;
    };
    enum class Property { Rotate, Translate, Scale, Attachment, Color };
    struct Timeline {
        Property property;
        int target = 0;  // a bone, or a slot for attachment and colour
        std::vector<Key> keys;
    };
    struct Animation {
        float duration = 0;
        std::vector<Timeline> timelines;
    };

    std::string name;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Attachment> attachments;
    std::vector<Skin> skins;
    std::map<std::string, Animation> animations;

    // Null (and a log line) when there is no such file or it is refused.
    static std::shared_ptr<SkeletonData> load(World& world, const std::string& path);
    // From JSON text; null, with the reason in `why`, when it is refused. Sprites are not
    // loaded (load() does that).
    static std::shared_ptr<SkeletonData> parse(const std::string& name, const std::string& text,
                                               std::string* why = nullptr);

    bool hasAnimation(const std::string& a) const { return animations.count(a) > 0; }
    bool hasSkin(const std::string& s) const { return skinIndex(s) >= 0; }
    int skinIndex(const std::string& s) const;
    float duration(const std::string& a) const;
    const Animation* animation(const std::string& a) const;
    // The attachment a slot shows for a name index in a skin (falling back to the default
    // skin), or null.
    const Attachment* attachment(int skin, int slot, int nameIndex) const;
};

}  // namespace engine
