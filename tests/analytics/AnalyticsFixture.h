#pragma once
// A main controller with its two analytics children, a private data folder for the event log,
// and readers for what the services received and what the console showed.
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/AnalyticController.h"
#include "analytics/AppsFlyerAnalyticController.h"
#include "engine/core/Json.h"
#include "flow/MainController.h"
#include "support/EngineFixture.h"

namespace roost_test {

class AnalyticsFixture : public EngineFixture {
protected:
    AnalyticsFixture();
    ~AnalyticsFixture() override;

    /// Every line of the event log, parsed (a line that does not parse fails the test).
    std::vector<engine::Json> Events() const;
    std::vector<engine::Json> Events(const std::string& service) const;
    /// Console lines written by the analytics front.
    std::vector<std::string> ConsoleLines() const;

    std::filesystem::path dataDir;
    MainController* main = nullptr;
    AnalyticController* analytics = nullptr;
    AppsFlyerAnalyticController* revenue = nullptr;
};

}  // namespace roost_test
