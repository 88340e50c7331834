/*
 * Handles a fireplace and two puzzles, a box with three wheels and a row of colour buttons, and
 * keeps their results in saved story flags. Lighting the fire with Match saves DanroFire, which
 * the box requires before its wheels count. Map_Leaf redraws the room from the flags, and the box
 * and the colour buttons ask it to do so when they are disabled. The solving steps save their flag
 * first and play their effects afterwards, so a repeated press finds the puzzle already solved.
 */
#include "rooms/leaf/LeafRoom.h"

#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Zoom.h"
#include "game/RoomTexts.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Map_Leaf)
NW_REGISTER_COMPONENT(Obj_Reaf_Danro)
NW_REGISTER_COMPONENT(Obj_Reaf_Box)
NW_REGISTER_COMPONENT(Obj_Reaf_Box_Button)
NW_REGISTER_COMPONENT(Obj_Leaf_Color)

using gimmick::Block;
using gimmick::GraphicOf;

namespace {

const RoomRemark kUnlocked{"leaf", "Unlocked"};
const RoomRemark kTooDark{"leaf", "BoxInTheDark"};

}  // namespace

// --- Map_Leaf -----------------------------------------------------------------------------------

void Map_Leaf::Reflect(nw::Reflector& r) {
  r.Field("oFire", oFire);
  r.Field("oBlack", oBlack);
  r.Field("oBoxOpen", oBoxOpen);
  r.Field("oColorLock", oColorLock);
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("SetStart", [this] { SetStart(); });
}

void Map_Leaf::Start() {
  ReloadMap();
}

void Map_Leaf::ReloadMap() {
  tapobj::SetShown(oBoxOpen, tapobj::StoryFlag("LeafBoxUnLock"));
  const bool lit = tapobj::StoryFlag("DanroFire");
  tapobj::SetShown(oFire, lit);
  // The darkness is the exact opposite of the fire, so one of the two is shown after every reload.
  tapobj::SetShown(oBlack, !lit);
  // The colour lock is only ever hidden here; before the puzzle is solved it keeps the state the
  // scene gave it.
  if (tapobj::StoryFlag("LeafColorUnLock")) tapobj::SetShown(oColorLock, false);
}

// Does nothing when the room or its Map_Leaf cannot be found.
void Map_Leaf::Reload(nw::World& world) {
  nw::GameObject* room = world.FindByPath(kPath);
  if (auto* map = room ? room->GetComponent<Map_Leaf>() : nullptr) map->ReloadMap();
}

// --- Obj_Reaf_Danro -----------------------------------------------------------------------------

void Obj_Reaf_Danro::Reflect(nw::Reflector& r) {
  r.Field("DanroFire", DanroFire);
  r.Field("DanroFilter", DanroFilter);
  r.Field("ac_Fire", ac_Fire);
  r.Field("ac_NextStage", ac_NextStage);
  r.Method("Push_Danro", [this] { Push_Danro(); });
}

void Obj_Reaf_Danro::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_Danro(); });
}

// A fire lit in an earlier run: the hearth has nothing more to take.
void Obj_Reaf_Danro::Start() {
  if (!tapobj::StoryFlag("DanroFire")) return;
  if (auto* b = gameObject().GetComponent<nw::Button>()) b->interactable = false;
}

void Obj_Reaf_Danro::Push_Danro() {
  // The flag is tested as well as the item, because it is what stops a second lighting if this is
  // called again.
  if (Game_BagItem::sssSelectItem != "Match" || tapobj::StoryFlag("DanroFire")) return;
  tapobj::PlaySE(ac_Fire);
  // The fire and the match used up in one step; the bag is then redrawn without it.
  gimmick::UseItem("DanroFire", "Match");
  StartCoroutine(FireSequence());
  if (auto* b = gameObject().GetComponent<nw::Button>()) b->interactable = false;
}

// The block taken here is released in one of two places: when the filter's fade completes, or
// straight away if there is no graphic to fade. A new exit path would need its own release.
nw::Co Obj_Reaf_Danro::FireSequence() {
  Block(true);
  if (nw::Graphic* fire = GraphicOf(DanroFire)) {
    // Set transparent before activation, so the fire grows out of nothing instead of flashing up
    // first.
    fire->color = nw::Color{1, 1, 1, 0};
    DanroFire->SetActive(true);
    nw::DOFade(*fire, 1, kFireFade);
  }
  co_await nw::Wait(kFilterAfter);
  tapobj::PlaySE(ac_NextStage);
  nw::Ref<nw::GameObject> filter = DanroFilter;
  if (nw::Graphic* dark = GraphicOf(filter)) {
    nw::DOFade(*dark, 0, kFilterFade).OnComplete([filter] {
      tapobj::SetShown(filter, false);
      Block(false);
    });
  } else {
    Block(false);
  }
  // Does not wait for the filter: the view zooms back while the darkness is still fading and input
  // is still blocked.
  if (Game_Zoom* zoom = Game_Zoom::Find(world())) zoom->Push_ZoomReset();
}

// --- Obj_Reaf_Box -------------------------------------------------------------------------------

void Obj_Reaf_Box::Reflect(nw::Reflector& r) {
  r.Field("iBtnA", iBtnA);
  r.Field("iBtnB", iBtnB);
  r.Field("iBtnC", iBtnC);
  r.Field("oBoxLid", oBoxLid);
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NestStage", ac_NestStage);
  r.Method("Push_ButtonA", [this] { Push_ButtonA(); });
  r.Method("Push_ButtonB", [this] { Push_ButtonB(); });
  r.Method("Push_ButtonC", [this] { Push_ButtonC(); });
}

