/*
 * Sends analytics events through M_Analytics and checks both sides of each one: the JSON line
 * added to the event file and the line written to the log. The fixture puts M_Data and M_Analytics
 * on one object in a driver that saves to a temporary folder. A test sends, then calls Events(),
 * which reads the file again from its start, so counts add up within a test. The last tests bypass
 * the manager and call nw::RecordAnalyticsEvent directly, with text that needs escaping and with a
 * file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/M_Analytics.h"
#include "core/M_Data.h"
#include "core/ShowAnalytics.h"
#include "platform/CoreTestSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/content/SceneLoader.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

class AnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    // The store is set on the class, not on an instance, so it is in place before the component is
    // added and has to be taken back in TearDown.
    M_Data::SetStore(&driver_->app().store());
    managers_ = world().CreateObject("Managers");
    data_ = managers_->AddComponent<M_Data>();
    analytics_ = managers_->AddComponent<M_Analytics>();
  }
  void TearDown() override {
    driver_.reset();
    // The store went with the driver, so the class must not carry that pointer into the next test.
    M_Data::SetStore(nullptr);
  }

  nw::World& world() { return driver_->world(); }

  // The event file, one parsed object per line.
  std::vector<json> Events() const {
    std::vector<json> events;
    // Before the first event there is no file: the stream fails to open, the loop ends at once and
    // the result is empty. A line that is not valid JSON makes json::parse throw, which fails the
    // test.
    std::ifstream in(nw::AnalyticsFile());
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    return events;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  nw::GameObject* managers_ = nullptr;
  M_Data* data_ = nullptr;
  M_Analytics* analytics_ = nullptr;
};

// In "2024-05-06T07:08:09.123Z" get_time reads the first 19 characters, index 19 is the point and
// substr(20, 3) is "123". timegm takes the fields as UTC, where mktime would shift them by the
// local zone. Text of another shape can make substr or stoi throw, so check the format before
// calling.
std::chrono::system_clock::time_point ParseUtc(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  const int ms = std::stoi(text.substr(20, 3));
  return std::chrono::system_clock::from_time_t(timegm(&tm)) + std::chrono::milliseconds(ms);
}

struct SenderCase {
  const char* name;
  std::function<void(M_Analytics&)> send;
  std::string event;
  // The JSON library turns a list of pairs that each start with a string into an object, so
  // {{"LinkName", "PrivacyPolicy"}} is an object with one key.
  json parameters;
  std::string logLine;
};

TEST_F(AnalyticsTest, EachSenderWritesOneLineAndLogsIt) {
  // The answer number 17 is expected as the string "17". The two AD events carry a second
  // parameter, All, which does not appear in their log line.
  const SenderCase cases[] = {
      {"web link",
       [](M_Analytics& a) { a.SendWeb("PrivacyPolicy"); },
       "Web",
       {{"LinkName", "PrivacyPolicy"}},
       "@Analytics:Web/LinkName/PrivacyPolicy"},
      {"hint",
       [](M_Analytics& a) { a.SendHint("PcLogin"); },
       "Hint",
       {{"HintName", "PcLogin"}},
       "@Analytics:Hint/HintName/PcLogin"},
      {"answer",
       [](M_Analytics& a) { a.SendAnswer(17); },
       "Answer",
       {{"AnswerName", "17"}},
       "@Analytics:Answer/AnswerName/17"},
      {"favourite",
       [](M_Analytics& a) { a.SendFavorite("1_N_3"); },
       "Favorite",
       {{"FavoriteName", "1_N_3"}},
       "@Analytics:Favorite/FavoriteName/1_N_3"},
      {"questionnaire",
       [](M_Analytics& a) { a.SendQuestionnaire("Enquete_A"); },
       "Questionnaire",
       {{"QuestionnaireName", "Enquete_A"}},
       "@Analytics:Questionnaire/QuestionnaireName/Enquete_A"},
      {"goods label",
       [](M_Analytics& a) { a.SetGoodsCount("30~"); },
       "Gacha",
       {{"GoodsCount", "30~"}},
       "@Analytics:Gacha/GoodsCount/30~"},
      {"story",
       [](M_Analytics& a) { a.SendStoryUnlock("RoomCrypt"); },
       "Story",
       {{"UnlockName", "RoomCrypt"}},
       "@Analytics:Story/UnlockName/RoomCrypt"},
      {"video reward",
       [](M_Analytics& a) { a.SendAdVideo("WanCoin"); },
       "AD",
       {{"Video", "WanCoin"}, {"All", "Video"}},
       "@AnalyticsAD:AD/Video/WanCoin"},
      {"banner on the title",
       [](M_Analytics& a) { a.SendAdBanner("Title"); },
       "AD",
       {{"Banner", "Title"}, {"All", "Banner"}},
       "@AnalyticsAD:AD/Banner/Title"},
  };
  const std::string installation = data_->Fix_UUID();
  // A UUID in text form is 32 hex digits and 4 hyphens.
  ASSERT_EQ(installation.size(), 36u);
  size_t written = 0;
  for (const SenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    nw::LogCapture log;
    const auto before = std::chrono::system_clock::now();
    c.send(*analytics_);
    const auto after = std::chrono::system_clock::now();

    EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
    const auto events = Events();
    // The file is not emptied between cases: after the third case it holds three lines, and the
    // last is the one just sent.
    ASSERT_EQ(events.size(), ++written);
    const json& e = events.back();
    // The four are name, parameters, installation and time; an extra field fails here.
    EXPECT_EQ(e.size(), 4u) << e.dump();
    EXPECT_EQ(e["name"], c.event);
    EXPECT_EQ(e["parameters"], c.parameters);
    EXPECT_EQ(e["installation"], installation);
    const std::string time = e["time"];
    ASSERT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << time;
    // The stamp has whole milliseconds, so it can lie up to 1 ms before the moment it was taken:
    // 9.1237 s may be written as 9.123. Cutting digits never moves it later, so the upper bound
    // needs no slack.
    EXPECT_GE(ParseUtc(time), before - 1ms);
    EXPECT_LE(ParseUtc(time), after);
  }
}

TEST_F(AnalyticsTest, ScreenIsTheActiveScene) {
  world().resources().SetContentDir(coretest::FixtureContentDir());
  ASSERT_TRUE(driver_->LoadScene("CoreNext"));
  ASSERT_EQ(M_Analytics::instance, analytics_);  // the manager object outlived the load
  analytics_->SendScreen();
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "Screen");
  EXPECT_EQ(events[0]["parameters"], json({{"ScreenName", "CoreNext"}}));
}

TEST_F(AnalyticsTest, GoodsCountSendsOnlyTheMilestones) {
  nw::LogCapture log;
  // All 62 counts are sent one after another, so a label repeated at an in-between count, such as
  // 11 or 61, would show up as an extra entry.
  for (int collected = 0; collected <= 61; ++collected) analytics_->SendGoodsCount(collected);
  std::vector<std::string> labels;
  for (const json& e : Events()) {
    EXPECT_EQ(e["name"], "Gacha");
    labels.push_back(e["parameters"]["GoodsCount"]);
  }
  const std::vector<std::string> milestones = {"5~", "10~", "20~", "30~", "40~", "50~", "60~"};
  EXPECT_EQ(labels, milestones);
  std::vector<std::string> expectedLog;
  for (const auto& m : milestones) expectedLog.push_back("@Analytics:Gacha/GoodsCount/" + m);
  EXPECT_EQ(log.lines(), expectedLog);
}

TEST_F(AnalyticsTest, DebugModeLogsButWritesNothing) {
  struct Case {
    const char* name;
    bool field;
    const char* setting;  // DebugMode setting when the manager wakes
  };
  const Case cases[] = {{"set on the object", true, "false"},
                        {"set in the settings", false, "true"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_->app().config().Set("DebugMode", c.setting);
    // The setting counts when the manager wakes, so each case needs a new component after the
    // setting has changed.
    world().Destroy(analytics_);
    driver_->Step();
    analytics_ = managers_->AddComponent<M_Analytics>();
    // In the second case c.field is false, so the assertion below passes only if the setting alone
    // turned the mode on.
    analytics_->DebugMode = analytics_->DebugMode || c.field;
    ASSERT_TRUE(analytics_->DebugMode);

    nw::LogCapture log;
    analytics_->SendHint("PcLogin");
    analytics_->SendAdVideo("Hint");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"@Analytics:Hint/HintName/PcLogin",
                                                     "@AnalyticsAD:AD/Video/Hint"}));
    // Both cases share one folder, and the file must not even be created empty.
    EXPECT_FALSE(std::filesystem::exists(nw::AnalyticsFile()));
  }
}

TEST_F(AnalyticsTest, QuestionnaireReportsItsFirstDisplayOnce) {
  nw::GameObject* panel = world().CreateObject("Questionnaire");
  // Hidden before the component is added, so the first display is the SetActive(true) further
  // down, when Name is already set.
  panel->SetActive(false);
  panel->AddComponent<ShowAnalytics>()->Name = "Enquete_B";
  driver_->Step();
  EXPECT_TRUE(Events().empty());  // never shown yet

  panel->SetActive(true);
  driver_->Step();
  panel->SetActive(false);
  driver_->Step();
  // A second display, which must not add a second event.
  panel->SetActive(true);
  driver_->Step();
  const auto events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "Questionnaire");
  EXPECT_EQ(events[0]["parameters"], json({{"QuestionnaireName", "Enquete_B"}}));
}

TEST_F(AnalyticsTest, SinkKeepsEachEventOnOneValidLine) {
  // A raw line break would split the event in two for Events(), and the bytes ff fe are not valid
  // UTF-8. The bad value only has to arrive as some string; its exact text is left open.
  ASSERT_TRUE(nw::RecordAnalyticsEvent(
      "Story", {{"UnlockName", "行\n\"引用\"\\"}, {"Bad", std::string("\xff\xfe", 2)}}, "id-1"));
  ASSERT_TRUE(nw::RecordAnalyticsEvent("Web", {}, ""));
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["parameters"]["UnlockName"], "行\n\"引用\"\\");
  EXPECT_TRUE(events[0]["parameters"]["Bad"].is_string());
  EXPECT_EQ(events[0]["installation"], "id-1");
  // No parameters gives an empty object, not null.
  EXPECT_EQ(events[1]["parameters"], json::object());
}

TEST_F(AnalyticsTest, UnwritableFileDropsTheEvent) {
  // A folder cannot be opened as a file for writing whatever the user's permissions, so this also
  // fails for root.
  std::filesystem::create_directories(nw::AnalyticsFile());  // a folder where the file belongs
  nw::LogCapture log;
  EXPECT_FALSE(nw::RecordAnalyticsEvent("Web", {{"LinkName", "HomePage"}}, "id"));
  analytics_->SendWeb("HomePage");  // the game goes on
  EXPECT_TRUE(log.Contains("event 'Web' dropped"));
  // The log line comes out even though its event was lost.
  EXPECT_TRUE(log.Contains("@Analytics:Web/LinkName/HomePage"));
}

}  // namespace
