/*
 * Runs the Sun room's two picture puzzles: a large picture with three colour buttons and a small
 * frame opened by pressing petals in order. For the large one each tap is counted twice, as a
 * value in Obj_Sun_Pic_L that is checked against the answer and as a visible colour in
 * Obj_Sun_Pic_L_Button, and the two have to stay in step. Solving saves a story flag, from which
 * the pictures are later put straight into their open place. Both close-ups reload the room when
 * they are disabled.
 */
#include "rooms/sun/SunPictures.h"

#include <string>

#include "core/M_Data.h"
#include "game/PopContents.h"
#include "game/RoomTexts.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "rooms/GimmickSupport.h"
#include "rooms/sun/SunRoom.h"

NW_REGISTER_COMPONENT(Obj_Sun_Pic_L)
NW_REGISTER_COMPONENT(Obj_Sun_Pic_L_Button)
NW_REGISTER_COMPONENT(Obj_Sun_Pic_S)

using tapobj::StoryFlag;

namespace {
// The right colours set before the remote has ever been seen with power.
const RoomRemark kNoPower{"sun", "PictureNoPower"};
}  // namespace

// --- Obj_Sun_Pic_L ------------------------------------------------------------------------------

void Obj_Sun_Pic_L::Reflect(nw::Reflector& r) {
  r.Field("oPicture", oPicture);
  r.Field("oButtonA", oButtonA);
  r.Field("oButtonB", oButtonB);
  r.Field("oButtonC", oButtonC);
  r.Field("NoA", NoA);
  r.Field("NoB", NoB);
  r.Field("NoC", NoC);
  r.Field("ac_Tap", ac_Tap);
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NestStage", ac_NestStage);
  r.Field("fLiftY", fLiftY);
  r.Field("fOpenY", fOpenY);
  r.Method("Push_ButtonPicture", [this] { Push_ButtonPicture(); });
  for (int i = 0; i < 3; ++i)
    r.Method(("Push_ButtonColor" + std::to_string(i)).c_str(), [this, i] { Push_ButtonColor(i); });
}

void Obj_Sun_Pic_L::Awake() {
  btnoPicture = oPicture;
}

// An already solved picture is set to its open height without a move, and its button is turned off
// so that a tap can't start the lift again and pull it away from there.
void Obj_Sun_Pic_L::OnEnable() {
  if (!StoryFlag("PicLUnLock") || !oPicture) return;
  nw::Transform& t = oPicture->transform();
  t.SetLocalPosition({t.localPosition().x, fOpenY, t.localPosition().z});
  sun::SetButton(btnoPicture, false);
  ShowSolved();
}

// Brings the values, the visible colours and the buttons to the solved state together. A colour
// button whose Start runs later keeps its colour, since Start only redraws iChenge, which
// ShowValue has set.
void Obj_Sun_Pic_L::ShowSolved() {
  NoA = kSunPicLAnswer[0];
  NoB = kSunPicLAnswer[1];
  NoC = kSunPicLAnswer[2];
  const nw::Ref<nw::GameObject> buttons[] = {oButtonA, oButtonB, oButtonC};
  for (size_t i = 0; i < 3; ++i) {
    if (!buttons[i]) continue;
    if (auto* colour = buttons[i]->GetComponent<Obj_Sun_Pic_L_Button>())
      colour->ShowValue(kSunPicLAnswer[i]);
    sun::SetButton(buttons[i], false);
  }
}

void Obj_Sun_Pic_L::OnDisable() {
  sun::ReloadRoom(world());
}

// The picture first goes to -5 in half a second and then to fLiftY in another half. Its button is
// turned off at once, so a second tap can't start a rival sequence.
void Obj_Sun_Pic_L::Push_ButtonPicture() {
  if (!oPicture) return;
  tapobj::PlaySE(ac_Tap);
  nw::Transform& t = oPicture->transform();
  auto lift = nw::DOSequence();
  lift.Append(nw::DOLocalMoveY(t, -5, 0.5f).SetEase(nw::Ease::OutExpo));
  lift.Append(nw::DOLocalMoveY(t, fLiftY, 0.5f));
  sun::SetButton(btnoPicture, false);
}

void Obj_Sun_Pic_L::Push_ButtonColor(int i) {
  tapobj::PlaySE(ac_Switch);
  int* values[] = {&NoA, &NoB, &NoC};
  // The range is checked before i is used as an index into the three values.
  if (i < 0 || i > 2) return;
  *values[i] = (*values[i] + 1) % 4;
  Check();
}

// Runs only after a colour press. If the colours are right but the remote has had no power,
// nothing is saved, and power coming on later doesn't open the picture by itself: the answer has
// to be reached by a press again.
void Obj_Sun_Pic_L::Check() {
  if (StoryFlag("PicLUnLock")) return;
  if (NoA != kSunPicLAnswer[0] || NoB != kSunPicLAnswer[1] || NoC != kSunPicLAnswer[2]) return;
  if (!StoryFlag("RcPowerOn")) {
    // The colours only count once the remote has had power: a word says something is missing.
    gimmick::Say(kNoPower.Lines());
    return;
  }
  tapobj::PlaySE(ac_NestStage);
  if (oPicture) {
    // The lift may still be running towards fLiftY; it is stopped so that it can't work against
    // the move to fOpenY.
    nw::DOKill(&oPicture->transform());
    nw::DOLocalMoveY(oPicture->transform(), fOpenY, 1);
  }
  // Saved ahead of the reload, so that the room can already find the flag set.
  gimmick::SaveStory("PicLUnLock");
  ShowSolved();
  sun::ReloadRoom(world());
  StartCoroutine(CloseWhenShown());
}