void Obj_Reaf_Box::Start() {
  // An opened box gets its lid at the place where Open's slide ends, with no movement.
  if (tapobj::StoryFlag("LeafBoxUnLock") && oBoxLid)
    oBoxLid->transform().SetLocalPosition({kLidX, 0, 0});
}

void Obj_Reaf_Box::OnDisable() {
  // One look at the box ends here, so the remark about the dark may be made again at the next one.
  saidTooDark_ = false;
  Map_Leaf::Reload(world());
}

void Obj_Reaf_Box::Turn(int& wheel) {
  tapobj::PlaySE(ac_Switch);
  // The wheel is a reference to the caller's counter, so the new mark is stored before Check
  // compares it.
  wheel = NextLeafMark(wheel);
  // In the dark the wheels turn but count for nothing; the boy says why at the first turn of
  // each look at the box, so a right answer set in the dark does not pass for a wrong one.
  if (!tapobj::StoryFlag("DanroFire") && !saidTooDark_) {
    saidTooDark_ = true;
    gimmick::Say(kTooDark.Lines());
  }
  Check();
}

// The wheels only count once the fire gives light to read the shelves by; an opened box stays
// open however its wheels are turned afterwards.
void Obj_Reaf_Box::Check() {
  if (!tapobj::StoryFlag("DanroFire") || tapobj::StoryFlag("LeafBoxUnLock")) return;
  // All three wheels must match at the same time. Lighting the fire does not call this, so wheels
  // set right in the dark open nothing until a later turn brings them to the answer again.
  if (iBtnA != kAnswer[0] || iBtnB != kAnswer[1] || iBtnC != kAnswer[2]) return;
  StartCoroutine(Open());
}

nw::Co Obj_Reaf_Box::Open() {
  Block(true);
  tapobj::PlaySE(ac_NestStage);
  // Saved before the first wait, so another Check during the opening returns early and cannot
  // start a second one.
  gimmick::SaveStory("LeafBoxUnLock");
  co_await nw::Wait(kLidAfter);
  if (oBoxLid) {
    // The lid's completion gives input back; without a lid the other branch has to do it.
    nw::DOLocalMoveX(oBoxLid->transform(), kLidX, kLidSeconds).OnComplete([] { Block(false); });
  } else {
    Block(false);
  }
}

// --- Obj_Reaf_Box_Button ------------------------------------------------------------------------

void Obj_Reaf_Box_Button::Reflect(nw::Reflector& r) {
  r.Field("spritestlas", spritestlas);
  r.Field("iCount", iCount);
}

void Obj_Reaf_Box_Button::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_Mark(); });
}

// Draws first and advances second, so iCount holds the mark the next press will show. With iCount
// at 2 the picture name ends in leaf_mark_2_, and then NextLeafMark(2) is stored. The count
// advances even if there is no mark to draw on.
void Obj_Reaf_Box_Button::Push_Mark() {
  if (nw::GameObject* mark = gameObject().Find("mark"))
    if (auto* image = mark->GetComponent<nw::Image>())
      image->sprite = nw::PictureName{spritestlas + "/leaf_mark_" + std::to_string(iCount) + "_"};
  iCount = NextLeafMark(iCount);
}

// --- Obj_Leaf_Color -----------------------------------------------------------------------------

void Obj_Leaf_Color::Reflect(nw::Reflector& r) {
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NestStage", ac_NestStage);
  r.Field("iCount", iCount);
  // Registers one method per colour, such as Action_ButtonsRed. The lambda keeps a plain pointer
  // to the colour, which stays valid because string literals live as long as the program.
  for (const char* colour : {"Red", "Green", "Blue", "Yellow"})
    r.Method((std::string("Action_Buttons") + colour).c_str(),
             [this, colour] { Action_Buttons(colour); });
}

void Obj_Leaf_Color::OnDisable() {
  Map_Leaf::Reload(world());
}

// Turns a button's colour into the number used in kAnswer; a word outside the four gives 0.
int Obj_Leaf_Color::ColorNumber(const std::string& s) {
  if (s == "Red") return 1;
  if (s == "Green") return 2;
  if (s == "Blue") return 3;
  if (s == "Yellow") return 4;
  return 0;
}

// Here count is both the number of right presses so far and the index of the next expected one. At
// count 2 the press is compared with kAnswer[2]; a wrong colour sets count to 0 and is not tried
// as the first press of a new attempt. True comes back only for the press that completes the
// order.
bool Obj_Leaf_Color::Press(int& count, const std::string& s) {
  // The range is tested before the index is used, since iCount is a reflected field and could hold
  // a value from outside this method.
  if (count < 0 || count >= static_cast<int>(kAnswer.size()) ||
      ColorNumber(s) != kAnswer[static_cast<size_t>(count)]) {
    count = 0;
    return false;
  }
  if (++count < static_cast<int>(kAnswer.size())) return false;
  count = 0;
  return true;
}

void Obj_Leaf_Color::Action_Buttons(const std::string& s) {
  tapobj::PlaySE(ac_Switch);
  // Tested after the sound, so the buttons still click once the puzzle is solved but no longer
  // count.
  if (tapobj::StoryFlag("LeafColorUnLock")) return;
  if (Press(iCount, s)) StartCoroutine(Solved());
}

nw::Co Obj_Leaf_Color::Solved() {
  tapobj::PlaySE(ac_NestStage);
  gimmick::SaveStory("LeafColorUnLock");
  Block(true);
  co_await nw::Wait(kWordAfter);
  // Input is freed before the remark is spoken, not after it.
  Block(false);
  gimmick::Say(kUnlocked.Lines());
}
