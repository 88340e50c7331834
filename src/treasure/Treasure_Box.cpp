/*
 * Handles a press on one hiding place and the comparison of two opened boxes. The first box opened
 * records its kind and itself in Treasure_Event; the second compares itself with that record and
 * starts Found on both boxes or Mismatch on itself. Those coroutines report the result, clear the
 * record and lift NotTouch, which holds back input meanwhile. The record is shared by all boxes,
 * so it must be cleared before the next comparison.
 */
#include "treasure/Treasure_Box.h"

#include <string>

#include "core/M_Audio.h"
#include "game/Room_Zoom.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "treasure/Treasure_Event.h"
#include "ui/LightRays.h"

NW_REGISTER_COMPONENT(Treasure_Box)

namespace {
void Sound(const nw::SoundClip& clip) {
  M_Audio::Effect(clip);
}
}  // namespace

void Treasure_Box::Reflect(nw::Reflector& r) {
  r.Field("go_Open", go_Open);
  r.Field("go_Close", go_Close);
  r.Field("Light_", Light_);
  r.Field("Light_a", Light_a);
  r.Field("Light_b", Light_b);
  r.Field("ItemNumber", ItemNumber);
  r.Field("NotTouch", NotTouch);
  r.Field("ac_Open", ac_Open);
  r.Field("ac_Yes", ac_Yes);
  r.Field("ac_Not", ac_Not);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Treasure_Box::Awake() {
  auto child = [this](nw::Ref<nw::GameObject>& field, const char* path) {
    if (field) return;
    if (nw::Transform* t = transform().Find(path)) field = &t->gameObject();
  };
  child(go_Open, "Box/Open");
  child(go_Close, "Box/Close");
  child(Light_, "Light/Bg_Light");
  child(Light_a, "Light/Bg_Light/Light_a");
  child(Light_b, "Light/Bg_Light/Light_b");
  // NotTouch lies outside the box, so it is looked up under the scene's "Event_Asset" object.
  if (!NotTouch)
    if (nw::GameObject* asset = world().Find("Event_Asset"))
      if (nw::Transform* t = asset->transform().Find("NotTouch")) NotTouch = &t->gameObject();
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { ButtonAction(); });
}

Treasure_Event* Treasure_Box::Event() const {
  return Treasure_Event::Find(world());
}

