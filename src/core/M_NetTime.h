// Clock check against a public time service (the setting TimeServiceUrl).
//
// The game's timers run on the device clock, so a player could wind it forward. This manager
// records the device's normal offset from network time once and later checks whether it moved:
// the offset goes to M_Data.Fix_DifferenceTime, the verdict to M_Data.Fix_FoulPlay. Nothing in
// the game acts on the verdict.
//
// When it runs: at its first frame, which for the manager object of the first scene is once per
// app start. While Fix_DifferenceTime still holds its default 0.3 (no offset recorded yet) the
// start records one with DiffTime_New; every later start checks with DiffTime_Check. A recording
// that fails (offline, bad reply) stores nothing, so the next start simply tries again. An empty
// TimeServiceUrl turns the requests off.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/SaveStore.h"

// The time service's reply; only "st" is used: seconds since 1970-01-01 00:00:00 UTC.
struct NTP_Json {
  double st = 0;

  // The reply, or nothing unless the text is a JSON object whose "st" is a number that reads as
  // a plausible present (from 2020 up to 2100). A reply without "st", or one far in the past or
  // future, is refused rather than recorded as an offset of centuries that would stay.
  static std::optional<NTP_Json> Parse(const std::string& text);
};

class M_NetTime : public nw::Component {
  NW_COMPONENT_BODY(M_NetTime)

 public:
  static inline M_NetTime* instance = nullptr;

  // Network time of the last answer, as a Japan Standard Time wall-clock reading.
  nw::DateTime NetTime{};

  ~M_NetTime() override;
  void Awake() override;
  void Start() override;

  // Both start one request and return at once; the reply is handled on the main thread.
  // Records the current offset in Fix_DifferenceTime and logs "差分を記録＝" with it.
  void DiffTime_New();
  // Fix_FoulPlay := the offset moved by less than 6 minutes either way since it was recorded.
  void DiffTime_Check();

  // NetTime for a reply: 1970-01-01 00:00:00 + st seconds + 9 hours.
  static nw::DateTime JapanWallClock(const NTP_Json& reply);
  // The device clock's local wall-clock reading now (nw::Now) minus `netTime`, in minutes. Both are
  // wall-clock readings, so on a device outside Japan the zone's distance from Japan time is
  // included.
  static double OffsetMinutes(nw::DateTime netTime);

 private:
  // Fetches the time and, on a usable answer, sets NetTime and calls `onOffset` with the offset.
  void Request(std::function<void(double offsetMinutes)> onOffset);
};
