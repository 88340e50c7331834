// Everything the game keeps between runs, under 20 fixed keys of the save store.
//
// Each key has a getter and a setter of its name (Data_WanCoin() / Data_WanCoin(5)). A getter of
// a key that is not stored yet first stores the key's default, then loads and returns what is
// stored; maps and lists come back as copies, so a change counts only once handed to the setter.
// Nothing is cached here: the store holds the current values, this class only the templates.
#pragma once
#include <string>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/UI.h"

class M_Data : public nw::Component {
  NW_COMPONENT_BODY(M_Data)

 public:
  static inline M_Data* instance = nullptr;

  // State lives in the running app's store. A store set here takes its place (tests and tools;
  // nullptr goes back to the app's). With neither, state lives in memory for this run only.
  static void SetStore(nw::SaveStore* store);

  // Whether a story flag or a speech flag is set, or a once-only event has happened; false for
  // an unknown name, an empty one, or before the data manager exists. Reading never writes.
  static bool StoryFlag(names::Story name);
  static bool SpeakFlag(names::Speech name);
  static bool OneEventDone(names::Event name);

  M_Data();
  ~M_Data() override;
  void Awake() override;
  void Reflect(nw::Reflector& r) override;
  // At quiet moments (nothing saved for kQuietSeconds) the store's main file is brought up to
  // date, so that it holds the progress on its own, not only the store's log. While saving
  // fails, the held values are written again every kRetrySeconds, and the player is told once
  // (again only after saving has worked in between).
  void Update() override;
  static constexpr float kQuietSeconds = 2;
  static constexpr float kRetrySeconds = 3;
  static constexpr float kNoticeSeconds = 6;
  static constexpr const char* kSaveFailedText =
      "セーブできませんでした。\n空き容量などを確かめてください。自動でやり直します。";
  static constexpr const char* kNotKeptText =
      "セーブデータを開けませんでした。\n遊べますが、進み具合は保存されません。";

  // The notice over every screen (on the manager object), and its text.
  nw::Ref<nw::GameObject> Notice;
  nw::Ref<nw::Text> NoticeText;

  // Whether progress is kept beyond this run (false when the store could not be opened at all).
  static bool ProgressKept();
  // Shows a line on the notice for kNoticeSeconds.
  void ShowNotice(const std::string& text);
  void HideNotice();

  // Templates, built at construction: the defaults of their keys and what NewGame writes back.
  nw::MapStringString Commons;
  nw::MapStringBool Story_UnLock;
  nw::MapStringBool Speak_UnLock;
  nw::StringList Gacha_Capsules_1;
  nw::StringList Gacha_Capsules_2;
  nw::StringList Gacha_Capsules_3;
  nw::StringList Gacha_NewMark;
  nw::MapIntString Item_Bag;
  nw::MapStringBool OneEvent;
  nw::MapStringDateTime TimerList;
  nw::MapIntBool GimmickHint;
  nw::MapIntBool GimmickAnswer;

  // Keys.
  nw::MapStringBool Data_Story_UnLock();
  void Data_Story_UnLock(nw::MapStringBool v);
  nw::MapStringBool Data_Speak_UnLock();
  void Data_Speak_UnLock(nw::MapStringBool v);
  nw::MapIntString Data_Item_Bag();
  void Data_Item_Bag(nw::MapIntString v);
  nw::MapIntBool Data_GimmickHint();
  void Data_GimmickHint(nw::MapIntBool v);
  nw::MapIntBool Data_GimmickAnswer();
  void Data_GimmickAnswer(nw::MapIntBool v);
  nw::MapStringString Data_Commons();
  void Data_Commons(nw::MapStringString v);
  nw::MapStringBool Set_OneEvent();
  void Set_OneEvent(nw::MapStringBool v);
  nw::MapStringDateTime Data_TimerList();
  void Data_TimerList(nw::MapStringDateTime v);
  nw::StringList Data_Gacha_Capsules_1();
  void Data_Gacha_Capsules_1(nw::StringList v);
  nw::StringList Data_Gacha_Capsules_2();
  void Data_Gacha_Capsules_2(nw::StringList v);
  nw::StringList Data_Gacha_Capsules_3();
  void Data_Gacha_Capsules_3(nw::StringList v);
  nw::StringList Data_Gacha_NewMark();
  void Data_Gacha_NewMark(nw::StringList v);
  int Data_WanCoin();
  void Data_WanCoin(int v);
  std::string Data_Favorite();
  void Data_Favorite(std::string v);
  nw::DateTime Data_ChargeTime();
  void Data_ChargeTime(nw::DateTime v);
  float Set_VolumeBGM();
  void Set_VolumeBGM(float v);
  float Set_VolumeSE();
  void Set_VolumeSE(float v);
  std::string Fix_UUID();
  void Fix_UUID(std::string v);
  float Fix_DifferenceTime();
  void Fix_DifferenceTime(float v);
  bool Fix_FoulPlay();
  void Fix_FoulPlay(bool v);

  // Read-modify-write of one entry; an entry not yet in the map is added at its end.
  void Save_Story_UnLock(names::Story s);
  void Save_Speak_UnLock(names::Speech s);
  void Save_OneEvent(names::Event str);
  void Save_BagItem(int i, const std::string& s);
  void Save_GimmickHint(int i);
  void Save_GimmickAnswer(int i);
  void Save_Commons(const std::string& s, const std::string& ss);
  // Also logs "Data_TimerList::" and the map as stored.
  void Save_TimerList(const std::string& str, nw::DateTime time);

  // Resets progress (flags, bag, hints, answers, battery slots) and the run-time values of the
  // game being played (M_Static::NewGame); keeps coins, toys, once-only events, timers, charge
  // time, volumes and the installation values. One step.
  void NewGame();

  // ---- One step of play, one transaction ----------------------------------------------------
  // Whenever one event of play changes more than one key (a flag and the item it gives, a door
  // flag and the key it uses up, coins and the event that paid them), make it one step, so that
  // a kill leaves the game either before the step or after it, never half-way: an open door with
  // its key still in the bag, or a box that is open and empty for good. Store a reward when it
  // is granted, before its animation plays; an animation shows what is stored already.
  //
  // The three calls below are such steps and cover the usual cases. For anything else, open a
  // Step: every key saved while it lives is committed together when the outermost Step ends.
  //   { M_Data::Step step; data.Save_Story_UnLock("SetPanel"); data.Save_BagItem(2, "null"); }
  class Step {
   public:
    Step();
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
  };

  // Gives an item with its story flag: the flag set and the item in the lowest free bag slot.
  // Does nothing and returns false when the flag is set already (the item came with it) or when
  // the bag is full (then the flag stays unset, so the item is still there to be taken). With an
  // empty flag the item alone is stored.
  bool Save_GetItem(names::Story storyFlag, names::Item item);
  // Uses an item up on a lock: the story flag set and every slot holding the item emptied. An
  // empty flag only removes the item.
  void Save_UseItem(names::Story storyFlag, names::Item item);
  // Changes the balance by `coins`, and sets the once-only event `oneEvent` (if not empty) with
  // it. Does nothing and returns false when the event is set already (it was paid) or when the
  // balance would go below 0.
  bool Save_AddCoins(int coins, names::Event oneEvent = "");

 private:
  int commitsSeen_ = 0;
  float quietFor_ = 0;
  float retryIn_ = 0;
  bool toldFailing_ = false;
  template <class T, class MakeDefault>
  T Read(const char* key, MakeDefault makeDefault);
};
