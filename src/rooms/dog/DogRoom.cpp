/*
 * Plays two scripted scenes, a cage opening and a ladder coming down, and records both in saved
 * story flags so that Start can restore their results without replaying them. Obj_Dog_Lock spends
 * stones on its sockets and raises M_Static::bJailLock when all are filled; closing it calls
 * Map_Dog::ReloadMap, which starts CageScene. CageDue draws the same conclusion from the saved
 * flags when the run-time one is gone. The ladder scene starts from a tap with Tue selected, and
 * scene_ keeps the two scenes from overlapping.
 */
#include "rooms/dog/DogRoom.h"

#include <initializer_list>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Furniture.h"
#include "game/RoomTexts.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Map_Dog)
NW_REGISTER_COMPONENT(Obj_Dog_Lock)

using gimmick::Block;
using gimmick::GraphicOf;
using gimmick::SaveStory;
using gimmick::Show;
using gimmick::Sound;
using gimmick::Story;

namespace {

const RoomRemark kLadderOutOfReach{"dog", "LadderOutOfReach"};

// The order matters: Obj_Dog_Lock::Start pairs entry i with socket i, so SetStoneA belongs to btnA
// and so on.
constexpr names::Story kStones[] = {"SetStoneA", "SetStoneB", "SetStoneC"};

void SetInteractable(const nw::Ref<nw::GameObject>& go, bool on) {
  if (auto* b = go ? go->GetComponent<nw::Button>() : nullptr) b->interactable = on;
}

void PlayFromStart(nw::GameObject* go, const char* state) {
  if (auto* ani = go ? go->GetComponent<nw::Animator>() : nullptr) ani->Play(state, 0, 0);
}

// A missing object, child or graphic gives nullptr, which the callers accept as nothing to fade.
nw::Graphic* GraphicOfChild(const nw::Ref<nw::GameObject>& go, const char* child) {
  nw::GameObject* c = go ? go->Find(child) : nullptr;
  return c ? c->GetComponent<nw::Graphic>() : nullptr;
}

void SetAlpha(nw::Graphic* g, float a) {
  if (g) g->color.a = a;
}

}  // namespace

// --- Map_Dog ------------------------------------------------------------------------------------

void Map_Dog::Reflect(nw::Reflector& r) {
  r.Field("oLock", oLock);
  r.Field("oStoneA", oStoneA);
  r.Field("oStoneB", oStoneB);
  r.Field("oStoneC", oStoneC);
  r.Field("oJailDoor", oJailDoor);
  r.Field("oLadderA", oLadderA);
  r.Field("oLadderRing", oLadderRing);
  r.Field("oTensuke", oTensuke);
  r.Field("oTensukeJel", oTensukeJel);
  r.Field("oYaneFilter", oYaneFilter);
  r.Field("oFilter", oFilter);
  r.Field("oBoyStick", oBoyStick);
  r.Field("Area_Character", Area_Character);
  r.Field("btnLockKey", btnLockKey);
  r.Field("btnTue", btnTue);
  r.Field("btn_ObjZoom_E", btn_ObjZoom_E);
  r.Field("ac_NextStage", ac_NextStage);
  r.Field("ac_Hashi", ac_Hashi);
  r.Field("ac_Wan", ac_Wan);
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("LookAtCage", [this] { LookAtCage(); });
  r.Method("Button_LadderUnLock", [this] { Button_LadderUnLock(); });
  r.Method("BoyHide", [this] { BoyHide(); });
}

Map_Dog* Map_Dog::Find(nw::World& world) {
  nw::GameObject* room = world.FindByPath(kPath);
  return room ? room->GetComponent<Map_Dog>() : nullptr;
}

// Needs no instance because it reads saved flags alone, so the lock's close-up can ask it too.
// With A and C set but not B, the loop stops at B and answers false.
bool Map_Dog::LockFull() {
  for (names::Story f : kStones)
    if (!Story(f)) return false;
  return true;
}

// InuUnLock is saved about a second into CageScene. Until then scene_ is what keeps a second start
// from being due.
bool Map_Dog::CageDue() const {
  return !scene_ && LockFull() && !Story("InuUnLock");
}

