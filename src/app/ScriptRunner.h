#pragma once
// Runs a script of player and system actions against the game, one command a line (README.md,
// "Driving the game from outside", lists them all): taps on branches and named elements, keys,
// typing, waits on the unscaled frame time, clock jumps, the network switch, checks (expect,
// await), snapshots (dump, screenshot), level jumps, the background and quitting.
// A word may be written in double quotes (\" and \\ inside; "" is the empty text); an unquoted
// word starting with # begins a comment. Blank lines are skipped. The first line that cannot be
// done stops the script with an error naming that line.
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "app/GameDriver.h"

namespace app {

class ScriptRunner {
public:
    struct Result {
        bool ok = true;
        /// "script.txt:7: no active element named BtnShop takes taps"
        std::string error;
        int linesRun = 0;
        bool quit = false;
    };
    /// Writes a screenshot; returns an empty text or why it failed. Unset: screenshots fail.
    using Screenshooter = std::function<std::string(const std::string& file)>;

    ScriptRunner(GameDriver& driver, Screenshooter screenshot) : driver_(driver), screenshot_(std::move(screenshot)) {}

    /// False: `quit` only ends the script and the game plays on (the web page's roost.run).
    bool quitEndsGame = true;

    Result Run(std::istream& script, const std::string& scriptName);
    /// One command; empty text on success, else the reason.
    std::string RunLine(const std::string& line, bool& quit);

private:
    GameDriver& driver_;
    Screenshooter screenshot_;
};

/// The words of a line (split at white space, quotes read, a comment dropped); false with the
/// reason for a quote left open.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace app
