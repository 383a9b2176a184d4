#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Shared by an object and every handle to it; outlives the object so handles can ask.
struct LifeToken {
    bool alive = true;
};

// Base of everything a weak handle can point at: scene objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Stable for the run and never reused.
    std::int64_t instanceId() const { return id_; }
    bool isAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

protected:
    friend class World;
    void markDead() { token_->alive = false; }

private:
    std::int64_t id_;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
