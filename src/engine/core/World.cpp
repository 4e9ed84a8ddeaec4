/*
 * Constructing a world makes it current and keeps the earlier one in previous_, which Retire
 * restores once; nested build guards count on the current world, and the outermost one's end
 * flushes the build.
 */
#include "engine/core/World.h"

#include <cassert>

namespace engine {

namespace {
World* g_current = nullptr;
}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() { Retire(); }

void World::Retire() {
    if (retired_) return;
    retired_ = true;
    g_current = previous_;
}

World& World::Get() {
    assert(g_current && "no engine::Runtime exists");
    return *g_current;
}

bool World::Exists() { return g_current != nullptr; }

World::BuildGuard::BuildGuard() { ++World::Get().buildDepth_; }

World::BuildGuard::~BuildGuard() {
    World& world = World::Get();
    if (--world.buildDepth_ == 0) world.FlushBuild();
}

}  // namespace engine
