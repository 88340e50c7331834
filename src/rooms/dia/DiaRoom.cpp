/*
 * Steps a bathroom puzzle forward through saved story flags, with M_Static::bBulb carrying a
 * turned handle from the tap's close-up to the room. Using the right selected item in a close-up
 * records its flag through UseItem, and closing the close-up calls Map_Dia::Reload, which redraws
 * the room from the flags. ShowerCheck consumes bBulb there; its first run saves BubbleUnLock and
 * plays the foam scene. With that flag set the bathtub can grant Furo_block, which the frame in
 * turn takes to save SetPanel.
 */
#include "rooms/dia/DiaRoom.h"

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/Game_Zoom.h"
#include "game/RoomTexts.h"
#include "game/TapObjectSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "story/characters/ActionCodes.h"

NW_REGISTER_COMPONENT(Map_Dia)
NW_REGISTER_COMPONENT(Map_Dia_Bathtub)
NW_REGISTER_COMPONENT(Obj_Dia_Bulb)
NW_REGISTER_COMPONENT(Obj_Dia_Panel)
NW_REGISTER_COMPONENT(Zoom_Dia_Plate)

using gimmick::Block;
using gimmick::GraphicOf;

namespace {

const RoomRemark kFoam{"dia", "Foam"};
const RoomRemark kSomethingSunk{"dia", "SomethingSunk"};
const RoomRemark kEmptyFrame{"dia", "EmptyFrame"};

}  // namespace

// --- Map_Dia ------------------------------------------------------------------------------------

void Map_Dia::Reflect(nw::Reflector& r) {
  r.Field("oShower", oShower);
  r.Field("oBubble", oBubble);
  r.Field("oBubbleNon", oBubbleNon);
  r.Field("oBulb", oBulb);
  r.Field("Panel", Panel);
  r.Field("ac_Shower", ac_Shower);
  r.Field("ac_NextStage", ac_NextStage);
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("ShowerCheck", [this] { ShowerCheck(); });
}

void Map_Dia::Start() {
  HandleCheck();
  tapobj::SetShown(oBubble, !tapobj::StoryFlag("BubbleUnLock"));
  ShowerCheck();
  PanelCheck();
  // The flag is read a second time because ShowerCheck may have just saved it. In that case
  // FoamScene is in charge of oBubbleNon and it must not be hidden here.
  if (!tapobj::StoryFlag("BubbleUnLock")) tapobj::SetShown(oBubbleNon, false);
}

// The foam is left out on purpose of order: BubbleUnLock is saved as FoamScene starts, so
// redrawing oBubble from the flag would hide it before its fade.
void Map_Dia::ReloadMap() {
  ShowerCheck();
  HandleCheck();
  PanelCheck();
}

// Finds the room by path, so a close-up needs no reference to it. Without the room or its Map_Dia
// the call does nothing.
void Map_Dia::Reload(nw::World& world) {
  nw::GameObject* room = world.FindByPath(kPath);
  if (auto* map = room ? room->GetComponent<Map_Dia>() : nullptr) map->ReloadMap();
}

void Map_Dia::HandleCheck() {
  tapobj::SetShown(oBulb, tapobj::StoryFlag("BulbUnLock"));
}

void Map_Dia::PanelCheck() {
  tapobj::SetShown(Panel, tapobj::StoryFlag("SetPanel"));
}

// The handle turned in the close-up runs the shower once, for 8 s; the first time it washes the
// foam away.
void Map_Dia::ShowerCheck() {
  if (!M_Static::bBulb) {
    tapobj::SetShown(oShower, false);
    return;
  }
  tapobj::PlaySE(ac_Shower);
  tapobj::SetShown(oShower, true);
  // Cleared as soon as it is used, so one turn gives one shower and Push_ButtonBulb accepts the
  // next turn.
  M_Static::bBulb = false;
  // This delayed call is what stops the water: 8 s later the method finds bBulb false and hides
  // oShower. If the handle was turned again and bBulb is set, it starts another run instead.
  Invoke("ShowerCheck", kShowerSeconds);
  if (tapobj::StoryFlag("BubbleUnLock")) return;
  StartCoroutine(FoamScene());
  // Saved while the scene is starting rather than at its end, so a run that stops midway comes
  // back with the foam already gone.
  gimmick::SaveStory("BubbleUnLock");
}

