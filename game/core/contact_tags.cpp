/*
 * Answers tag and name questions about the objects in a contact. Callers first take an object out
 * of a collision or collider, then hand it to a test. The extractors may return null, and each
 * test checks for null first, so the result can be passed straight on.
 */
#include "game/core/contact_tags.hpp"

#include <algorithm>

namespace game {

engine::GameObject* ContactTags::colliderObject(const engine::Collision2D& c) {
    return c.colliderObject.get();
}

// The life check comes before gameObject(), so a collider that is gone reads as null and fails
// each test.
engine::GameObject* ContactTags::colliderObject(const engine::Collider2D& c) {
    return c.isAlive() ? c.gameObject() : nullptr;
}

engine::GameObject* ContactTags::bodyObject(const engine::Collision2D& c) {
    return c.bodyObject.get();
}

bool ContactTags::tagIs(const engine::GameObject* go, const std::string& tag) {
    return go && go->tag() == tag;
}

bool ContactTags::tagIsAny(const engine::GameObject* go, std::initializer_list<std::string> tags) {
    return go && std::find(tags.begin(), tags.end(), go->tag()) != tags.end();
}

bool ContactTags::tagContains(const engine::GameObject* go, const std::string& fragment) {
    return go && go->tag().find(fragment) != std::string::npos;
}

bool ContactTags::nameContains(const engine::GameObject* go, const std::string& fragment) {
    return go && go->name().find(fragment) != std::string::npos;
}

// Looks one level up only; a grandparent's name is not tried, and a root object gives false.
bool ContactTags::parentNameContains(const engine::GameObject* go, const std::string& fragment) {
    if (!go) return false;
    engine::Transform* parent = go->transform().parent();
    return parent && nameContains(parent->gameObject(), fragment);
}

bool ContactTags::tagInList(const engine::GameObject* go, const std::vector<std::string>& tags) {
    return go && std::find(tags.begin(), tags.end(), go->tag()) != tags.end();
}

bool ContactTags::nameIsPartOf(const engine::GameObject* go, const std::string& whole) {
    return go && whole.find(go->name()) != std::string::npos;
}

}  // namespace game
