// The hint popups: the offer of a new hint for a video (Game_Hint), the newly unlocked hint with
// the offer of its answer (Game_HintView), the hint book with one page a gimmick (Game_Hint_Memo,
// Game_Hint_Paper) and the answer panel (Game_AnswerView).
//
// Which hint is offered follows from the story flags alone: the first gimmick, in the order of
// kHintOrder, whose start flag is set, whose end flag is not, and whose hint is still locked.
#pragma once
#include <array>
#include <string>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

struct HintRow {
  int gimmick;
  names::Story precondition;  // opens the gimmick to a hint
  names::Story solved;        // set by its solution
};

// Gimmick 4 is searched after 11; 18 and 20 open with the same door.
inline constexpr std::array<HintRow, 21> kHintOrder = {{
    {1, "GetHintBook", "MoonBoxUnlockA"},
    {2, "MoonBoxUnlockA", "PcLogin"},
    {3, "PcLogin", "WhetherUnlock"},
    {5, "WhetherUnlock", "ChargeEnd"},
    {6, "ChargeEnd", "PicLUnLock"},
    {7, "PicLUnLock", "GetMatch"},
    {8, "GetMatch", "DanroFire"},
    {9, "DanroFire", "LeafBoxUnLock"},
    {10, "DoorLeafOpen", "LeafColorUnLock"},
    {11, "LeafBoxUnLock", "BulbUnLock"},
    {4, "BulbUnLock", "PCDrawerUnLock"},
    {12, "DoorDogOpen", "PicSUnLock"},
    {13, "PicSUnLock", "MoonBoxUnLockB"},
    {14, "MoonBoxUnLockB", "GetInuStoneC"},
    {15, "InuUnLock", "GetStick"},
    {16, "GetStick", "LadderUnLock"},
    {17, "LadderUnLock", "GetCardKey"},
    {18, "DoorHeartOpen", "MilkUnLock"},
    {19, "MilkUnLock", "CaseUnLock"},
    {20, "DoorHeartOpen", "CryptBoxUnlock"},
    {21, "GetYaneBoxKey", "EscapeHouse"},
}};

class Game_Hint : public nw::Component {
  NW_COMPONENT_BODY(Game_Hint)

 public:
  nw::Ref<nw::GameObject> PopHintView;
  nw::Ref<nw::Button> HintButton;
  nw::Ref<nw::GameObject> AdPanel;
  float adTime = 0;
  bool bAdPlay = false;
  bool bCheck = false;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Story flag s1 set, s2 not set, and the hint of gimmick i still locked.
  bool Check(names::Story s1, names::Story s2, int i) const;
  void HintGet(bool b);
  void HintUnlock(int i);
  void ButtonAction();
};

class Game_HintView : public nw::Component {
  NW_COMPONENT_BODY(Game_HintView)

 public:
  nw::Ref<nw::Text> HintText;
  nw::Ref<nw::GameObject> PopAnswer;
  nw::Ref<nw::GameObject> AdPanel;
  nw::SoundClip ac_Get;
  float adTime = 0;
  bool bAdPlay = false;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void AdButtonAction();
};

class Game_Hint_Memo : public nw::Component {
  NW_COMPONENT_BODY(Game_Hint_Memo)

 public:
  nw::Ref<nw::GameObject> Contents;
  nw::Ref<nw::GameObject> PopAnswer;
  nw::Ref<nw::GameObject> AdPanel;
  nw::Ref<nw::GameObject> oEmpty;  // optional: shown while the book has no page yet
  float adTime = 0;
  bool bAdPlay = false;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ButtonAction(int i);
  void ContentsShow();

 private:
  void OpenAnswer();
};

class Game_Hint_Paper : public nw::Component {
  NW_COMPONENT_BODY(Game_Hint_Paper)

 public:
  std::string sUnlockClear;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void HintHide();
  // The answer button of this page (the book is its nearest Game_Hint_Memo above).
  void Push_Answer();
};

class Game_AnswerView : public nw::Component {
  NW_COMPONENT_BODY(Game_AnswerView)

 public:
  nw::Ref<nw::GameObject> Contents;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void ContentsShow();
};
