// The analytics service: custom events, each a name and a map of text parameters.
//
// Events are kept on the device: each one is appended as one JSON line to kAnalyticsFileName in
// the save folder, with the moment it was recorded (UTC) and the installation's identifier:
//   {"installation":"…","name":"Hint","parameters":{"HintName":"PcLogin"},"time":"2024-05-01T…Z"}
// Sending is fire-and-forget; a line that cannot be written is dropped with a warning.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace nw {

using AnalyticsParameters = std::map<std::string, std::string>;

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

// The event file of the running app (empty path when no app runs).
std::filesystem::path AnalyticsFile();

// Appends one event line; false (and a warning) when it could not be written.
bool RecordAnalyticsEvent(const std::string& name, const AnalyticsParameters& parameters,
                          const std::string& installationId);

}  // namespace nw