nw::GameObject* Treasure_Box::Item(int i) const {
  static const char* const kItems[] = {"Item/Item_A", "Item/Item_B", "Item/Item_C", "Item/Item_D",
                                       "Item/Item_E", "Item/Item_F", "Item/Item_G"};
  const char* path = (i >= 1 && i <= 7) ? kItems[i - 1] : "Item";
  nw::Transform* t = transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void Treasure_Box::SetItemNumber(int i) {
  ItemNumber = i;
}

void Treasure_Box::SetButton(bool on) {
  if (auto* b = gameObject().GetComponent<nw::Button>()) b->SetEnabled(on);
}

// While the room's own button is enabled, a press on the box counts as a press on the room and
// goes to Room_Zoom. The box itself opens only when that button is off or absent.
void Treasure_Box::ButtonAction() {
  nw::GameObject* room = gameObject().parent();
  if (auto* b = room ? room->GetComponent<nw::Button>() : nullptr; b && b->enabled()) {
    if (auto* zoom = room->GetComponent<Room_Zoom>()) zoom->ButtonAction();
    return;
  }
  if (bGet) return;
  Treasure_Event* ev = Event();
  if (!ev) return;
  // Copied before this box can write its own entry below, so the comparison is with the box opened
  // earlier.
  OneItem = ev->iBoxItem;
  OneBox = ev->goBox;
  // The waiting box itself, woken again by a new visit to its room, is no second box.
  if (OneItem != 0 && OneBox.get() == &gameObject()) return;

  Sound(ac_Open);
  if (go_Open) go_Open->SetActive(true);
  SetButton(false);
  if (nw::GameObject* item = Item(ItemNumber)) {
    item->SetActive(true);
    item_.Kill();
    item_ = nw::DOLocalMoveY(item->transform(), kItemUpY, kItemSeconds);
  }

  // No box is waiting, so this one becomes the waiting box and stays open until a second is
  // opened.
  if (OneItem == 0) {
    ev->iBoxItem = ItemNumber;
    ev->goBox = &gameObject();
    ev->ReloadBubbles();
    return;
  }
  auto* other = OneBox ? OneBox->GetComponent<Treasure_Box>() : nullptr;
  // Both boxes run Found, so Treasure_Event::Success is called twice for a pair.
  if (OneItem == ItemNumber) {
    if (NotTouch) NotTouch->SetActive(true);
    Sound(ac_Yes);
    HideBox();
    if (other) other->HideBox();
    return;
  }
  Sound(ac_Not);
  StartCoroutine(Mismatch(nw::Ref<Treasure_Box>(other)));
}

// Input waits while the two boxes are on show: a third box opened meanwhile would be matched
// against one about to close.
nw::Co Treasure_Box::Mismatch(nw::Ref<Treasure_Box> other) {
  if (NotTouch) NotTouch->SetActive(true);
  co_await nw::Wait(1);
  // CloseBox clears only iBoxItem; goBox is released further down, and the bubbles are reloaded
  // after that because they read iBoxItem.
  if (other) other->CloseBox();
  CloseBox();
  if (NotTouch) NotTouch->SetActive(false);
  if (Treasure_Event* ev = Event()) {
    ev->iBoxItem = 0;
    ev->goBox.reset();
    ev->UnMatched();
    ev->ReloadBubbles();
  }
}

// The button works again at once, while the item takes kItemSeconds to slide back to 0. The lid
// and item are hidden only when the slide ends, so the item doesn't vanish in mid-move.
void Treasure_Box::CloseBox() {
  SetButton(true);
  if (nw::GameObject* item = Item(ItemNumber)) {
    // The callback holds references instead of this box, and checks them because the objects may
    // be gone by then.
    nw::Ref<nw::GameObject> shown(item);
    nw::Ref<nw::GameObject> open = go_Open;
    item_.Kill();
    item_ = nw::DOLocalMoveY(item->transform(), 0, kItemSeconds).OnComplete([shown, open] {
      if (shown) shown->SetActive(false);
      if (open) open->SetActive(false);
    });
  } else if (go_Open) {
    go_Open->SetActive(false);
  }
  if (Treasure_Event* ev = Event()) ev->iBoxItem = 0;
}

void Treasure_Box::HideBox() {
  StartCoroutine(Found());
}

// Timeline from the match: rays at 0.2 s, report at 1.2 s, rays and item off from 2.2 s, bubbles
// at 2.5 s. The box's button was disabled on opening and isn't enabled again here.
nw::Co Treasure_Box::Found() {
  co_await nw::Wait(0.2);
  RaysOn();
  co_await nw::Wait(1);
  if (Treasure_Event* ev = Event()) {
    ev->iBoxItem = 0;
    ev->goBox.reset();
    ev->Success();
  }
  if (NotTouch) NotTouch->SetActive(false);
  co_await nw::Wait(1);
  RaysOff();
  if (nw::GameObject* item = Item(ItemNumber)) item->SetActive(false);
  bGet = true;
  co_await nw::Wait(0.3);
  // Reads the current kind, so a box opened since NotTouch was lifted keeps its bubble.
  if (Treasure_Event* ev = Event()) ev->ReloadBubbles();
}

// The two turning sequences are built on the first call, with opposite angles, and restarted on
// later ones.
void Treasure_Box::RaysOn() {
  if (!Light_) return;
  Light_->SetActive(true);
  Light_->transform().SetLocalScale({0, 0, 1});
  nw::DOScale(Light_->transform(), nw::Vec3{1, 1, 1}, 0.1f);
  if (bLight) {
    if (Light_a) ani_Light_L = TurnForever(*Light_a, 180, kRaySeconds);
    if (Light_b) ani_Light_R = TurnForever(*Light_b, -180, kRaySeconds);
    bLight = false;
  } else {
    ani_Light_L.Restart();
    ani_Light_R.Restart();
  }
}

void Treasure_Box::RaysOff() {
  if (!Light_) return;
  nw::Ref<nw::GameObject> light = Light_;
  // The object is switched off only after shrinking; the sequences are paused, not killed, so
  // RaysOn can restart them.
  nw::DOScale(Light_->transform(), nw::Vec3{0, 0, 1}, 0.1f).OnComplete([light] {
    if (light) light->SetActive(false);
  });
  ani_Light_L.Pause();
  ani_Light_R.Pause();
}
