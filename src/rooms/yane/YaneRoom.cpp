/*
 * Runs a room with a plan to read, a window to unlock and escape through, a locked box and a sheet
 * of paper. Progress is kept in saved story flags. The close-ups set or read them, and as each one
 * closes it has the room controller show the window, box and paper afresh. The plan speaks two
 * remarks in a row, timed by a word counter kept in M_Static, and then opens the way to the
 * basement. The box holds the parachute that the window asks for, so the box comes before the
 * escape.
 */
#include "rooms/yane/YaneRoom.h"

#include "core/M_Analytics.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/PopContents.h"
#include "game/RoomTexts.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Map_Yane)
NW_REGISTER_COMPONENT(Obj_Yane_Map)
NW_REGISTER_COMPONENT(Obj_Yane_Mado)
NW_REGISTER_COMPONENT(Obj_Yane_Takaramono)
NW_REGISTER_COMPONENT(Zoom_Yane_Paper)

using gimmick::Block;
using gimmick::GraphicOf;
using gimmick::Say;
using gimmick::Show;
using gimmick::Sound;
using gimmick::Speak;
using gimmick::Story;

namespace {

// Each remark is named by room and key; its text is fetched with Lines() at the moment it is
// spoken.
const RoomRemark kPlanFirst{"yane", "PlanFirst"};
const RoomRemark kPlanBasement{"yane", "PlanBasement"};
const RoomRemark kWindowLookOut{"yane", "WindowLookOut"};
const RoomRemark kWindowLocked{"yane", "WindowLocked"};
const RoomRemark kWindowDrop{"yane", "WindowDrop"};
const RoomRemark kBoxLocked{"yane", "BoxLocked"};

}  // namespace

// --- Map_Yane -----------------------------------------------------------------------------------

void Map_Yane::Reflect(nw::Reflector& r) {
  r.Field("oWindow", oWindow);
  r.Field("oBoxOpen", oBoxOpen);
  r.Field("oPaper", oPaper);
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("SetStart", [this] { ReloadMap(); });
}

void Map_Yane::Start() {
  ReloadMap();
}

// The window and the paper are shown until their flags are set, the open box only once its flag is
// set.
void Map_Yane::ReloadMap() {
  Show(oWindow, !Story("OpenMado"));
  Show(oBoxOpen, Story("YaneBoxUnLock"));
  Show(oPaper, !Story("GetPaper"));
}

// Lets a close-up refresh the room without holding a reference to it; if the room or its
// controller isn't there, nothing happens.
void Map_Yane::Reload(nw::World& world) {
  nw::GameObject* room = world.FindByPath(kPath);
  if (auto* map = room ? room->GetComponent<Map_Yane>() : nullptr) map->ReloadMap();
}

// --- Obj_Yane_Map -------------------------------------------------------------------------------

void Obj_Yane_Map::Reflect(nw::Reflector& r) {
  r.Field("ac_Switch", ac_Switch);
  r.Field("NowWord", NowWord);
  r.Field("BackActionWait", BackActionWait);
}

void Obj_Yane_Map::OnEnable() {
  Sound(ac_Switch);
}

// The room first, then the basement's controller, which uncovers the crypt the first time the
// plan has been read.
void Obj_Yane_Map::OnDisable() {
  Map_Yane::Reload(world());
  gimmick::ReloadRoom(world(), kCryptPath);
}

// A plan whose remarks have been heard stays silent. The Block(true) here is undone in FirstRemark
// after its wait, so the two have to stay paired.
void Obj_Yane_Map::Start() {
  if (Speak("YaneMap")) return;
  Block(true);
  StartCoroutine(FirstRemark());
}

// The chain moves on when the shared counter reaches the number of the remark being spoken: after
// the first remark NowWord is 1, so iWord has to become 1.
void Obj_Yane_Map::Update() {
  if (BackActionWait && NowWord == M_Static::iWord) BackAction();
}

// The waiting flag is cleared first, so Update can't call this a second time during the pause
// before the next remark. After remark 1 the second is started; after remark 2 NowWord goes back
// to 0 and the chain is over.
void Obj_Yane_Map::BackAction() {
  BackActionWait = false;
  M_Static::iWord = 0;
  if (NowWord == 1) {
    Block(true);
    StartCoroutine(SecondRemark());
    return;
  }
  NowWord = 0;
}

nw::Co Obj_Yane_Map::FirstRemark() {
  co_await nw::Wait(kFirstRemark);
  Block(false);
  // Counter and target are set before Say, so that nothing counted from the remark itself is wiped
  // out by the reset.
  M_Static::iWord = 0;
  NowWord = 1;
  BackActionWait = true;
  Say(kPlanFirst.Lines());
}

nw::Co Obj_Yane_Map::SecondRemark() {
  co_await nw::Wait(kSecondRemark);
  Block(false);
  NowWord = 2;
  BackActionWait = true;
  Say(kPlanBasement.Lines());
  // Saved as the second remark begins. If only the first has been spoken, "YaneMap" is still unset
  // and the chain plays from its beginning the next time Start runs.
  SaveBasementFound();
}

// The remark heard and the basement found are one event of play.
void Obj_Yane_Map::SaveBasementFound() {
  NW_NEED(M_Data::instance);
  M_Data::Step step;
  M_Data::instance->Save_Speak_UnLock("YaneMap");
  M_Data::instance->Save_Story_UnLock("ViewMap");
  M_Data::instance->Save_Story_UnLock("ScrollCrypt");
}

