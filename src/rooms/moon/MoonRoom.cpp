/*
 * Drives the Moon room's button box, the memo that turns over and the locked door. Progress lives
 * in story flags: the Start methods rebuild the look from them, and a solved sequence saves its
 * flag and its item before the item's view opens. The door talks through a pair of counters:
 * SendWord raises NowWord, Update waits until M_Static::iWord has caught up, and BackAction then
 * takes the next step. The two counters therefore have to be set back to 0 together.
 */
#include "rooms/moon/MoonRoom.h"

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Lock_Filter.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/Game_Zoom.h"
#include "game/PopWord.h"
#include "game/RoomTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Obj_MoonBox)
NW_REGISTER_COMPONENT(Obj_MoonBox_mini)
NW_REGISTER_COMPONENT(Obj_Moon_Memo)
NW_REGISTER_COMPONENT(Obj_MoonDoor)

using gimmick::Block;
using gimmick::SaveStory;
using gimmick::Show;
using gimmick::Sound;
using gimmick::Story;

namespace {

const RoomRemark kDoorUnlocked{"moon", "DoorUnlocked"};
const RoomRemark kDoorLocked{"moon", "DoorLocked"};
const RoomRemark kDoorsAhead{"moon", "DoorsAhead"};

}  // namespace

// --- the button sequences ---------------------------------------------------------------------

bool MoonBoxSequence::Press(const std::array<int, 3>& answer, int i, bool& select1, bool& select2) {
  // With the answer {1, 3, 4}, pressing 1 sets select1, 3 then sets select2, and 4 returns true.
  // Pressing 3 first finds select1 unset and clears both marks, so the player has to begin again
  // at 1.
  if (i == answer[0]) {
    select1 = true;
  } else if (i == answer[1]) {
    if (select1) {
      select2 = true;
    } else {
      select1 = select2 = false;
    }
  } else if (i == answer[2]) {
    // Since the marks survive, pressing the last button once more returns true again. Push_Buttons
    // relies on this when GetCheck turned the player away at the bag check: one more press retries
    // it without the whole sequence.
    if (select1 && select2) return true;  // the marks stay set
    select1 = select2 = false;
  } else {
    select1 = select2 = false;
  }
  return false;
}

// --- Obj_MoonBox --------------------------------------------------------------------------------

void Obj_MoonBox::Reflect(nw::Reflector& r) {
  r.Field("Close", Close);
  r.Field("Open", Open);
  r.Field("Sub", Sub);
  r.Field("Select_1", Select_1);
  r.Field("Select_2", Select_2);
  r.Field("Mode", Mode);
  r.Field("ac_Button", ac_Button);
  r.Field("ac_Open", ac_Open);
  r.Field("ac_Side", ac_Side);
  // The numbers run from 1 to 4 because they are compared directly with the entries of
  // kMoonBoxFirst and kMoonBoxSecond. The lambda takes i by value, as it is called long after the
  // loop has ended.
  for (int i = 1; i <= 4; ++i)
    r.Method(("Push_Buttons" + std::to_string(i)).c_str(), [this, i] { Push_Buttons(i); });
  r.Method("GetCheck", [this] { GetCheck(); });
  r.Method("GiveCloverKey", [this] { GiveCloverKey(); });
}

void Obj_MoonBox::Awake() {
  miniBox = world().FindByPath(kMiniBoxPath);
}

// Picks the mode from the flags, later stages overriding earlier ones. With no flag set the box
// waits for the first sequence (1); once that is solved it stays at 0 until DoorDogOpen is set,
// which brings the second (2); with the stone taken it is back at 0. The flag names differ in
// spelling, MoonBoxUnlockA but MoonBoxUnLockB, and must be kept exactly so.
void Obj_MoonBox::Start() {
  if (Story("MoonBoxUnlockA")) {
    Show(Open, true);
    Show(Close, false);
    // The key never reached the bag (it was full, or an older version was stopped in between):
    // offer it again.
    if (!Story("GetCloverKey")) Invoke("GiveCloverKey", kGiveDelay);
  } else {
    Mode = 1;
  }
  if (!Story("DoorDogOpen")) return;
  Mode = 2;
  if (!Story("MoonBoxUnLockB")) return;
  if (!Story("GetInuStoneA")) {
    // The side compartment was opened but the stone not taken: offer it again.
    Invoke("GetCheck", kGiveDelay);
    return;
  }
  Mode = 0;
  Show(Sub, true);
}

