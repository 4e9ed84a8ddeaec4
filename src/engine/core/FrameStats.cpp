#include "engine/core/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<FrameStats>& active() {
    static std::unique_ptr<FrameStats> stats;
    return stats;
}
}  // namespace

void FrameStats::Record(double seconds) {
    seconds = std::max(0.0, seconds);
    // Bin k holds (k, k+1] steps; the nudge keeps an exact multiple out of the bin above.
    const double steps = std::max(0.0, std::ceil(seconds / kStep - 1e-6) - 1);
    const auto bin = static_cast<std::size_t>(std::min(steps, static_cast<double>(kBins)));
    ++bins_[bin];
    ++count_;
    if (seconds > kBudgetSeconds) ++overBudget_;
    max_ = std::max(max_, seconds);
}

double FrameStats::Quantile(double q) const {
    if (count_ == 0) return 0;
    const double rank = std::max(1.0, std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
    std::size_t seen = 0;
    for (std::size_t bin = 0; bin <= kBins; ++bin) {
        seen += bins_[bin];
        if (static_cast<double>(seen) < rank) continue;
        // The upper edge of the bin, never above what was really seen; past the histogram, the longest.
        return bin == kBins ? max_ : std::min(max_, static_cast<double>(bin + 1) * kStep);
    }
    return max_;
}

std::size_t FrameStats::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

std::string FrameStats::Report() const {
    return fmt::format("frames {}  p50 {:.2f} ms  p95 {:.2f} ms  p99 {:.2f} ms  max {:.2f} ms  over budget {}  peak memory {:.1f} MB",
                       count(), Quantile(0.5) * 1e3, Quantile(0.95) * 1e3, Quantile(0.99) * 1e3, Max() * 1e3, OverBudget(),
                       static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0));
}

FrameStats* FrameStats::Active() { return active().get(); }

void FrameStats::Enable() {
    if (!active()) {
        active() = std::make_unique<FrameStats>();
    }
}

}  // namespace engine
