#pragma once
// Frame times of a run, for `--stats`: how long each frame's work took (update and drawing, not
// the wait for the next frame), and the process's peak resident memory. A player or an operator
// can report what they saw with the numbers it prints at exit.
#include <array>
#include <cstddef>
#include <string>

namespace engine {

class FrameStats {
public:
    /// Frames longer than this missed 60 fps.
    static constexpr double kBudgetSeconds = 1.0 / 60.0;

    /// Kept as a histogram of 0.05 ms steps up to 100 ms, so a run of any length costs the same
    /// few kilobytes; quantiles are exact to the step, the maximum exact.
    void Record(double seconds);
    std::size_t count() const { return count_; }
    /// The q-quantile (0..1) of the recorded times (nearest rank, to 0.05 ms); 0 with nothing recorded.
    double Quantile(double q) const;
    double Max() const { return max_; }
    std::size_t OverBudget() const { return overBudget_; }
    /// Peak resident memory of this process so far, in bytes.
    static std::size_t PeakResidentBytes();
    /// One line: "frames 1234  p50 2.10 ms  p95 ...  max ...  over budget 3  peak memory 98.4 MB".
    std::string Report() const;

    /// The run's collector; null unless `--stats` switched it on.
    static FrameStats* Active();
    static void Enable();

private:
    static constexpr double kStep = 0.00005;
    static constexpr std::size_t kBins = 2000;  // 100 ms; longer frames share the last bin
    std::array<std::size_t, kBins + 1> bins_{};
    std::size_t count_ = 0, overBudget_ = 0;
    double max_ = 0;
};

}  // namespace engine
