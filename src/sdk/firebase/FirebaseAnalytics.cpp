/*
 * Checks an analytics event and its typed parameters, then appends them as one JSON object to the
 * event log. All checks come before the append, so an event that throws leaves no line behind.
 */
#include "sdk/firebase/FirebaseAnalytics.h"

#include <stdexcept>

#include "sdk/EventLog.h"

namespace firebase::analytics {

void FirebaseAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

// An empty parameter list is valid and logs an empty object.
void FirebaseAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (name.empty()) throw std::invalid_argument("event name is empty");
    engine::Json params = engine::Json::object();
    for (const Parameter& p : parameters) {
        // Ruling out the empty alternative first leaves string, integer and double, so the
        // std::get<double> in the last branch cannot throw.
        if (std::holds_alternative<std::monostate>(p.value()))
            throw std::invalid_argument("parameter '" + p.name() + "' has no value");
        if (const auto* s = std::get_if<std::string>(&p.value())) params[p.name()] = sdk::EventLog::String(*s);
        else if (const auto* i = std::get_if<std::int64_t>(&p.value())) params[p.name()] = sdk::EventLog::Int(*i);
        else params[p.name()] = sdk::EventLog::Real(std::get<double>(p.value()));
    }
    sdk::EventLog::Append(kService, name, params);
}

}  // namespace firebase::analytics