void Map_Dog::Start() {
  // The cover sits under another room's view, so it is looked up by path when the field is not
  // filled in.
  if (!oYaneFilter) oYaneFilter = world().FindByPath(kYaneFilterPath);
  StoneCheck();
  if (Story("LadderUnLock")) {
    if (oLadderA) {
      nw::Vec3 p = oLadderA->transform().localPosition();
      // Only the height changes, to the same -14 that LadderScene's pull ends at; x and z keep
      // their placed values.
      oLadderA->transform().SetLocalPosition({p.x, kLadderDownY, p.z});
    }
    Show(oLadderRing, false);
    Show(oYaneFilter, false);
    Show(oFilter, false);
  }
  // With Tensuke still caged the rest of Start is skipped. A cage that is already due is not
  // opened here either; that waits for LookAtCage or ReloadMap.
  if (!Story("InuUnLock")) {
    Show(oTensukeJel, true);
    PlayFromStart(TensukeDefo(), "inu_Wait");
    return;
  }
  Show(oTensukeJel, false);
  if (oJailDoor) {
    // From here the room is put straight into the state CageScene leaves behind: door open, lock
    // gone and its button dead.
    nw::Vec3 p = oJailDoor->transform().localPosition();
    oJailDoor->transform().SetLocalPosition({kDoorOpenX, p.y, p.z});
  }
  Show(oLock, false);
  SetInteractable(btnLockKey, false);
  // Tensuke is out: the stick in the cage can be reached.
  Show(btnTue, false);
}

void Map_Dog::StoneCheck() {
  Show(oStoneA, Story("SetStoneA"));
  Show(oStoneB, Story("SetStoneB"));
  Show(oStoneC, Story("SetStoneC"));
}

void Map_Dog::ReloadMap() {
  StoneCheck();
  if (Story("InuUnLock")) Show(oLock, false);
  // The run-time flag is lost when the app ends between the third stone and the close-up
  // closing; the saved stones then open the cage as well.
  if (M_Static::bJailLock || CageDue()) {
    // Cleared even when a scene is running and the cage cannot open yet. Nothing is lost by that:
    // the saved stones keep CageDue true once that scene has ended, so a later reload opens the
    // cage.
    M_Static::bJailLock = false;
    if (!scene_) StartCoroutine(CageScene());
  }
  if (Story("InuUnLock")) {
    Show(oTensukeJel, false);
    SetInteractable(btnLockKey, false);
  }
}

// Only schedules the work. ReloadMap makes its own test when the delay is over, so a cage opened
// in between does not open twice.
void Map_Dog::LookAtCage() {
  if (!CageDue()) return;
  // After the zoom into the cage has settled.
  Invoke("ReloadMap", Game_Zoom::kZoomSeconds + 0.2f);
}

// The caged Tensuke's moving part, or nullptr when it is absent; the scenes test for that and keep
// their timing without him.
nw::GameObject* Map_Dog::TensukeDefo() const {
  return oTensukeJel ? oTensukeJel->Find("Defo") : nullptr;
}

nw::Co Map_Dog::CageScene() {
  scene_ = true;
  Block(true);
  Show(oLock, false);
  if (oJailDoor) nw::DOLocalMoveX(oJailDoor->transform(), kDoorOpenX, kDoorSeconds);
  co_await nw::Wait(kDoorSeconds);
  Sound(ac_NextStage);
  // Saved once the door is open. A run that ends before this point still has CageDue true and
  // plays the scene again, while one that ends after it finds the open cage in Start.
  SaveStory("InuUnLock");
  co_await nw::Wait(1);

  Game_Zoom::AllCharactersCode(world(), act::kFadeIn);
  co_await nw::Wait(2);

  if (Game_Zoom* zoom = Game_Zoom::Find(world())) zoom->Push_ZoomReset();
  // Blocked again right after the zoom reset, so that input stays shut for the walk and the
  // greeting.
  Block(true);
  nw::GameObject* defo = TensukeDefo();
  if (defo) {
    PlayFromStart(defo, "inu_Walk_Y");
    nw::Transform& t = defo->transform();
    // The three moves take 0.5 + 0.2 + 0.2 = 0.9 s, the same as the wait that follows. Changing
    // one means changing the other, or the greeting starts in mid-step.
    nw::DOSequence()
        .Append(nw::DOLocalMoveX(t, -5, 0.5f))
        .Append(nw::DOLocalMove(t, {-8.5f, 2.7f, 0}, 0.2f))
        .Append(nw::DOLocalMove(t, {-14.5f, -2.1f, 0}, 0.2f));
  }
  co_await nw::Wait(0.9f);
  SaveStory("DiaryUnlock_B");
  // Awaited rather than started on its own, so scene_ stays true until the greeting has finished.
  co_await Greeting();
  scene_ = false;
}