void Obj_MoonBox::Push_Buttons(int i) {
  Sound(ac_Button);
  if (Mode == 2) {
    if (MoonBoxSequence::Press(kMoonBoxSecond, i, Select_1, Select_2)) GetCheck();
  } else if (Mode == 1) {
    if (MoonBoxSequence::Press(kMoonBoxFirst, i, Select_1, Select_2)) FirstSolved();
  }
}

void Obj_MoonBox::FirstSolved() {
  Sound(ac_Open);
  {
    // The open lid and the key it gives in one step: never an open, empty box.
    M_Data::Step step;
    SaveStory("MoonBoxUnlockA");
    Game_Pop_GetItemView::Grant("Key_Clover", "GetCloverKey");
  }
  Mode = 0;  // the lid is open: pressing the answer again must not give a second key
  Show(Close, false);
  Show(Open, true);
  // Opens the box seen in the room at once, because Obj_MoonBox_mini reads the flags only in its
  // Start. Without a miniBox this step is skipped.
  if (nw::GameObject* open = miniBox ? miniBox->Find("moon_box_open_a") : nullptr)
    open->SetActive(true);
  Invoke("GiveCloverKey", kGiveDelay);
}

// No free-slot check: the box always gives its key.
void Obj_MoonBox::GiveCloverKey() {
  Game_Pop_GetItemView::Open("Key_Clover", "GetCloverKey");
}

// Reached from the solved second sequence and from Start's delayed retry. The stone's flag stops a
// repeated solve from giving a second stone. When the bag check fails nothing has been saved yet,
// so the attempt can simply be repeated.
void Obj_MoonBox::GetCheck() {
  Sound(ac_Side);
  if (Story("GetInuStoneA")) return;
  NW_NEED(Game_Event::instance);
  if (!Game_Event::instance->BagEmptyCheck(true)) return;
  StartCoroutine(GiveStone());
}

// The flag and the stone are recorded before the first wait, so an interruption during the half
// second costs the player only the view. Input stays blocked from the opening of the compartment
// until the view has been opened.
nw::Co Obj_MoonBox::GiveStone() {
  Block(true);
  {
    M_Data::Step step;
    SaveStory("MoonBoxUnLockB");
    Game_Pop_GetItemView::Grant("Kakera_A", "GetInuStoneA");
  }
  Show(Sub, true);
  co_await nw::Wait(0.5f);
  Game_Pop_GetItemView::Open("Kakera_A", "GetInuStoneA");
  Block(false);
}

// --- Obj_MoonBox_mini ---------------------------------------------------------------------------

void Obj_MoonBox_mini::Reflect(nw::Reflector& r) {
  r.Field("Open", Open);
  r.Field("Sub", Sub);
}

void Obj_MoonBox_mini::Start() {
  if (Story("MoonBoxUnlockA")) Show(Open, true);
  if (Story("GetInuStoneA")) Show(Sub, true);
}

// --- Obj_Moon_Memo ------------------------------------------------------------------------------

void Obj_Moon_Memo::Reflect(nw::Reflector& r) {
  r.Field("oMemo_F", oMemo_F);
  r.Field("oMemo_B", oMemo_B);
  r.Field("bMemo", bMemo);
  r.Field("ac_Memo", ac_Memo);
  r.Method("Action_TapMemo", [this] { Action_TapMemo(); });
}

// bMemo tells which side the next tap shows. It starts false, so the first tap hides oMemo_F and
// shows oMemo_B, and the second turns them back.
void Obj_Moon_Memo::Action_TapMemo() {
  Sound(ac_Memo);
  Show(oMemo_F, bMemo);
  Show(oMemo_B, !bMemo);
  bMemo = !bMemo;
}

