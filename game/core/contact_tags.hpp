#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/scene/game_object.hpp"

namespace game {

// How level objects read the other party of a contact. The collider object carries the other
// collider; the body object carries the body that collider belongs to (the collider object
// when it belongs to none). Trigger reports and blasts give only the collider object. Tag and
// name tests are case-sensitive; a missing object matches nothing.
class ContactTags {
  public:
    // The tip of a shot arrow and the arrow's root (whose name the hero sets to "cloneBow").
    static inline const std::string arrow = "arrow";
    static inline const std::string bowArrow = "bowArrow";
    static inline const std::string cloneBow = "cloneBow";
    static inline const std::string heavyhammer = "heavyhammer";
    static inline const std::string enemy = "enemy";
    static inline const std::string sheep = "sheep";
    static inline const std::string fire = "fire";
    static inline const std::string ufo = "ufo";
    static inline const std::string bomb = "bomb";
    static inline const std::string pieceSlice = "PieceSlice";
    static inline const std::string ball = "Ball";
    static inline const std::string saw = "saw";
    static inline const std::string blade = "blade";
    static inline const std::string ground = "ground";
    static inline const std::string stone = "stone";
    static inline const std::string metal = "Metal";
    static inline const std::string wooden = "Wooden";
    static inline const std::string glass = "Glass";
    static inline const std::string effectFragment = "Fx";  // tag contains: an effect
    static inline const std::string barHinge = "bar_hinge";

    static engine::GameObject* colliderObject(const engine::Collision2D& c);
    static engine::GameObject* colliderObject(const engine::Collider2D& c);
    static engine::GameObject* bodyObject(const engine::Collision2D& c);

    static bool tagIs(const engine::GameObject* go, const std::string& tag);
    static bool tagIsAny(const engine::GameObject* go, std::initializer_list<std::string> tags);
    static bool tagContains(const engine::GameObject* go, const std::string& fragment);
    static bool nameContains(const engine::GameObject* go, const std::string& fragment);
    // The object's parent exists and its name contains the fragment.
    static bool parentNameContains(const engine::GameObject* go, const std::string& fragment);
    // A tag list from scene data: equal to any entry; an empty list never matches.
    static bool tagInList(const engine::GameObject* go, const std::vector<std::string>& tags);
    // The object's whole name appears inside `whole` ("bar", "hinge" and "bar_hinge" are all
    // part of "bar_hinge"; "bar_hinge2" is not).
    static bool nameIsPartOf(const engine::GameObject* go, const std::string& whole);
};

}  // namespace game
