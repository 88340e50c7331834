/*
 * Turns game events into an event name with parameters and passes them to the analytics service
 * under the player's stored UUID. The small senders only choose the names; CustomAnalytics and
 * CustomAnalyticsAD build the parameters, call Send and then write the log line. Send alone
 * decides whether anything leaves the game.
 */
#include "core/M_Analytics.h"

#include <string>

#include "core/M_Data.h"
#include "platform/App.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(M_Analytics)

M_Analytics::~M_Analytics() {
  if (instance == this) instance = nullptr;
}

void M_Analytics::Reflect(nw::Reflector& r) {
  r.Field("DebugMode", DebugMode);
}

void M_Analytics::Awake() {
  instance = this;
  // The setting can only switch DebugMode on; a true value from the scene object stays true when
  // the setting is false or no app is running.
  if (nw::App* app = nw::App::Current(); app && app->config().GetBool("DebugMode"))
    DebugMode = true;
}

void M_Analytics::Send(const std::string& event, const nw::AnalyticsParameters& parameters) {
  // Tested before M_Data is needed, so in debug mode the UUID is neither read nor created.
  if (DebugMode) return;
  NW_NEED(M_Data::instance);
  nw::RecordAnalyticsEvent(event, parameters, M_Data::instance->Fix_UUID());
}

void M_Analytics::CustomAnalytics(const std::string& GroupName, const std::string& CategoryName,
                                  const std::string& CountName) {
  Send(GroupName, {{CategoryName, CountName}});
  nw::Log("@Analytics:" + GroupName + "/" + CategoryName + "/" + CountName);
}

void M_Analytics::CustomAnalyticsAD(const std::string& AdType, const std::string& AdName) {
  // SendAdVideo("Hint") gives Video = Hint and All = Video, so "All" counts adverts by type
  // whatever their name.
  Send("AD", {{AdType, AdName}, {"All", AdType}});
  nw::Log("@AnalyticsAD:AD/" + AdType + "/" + AdName);
}

void M_Analytics::SendWeb(const std::string& str) {
  CustomAnalytics("Web", "LinkName", str);
}

void M_Analytics::SendHint(const std::string& HintNumber) {
  CustomAnalytics("Hint", "HintName", HintNumber);
}

void M_Analytics::SendAnswer(int AnswerNumber) {
  CustomAnalytics("Answer", "AnswerName", std::to_string(AnswerNumber));
}

void M_Analytics::SendFavorite(const std::string& FavoriteNumber) {
  CustomAnalytics("Favorite", "FavoriteName", FavoriteNumber);
}

void M_Analytics::SendQuestionnaire(const std::string& QuestionnaireName) {
  CustomAnalytics("Questionnaire", "QuestionnaireName", QuestionnaireName);
}

void M_Analytics::SendGoodsCount(int GoodsCount) {
  // Matches exact counts, not thresholds: 10 sends "10~" and 11 sends nothing, so call it after
  // each single toy or a milestone can be passed over.
  switch (GoodsCount) {
    case 5:
    case 10:
    case 20:
    case 30:
    case 40:
    case 50:
    case 60:
      SetGoodsCount(std::to_string(GoodsCount) + "~");
      break;
    default:
      break;
  }
}

void M_Analytics::SetGoodsCount(const std::string& CountName) {
  CustomAnalytics("Gacha", "GoodsCount", CountName);
}

void M_Analytics::SendStoryUnlock(const std::string& UnlockName) {
  CustomAnalytics("Story", "UnlockName", UnlockName);
}

void M_Analytics::SendScreen() {
  CustomAnalytics("Screen", "ScreenName", world().activeScene());
}

void M_Analytics::SendAdVideo(const std::string& Type) {
  CustomAnalyticsAD("Video", Type);
}

void M_Analytics::SendAdBanner(const std::string& scene) {
  CustomAnalyticsAD("Banner", scene);
}
