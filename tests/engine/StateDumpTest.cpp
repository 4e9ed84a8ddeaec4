// Members of the automation snapshot come from providers by key: a newer provider replaces an
// older one, removing the older one's id leaves the newer in place, a null member is left out.
#include <gtest/gtest.h>

#include "engine/core/StateDump.h"

namespace {

using engine::Json;
using engine::StateDump;

TEST(StateDumpTest, ProvidersContributeMembersByKey) {
    const int old = StateDump::Add("tutorial", [] { return Json{{"step", 1}}; });
    const int ads = StateDump::Add("ads", [] { return Json{{"shown", 0}}; });
    const int none = StateDump::Add("empty", [] { return Json(); });
    const int fresh = StateDump::Add("tutorial", [] { return Json{{"step", 2}}; });
    StateDump::Remove(old);  // no longer the tutorial's provider
    Json dump = StateDump::Collect();
    EXPECT_EQ(dump["tutorial"]["step"], 2);
    EXPECT_EQ(dump["ads"]["shown"], 0);
    EXPECT_FALSE(dump.contains("empty"));
    StateDump::Remove(fresh);
    StateDump::Remove(ads);
    StateDump::Remove(none);
    dump = StateDump::Collect();
    EXPECT_FALSE(dump.contains("tutorial"));
    EXPECT_FALSE(dump.contains("ads"));
}

}  // namespace