// Input stays blocked for 1.5 + 6 = 7.5 s, so it returns about half a second before the 8 s shower
// ends.
nw::Co Map_Dia::FoamScene() {
  Block(true);
  Game_Zoom* zoom = Game_Zoom::Find(world());
  if (zoom) zoom->EventZoom(kSceneZoom, kSceneX, kSceneY);
  Game_Zoom::AllCharactersCode(world(), act::kFadeIn);
  co_await nw::Wait(kBeforeFoam);
  // The fade's callback holds this copy of the reference and so does not depend on the component.
  nw::Ref<nw::GameObject> foam = oBubble;
  if (nw::Graphic* g = GraphicOf(foam)) {
    nw::DOFade(*g, 0, kFoamFade).OnComplete([foam] { tapobj::SetShown(foam, false); });
  } else {
    tapobj::SetShown(foam, false);
  }
  if (oBubbleNon) {
    oBubbleNon->SetActive(true);
    if (auto* ani = oBubbleNon->GetComponent<nw::Animator>()) ani->Play(kFoamState, 0, 0);
    // From makes 0 the starting alpha, so this fades in while oBubble fades out over the same 0.2
    // s.
    if (nw::Graphic* g = GraphicOf(oBubbleNon)) nw::DOFade(*g, 0, kFoamFade).From();
  }
  co_await nw::Wait(kFoamSeconds);
  tapobj::PlaySE(ac_NextStage);
  tapobj::SetShown(oBubbleNon, false);
  Block(false);
  if (zoom) zoom->Push_ZoomReset();
}

// --- Map_Dia_Bathtub ----------------------------------------------------------------------------

void Map_Dia_Bathtub::Reflect(nw::Reflector& r) {
  r.Field("NowWord", NowWord);
  r.Field("BackActionWait", BackActionWait);
}

void Map_Dia_Bathtub::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_Bathtub(); });
}

void Map_Dia_Bathtub::Update() {
  if (BackActionWait && NowWord == M_Static::iWord) BackAction();
}

// Speaks first and gives the panel later. The shared counter iWord is zeroed and NowWord becomes
// 1; Update then waits until iWord reaches 1 before it calls BackAction. BackActionWait keeps
// further taps from raising NowWord in the meantime.
void Map_Dia_Bathtub::Push_Bathtub() {
  if (!tapobj::StoryFlag("BubbleUnLock")) {
    gimmick::Say(kFoam.Lines());
    return;
  }
  if (tapobj::StoryFlag("GetPanel") || BackActionWait) return;
  M_Static::iWord = 0;
  ++NowWord;
  BackActionWait = true;
  gimmick::Say(kSomethingSunk.Lines());
}

// Ends the wait whether or not the bag check passes. When it fails nothing is granted, and with
// both counters back at 0 the next tap starts the same exchange again.
void Map_Dia_Bathtub::BackAction() {
  NW_NEED(Game_Event::instance);
  if (Game_Event::instance->BagEmptyCheck(false)) StartCoroutine(GivePanel());
  BackActionWait = false;
  M_Static::iWord = 0;
  NowWord = 0;
}

nw::Co Map_Dia_Bathtub::GivePanel() {
  Block(true);
  // Granted before the pause and the item view, so the item does not depend on the view being
  // reached.
  Game_Pop_GetItemView::Grant("Furo_block", "GetPanel");
  co_await nw::Wait(kGiveDelay);
  Block(false);
  Game_Pop_GetItemView::Open("Furo_block", "GetPanel");
}

// --- Obj_Dia_Bulb -------------------------------------------------------------------------------

void Obj_Dia_Bulb::Reflect(nw::Reflector& r) {
  r.Field("oBulb", oBulb);
  r.Field("oBulbOn", oBulbOn);
  r.Field("ac_Bulb", ac_Bulb);
  r.Field("ac_In", ac_In);
  r.Method("Push_ButtonBulb", [this] { Push_ButtonBulb(); });
}

void Obj_Dia_Bulb::Start() {
  const bool fitted = tapobj::StoryFlag("BulbUnLock");
  tapobj::SetShown(oBulb, fitted);
  tapobj::SetShown(oBulbOn, fitted);
}

// Closing the close-up is what lets a turn take effect: the reload runs ShowerCheck, which sees
// bBulb.
void Obj_Dia_Bulb::OnDisable() {
  Map_Dia::Reload(world());
}

void Obj_Dia_Bulb::Push_ButtonBulb() {
  if (tapobj::StoryFlag("BulbUnLock")) {
    // A turn already waiting for the room is not repeated; the handle stays still until
    // ShowerCheck has cleared bBulb.
    if (!M_Static::bBulb) {
      Turn();
      M_Static::bBulb = true;
    }
    return;
  }
  if (Game_BagItem::sssSelectItem == "Bulb") Fit();
}

