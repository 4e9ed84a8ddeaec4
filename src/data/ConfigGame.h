#pragma once
// Build switches.
namespace Consts {

struct ConfigGame {
    static inline bool EnableAnalytics = true;
};

}  // namespace Consts
