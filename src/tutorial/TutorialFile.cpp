/*
 * Validates tutorial JSON and reads it into entries without touching the scene.
 * ParseTutorialFile() checks the nesting and outer shape, ReadTutorial() checks one entry, and
 * CheckObject() compares each task with the schema of its kind, going through CheckValue() and
 * CheckNamed() and back again for conditions and actions. The checks return a problem as text,
 * empty on success, and callers put the place in front of it. A problem inside one tutorial drops
 * that tutorial alone, while one in the outer shape drops them all.
 */
#include "tutorial/TutorialFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>


namespace Tutorial {

namespace {

using engine::Json;

// Entry serves for branch indexes and for move counts alike. A new type needs a case in
// CheckValue(), because a value that reaches the end of that switch is accepted.
enum class Type { Entry, Number, Duration, Bool, Text, Texts, Offset, Condition, Action };

struct Member {
    const char* name;
    Type type;
    bool required;
};
using Schema = std::vector<Member>;

// The builder reads required members without a presence test and supplies fallbacks for optional
// ones. Making a required member optional here therefore needs a matching change in AddTask().
const std::map<std::string, Schema>& KindSchemas() {
    static const std::map<std::string, Schema> schemas = {
        {"TutorialClickOnBranch",
         {{"branch", Type::Entry, true}, {"offset", Type::Offset, false}, {"rotation", Type::Number, false}, {"only", Type::Bool, false}}},
        {"TutorialClickTask", {{"button", Type::Text, true}, {"offset", Type::Offset, false}, {"rotation", Type::Number, false}}},
        {"TutorialDisableComponent", {{"object", Type::Text, true}, {"component", Type::Text, true}}},
        {"TutorialEnableComponent", {{"object", Type::Text, true}, {"component", Type::Text, true}}},
        {"TutorialDisableTask", {{"objects", Type::Texts, true}}},
        {"TutorialEnableTask", {{"objects", Type::Texts, true}}},
        {"TutorialMoveHandToBranch", {{"branch", Type::Entry, true}, {"offset", Type::Offset, false}, {"duration", Type::Duration, false}}},
        {"TutorialRunMonoBehaviorAction", {{"action", Type::Action, true}}},
        {"TutorialToggleClickOnBranch", {{"branch", Type::Entry, true}, {"enable", Type::Bool, true}}},
        {"TutorialWait", {{"waitTime", Type::Duration, false}}},
        {"TutorialWaitUtil", {{"condition", Type::Condition, true}, {"interval", Type::Duration, false}}},
    };
    return schemas;
}

const std::map<std::string, Schema>& ConditionSchemas() {
    static const std::map<std::string, Schema> schemas = {
        {"BranchSelected", {{"branch", Type::Entry, true}}},
        {"BranchSolved", {{"branch", Type::Entry, true}}},
        {"BranchEmpty", {{"branch", Type::Entry, true}}},
        {"NothingSelected", {}},
        {"NoBirdInFlight", {}},
        {"BoardSettled", {}},
        {"NoPopupOpen", {}},
        {"LevelWon", {}},
        {"MovesMade", {{"count", Type::Entry, true}}},
    };
    return schemas;
}

// MakeAction() tells these apart by name and treats the last one it has not matched as ShowHint,
// so a new action has to be added in both places.
const std::map<std::string, Schema>& ActionSchemas() {
    static const std::map<std::string, Schema> schemas = {
        {"ShowCaption", {{"text", Type::Text, true}, {"place", Type::Text, false}}},
        {"HideCaption", {}},
        {"ShowHint", {{"at", Type::Text, true}, {"offset", Type::Offset, false}}},
        {"HideHint", {}},
    };
    return schemas;
}

// The map keeps its keys sorted, so the lists come out in alphabetical order and not in the order
// the schemas are written.
std::vector<std::string> Keys(const std::map<std::string, Schema>& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}

// Integers pass as they are; a floating-point value also has to be finite, so infinity and NaN are
// turned down.
bool IsNumber(const Json& v) {
    if (!v.is_number()) return false;
    return !v.is_number_float() || std::isfinite(v.get<double>());
}

// Checks one member's value; returns an empty text or the problem.
std::string CheckValue(const Member& m, const Json& v);

// Checks an object against a schema (besides the members in `skip`); returns the first problem.
std::string CheckObject(const Json& obj, const Schema& schema, std::initializer_list<const char*> skip) {
    // Unknown members are looked for first, so a misspelt required member is reported under the
    // spelling in the file and not as missing. Names in skip are passed over because the caller
    // has checked them itself.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        if (std::find_if(skip.begin(), skip.end(), [&](const char* s) { return key == s; }) != skip.end()) continue;
        if (std::none_of(schema.begin(), schema.end(), [&](const Member& m) { return key == m.name; }))
            return fmt::format("unknown member '{}'", key);
    }
    for (const auto& m : schema) {
        auto it = obj.find(m.name);
        if (it == obj.end()) {
            if (m.required) return fmt::format("missing member '{}'", m.name);
            continue;
        }
        // Problems gain their member name on the way out: a waitTime of -1 gives "'waitTime' must
        // be a number of seconds from 0 to 3600".
        if (auto problem = CheckValue(m, *it); !problem.empty()) return fmt::format("'{}' {}", m.name, problem);
    }
    return {};
}

// Uses the object's own name to pick the schema for its other members. No condition or action
// schema holds a further condition or action, so the recursion through CheckObject() ends after
// this level.
std::string CheckNamed(const Json& v, const std::map<std::string, Schema>& schemas, const char* what) {
    if (!v.is_object()) return "must be an object with a name";
    auto name = v.find("name");
    if (name == v.end() || !name->is_string()) return "must have a name";
    auto schema = schemas.find(name->get<std::string>());
    if (schema == schemas.end()) return fmt::format("names an unknown {} '{}'", what, name->get<std::string>());
    if (auto problem = CheckObject(v, schema->second, {"name"}); !problem.empty())
        return fmt::format("({} '{}'): {}", what, name->get<std::string>(), problem);
    return {};
}

std::string CheckValue(const Member& m, const Json& v) {
    switch (m.type) {
    case Type::Entry:
        // The type test comes first because reading a number from another type would fail. A value
        // written as 3.0 is a float and is turned down. The upper limit also means that the
        // builder's get<int>() fits.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000)
            return "must be a whole number from 0";
        return {};
    case Type::Number:
        if (!v.is_number() || !IsNumber(v)) return "must be a number";
        return {};
    case Type::Duration:
        // Zero is accepted; as an interval it makes TutorialWaitUtil poll once a frame.
        if (!v.is_number() || !IsNumber(v) || v.get<double>() < 0 || v.get<double>() > 3600)
            return "must be a number of seconds from 0 to 3600";
        return {};
    case Type::Bool:
        if (!v.is_boolean()) return "must be true or false";
        return {};
    case Type::Text:
        if (!v.is_string() || v.get<std::string>().empty()) return "must be a text";
        return {};
    case Type::Texts:
        if (!v.is_array()) return "must be a list of names";
        for (const auto& e : v)
            if (!e.is_string() || e.get<std::string>().empty()) return "must be a list of names";
        return {};
    case Type::Offset:
        // The length is tested before the elements are read, since indexing past the end of a
        // constant array is not checked.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !IsNumber(v[0]) ||
            !IsNumber(v[1]))
            return "must be [x, y]";
        return {};
    case Type::Condition:
        return CheckNamed(v, ConditionSchemas(), "condition");
    case Type::Action:
        return CheckNamed(v, ActionSchemas(), "action");
    }
    return {};
}

