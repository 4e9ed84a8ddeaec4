#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* file, int line, const char* condition, const char* why) noexcept {
    // Straight to stderr, unbuffered: the log's sinks may be what is broken.
    std::fprintf(stderr, "%s:%d: invariant failed: %s (%s)\n", file, line, condition, why ? why : "");
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