// The handle comes up onto the stem, turning and shrinking into place as it shows.
void Obj_Dia_Bulb::Fit() {
  // The flag and the item are settled before the animation, so the handle counts as fitted even
  // when oBulb is missing and nothing can move.
  gimmick::UseItem("BulbUnLock", "Bulb");
  if (!oBulb) return;
  nw::Transform& t = oBulb->transform();
  t.SetLocalPosition({0, -50, 0});
  t.SetLocalScale({1.2f, 1.2f, 1});
  nw::Graphic* g = GraphicOf(oBulb);
  // Made transparent before it is activated, so it does not flash at full strength ahead of the
  // fade.
  if (g) g->color = nw::Color{1, 1, 1, 0};
  oBulb->SetActive(true);
  tapobj::SetShown(oBulbOn, false);
  nw::Ref<nw::GameObject> on = oBulbOn;
  // Fit and Turn share ani_, and the earlier sequence is killed first so that two never drive the
  // handle together.
  ani_.Kill();
  ani_ = nw::DOSequence();
  ani_.Append(nw::DOLocalMoveY(t, 0, kFitSeconds).SetEase(nw::Ease::OutCirc))
      .Join(nw::DOLocalRotateZ(t, 0, kFitSeconds).SetEase(nw::Ease::OutExpo))
      .Join(nw::DOScale(t, 1, kFitSeconds).SetEase(nw::Ease::InExpo));
  // Either branch shows oBulbOn when the 0.5 s move is done: through the fade's completion, or
  // through a callback at the end of the sequence when there is no graphic to fade.
  if (g) {
    ani_.Join(nw::DOFade(*g, 1, kFitSeconds).SetEase(nw::Ease::OutCirc).OnComplete([on] {
      tapobj::SetShown(on, true);
    }));
  } else {
    ani_.AppendCallback([on] { tapobj::SetShown(on, true); });
  }
}

// Three notches, each with its squeak.
void Obj_Dia_Bulb::Turn() {
  if (!oBulb) return;
  nw::Transform& t = oBulb->transform();
  const nw::SoundClip clip = ac_Bulb;
  ani_.Kill();
  ani_ = nw::DOSequence();
  // The angles are targets, not steps: the handle goes to -40, -80, then -120 degrees, 0.6 s
  // apiece, 1.8 s in all. The sound callback sits before each rotation, so it plays as that notch
  // begins.
  for (float angle : {-40.0f, -80.0f, -120.0f})
    ani_.AppendCallback([clip] { tapobj::PlaySE(clip); })
        .Append(nw::DOLocalRotateZ(t, angle, kTurnSeconds).SetEase(nw::Ease::OutExpo));
}

// --- Obj_Dia_Panel ------------------------------------------------------------------------------

void Obj_Dia_Panel::Reflect(nw::Reflector& r) {
  r.Field("oPnanel", oPnanel);
  r.Field("btn_Panel", btn_Panel);
  r.Field("ac_Oku", ac_Oku);
  r.Method("Action_SetPanel", [this] { Action_SetPanel(); });
}

void Obj_Dia_Panel::Start() {
  if (!tapobj::StoryFlag("SetPanel")) return;
  // A panel set earlier goes straight to the pose that Action_SetPanel's animation ends in.
  if (oPnanel) {
    oPnanel->transform().SetLocalPosition({0, 0, 0});
    oPnanel->transform().SetLocalScale({1, 1, 1});
  }
  if (auto* b = btn_Panel ? btn_Panel->GetComponent<nw::Button>() : nullptr)
    b->interactable = false;
}

void Obj_Dia_Panel::Action_SetPanel() {
  if (tapobj::StoryFlag("SetPanel")) return;
  // The outline on the glass is no puzzle of its own: the boy says it waits for something.
  if (Game_BagItem::sssSelectItem != "Furo_block") {
    gimmick::Say(kEmptyFrame.Lines());
    return;
  }
  // Input is handed back by the sequence's last callback, after 0.5 + 0.2 = 0.7 s, or at once when
  // there is no panel to move.
  Block(true);
  if (oPnanel) {
    nw::Transform& t = oPnanel->transform();
    const nw::SoundClip clip = ac_Oku;
    ani_.Kill();
    ani_ = nw::DOSequence();
    ani_.Append(nw::DOLocalMoveY(t, 10, 0.5f))
        .Append(nw::DOLocalMoveY(t, 0, 0.2f))
        .Join(nw::DOScale(t, nw::Vec3{1, 1, t.localScale().z}, 0.2f))
        .AppendCallback([clip] {
          tapobj::PlaySE(clip);
          Block(false);
        });
  } else {
    Block(false);
  }
  // Recorded while the panel is still moving; from here the SetPanel test at the top turns further
  // calls away.
  gimmick::UseItem("SetPanel", "Furo_block");
  if (auto* b = btn_Panel ? btn_Panel->GetComponent<nw::Button>() : nullptr)
    b->interactable = false;
}

// --- Zoom_Dia_Plate -----------------------------------------------------------------------------

void Zoom_Dia_Plate::OnDisable() {
  Map_Dia::Reload(world());
}
