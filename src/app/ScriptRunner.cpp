#include "app/ScriptRunner.h"

#include "app/Autoplay.h"
#include "engine/core/Clock.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ScriptRunner::RunLine(const std::string& line, bool& quit) {
    const auto words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') return "";
    const std::string& cmd = words[0];
    const auto arity = [&](std::size_t n) { return words.size() == n + 1; };

    if (cmd == "tap") {
        if (words.size() == 3 && words[1] == "branch") {
            long long index = 0;
            if (!ParseInt(words[2], index) || index < 0 || index > 1000) return "not a branch index: " + words[2];
            return driver_.TapBranch(static_cast<int>(index));
        }
        if (arity(1)) return driver_.TapNamed(words[1]);
        return "usage: tap branch I | tap NAME";
    }
    if (cmd == "wait") {
        double seconds = 0;
        if (!arity(1) || !ParseSeconds(words[1], seconds)) return "usage: wait SECONDS (a number, 0 or more)";
        driver_.Wait(seconds);
        return "";
    }
    if (cmd == "clock") {
        // The calendar and the monotonic count jump at once; no frame runs.
        double seconds = 0;
        if (!arity(1) || words[1].size() < 2 || words[1][0] != '+' || !ParseSeconds(words[1].substr(1), seconds))
            return "usage: clock +SECONDS (a number, 0 or more)";
        engine::Clock::Jump(seconds);
        return "";
    }
    if (cmd == "frames") {
        long long n = 0;
        if (!arity(1) || !ParseInt(words[1], n) || n < 0 || n > 100'000'000) return "usage: frames N (0 or more)";
        driver_.Frames(static_cast<int>(n));
        return "";
    }
    if (cmd == "screenshot") {
        if (!arity(1)) return "usage: screenshot FILE";
        if (!screenshot_) return "screenshots need the renderer, which this build lacks";
        return screenshot_(words[1]);
    }
    if (cmd == "background" || cmd == "foreground") {
        if (!arity(0)) return "usage: " + cmd;
        if (cmd == "background") driver_.Background();
        else driver_.Foreground();
        return "";
    }
    if (cmd == "solve") {
        if (!arity(0)) return "usage: solve";
        return Autoplay(driver_).SolveLevel();
    }
    if (cmd == "quit") {
        if (!arity(0)) return "usage: quit";
        driver_.Quit();
        quit = true;
        return "";
    }
    return "unknown command: " + cmd;
}

ScriptRunner::Result ScriptRunner::Run(std::istream& script, const std::string& scriptName) {
    Result result;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = SplitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        if (driver_.quitting()) {
            // The game quit on its own before the script was done.
            result.ok = false;
            result.error = scriptName + ":" + std::to_string(number) + ": the game has quit";
            return result;
        }
        bool quit = false;
        const std::string error = RunLine(line, quit);
        if (!error.empty()) {
            result.ok = false;
            result.error = scriptName + ":" + std::to_string(number) + ": " + error;
            return result;
        }
        ++result.linesRun;
        if (quit) {
            result.quit = true;
            return result;
        }
    }
    return result;
}

}  // namespace app
