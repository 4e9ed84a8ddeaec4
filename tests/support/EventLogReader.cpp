/*
 * Turns a log of one JSON object per line into a vector, in file order, dropping lines that do not
 * parse. A log that cannot be opened gives an empty vector, not an error.
 */
#include "support/EventLogReader.h"

#include <fstream>

namespace roost_test {

std::vector<engine::Json> ReadAttributionEvents(const std::filesystem::path& log, const std::string& name) {
    std::vector<engine::Json> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto json = engine::Json::parse(line, nullptr, false);
        if (json.is_discarded() || json.value("service", "") != "appsflyer" || json.value("event", "") != name) continue;
        engine::Json params = engine::Json::object();
        // Unwraps each parameter: {"x": {"value": 3}} becomes {"x": 3}, and a parameter object
        // without a "value" member becomes null.
        for (const auto& [key, value] : json["params"].items()) params[key] = value.value("value", engine::Json());
        out.push_back(params);
    }
    return out;
}

std::vector<engine::Json> ReadEventLog(const std::filesystem::path& log) {
    std::vector<engine::Json> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (auto json = engine::Json::parse(line, nullptr, false); !json.is_discarded()) out.push_back(std::move(json));
    return out;
}

}  // namespace roost_test
