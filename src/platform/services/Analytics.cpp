/*
 * Appends each analytics event as one line of JSON to a file in the running app's save folder.
 * RecordAnalyticsEvent gets the path from AnalyticsFile, stamps the event with the current UTC
 * time and reports failure by its return value and a warning. The file is opened anew for each
 * event, so no state is kept between calls.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/App.h"
#include "platform/services/Log.h"

namespace nw {

namespace {

std::string UtcText(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
  const std::time_t secs = system_clock::to_time_t(t);
  std::tm tm{};
  // Fills the caller's own tm, where gmtime would share one between threads.
  gmtime_r(&secs, &tm);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  // Continues at the end of the seconds; the padding turns 7 ms into ".007Z".
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms < 0 ? ms + 1000 : ms));
  return text;
}

}  // namespace

std::filesystem::path AnalyticsFile() {
  App* app = App::Current();
  return app ? std::filesystem::path(app->saveDir()) / kAnalyticsFileName : std::filesystem::path();
}

bool RecordAnalyticsEvent(const std::string& name, const AnalyticsParameters& parameters,
                          const std::string& installationId) {
  const std::filesystem::path file = AnalyticsFile();
  if (file.empty()) {
    LogWarning("analytics: no app running; event '" + name + "' dropped");
    return false;
  }
  const nlohmann::json line = {{"name", name},
                               {"parameters", parameters},
                               {"time", UtcText(std::chrono::system_clock::now())},
                               {"installation", installationId}};
  // Game texts are UTF-8; anything else is replaced rather than failing the whole line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The error is not checked here: without the folder the open below fails, and that is reported.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  // One write per line, so lines of a crashed run stay whole except perhaps the very last.
  out << text + '\n';
  // Flushing brings a write error into the stream's state before the test, which also catches a
  // failed open.
  out.flush();
  if (!out) {
    LogWarning("analytics: cannot write " + file.string() + "; event '" + name + "' dropped");
    return false;
  }
  return true;
}

}  // namespace nw