// Reads one tutorial entry; returns the problem, if any.
std::string ReadTutorial(const Json& entry, TutorialEntry& out) {
    if (!entry.is_object()) return "must be an object";
    // Runs before the name is read, so this problem is reported with the entry's index alone.
    // Later problems carry the name, which is stored as soon as it passes.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "name" && it.key() != "level" && it.key() != "levelFrom" && it.key() != "tasks")
            return fmt::format("unknown member '{}'", it.key());
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) return "has no name";
    out.name = name->get<std::string>();
    auto level = entry.find("level");
    auto levelFrom = entry.find("levelFrom");
    // The two sides are equal when both members are absent or both are present, so exactly one of
    // them gets through.
    if ((level == entry.end()) == (levelFrom == entry.end())) return "needs either 'level' or 'levelFrom'";
    if (level != entry.end()) {
        // The upper limit keeps the value within the range of the get<int>() that follows.
        if (!level->is_number_integer() || level->get<long long>() < 1 || level->get<long long>() > 100000)
            return "'level' must be a level number from 1";
        out.level = level->get<int>();
    } else {
        const auto& names = ConfigLevelNames();
        if (!levelFrom->is_string() ||
            std::find(names.begin(), names.end(), levelFrom->get<std::string>()) == names.end())
            return "'levelFrom' must name a level of the game configuration";
        out.levelFrom = levelFrom->get<std::string>();
    }
    auto tasks = entry.find("tasks");
    if (tasks == entry.end() || !tasks->is_array()) return "has no task list";
    if (tasks->empty()) return "has no tasks";
    int index = 0;
    // The first problem in any task returns at once and rejects the whole tutorial, so it never
    // runs with a step left out.
    for (const auto& t : *tasks) {
        TaskEntry task;
        const std::string where = fmt::format("task {}", index);
        if (!t.is_object()) return where + " must be an object";
        auto kind = t.find("kind");
        if (kind == t.end() || !kind->is_string()) return where + " has no kind";
        task.kind = kind->get<std::string>();
        auto schema = KindSchemas().find(task.kind);
        if (schema == KindSchemas().end()) return fmt::format("{}: unknown kind '{}'", where, task.kind);
        auto taskName = t.find("name");
        if (taskName != t.end() && (!taskName->is_string() || taskName->get<std::string>().empty()))
            return where + ": 'name' must be a text";
        // An unnamed task is called after its position and kind, such as "0_TutorialWait" for the
        // first one. The builder uses this as the name of the child object.
        task.name = taskName != t.end() ? taskName->get<std::string>() : fmt::format("{}_{}", index, task.kind);
        if (auto problem = CheckObject(t, schema->second, {"kind", "name"}); !problem.empty())
            return fmt::format("{} '{}': {}", where, task.name, problem);
        // The whole object is kept, kind and name included, and the builder picks members out of
        // it by name.
        task.fields = t;
        out.tasks.push_back(std::move(task));
        ++index;
    }
    return {};
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid afterwards.
const std::vector<std::string>& TaskKinds() {
    static const auto v = Keys(KindSchemas());
    return v;
}
const std::vector<std::string>& ConditionNames() {
    static const auto v = Keys(ConditionSchemas());
    return v;
}
const std::vector<std::string>& ActionNames() {
    static const auto v = Keys(ActionSchemas());
    return v;
}
// ReadTutorial() does not consult this list: a component name outside it passes the parse as plain
// text and is reported by CheckNames() when the tutorial is built.
const std::vector<std::string>& ComponentNames() {
    static const std::vector<std::string> v = {"Button", "Image", "Text"};
    return v;
}
// Each name needs a matching line in ConfigLevel(); without one it would pass the check here and
// then give level 0.
const std::vector<std::string>& ConfigLevelNames() {
    static const std::vector<std::string> v = {"LevelForUndoHelper", "LevelForBranchHelper", "LevelForShuffleHelper"};
    return v;
}

