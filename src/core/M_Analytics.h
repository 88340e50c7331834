// Game events as custom events of the analytics service, each also written to the log.
//
// Every sender goes through CustomAnalytics or CustomAnalyticsAD. With DebugMode on nothing is
// sent; the log lines ("@Analytics:…", "@AnalyticsAD:AD/…") are written in both modes. DebugMode
// is set on the scene object, and the DebugMode setting turns it on as well.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/Analytics.h"

class M_Analytics : public nw::Component {
  NW_COMPONENT_BODY(M_Analytics)

 public:
  static inline M_Analytics* instance = nullptr;

  bool DebugMode = false;

  ~M_Analytics() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // Event GroupName with the single parameter CategoryName = CountName.
  void CustomAnalytics(const std::string& GroupName, const std::string& CategoryName,
                       const std::string& CountName);
  // Event "AD" with the parameters AdType = AdName and "All" = AdType.
  void CustomAnalyticsAD(const std::string& AdType, const std::string& AdName);

  // A web or store-review link was opened ("Review_Android", "HomePage", …).
  void SendWeb(const std::string& str);
  // A hint was granted; HintNumber is the story flag that solves its gimmick ("PcLogin", …).
  void SendHint(const std::string& HintNumber);
  // An answer was unlocked; sent as the gimmick number in decimal.
  void SendAnswer(int AnswerNumber);
  // The favourite toy was chosen ("1_N_3").
  void SendFavorite(const std::string& FavoriteNumber);
  void SendQuestionnaire(const std::string& QuestionnaireName);
  // After every capsule draw, with the number of toys collected so far: only the milestones 5,
  // 10, 20, 30, 40, 50 and 60 send an event ("5~" … "60~").
  void SendGoodsCount(int GoodsCount);
  void SetGoodsCount(const std::string& CountName);
  // "StoryFirst", "EscapeHouse" or a room's speech flag.
  void SendStoryUnlock(const std::string& UnlockName);
  // The active scene's name.
  void SendScreen();
  // A rewarded video paid out: Type is "Hint", "Answer", "Gacha", "WanCoin" or "Treasure".
  void SendAdVideo(const std::string& Type);
  // The banner was opened on `scene`.
  void SendAdBanner(const std::string& scene);

 private:
  void Send(const std::string& event, const nw::AnalyticsParameters& parameters);
};
