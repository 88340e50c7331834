/*
 * Measures how far the device's wall clock stands from network time and keeps that distance in the
 * save data. Start takes one of two paths, recording the offset or comparing against the recorded
 * one, and both go through Request, which fetches and parses the reply, updates NetTime and hands
 * the offset in minutes to the caller's callback. M_Data::instance has to exist by the first
 * frame.
 */
#include "core/M_NetTime.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/M_Data.h"
#include "platform/App.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Http.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

NW_REGISTER_COMPONENT(M_NetTime)

namespace {

using namespace std::chrono;

// The recorded offset's default: still this value means nothing was recorded yet.
constexpr float kUnrecordedOffset = 0.3f;
// The verdict holds while the offset moved by less than this, in minutes, either way.
constexpr float kTolerance = 6.0f;
// A plausible present, in seconds since 1970: 2020-01-01 up to 2100-01-01 (UTC).
constexpr double kEarliestPresent = 1577836800;
constexpr double kLatestPresent = 4102444800;

// Shortest digits that read back as the same float, so 0.3f gives "0.3"; empty if the conversion
// fails.
std::string FloatText(float v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return std::string(text, ec == std::errc() ? end : text);
}

}  // namespace

std::optional<NTP_Json> NTP_Json::Parse(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which the object test below
  // turns away.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto st = json.find("st");
  if (st == json.end() || !st->is_number()) return std::nullopt;
  const double seconds = st->get<double>();
  // Also stops a reply in milliseconds: 1700000000000 lies beyond the upper bound.
  if (!(seconds >= kEarliestPresent && seconds < kLatestPresent)) return std::nullopt;
  return NTP_Json{seconds};
}

M_NetTime::~M_NetTime() {
  if (instance == this) instance = nullptr;
}

void M_NetTime::Awake() {
  instance = this;
}

void M_NetTime::Start() {
  NW_NEED(M_Data::instance);
  if (M_Data::instance->Fix_DifferenceTime() == kUnrecordedOffset)
    DiffTime_New();
  else
    DiffTime_Check();
}

nw::DateTime M_NetTime::JapanWallClock(const NTP_Json& reply) {
  // A reply of 1577836800 (2020-01-01 00:00 UTC) becomes 2020-01-01 09:00.
  return nw::DateTime{} + duration_cast<system_clock::duration>(duration<double>(reply.st)) +
         hours(9);
}

double M_NetTime::OffsetMinutes(nw::DateTime netTime) {
  const nw::DateTime now = nw::Now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // On a device set to Japan time this adds 32400 s, cancelling the 9 hours in netTime and leaving
  // only the clock's error; one set to UTC reads about -540 minutes.
  const nw::DateTime localWallClock = now + seconds(local.tm_gmtoff);
  return duration<double, std::ratio<60>>(localWallClock - netTime).count();
}

void M_NetTime::Request(std::function<void(double)> onOffset) {
  nw::App* app = nw::App::Current();
  if (!app) return;
  const std::string url = app->config().GetString("TimeServiceUrl");
  if (url.empty()) return;
  // The component may be destroyed before the reply arrives, so the callback holds a Ref it can
  // test, not a bare this.
  nw::Ref<M_NetTime> self(this);
  nw::HttpGet(url, nw::HttpOptions::FromConfig(app->config()),
              [self, onOffset = std::move(onOffset)](const nw::HttpResult& result) {
                // A failed request ends here silently; so does a manager that is gone.
                if (!self || !result.ok()) return;
                const std::optional<NTP_Json> reply = NTP_Json::Parse(result.body);
                if (!reply) {
                  nw::LogWarning("M_NetTime: the time service's reply is not usable");
                  return;
                }
                self->NetTime = JapanWallClock(*reply);
                onOffset(OffsetMinutes(self->NetTime));
              });
}

void M_NetTime::DiffTime_New() {
  Request([](double offsetMinutes) {
    NW_NEED(M_Data::instance);
    const float offset = static_cast<float>(offsetMinutes);
    M_Data::instance->Fix_DifferenceTime(offset);
    nw::Log("差分を記録＝" + FloatText(offset));
  });
}

void M_NetTime::DiffTime_Check() {
  Request([](double offsetMinutes) {
    NW_NEED(M_Data::instance);
    // Recorded 2 and now 7.5 gives -5.5, which stores true; now 8 gives -6, which stores false.
    const float d = M_Data::instance->Fix_DifferenceTime() - static_cast<float>(offsetMinutes);
    M_Data::instance->Fix_FoulPlay(d > -kTolerance && d < kTolerance);
  });
}