TutorialFileContent ParseTutorialFile(std::string_view text) {
    TutorialFileContent out;
    constexpr int kMaxDepth = 16;
    // Works on the raw text ahead of the parse, so a tree deeper than 16 levels is never built.
    if (!engine::JsonDepthWithin(text, kMaxDepth)) {
        out.errors.push_back("Tutorials: the file nests too deeply; no tutorial is read");
        return out;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else is read.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        out.errors.push_back("Tutorials: the file is not valid JSON; no tutorial is read");
        return out;
    }
    // The presence test comes before the indexing, which on a non-constant object would insert a
    // missing member as null.
    if (!root.is_object() || !root.contains("tutorials") || !root["tutorials"].is_array()) {
        out.errors.push_back("Tutorials: the file has no 'tutorials' list; no tutorial is read");
        return out;
    }
    int index = 0;
    for (const auto& entry : root["tutorials"]) {
        TutorialEntry read;
        const std::string problem = ReadTutorial(entry, read);
        if (problem.empty()) {
            out.tutorials.push_back(std::move(read));
        } else {
            // A complete message reads: "Tutorials: tutorial 'Intro' (entry 0) task 2 'Pause':
            // 'waitTime' must be a number of seconds from 0 to 3600; it is skipped". The partly
            // filled entry supplies only the name and is then dropped.
            const std::string label =
                read.name.empty() ? fmt::format("entry {}", index) : fmt::format("'{}' (entry {})", read.name, index);
            out.errors.push_back(fmt::format("Tutorials: tutorial {} {}; it is skipped", label, problem));
        }
        // Counts skipped entries too, so the number in a message is the position in the file, from
        // 0.
        ++index;
    }
    return out;
}

}  // namespace Tutorial
