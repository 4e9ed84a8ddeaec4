#pragma once
// Reads the event log the outside-service stand-ins write: the attribution events of one name,
// each as a flat object of parameter name to value.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace roost_test {

std::vector<engine::Json> ReadAttributionEvents(const std::filesystem::path& log, const std::string& name);
/// Every line of the log, parsed as it stands.
std::vector<engine::Json> ReadEventLog(const std::filesystem::path& log);

}  // namespace roost_test
