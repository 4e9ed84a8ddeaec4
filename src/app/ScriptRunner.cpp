/*
 * Runs a text script against the game, one command per line, and stops at the first failure. Run
 * reads the lines, passes over blank and comment ones and hands the rest to RunLine, which splits
 * the words, offers them to the ad commands and then compares the first word with its own
 * commands. An empty string means success and any other text is the reason for failure, to which
 * Run adds the script name and line number. Commands act on the game mostly through driver_, and
 * the frames they ask for run inside the call, before the next line is read.
 */
#include "app/ScriptRunner.h"

#include "app/AdScript.h"
#include "app/Autoplay.h"
#include "app/GameDump.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "flow/LevelSceneManager.h"
#include "flow/MainController.h"
#include "scenes/GameScenes.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace app {
namespace {

// The whole text has to be the number: "12" passes, while "12x", "+5", " 7", an empty text and a
// value too large for long long fail.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// stod throws when there is no number or it is out of range, and the catch turns that into false.
// The checks after it refuse trailing characters ("2s"), "inf", "nan" and negative values; "1e1"
// passes as 10.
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

// On failure `words` holds what was split before the bad argument. On success `error` is left
// untouched, so the return value is what to test.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    const auto space = [&](std::size_t k) { return line[k] == ' ' || line[k] == '\t'; };
    while (i < line.size()) {
        if (space(i)) {
            ++i;
            continue;
        }
        // Tested at the start of a word, so a#b stays one word and a # inside quotes is plain
        // text.
        if (line[i] == '#') break;  // a comment to the end of the line
        std::string word;
        if (line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                // A backslash escapes a quote or another backslash. Before any other character it
                // is kept as text, so \n inside quotes stays two characters.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[++i];
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i];
                }
            }
            if (!closed) {
                error = "a quoted argument is not closed";
                return false;
            }
            // Text glued to a closing quote, as in "ab"cd, is refused rather than joined into one
            // word.
            if (i < line.size() && !space(i)) {
                error = "a quoted argument must end its word";
                return false;
            }
        } else {
            while (i < line.size() && !space(i)) word += line[i++];
        }
        // An empty pair of quotes arrives here as an empty word and is kept, so an argument can be
        // empty.
        words.push_back(std::move(word));
    }
    return true;
}

// Drops the error: a line with a bad quote yields the words before it and no sign of the failure.
// Use the other overload where that matters.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string error;
    SplitWords(line, words, error);
    return words;
}

namespace {

// Requires the manager to have started, so goto is refused while the scene is still coming up.
LevelSceneManager* Levels() {
    auto* main = Scenes::RunningMain();
    return main && main->LevelSceneManager && main->LevelSceneManager->hasStarted() ? main->LevelSceneManager.get()
                                                                                     : nullptr;
}

// What an object shows: an input field's text, else its label's.
std::optional<std::string> ShownText(engine::GameObject& go) {
    if (auto* field = go.GetComponent<engine::ui::InputField>()) return field->text();
    if (auto* label = go.GetComponent<engine::ui::Text>()) return label->text;
    return std::nullopt;
}

// Escapes the two characters that SplitWords treats specially inside quotes, so a single-line text
// in a message can be pasted into a script and reads back the same.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// False for an empty list too, which lets await treat an object that does not exist yet as
// inactive.
bool AnyActive(const std::vector<engine::GameObject*>& objects) {
    for (auto* go : objects)
        if (go->activeInHierarchy()) return true;
    return false;
}

}  // namespace