nw::Co Map_Dog::Greeting() {
  Show(btnTue, false);
  if (Area_Character) {
    if (auto* boy = Area_Character->GetComponent<Animation_Boy>()) boy->AniControl(act::kFadeIn);
    if (auto* vizuda = Area_Character->GetComponent<Animation_Vizuda>())
      vizuda->AniControl(act::kFadeIn);
  }
  nw::GameObject* defo = TensukeDefo();
  PlayFromStart(defo, "inu_Wait");
  co_await nw::Wait(1);

  Sound(ac_Wan);
  if (defo) {
    nw::Transform& t = defo->transform();
    // A small hop on the spot where the walk ended: y goes from -2.1 up to 0 and back, 0.1 s each
    // way, with x held at -14.5.
    nw::DOSequence()
        .Append(nw::DOLocalMove(t, {-14.5f, 0, 0}, 0.1f))
        .Append(nw::DOLocalMove(t, {-14.5f, -2.1f, 0}, 0.1f));
  }
  co_await nw::Wait(1);

  if (nw::Graphic* g = defo ? defo->GetComponent<nw::Graphic>() : nullptr)
    nw::DOColor(*g, nw::Color{1, 1, 1, 0}, 0.3f);
  // The Tensuke who walks with the boy from now on comes in from nothing where the caged one
  // fades.
  SetAlpha(GraphicOfChild(oTensuke, "Defo"), 0);
  // Shown only after its alpha is 0, so it does not appear at full strength for a moment before
  // the fade in.
  Show(oTensuke, true);
  if (auto* tensuke = Area_Character ? Area_Character->GetComponent<Animation_Tensuke>() : nullptr)
    tensuke->AniControl(act::kFadeIn);
  // The cage stands empty: its lock has nothing more to show.
  SetInteractable(btnLockKey, false);
  // Input returns while the caged figure is still fading. For these last 0.3 s scene_ is still
  // true, so a tap on the ladder is ignored.
  Block(false);
  co_await nw::Wait(0.3f);
  // Hidden after the 0.3 s wait, which matches the colour fade above.
  Show(oTensukeJel, false);
}

void Map_Dog::Button_LadderUnLock() {
  // Silent when the ladder is already down or a scene is running; the remark is kept for a tap
  // that could have worked with the right item.
  if (Story("LadderUnLock") || scene_) return;
  if (Game_BagItem::sssSelectItem == "Tue") {
    StartCoroutine(LadderScene());
    return;
  }
  gimmick::Say(kLadderOutOfReach.Lines());
}

nw::Co Map_Dog::LadderScene() {
  scene_ = true;
  Block(true);
  if (auto* corner = btn_ObjZoom_E ? btn_ObjZoom_E->GetComponent<Game_Zoom_Furniture>() : nullptr)
    corner->ButtonAction();
  Show(oBoyStick, true);
  nw::GameObject* boyDefo = oBoyStick ? oBoyStick->Find("Defo") : nullptr;
  PlayFromStart(boyDefo, "boy_Action_Stick");
  if (nw::Graphic* g = GraphicOfChild(oBoyStick, "Defo")) {
    g->color.a = 0;
    nw::DOFade(*g, 1, 0.3f);
  }
  Sound(ac_Hashi);
  if (oLadderA) nw::DOLocalMoveY(oLadderA->transform(), kLadderDownY, kLadderSeconds);
  co_await nw::Wait(kLadderSeconds);
  // Called when the pull has finished, and before the long camera part, so leaving during that
  // part does not undo the ladder.
  LadderDown();
  // The rest of a 4.5 s span counted from the start of the pull: 4.5 - 3 = 1.5 s. A kLadderSeconds
  // above 4.5 would make this negative.
  co_await nw::Wait(4.5f - kLadderSeconds);

  if (nw::GameObject* view = world().FindByPath(Game_Zoom::kHomeViewPath)) {
    nw::DOLocalMove(view->transform(), {0, -240, 0}, 2);
    nw::DOScale(view->transform(), nw::Vec3{2, 2, 1}, 2);
  }
  co_await nw::Wait(3);

  Sound(ac_NextStage);
  // The fade outlasts this coroutine, so its callback carries its own copy of the reference; the
  // cover below does the same.
  nw::Ref<nw::GameObject> filter = oFilter;
  if (nw::Graphic* g = GraphicOf(filter)) {
    nw::DOFade(*g, 0, 3).OnComplete([filter] { Show(filter, false); });
  } else {
    Show(filter, false);
  }
  nw::Ref<nw::GameObject> cover = oYaneFilter;
  if (auto* group = cover ? cover->GetComponent<nw::CanvasGroup>() : nullptr) {
    nw::DOFade(*group, 0, 3).OnComplete([cover] { Show(cover, false); });
  } else {
    Show(cover, false);
  }
  co_await nw::Wait(2);

  // This only starts a 0.2 s fade. The object is switched off after a wait of the same length,
  // since hiding it at once would cut the fade.
  BoyHide();
  co_await nw::Wait(0.2f);
  Show(oBoyStick, false);

  if (Game_Zoom* zoom = Game_Zoom::Find(world())) zoom->Push_ZoomReset();
  Block(false);
  scene_ = false;
}