// The picture moves up, stays a moment, and the close-up closes: the room shows the key.
nw::Co Obj_Sun_Pic_L::CloseWhenShown() {
  gimmick::Block(true);
  // The 1 is the length of the opening move started in Check; change the two together, or the
  // close-up may close before the picture has arrived.
  co_await nw::Wait(1 + kSolvedPause);
  gimmick::Block(false);
  if (nw::GameObject* pop = tapobj::FindUnderRoot(world(), "Pop_Look", "Pop_Look"))
    if (auto* look = pop->GetComponent<PopContents>()) look->Push_PopClose();
}

// --- Obj_Sun_Pic_L_Button -----------------------------------------------------------------------

void Obj_Sun_Pic_L_Button::Awake() {
  // These are lookups by child name, so the spelling "btn_Bule" has to match the scene.
  oBule = gameObject().Find("btn_Bule");
  oRed = gameObject().Find("btn_Red");
  oGreen = gameObject().Find("btn_Green");
  oYellow = gameObject().Find("btn_Yellow");
  tapobj::OnOwnClick(*this, [this] { Push_Color(); });
}

void Obj_Sun_Pic_L_Button::Start() {
  Show();
}

void Obj_Sun_Pic_L_Button::Push_Color() {
  // Goes 1, 2, 3, 4 and back to 1, while the picture's value goes 1, 2, 3, 0. The fourth colour
  // here is therefore value 0 there.
  iChenge = iChenge % 4 + 1;
  Show();
}

void Obj_Sun_Pic_L_Button::ShowValue(int value) {
  // Translates the picture's 0 to 3 into the button's 1 to 4: 0 becomes 4, yellow, and the others
  // stay as they are.
  iChenge = value == 0 ? 4 : value;
  Show();
}

void Obj_Sun_Pic_L_Button::Show() {
  const nw::Ref<nw::GameObject> colours[] = {oBule, oRed, oGreen, oYellow};
  for (int c = 1; c <= 4; ++c) tapobj::SetShown(colours[c - 1], c == iChenge);
}

// --- Obj_Sun_Pic_S ------------------------------------------------------------------------------

void Obj_Sun_Pic_S::Reflect(nw::Reflector& r) {
  r.Field("oPictureFrame", oPictureFrame);
  r.Field("iLoop", iLoop);
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NextStage", ac_NextStage);
  r.Field("ac_Move", ac_Move);
  r.Field("fOpenX", fOpenX);
  for (int i = 0; i < 4; ++i)
    r.Method(("Push_ButtonArrow" + std::to_string(i)).c_str(), [this, i] { Push_ButtonArrow(i); });
}

// A frame solved earlier is placed at fOpenX directly, with its y and z kept.
void Obj_Sun_Pic_S::Start() {
  if (!StoryFlag("PicSUnLock") || !oPictureFrame) return;
  nw::Transform& t = oPictureFrame->transform();
  t.SetLocalPosition({fOpenX, t.localPosition().y, t.localPosition().z});
}

void Obj_Sun_Pic_S::OnDisable() {
  sun::ReloadRoom(world());
}

// iLoop is the number of petals pressed correctly so far. If the answer had four entries, last
// would be 3: three right presses bring iLoop to 3 and the fourth calls UnLock.
void Obj_Sun_Pic_S::Push_ButtonArrow(int i) {
  tapobj::PlaySE(ac_Switch);
  const int last = static_cast<int>(kSunPicSAnswer.size()) - 1;
  // This test comes first, so the answer's first petal must not occur in it again: pressing it
  // would set iLoop back to 1 each time and the sequence could never be finished.
  if (i == kSunPicSAnswer[0]) {
    iLoop = 1;  // the first petal of the answer always starts afresh
  } else if (iLoop >= 1 && iLoop < last && i == kSunPicSAnswer[static_cast<size_t>(iLoop)]) {
    ++iLoop;
  } else if (iLoop == last && i == kSunPicSAnswer[static_cast<size_t>(last)]) {
    UnLock();
  } else {
    // Any other petal drops the whole run, and the player has to start from the first one.
    iLoop = 0;
  }
}

// Before the Dog room is open the right petals do nothing, and the last one can be pressed again.
void Obj_Sun_Pic_S::UnLock() {
  if (!StoryFlag("DoorDogOpen") || StoryFlag("PicSUnLock")) return;
  tapobj::PlaySE(ac_NextStage);
  gimmick::SaveStory("PicSUnLock");
  tapobj::PlaySE(ac_Move);
  if (oPictureFrame) nw::DOLocalMoveX(oPictureFrame->transform(), fOpenX, 1);
}
