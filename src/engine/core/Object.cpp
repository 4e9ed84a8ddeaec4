#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(g_nextId++) {}

Object::Object(std::shared_ptr<LifeToken> token) : life_(std::move(token)), id_(g_nextId++) {
    if (!life_) life_ = std::make_shared<LifeToken>();
    life_->alive = true;
}

Object::~Object() {
    life_->alive = false;
    if (spawn_) spawn_->alive = false;
}

void Object::BeginSpawnLife() {
    if (!spawn_) spawn_ = std::make_shared<LifeToken>();
}

void Object::EndSpawnLife() {
    if (spawn_) spawn_->alive = false;
    // The next life starts at once: the pool's own Ref to the parked object is taken after this.
    spawn_ = std::make_shared<LifeToken>();
}

}  // namespace engine
