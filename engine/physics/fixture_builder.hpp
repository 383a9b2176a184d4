#pragma once

class b2World;

namespace engine {

class Collider2D;

// Turns a collider into Box2D fixtures on the body it belongs to (or on a static body of its
// own), takes them down again, and refilters them when the collider goes on or off alone.
class FixtureBuilder {
  public:
    explicit FixtureBuilder(b2World& world) : world_(world) {}

    // Drops the old fixtures and makes new ones at the collider's current pose and outline.
    void build(Collider2D& c);
    void destroy(Collider2D& c);
    void refilter(Collider2D& c);
    // Called before Box2D takes down fixtures or bodies, and after each step.
    void beforeDestroy();
    void stepped() { fresh_ = 0; }

  private:
    b2World& world_;
    int fresh_ = 0;  // fixtures made since the last step
};

}  // namespace engine
