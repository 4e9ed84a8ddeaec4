#pragma once
// Runs a script of player and system actions against the game, one command a line:
//   tap branch I        tap the board's branch at index I
//   tap NAME            tap the active interface element with that object name (BtnPlay)
//   wait SECONDS        let that much time pass
//   frames N            run N frames
//   clock +SECONDS      jump the clock (calendar and monotonic count) forward, no frames
//   solve               play the solution of the level in play until it is won
//   screenshot FILE     write the current frame as an image
//   background          the application goes to the background
//   foreground          and comes back
//   quit                quit the application (the script ends here)
// Blank lines and lines starting with # are skipped. The first line that cannot be done stops
// the script with an error naming that line.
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

    Result Run(std::istream& script, const std::string& scriptName);
    /// One command; empty text on success, else the reason.
    std::string RunLine(const std::string& line, bool& quit);

private:
    GameDriver& driver_;
    Screenshooter screenshot_;
};

/// The words of a line (split at white space).
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace app
