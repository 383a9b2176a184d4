// Shared by the benchmarks that hold the engine's physics against bare Box2D: a world of the
// same bodies, shapes and settings, built from a scene file or copied from a running world.
#pragma once
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace bench {

// Bare Box2D from the scene file: the same bodies, shapes and settings the engine makes.
struct BareWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies;  // dynamic ones, in file order

    explicit BareWorld(const std::string& file) {
        b2BodyDef none;
        world.CreateBody(&none);  // the engine keeps an empty ground body too
        auto doc = nlohmann::json::parse(bench::readFile(file));
        for (auto& o : doc["objects"]) {
            auto pos = o["transform"]["position"];
            bool dynamic = false;
            float w = 1, h = 1;
            for (auto& c : o["components"]) {
                if (c["type"] == "Rigidbody2D") dynamic = true;
                if (c["type"] == "BoxCollider2D") {
                    w = c["fields"]["size"][0].get<float>();
                    h = c["fields"]["size"][1].get<float>();
                }
            }
            b2BodyDef def;
            def.type = dynamic ? b2_dynamicBody : b2_staticBody;
            def.position.Set(pos[0].get<float>(), pos[1].get<float>());
            def.angularDamping = dynamic ? 0.05f : 0.0f;
            b2Body* b = world.CreateBody(&def);
            b2Vec2 corners[4] = {
                {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
            b2PolygonShape shape;
            shape.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            if (dynamic) bodies.push_back(b);
        }
    }
    // Which fixtures may touch, as the engine's world said when the copy was made: its layers
    // and the colliders switched off.
    struct Filter : b2ContactFilter {
        struct Side {
            bool live = true;
            int layer = 0;
        };
        std::array<std::uint32_t, 32> masks{};
        std::deque<Side> sides;
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            auto* sa = reinterpret_cast<const Side*>(a->GetUserData().pointer);
            auto* sb = reinterpret_cast<const Side*>(b->GetUserData().pointer);
            if (!sa || !sb || !sa->live || !sb->live) return false;
            if (!(masks[static_cast<size_t>(sa->layer)] >> sb->layer & 1u)) return false;
            return b2ContactFilter::ShouldCollide(a, b);
        }
    };
    Filter filter;

    // A copy of another world's bodies and fixtures (joints left out); with `engine`, the world
    // the other one belongs to, pairs are filtered as the engine filters them.
    explicit BareWorld(b2World& from, const engine::PhysicsWorld* engine = nullptr) {
        if (engine) {
            for (int a = 0; a < 32; ++a)
                for (int b = 0; b < 32; ++b)
                    if (engine->layersCollide(a, b))
                        filter.masks[static_cast<size_t>(a)] |= 1u << b;
            world.SetContactFilter(&filter);
        }
        b2BodyDef none;
        world.CreateBody(&none);
        std::vector<b2Body*> order;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
        std::reverse(order.begin(), order.end());  // Box2D lists the newest first
        for (b2Body* src : order) {
            b2BodyDef def;
            def.type = src->GetType();
            def.position = src->GetPosition();
            def.angle = src->GetAngle();
            def.linearVelocity = src->GetLinearVelocity();
            def.angularVelocity = src->GetAngularVelocity();
            def.linearDamping = src->GetLinearDamping();
            def.angularDamping = src->GetAngularDamping();
            def.gravityScale = src->GetGravityScale();
            def.fixedRotation = src->IsFixedRotation();
            def.bullet = src->IsBullet();
            def.awake = src->IsAwake();
            def.enabled = src->IsEnabled();
            b2Body* b = world.CreateBody(&def);
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            std::reverse(fixtures.begin(), fixtures.end());
            for (b2Fixture* f : fixtures) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                if (engine) {
                    auto* c = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
                    filter.sides.push_back(
                        {c && c->isLive(), c ? std::clamp(c->gameObject()->layer(), 0, 31) : 0});
                    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&filter.sides.back());
                }
                b->CreateFixture(&fd);
            }
            // Set only where it differs: a mass read back and set again is rounded afresh.
            b2MassData md, own;
            src->GetMassData(&md);
            b->GetMassData(&own);
            if (def.type == b2_dynamicBody &&
                (md.mass != own.mass || md.I != own.I || md.center != own.center))
                b->SetMassData(&md);
            // A fixture that moves the centre of mass of a turning body changes its velocity.
            b->SetLinearVelocity(src->GetLinearVelocity());
            b->SetAngularVelocity(src->GetAngularVelocity());
            if (def.type == b2_dynamicBody) bodies.push_back(b);
        }
    }
    void wake() {
        for (b2Body* b : bodies) b->SetAwake(true);
    }
    void step() { world.Step(engine::Time::kFixedDeltaTime, 8, 3); }
    double checksum() const {
        double s = 0;
        for (b2Body* b : bodies) s += b->GetPosition().x + b->GetPosition().y;
        return s;
    }
};

}  // namespace bench
