/*
 * Numbers objects from 1 upwards and marks their life token dead on destruction.
 */
#include "engine/scene/object.hpp"

namespace engine {
namespace {
std::int64_t nextId = 1;
}

Object::Object() : id_(nextId++), token_(std::make_shared<LifeToken>()) {}

Object::~Object() { token_->alive = false; }

}  // namespace engine