// --- Obj_MoonDoor -------------------------------------------------------------------------------

void Obj_MoonDoor::Reflect(nw::Reflector& r) {
  r.Field("StoryName", StoryName);
  r.Field("UnLockItem", UnLockItem);
  r.Field("ac_NextStage", ac_NextStage);
  r.Field("ac_Lock", ac_Lock);
  r.Field("aDoor", aDoor);
  r.Field("ac_DoorOpen", ac_DoorOpen);
  r.Field("go_Gacha", go_Gacha);
  r.Field("NowWord", NowWord);
  r.Field("BackActionWait", BackActionWait);
}

void Obj_MoonDoor::Awake() {
  if (nw::Button* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { Push_UnLock(); });
}

void Obj_MoonDoor::Start() {
  if (!Story(StoryName)) return;
  if (aDoor) {
    aDoor->speed = 1;
    aDoor->Play("Opened");
  }
  gameObject().SetActive(false);
}

// Runs each frame, so BackAction has to clear BackActionWait in every branch it handles, or the
// same step would run again on the next frame.
void Obj_MoonDoor::Update() {
  if (BackActionWait && NowWord == M_Static::iWord) BackAction();
}

// Numbers the line by raising NowWord: after a reset the first line is 1 and the second 2, and
// BackAction chooses its step by that number.
void Obj_MoonDoor::SendWord(std::vector<std::string> lines) {
  ++NowWord;
  BackActionWait = true;
  nw::GameObject* word = world().FindByPath("Word");
  PopWord* bubble = word ? word->GetComponent<PopWord>() : nullptr;
  NW_NEED(bubble);
  bubble->SetTextView(std::move(lines));
}

void Obj_MoonDoor::Push_UnLock() {
  // Once the flag is saved further taps do nothing, so they can't reset the counters while the
  // opening is under way.
  if (Story(StoryName)) return;
  M_Static::iWord = 0;
  NowWord = 0;
  if (Game_BagItem::sssSelectItem == UnLockItem) {
    Block(true);
    // The door flag and the key leaving the bag in one step.
    NW_NEED(M_Data::instance);
    M_Data::instance->Save_UseItem(StoryName, UnLockItem);
    SendWord(kDoorUnlocked.Lines());
    gimmick::FadeInBoyAndVizuda(world().FindByPath(kAreaCharacter));
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BagItemRemove();
    return;
  }
  Sound(ac_Lock);
  SendWord(kDoorLocked.Lines());
}

void Obj_MoonDoor::BackAction() {
  if (NowWord == 1) {
    BackActionWait = false;
    if (Story(StoryName)) {
      StartCoroutine(Opening());
    } else {
      M_Static::iWord = 0;
      NowWord = 0;
    }
  } else if (NowWord == 2) {
    Block(false);
    if (nw::Button* b = gameObject().GetComponent<nw::Button>()) b->interactable = false;
    BackActionWait = false;
    M_Static::iWord = 0;
    NowWord = 0;
    if (go_Gacha) nw::DOLocalMoveX(go_Gacha->transform(), 0, 1);
  }
}

// Keeps NowWord at 1 throughout, so that the SendWord at the end makes it 2 and leads BackAction
// to its last step. That line comes after two waits of 2 seconds, 4 in all.
nw::Co Obj_MoonDoor::Opening() {
  if (aDoor) {
    aDoor->speed = 1;
    aDoor->Play("SwingOpen");
    Sound(ac_DoorOpen);
  }
  for (nw::GameObject* filter : world().FindGameObjectsWithTag("Lock_Filter"))
    if (auto* f = filter->GetComponent<Game_Lock_Filter>()) f->DoorDisplay();
  if (Game_Zoom* zoom = Game_Zoom::Find(world())) zoom->ZoomResetHome(1.5f);
  co_await nw::WaitRealtime(2);
  Sound(ac_NextStage);
  co_await nw::WaitRealtime(2);
  SendWord(kDoorsAhead.Lines());
}
