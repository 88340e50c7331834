/*
 * Checks how the game measures the device clock against network time, using a local HTTP server in
 * place of the real service. A test first sets the reply with Answer, then calls DiffTime_New or
 * DiffTime_Check, then steps frames in WaitForReplies, and only after that reads the stored offset
 * or verdict from M_Data. The server's handler runs on a thread of its own, so the reply it shares
 * with the test is guarded by a mutex. The clock, the time zone and the reply are varied
 * independently, because the offset depends on all three.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/M_Boot.h"
#include "core/M_Data.h"
#include "core/M_NetTime.h"
#include "platform/Driver.h"
#include "platform/LocalHttpServer.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Http.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"
#include "platform/time/MainThreadQueue.h"

using namespace std::chrono_literals;

namespace {

// POSIX zone strings count the hours to add to local time to reach UTC, so the sign looks
// reversed: JST-9 is nine hours ahead of UTC, and EST5 further down is five hours behind.
constexpr const char* kJapan = "JST-9";
constexpr const char* kUtc = "UTC0";
constexpr const char* kRecordedPrefix = "差分を記録＝";

// Sets the device's time zone for one test and puts the previous one back.
class DeviceZone {
 public:
  DeviceZone() {
    // The text is copied because a later setenv may invalidate the pointer that getenv returned.
    if (const char* tz = std::getenv("TZ")) previous_ = tz;
  }
  ~DeviceZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its own reading of TZ, so a change of the variable needs tzset to take
    // effect reliably.
    tzset();
  }
  void Set(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // No value means TZ was not set at all, which the destructor restores by unsetting it; an empty
  // TZ would be a different setting.
  std::optional<std::string> previous_;
};

// What the local time service answers.
struct Reply {
  int status = 200;
  // Replaces the body; empty: {"id":…,"st":…} with st = now + shiftSeconds.
  std::string body;
  // Network time minus device time: -600 makes the device look 10 minutes fast, 180 makes it look
  // 3 minutes slow.
  double shiftSeconds = 0;
  bool held = false;  // wait for the gate before answering
  // How far the game's clock (virtual in a headless run) is ahead of this machine's clock; the
  // service answers as if the game's clock were right.
  double gameClockAhead = 0;
};

double SecondsOf(nw::DateTime t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The player winds the device clock for one scope.
struct WoundClock {
  // The destructor winds by the opposite amount instead of setting an absolute time, so time that
  // passed within the scope is kept.
  explicit WoundClock(double s) : seconds(s) { nw::ShiftClock(s); }
  ~WoundClock() { nw::ShiftClock(-seconds); }
  double seconds;
};

class NetTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/time", [this](const httplib::Request&, httplib::Response& res) {
      Reply r;
      {
        // The reply is copied and the lock released before the wait at the gate. Waiting with the
        // lock held would block Answer, and with it the test that is to open the gate.
        std::lock_guard lock(mutex_);
        r = reply_;
      }
      if (r.held) server_.gate.Wait();
      std::string body = r.body;
      if (body.empty()) {
        const double now = SecondsOf(std::chrono::system_clock::now()) + r.gameClockAhead;
        body = R"({"id":"local","it":0,"st":)" + std::to_string(now + r.shiftSeconds) +
               R"(,"leap":36})";
      }
      res.status = r.status;
      res.set_content(body, "application/json");
    });
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    // The store belongs to the driver's app. It is handed over before M_Data is added below, and
    // TearDown takes it away again once the driver is gone.
    M_Data::SetStore(&driver_->app().store());
    config().Set("TimeServiceUrl", "");  // the first frame's own check stays off
    managers_ = world().CreateObject("Managers");
    managers_->AddComponent<nw::MainThreadPump>();
    data_ = managers_->AddComponent<M_Data>();
    netTime_ = managers_->AddComponent<M_NetTime>();
    driver_->Step();
    // The manager has had its first frame by now, so from here on a request is made only when a
    // test calls for one or adds a new M_NetTime.
    config().Set("TimeServiceUrl", server_.Url("/time"));
    // Short, so that the case with a held reply ends quickly; tests that hold a reply on purpose
    // raise it to 20000.
    config().Set("HttpTotalTimeoutMs", "300");
    zone_.Set(kJapan);
  }
  void TearDown() override {
    // The gate is opened first so that a handler still waiting can finish. Requests then run out
    // while the driver exists, since their replies are handled in its frames.
    server_.gate.Open();
    WaitForReplies();
    driver_.reset();
    M_Data::SetStore(nullptr);
  }

  nw::World& world() { return driver_->world(); }
  nw::Config& config() { return driver_->app().config(); }
  void Answer(Reply r) {
    // The player's winding is taken out of the gap, or the service would agree with the wrong
    // clock. If the game's clock is 5 seconds ahead and also wound by 600, the gap is 605 - 600 =
    // 5 and the device still reads 600 seconds fast.
    r.gameClockAhead =
        SecondsOf(nw::Now()) - SecondsOf(std::chrono::system_clock::now()) - woundSeconds_;
    std::lock_guard lock(mutex_);
    reply_ = std::move(r);
  }
  // Steps frames until every request has ended and its reply has been handled.
  void WaitForReplies() {
    nwtest::StepUntil(world(), [] { return nw::HttpRequestsRunning() == 0; });
    // A request can end after the last frame has already looked for replies, so one more frame is
    // run to handle it.
    driver_->Step();
  }
  // Takes one measurement from start to end and returns the stored offset in minutes. If the reply
  // were refused, the result would be the value stored before.
  float Record(const char* zone, double shiftSeconds) {
    zone_.Set(zone);
    Answer({.shiftSeconds = shiftSeconds});
    netTime_->DiffTime_New();
    WaitForReplies();
    return data_->Fix_DifferenceTime();
  }

  nwtest::TempSaveDir dir_;
  nwtest::LocalHttpServer server_;
  DeviceZone zone_;
  std::mutex mutex_;
  Reply reply_;
  double woundSeconds_ = 0;  // what the player wound the device clock by
  std::unique_ptr<nw::Driver> driver_;
  // These three point into the driver's world and do not own anything; they are invalid once
  // driver_ is reset.
  nw::GameObject* managers_ = nullptr;
  M_Data* data_ = nullptr;
  M_NetTime* netTime_ = nullptr;
};

TEST(NTP_JsonTest, ReadsOnlyAnStThatIsAPlausiblePresent) {
  struct Case {
    const char* text;
    std::optional<double> st;
  };
  // The accepted range includes its lower end, 1577836800, and excludes its upper end, 4102444800.
  // Numbers given as text, a missing st, a bare array or number, and JSON cut off before its
  // closing brace give no value.
  const Case cases[] = {
      {R"({"id":"ntp","it":0.0,"st":1700000000.125,"leap":36})", 1700000000.125},
      {R"({"st":1577836800})", 1577836800.0},    // 2020-01-01
      {R"({"st":4102444799.5})", 4102444799.5},  // the last moment of 2099
      {R"({"st":12})", std::nullopt},
      {R"({"st":1577836799})", std::nullopt},
      {R"({"st":4102444800})", std::nullopt},
      {R"({"st":1e300})", std::nullopt},
      {R"({"st":1e20})", std::nullopt},
      {R"({"st":-1e12})", std::nullopt},
      {R"({"id":"ntp"})", std::nullopt},
      {R"({"st":"1700000000"})", std::nullopt},
      {R"({"st":null})", std::nullopt},
      {R"([1700000000])", std::nullopt},
      {R"(1700000000)", std::nullopt},
      {R"({"st":1700000000)", std::nullopt},
      {"<html>busy</html>", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto reply = NTP_Json::Parse(c.text);
    // Stops on a mismatch, so that *c.st below is read only when it holds a value.
    ASSERT_EQ(reply.has_value(), c.st.has_value());
    if (reply) {
      EXPECT_DOUBLE_EQ(reply->st, *c.st);
    }
  }
}

TEST(NTP_JsonTest, NetTimeIsJapanWallClock) {
  // 2024-01-01 00:00:00 UTC is 09:00 in Japan.
  const NTP_Json reply{1704067200.5};
  const auto expected = nw::DateTime{} + 1704067200s + 500ms + 9h;
  EXPECT_EQ(M_NetTime::JapanWallClock(reply), expected);
}

TEST_F(NetTimeTest, RecordsTheOffsetFromJapanTime) {
  struct Case {
    const char* name;
    const char* zone;
    double shiftSeconds;  // network time minus device time
    float minutes;
  };
  // The offset is the device's wall clock minus Japan's, in minutes. A clock 600 seconds fast
  // gives 10; a correct clock in UTC gives -9 h = -540; EST5 is 14 hours behind Japan, so -840.
  const Case cases[] = {
      {"Japan, correct clock", kJapan, 0, 0},
      {"Japan, clock 10 minutes fast", kJapan, -600, 10},
      {"Japan, clock 3 minutes slow", kJapan, 180, -3},
      {"UTC zone, correct clock", kUtc, 0, -540},
      {"New York winter zone, correct clock", "EST5", 0, -840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nw::LogCapture log;
    const float recorded = Record(c.zone, c.shiftSeconds);
    // 0.05 minutes is 3 seconds, room for the time that passes between setting the reply and
    // handling it.
    EXPECT_NEAR(recorded, c.minutes, 0.05);
    EXPECT_NEAR(SecondsOf(netTime_->NetTime), SecondsOf(nw::Now() + 9h) + c.shiftSeconds, 3.0);
    // The log line carries the stored value exactly.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    ASSERT_EQ(line.rfind(kRecordedPrefix, 0), 0u) << line;
    EXPECT_EQ(std::stof(line.substr(std::string(kRecordedPrefix).size())), recorded);
  }
}

TEST_F(NetTimeTest, CheckComparesWithTheRecordedOffset) {
  struct Case {
    const char* name;
    const char* recordZone;  // nullptr: nothing recorded, the default 0.3 stands
    double recordShift;
    const char* checkZone;
    double checkShift;
    bool verdict;
  };
  // A verdict of true means the clock agrees with the record, in spite of the name Fix_FoulPlay.
  // The cases place the limit between 5.5 and 6.5 minutes in both directions. With nothing
  // recorded, Japan differs from the default by 0.3 and passes, while UTC differs by 540.3 and
  // fails.
  const Case cases[] = {
      {"Japan, clock unchanged", kJapan, 0, kJapan, 0, true},
      {"clock set 10 minutes forward", kJapan, 0, kJapan, -600, false},
      {"clock set 10 minutes back", kJapan, 0, kJapan, 600, false},
      {"clock moved 5.5 minutes forward", kJapan, 0, kJapan, -330, true},
      {"clock moved 6.5 minutes forward", kJapan, 0, kJapan, -390, false},
      {"clock moved 5.5 minutes back", kJapan, 0, kJapan, 330, true},
      {"clock moved 6.5 minutes back", kJapan, 0, kJapan, 390, false},
      {"UTC zone, unchanged", kUtc, 0, kUtc, 0, true},
      {"zone changed from Japan to UTC", kJapan, 0, kUtc, 0, false},
      {"clock 10 minutes fast all along", kJapan, -600, kJapan, -600, true},
      {"never recorded, Japan", nullptr, 0, kJapan, 0, true},
      {"never recorded, UTC zone", nullptr, 0, kUtc, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_->Fix_DifferenceTime(0.3f);
    const float recorded = c.recordZone ? Record(c.recordZone, c.recordShift) : 0.3f;
    // Starts from the opposite of the expected verdict, so the case passes only if the check
    // really writes one.
    data_->Fix_FoulPlay(!c.verdict);

    zone_.Set(c.checkZone);
    Answer({.shiftSeconds = c.checkShift});
    // Begins after Record, whose own log line would otherwise be caught and fail the last
    // expectation.
    nw::LogCapture log;
    netTime_->DiffTime_Check();
    WaitForReplies();
    EXPECT_EQ(data_->Fix_FoulPlay(), c.verdict);
    EXPECT_EQ(data_->Fix_DifferenceTime(), recorded);  // the check never re-records
    EXPECT_FALSE(log.Contains(kRecordedPrefix));
  }
}

// The service tells the right time; the player winds the device clock itself.
TEST_F(NetTimeTest, WindingTheDeviceClockIsSeen) {
  struct Case {
    const char* name;
    double windAtRecord, windAtCheck;  // seconds
    float recorded;                    // minutes
    bool verdict;
  };
  const Case cases[] = {
      {"wound 10 minutes forward after recording", 0, 600, 0, false},
      {"wound 10 minutes back after recording", 0, -600, 0, false},
      {"wound 3 minutes forward after recording", 0, 180, 0, true},
      {"recorded on a clock 10 minutes fast, unchanged", 600, 600, 10, true},
      {"recorded on a clock 10 minutes fast, then put right", 600, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block undoes this winding before the next one. Otherwise the unchanged clock of
      // the fourth case would end up 1200 seconds fast instead of 600.
      const WoundClock wound(c.windAtRecord);
      woundSeconds_ = c.windAtRecord;
      EXPECT_NEAR(Record(kJapan, 0), c.recorded, 0.05);
    }
    const WoundClock wound(c.windAtCheck);
    woundSeconds_ = c.windAtCheck;
    data_->Fix_FoulPlay(!c.verdict);
    Answer({});
    netTime_->DiffTime_Check();
    WaitForReplies();
    EXPECT_EQ(data_->Fix_FoulPlay(), c.verdict);
    woundSeconds_ = 0;
  }
}

TEST_F(NetTimeTest, FailedOrUnusableRepliesChangeNothing) {
  struct Case {
    const char* name;
    Reply reply;
    bool offline = false;
  };
  // In the status 500 case the body is empty, so the handler fills in a valid time and the status
  // alone has to cause the refusal.
  const Case cases[] = {
      {"bad JSON", {.body = "<html>Service busy</html>"}},
      {"no st", {.body = R"({"id":"local","leap":36})"}},
      {"st is text", {.body = R"({"st":"1700000000"})"}},
      {"st centuries ahead", {.body = R"({"st":1e20})"}},
      {"st before the calendar", {.body = R"({"st":-1e12})"}},
      {"server error with a time in its body", {.status = 500}},
      {"not found", {.status = 404, .body = "missing"}},
      {"slow server past the timeout", {.held = true}},
      {"oversized reply", {.body = R"({"st":1,"pad":")" + std::string(70000, 'x') + R"("})"}},
      {"offline", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_->Fix_DifferenceTime(12.5f);
    data_->Fix_FoulPlay(false);
    Answer(c.reply);
    if (c.offline) config().Set("TimeServiceUrl", "http://127.0.0.1:1/time");
    nw::LogCapture log;
    netTime_->DiffTime_New();
    netTime_->DiffTime_Check();
    // Nothing in this loop opens the gate, so the held case ends through the 300 ms timeout set in
    // SetUp.
    WaitForReplies();
    EXPECT_EQ(data_->Fix_DifferenceTime(), 12.5f);
    EXPECT_FALSE(data_->Fix_FoulPlay());
    EXPECT_FALSE(log.Contains(kRecordedPrefix));
    config().Set("TimeServiceUrl", server_.Url("/time"));
  }
}

// The frame loop runs on while the time service keeps its answer back.
TEST_F(NetTimeTest, FramesRunWhileTheAnswerIsPending) {
  config().Set("HttpTotalTimeoutMs", "20000");
  Answer({.shiftSeconds = -600, .held = true});
  netTime_->DiffTime_New();
  const long before = world().time().frameCount;
  // The condition is never true, so StepUntil has to use up its 30 frames; stopping short would
  // mean that the frame loop was held up.
  EXPECT_EQ(nwtest::StepUntil(
                world(), [] { return false; }, 10s, 30),
            30);
  EXPECT_EQ(world().time().frameCount - before, 30);
  EXPECT_EQ(data_->Fix_DifferenceTime(), 0.3f);

  server_.gate.Open();
  WaitForReplies();
  EXPECT_NEAR(data_->Fix_DifferenceTime(), 10, 0.05);
}

TEST_F(NetTimeTest, AnswerForAManagerThatIsGoneIsDropped) {
  config().Set("HttpTotalTimeoutMs", "20000");
  Answer({.shiftSeconds = -600, .held = true});
  netTime_->DiffTime_New();
  world().Destroy(netTime_);
  // Gives the world a frame to carry out the destruction, so the held reply arrives when its
  // manager no longer exists.
  driver_->Step();
  EXPECT_EQ(M_NetTime::instance, nullptr);
  server_.gate.Open();
  WaitForReplies();
  EXPECT_EQ(data_->Fix_DifferenceTime(), 0.3f);
}

// First start records, every later start checks; an empty address makes no request.
TEST_F(NetTimeTest, StartRecordsOnceThenChecks) {
  // Only M_NetTime is replaced. M_Data stays and still knows what was recorded, which is how the
  // second start differs from the first.
  auto startApp = [&] {
    world().Destroy(netTime_);
    netTime_ = managers_->AddComponent<M_NetTime>();
    driver_->Step();  // Start
    WaitForReplies();
  };
  nw::LogCapture log;
  startApp();
  EXPECT_TRUE(log.Contains(kRecordedPrefix));
  const float recorded = data_->Fix_DifferenceTime();
  EXPECT_NEAR(recorded, 0, 0.05);

  Answer({.shiftSeconds = -600});  // the player winds the clock 10 minutes forward
  data_->Fix_FoulPlay(true);
  startApp();
  EXPECT_FALSE(data_->Fix_FoulPlay());
  EXPECT_EQ(data_->Fix_DifferenceTime(), recorded);

  Answer({});  // and back
  startApp();
  EXPECT_TRUE(data_->Fix_FoulPlay());

  config().Set("TimeServiceUrl", "");
  // The last reply matched the record, so a request made now would turn this to true; staying
  // false shows that none was handled.
  data_->Fix_FoulPlay(false);
  startApp();
  EXPECT_EQ(nw::HttpRequestsRunning(), 0);
  EXPECT_FALSE(data_->Fix_FoulPlay());
}

// The game as it starts: the first scene's Boot brings up the persistent managers, whose clock
// check asks the time service at the first frame and gets its answer handled on the main thread.
TEST(NetTimeInTheGame, FirstStartRecordsThroughThePersistentManagers) {
  nwtest::TempSaveDir dir;
  DeviceZone zone;
  zone.Set(kJapan);
  nwtest::LocalHttpServer server;
  std::mutex mutex;
  double gameClockAhead = 0;
  server.server().Get("/time", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    const double st = SecondsOf(std::chrono::system_clock::now()) + gameClockAhead;
    res.set_content(R"({"st":)" + std::to_string(st) + "}", "application/json");
  });
  nw::Driver driver({.saveDir = dir.str()});
  // Set before Boot is added, because the managers ask for the time in the very first frame.
  driver.app().config().Set("TimeServiceUrl", server.Url("/time"));
  {
    std::lock_guard lock(mutex);
    gameClockAhead = SecondsOf(nw::Now()) - SecondsOf(std::chrono::system_clock::now());
  }
  nw::LogCapture log;
  driver.world().CreateObject("Boot")->AddComponent<M_Boot>();
  driver.Step();
  ASSERT_NE(M_Data::instance, nullptr);
  nwtest::StepUntil(
      driver.world(), [&] { return log.Contains(kRecordedPrefix); }, 5s);
  EXPECT_TRUE(log.Contains(kRecordedPrefix));
  EXPECT_NEAR(M_Data::instance->Fix_DifferenceTime(), 0, 0.05);
}

}  // namespace