// --- Obj_Yane_Mado ------------------------------------------------------------------------------

void Obj_Yane_Mado::Reflect(nw::Reflector& r) {
  r.Field("oMaruMadoClose", oMaruMadoClose);
  r.Field("ac_Unlock", ac_Unlock);
  r.Method("ActionButton", [this] { ActionButton(); });
}

void Obj_Yane_Mado::Start() {
  if (Story("OpenMado")) Show(oMaruMadoClose, false);
}

void Obj_Yane_Mado::OnDisable() {
  // The fade may still be running when the close-up closes. Killing it can leave the glass
  // unhidden, but the window is already saved as open, so Start hides it next time.
  fade_.Kill();
  Map_Yane::Reload(world());
}

// One button serves three states: locked, open and escaped. Unlocking and leaving therefore take
// separate taps, and after the escape a tap does nothing.
void Obj_Yane_Mado::ActionButton() {
  if (Story("EscapeHouse")) return;
  if (Story("OpenMado")) {
    EscapeStep();
  } else {
    LockStep();
  }
}

void Obj_Yane_Mado::LockStep() {
  if (Game_BagItem::sssSelectItem == "Key_Mado") {
    Sound(ac_Unlock);
    // Glass with a graphic fades out and is then hidden; without one it is hidden at once. The
    // callback holds its own reference to the object it hides.
    if (nw::Graphic* glass = GraphicOf(oMaruMadoClose)) {
      nw::Ref<nw::GameObject> closed = oMaruMadoClose;
      fade_ = nw::DOSequence();
      fade_.Append(nw::DOFade(*glass, 0, kGlassFade)).AppendCallback([closed] {
        Show(closed, false);
      });
    } else {
      Show(oMaruMadoClose, false);
    }
    NW_NEED(M_Data::instance);
    // Saved right away and not at the end of the fade, so closing the view early doesn't lose the
    // opened window or give the key back.
    M_Data::instance->Save_UseItem("OpenMado", "Key_Mado");
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BagItemRemove();
    return;
  }
  // The first tap without the key gives the look-out remark and saves that it was heard; from then
  // on the tap says that the window is locked.
  if (Speak("RoomYaneMado")) {
    Say(kWindowLocked.Lines());
    return;
  }
  gimmick::SaveSpeak("RoomYaneMado");
  Say(kWindowLookOut.Lines());
}

// Out through the open window: the escape is saved before anything of the ending plays.
void Obj_Yane_Mado::EscapeStep() {
  if (Game_BagItem::sssSelectItem != "Parachute") {
    Say(kWindowDrop.Lines());
    return;
  }
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_UseItem("EscapeHouse", "Parachute");
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendStoryUnlock("EscapeHouse");
  nw::GameObject* ending = world().FindByPath(kEventCharacter);
  NW_NEED(ending);
  // The ending is switched on before the close-up is told to close. If its object can't be found,
  // the function stops above and the close-up stays open.
  ending->SetActive(true);
  nw::GameObject* look = world().FindByPath(kLook);
  auto* pop = look ? look->GetComponent<PopContents>() : nullptr;
  NW_NEED(pop);
  pop->Push_PopClose();
}

// --- Obj_Yane_Takaramono ------------------------------------------------------------------------

void Obj_Yane_Takaramono::Reflect(nw::Reflector& r) {
  r.Field("BoxOpen", BoxOpen);
  r.Field("ac_Switch", ac_Switch);
  r.Method("Push_Box", [this] { Push_Box(); });
}

// A tap on the object itself leads to the same Push_Box that is registered by name. Once the box
// is open its flag makes a further call return at once.
void Obj_Yane_Takaramono::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_Box(); });
}

void Obj_Yane_Takaramono::Start() {
  Show(BoxOpen, Story("YaneBoxUnLock"));
}

void Obj_Yane_Takaramono::OnDisable() {
  Map_Yane::Reload(world());
}

void Obj_Yane_Takaramono::Push_Box() {
  if (Story("YaneBoxUnLock")) return;
  if (Game_BagItem::sssSelectItem != "Key_Takara") {
    Say(kBoxLocked.Lines());
    return;
  }
  Sound(ac_Switch);
  Show(BoxOpen, true);
  NW_NEED(M_Data::instance);
  {
    // The box open, its key used up and the parachute in the slot the key has freed: one step.
    M_Data::Step step;
    M_Data::instance->Save_UseItem("YaneBoxUnLock", "Key_Takara");
    // The parachute is granted here, together with the key's use; GiveParachute only opens the
    // view of it later. If play stops in between, the item isn't lost.
    Game_Pop_GetItemView::Grant("Parachute", "GetParachute");
  }
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
  StartCoroutine(GiveParachute());
}

// The wait leaves the opened box in view for a moment, and Block is held for just that time, so no
// tap comes between the box and the item view.
nw::Co Obj_Yane_Takaramono::GiveParachute() {
  Block(true);
  co_await nw::Wait(kGiveDelay);
  Block(false);
  Game_Pop_GetItemView::Open("Parachute", "GetParachute");
}

// --- Zoom_Yane_Paper ----------------------------------------------------------------------------

void Zoom_Yane_Paper::OnDisable() {
  // The paper may have been taken since the close-up was opened; reading GetPaper again then hides
  // it in the room.
  Map_Yane::Reload(world());
}
