// Everything the game keeps between runs, under 20 fixed keys of the save store.
//
// Each key has a getter and a setter of its name (Data_WanCoin() / Data_WanCoin(5)). A getter of
// a key that is not stored yet first stores the key's default, then loads and returns what is
// stored; maps and lists come back as copies, so a change counts only once handed to the setter.
// Nothing is cached here: the store holds the current values, this class only the templates.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/SaveStore.h"

class M_Data : public nw::Component {
  NW_COMPONENT_BODY(M_Data)

 public:
  static inline M_Data* instance = nullptr;

  // State lives in the running app's store. A store set here takes its place (tests and tools;
  // nullptr goes back to the app's). With neither, state lives in memory for this run only.
  static void SetStore(nw::SaveStore* store);

  // Whether a story flag or a speech flag is set; false for an unknown name, an empty one, or
  // before the data manager exists. Reading never writes a flag.
  static bool StoryFlag(const std::string& name);
  static bool SpeakFlag(const std::string& name);

  M_Data();
  ~M_Data() override;
  void Awake() override;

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
  void Save_Story_UnLock(const std::string& s);
  void Save_Speak_UnLock(const std::string& s);
  void Save_OneEvent(const std::string& str);
  void Save_BagItem(int i, const std::string& s);
  void Save_GimmickHint(int i);
  void Save_GimmickAnswer(int i);
  void Save_Commons(const std::string& s, const std::string& ss);
  // Also logs "Data_TimerList::" and the map as stored.
  void Save_TimerList(const std::string& str, nw::DateTime time);

  // Resets progress (flags, bag, hints, answers, battery slots); keeps coins, toys, once-only
  // events, timers, charge time, volumes and the installation values.
  void NewGame();

 private:
  template <class T, class MakeDefault>
  T Read(const char* key, MakeDefault makeDefault);
};
