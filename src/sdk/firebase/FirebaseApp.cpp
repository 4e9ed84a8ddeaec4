/*
 * Answers the dependency check with a configured status after a configured delay, and converts
 * that status to and from text. One name table serves both directions, so the two conversions
 * cannot drift apart.
 */
#include "sdk/firebase/FirebaseApp.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Tween.h"

namespace firebase {

namespace {
// A new enumerator needs a row here and a larger array size; without a row it would print as, and
// never be parsed from, its own name.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};
}  // namespace

std::string ToString(DependencyStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    return "UnavailableOther";
}

// The match is exact and case-sensitive: "available" gives UnavailableOther, not Available.
DependencyStatus DependencyStatusFromString(const std::string& text) {
    for (const auto& [s, name] : kNames)
        if (text == name) return s;
    return DependencyStatus::UnavailableOther;
}

// The status is read at the call, so changing the settings during the delay does not alter an
// answer already on its way. The delay is read then too.
void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const DependencyStatus status = settings().dependencyStatus;
    // The check runs "elsewhere"; its answer is handed back through the main thread's queue.
    engine::Tweens::DelayedCall(nullptr, static_cast<float>(settings().latencySeconds), [status, continuation] {
        // Posting from the delayed call moves the continuation out of the tween's own callback and
        // into the runtime's queue. An empty continuation is accepted and does nothing.
        engine::Runtime::Get().Post([status, continuation] {
            if (continuation) continuation(status);
        });
    });
}

}  // namespace firebase