// The ladder down and the stick used up in one step: a stop during the pull keeps the stick.
void Map_Dog::LadderDown() {
  Show(oLadderRing, false);
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_UseItem("LadderUnLock", "Tue");
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
}

void Map_Dog::BoyHide() {
  if (nw::Graphic* g = GraphicOfChild(oBoyStick, "Defo")) nw::DOFade(*g, 0, 0.2f);
}

// --- Obj_Dog_Lock -------------------------------------------------------------------------------

void Obj_Dog_Lock::Reflect(nw::Reflector& r) {
  r.Field("oLock", oLock);
  r.Field("oPin", oPin);
  r.Field("btnA", btnA);
  r.Field("btnB", btnB);
  r.Field("btnC", btnC);
  r.Field("ac_Key", ac_Key);
  r.Field("ac_UnLock", ac_UnLock);
  r.Field("ac_Tap", ac_Tap);
  r.Method("ButtonStoneA", [this] { ButtonStoneA(); });
  r.Method("ButtonStoneB", [this] { ButtonStoneB(); });
  r.Method("ButtonStoneC", [this] { ButtonStoneC(); });
}

void Obj_Dog_Lock::Start() {
  // Pointers to the fields, so that one loop can walk the sockets and kStones by the same index.
  const nw::Ref<nw::GameObject>* sockets[] = {&btnA, &btnB, &btnC};
  for (int i = 0; i < 3; ++i) {
    if (!Story(kStones[i])) continue;
    SetInteractable(*sockets[i], false);
    if (nw::GameObject* socket = sockets[i]->get())
      if (nw::GameObject* stone = socket->Find("Stone")) stone->SetActive(true);
  }
  // The lock dropped in a run that ended before the cage could open.
  if (Map_Dog::LockFull()) {
    Show(oLock, false);
    Show(oPin, false);
  }
}

// This is where the lock hands over to the room: ReloadMap finds bJailLock raised by Check and
// starts the cage scene once the close-up is gone.
void Obj_Dog_Lock::OnDisable() {
  // Absent only while the scene is being taken down.
  if (Map_Dog* map = Map_Dog::Find(world())) map->ReloadMap();
}

void Obj_Dog_Lock::ButtonStoneA() {
  SetStone(btnA, "SetStoneA");
}

void Obj_Dog_Lock::ButtonStoneB() {
  SetStone(btnB, "SetStoneB");
}

void Obj_Dog_Lock::ButtonStoneC() {
  SetStone(btnC, "SetStoneC");
}

// Any of the three stones fits any socket.
void Obj_Dog_Lock::SetStone(const nw::Ref<nw::GameObject>& socket, names::Story flag) {
  // An own copy, so the stone that is tested below is the one that is spent, whatever happens to
  // the selection on the way.
  const std::string stone = Game_BagItem::sssSelectItem;
  if (Story(flag)) return;
  if (stone != "Kakera_A" && stone != "Kakera_B" && stone != "Kakera_C") {
    Sound(ac_Tap);
    return;
  }
  Sound(ac_Key);
  SetInteractable(socket, false);
  NW_NEED(M_Data::instance);
  // The flag names the socket and the item names the stone, and the two need not match: Kakera_C
  // put into the first socket saves SetStoneA and uses up Kakera_C.
  M_Data::instance->Save_UseItem(flag, stone);
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
  if (nw::GameObject* s = socket ? socket->Find("Stone") : nullptr) s->SetActive(true);
  // Has to follow the save, because LockFull reads the stored flags and would otherwise miss the
  // stone just placed.
  Check();
}

void Obj_Dog_Lock::Check() {
  if (!Map_Dog::LockFull()) return;
  // Raised before the animation begins, so closing the view while the lock is still falling opens
  // the cage all the same.
  M_Static::bJailLock = true;
  Sound(ac_UnLock);
  drop_.Kill();
  drop_ = nw::DOSequence();
  if (oLock) drop_.Append(nw::DOLocalMoveY(oLock->transform(), kDropY, kDropSeconds));
  // Appended, so it waits for the 0.5 s fall; the fades and the pin's slide are joined to this
  // second step. With lock and pin present the whole takes 1 s.
  if (oLock) drop_.Append(nw::DOLocalMoveX(oLock->transform(), kAwayX, kDropSeconds));
  if (auto* group = oLock ? oLock->GetComponent<nw::CanvasGroup>() : nullptr)
    drop_.Join(nw::DOFade(*group, 0, kDropSeconds));
  if (oPin) drop_.Join(nw::DOLocalMoveX(oPin->transform(), kAwayX, kDropSeconds));
  if (nw::Graphic* pin = GraphicOf(oPin)) drop_.Join(nw::DOFade(*pin, 0, kDropSeconds));
}