// `quit` is written by the quit command alone, so the caller has to set it to false first.
std::string ScriptRunner::RunLine(const std::string& line, bool& quit) {
    std::vector<std::string> words;
    std::string splitError;
    if (!SplitWords(line, words, splitError)) return splitError;
    if (words.empty()) return "";
    const std::string& cmd = words[0];
    // No value means the command is not an ad command and the search goes on; an empty text means
    // it was one and succeeded.
    if (auto result = RunAdCommand(words)) return *result;
    const auto arity = [&](std::size_t n) { return words.size() == n + 1; };

    if (cmd == "tap") {
        // The three-word form is a branch tap. A bare "tap branch" falls through to the next test
        // and taps an object of that name.
        if (words.size() == 3 && words[1] == "branch") {
            long long index = 0;
            // The range is checked before the cast to int, so a huge number is refused instead of
            // wrapping to some valid index.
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
        // For "+90" the form is '+' and the seconds are 90. A missing or one-character argument
        // becomes a space, which fails the test below before substr can touch a word that is not
        // there.
        const char form = arity(1) && words[1].size() >= 2 ? words[1][0] : ' ';
        if ((form != '+' && form != '=') || !ParseSeconds(words[1].substr(1), seconds))
            return "usage: clock +SECONDS | clock =SECONDS (a number, 0 or more)";
        if (form == '+') {
            engine::Clock::Jump(seconds);
            return "";
        }
        if (!engine::Clock::JumpTo(seconds)) {
            std::ostringstream now;
            // Six fixed decimals, because default formatting keeps six significant digits and
            // would print 12345.678 as 12345.7.
            now.precision(6);
            now << std::fixed << engine::Clock::Monotonic();
            return "the clock stands at " + now.str() + " s; it does not go back to " + words[1].substr(1);
        }
        return "";
    }
    if (cmd == "frames") {
        long long n = 0;
        // The upper bound also keeps the cast to int below lossless.
        if (!arity(1) || !ParseInt(words[1], n) || n < 0 || n > 100'000'000) return "usage: frames N (0 or more)";
        driver_.Frames(static_cast<int>(n));
        return "";
    }
    if (cmd == "network") {
        if (!arity(1) || (words[1] != "on" && words[1] != "off")) return "usage: network off|on";
        driver_.SetNetwork(words[1] == "on");
        return "";
    }
    if (cmd == "key") {
        if (!arity(1)) return "usage: key NAME";
        return driver_.PressKey(words[1]);
    }
    if (cmd == "type") {
        if (!arity(2)) return "usage: type NAME TEXT";
        return driver_.TypeInto(words[1], words[2]);
    }
    if (cmd == "expect") {
        const bool state = words.size() == 3 && (words[1] == "active" || words[1] == "inactive");
        const bool text = words.size() == 4 && words[1] == "text";
        if (!state && !text) return "usage: expect active NAME | expect inactive NAME | expect text NAME TEXT";
        // Both forms carry the name in words[2]. A name that matches nothing fails "expect
        // inactive" as well, so a misspelt name does not pass as inactive.
        const auto objects = FindByPath(words[2]);
        if (objects.empty()) return "no object named " + words[2];
        if (state) {
            const bool active = AnyActive(objects);
            // One comparison serves both forms: it holds when the state found equals the state
            // asked for.
            if (active == (words[1] == "active")) return "";
            return words[2] + " is " + (active ? "active" : "inactive");
        }
        // The first active one that shows a text, else the first that does.
        std::optional<std::string> shown;
        // The second pass runs when no active object showed a text. With a hidden label "A" ahead
        // of an active "B", the result is "B".
        for (const bool activeOnly : {true, false}) {
            for (auto* go : objects)
                if ((!activeOnly || go->activeInHierarchy()) && (shown = ShownText(*go))) break;
            if (shown) break;
        }
        if (!shown) return words[2] + " shows no text";
        if (*shown == words[3]) return "";
        return words[2] + " shows " + Quoted(*shown) + ", not " + Quoted(words[3]);
    }
    if (cmd == "await") {
        double seconds = 0;
        if (words.size() != 4 || words[1] != "active" || !ParseSeconds(words[3], seconds))
            return "usage: await active NAME SECONDS";
        const std::string name = words[2];
        // The lookup is repeated at each check, so an object created during the wait is found too.
        if (driver_.StepUntil([&name] { return AnyActive(FindByPath(name)); }, seconds)) return "";
        return name + " did not become active within " + words[3] + " s";
    }
    if (cmd == "dump") {
        if (!arity(1)) return "usage: dump FILE";
        return WriteGameDump(words[1]);
    }
    if (cmd == "goto") {
        long long number = 0;
        const bool modeGiven = words.size() == 4;
        if ((words.size() != 3 && !modeGiven) || words[1] != "level" || !ParseInt(words[2], number) ||
            (modeGiven && words[3] != "classic" && words[3] != "challenge"))
            return "usage: goto level N [classic|challenge]";
        auto* levels = Levels();
        if (!levels) return "the game scene is not running";
        const EMode mode = modeGiven ? (words[3] == "challenge" ? EMode::Challenge : EMode::Classic) : levels->mode;
        // The two modes have separate level counts, so the mode has to be settled before the
        // number can be checked.
        const int count = mode == EMode::Challenge ? levels->GetNumberChallengeLevel() : levels->GetNumberClassicLevel();
        // Refused before anything is assigned, so a bad number leaves the mode and the level as
        // they were.
        if (number < 1 || number > count)
            return "there is no " + std::string(mode == EMode::Challenge ? "challenge" : "classic") + " level " +
                   words[2] + " (1 to " + std::to_string(count) + ")";
        // GotoLevel is given just the number, so the mode must be in place first. The step after
        // it lets one frame run before the next command.
        levels->mode = mode;
        levels->GotoLevel(static_cast<int>(number));
        driver_.Step();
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
        // With quitEndsGame off the script ends here but the game is not told to quit; in both
        // cases `quit` stops Run.
        if (quitEndsGame) driver_.Quit();
        quit = true;
        return "";
    }
    return "unknown command: " + cmd;
}

ScriptRunner::Result ScriptRunner::Run(std::istream& script, const std::string& scriptName) {
    Result result;
    std::string line;
    // Counts physical lines from 1, blank and comment lines included, so the number in a message
    // matches the script as an editor shows it.
    for (int number = 1; std::getline(script, line); ++number) {
        // getline removes the newline but not the carriage return of a Windows line ending, which
        // would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        std::string splitError;
        // Skipping comes before the quit test, so blank or comment lines after the game has quit
        // are no error. A line that cannot be split is not skipped: RunLine splits it again and
        // returns the reason.
        if (SplitWords(line, words, splitError) && words.empty()) continue;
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
        // Counts commands that succeeded, a final quit included; blank lines and the failing line
        // are not in it.
        ++result.linesRun;
        if (quit) {
            result.quit = true;
            return result;
        }
    }
    return result;
}

}  // namespace app
