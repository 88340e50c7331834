/*
 * Feeds the dogs, first in the food case's close-up and then in a timed scene in the room.
 * Button_Case uses up the selected item and notes what was fed; when the close-up is disabled,
 * those notes make it ask Map_Sun for the matching meal. Enabling a Sun_Dog_Eat object blocks
 * input and runs Scene, which ends by switching the object off, and that in turn releases the
 * input. The milk version runs the same code with its own Meals and DoneFlag.
 */
#include "rooms/sun/SunFeeding.h"

#include <string>

#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Zoom_Rooms.h"
#include "game/RoomTexts.h"
#include "game/TapObjectSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "rooms/sun/SunRoom.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Obj_Sun_FoodCase)
NW_REGISTER_COMPONENT(Sun_Dog_Eat)
NW_REGISTER_COMPONENT(Sun_Dog_Eat_Milk)

using gimmick::Block;
using gimmick::SaveStory;
using tapobj::SetShown;
using tapobj::StoryFlag;

namespace {

const RoomRemark kFoodAndKey{"sun", "FoodAndKey"};

}  // namespace

// --- Obj_Sun_FoodCase ---------------------------------------------------------------------------

void Obj_Sun_FoodCase::Reflect(nw::Reflector& r) {
  r.Field("oMilk", oMilk);
  r.Field("oFood", oFood);
  r.Field("oKey", oKey);
  r.Field("bEat", bEat);
  r.Field("bEatMilk", bEatMilk);
  r.Field("ac_Food", ac_Food);
  r.Field("ac_Milk", ac_Milk);
  r.Method("Button_Case", [this] { Button_Case(); });
}

void Obj_Sun_FoodCase::Start() {
  // The key lies in the case only between feeding the dog food and taking the key.
  SetShown(oKey, StoryFlag("FoodUnLock") && !StoryFlag("GetCardKey"));
}

// The room is reloaded first and the meal is started after it, so the scene plays over the room's
// updated state. If the room or its Map_Sun can't be found, both are skipped.
void Obj_Sun_FoodCase::OnDisable() {
  nw::GameObject* zoom = world().FindByPath(sun::kRoomZoomPath);
  auto* map = zoom ? zoom->GetComponent<Map_Sun>() : nullptr;
  if (!map) return;
  map->ReloadMap();
  if (bEat) map->DogEat();
  if (bEatMilk) map->DogEatMilk();
}

void Obj_Sun_FoodCase::Button_Case() {
  // Taken as a copy, so the name passed on below stays the same even if the selection changes
  // meanwhile.
  const std::string selected = Game_BagItem::sssSelectItem;
  if (selected == "Dog_Food") {
    tapobj::PlaySE(ac_Food);
    bEat = true;
    StartCoroutine(FoodSequence());
    gimmick::UseItem("FoodUnLock", selected);
  } else if (selected == "Milk_A") {
    tapobj::PlaySE(ac_Milk);
    bEatMilk = true;
    SetShown(oMilk, true);
    NW_NEED(M_Data::instance);
    NW_NEED(Game_Event::instance);
    {
      // The bottle comes back empty, in the slot the full one has just freed: one step.
      M_Data::Step step;
      M_Data::instance->Save_UseItem("MilkUnLock", selected);
      Game_Event::instance->BagItemAdd("Milk_B");
    }
    Game_Event::instance->BagItemRemove();
  }
}

// The food appears at once, the key after 1 second and the remark about both after 2. Input is
// blocked until just before the remark.
nw::Co Obj_Sun_FoodCase::FoodSequence() {
  Block(true);
  SetShown(oFood, true);
  co_await nw::Wait(1);
  SetShown(oKey, true);
  co_await nw::Wait(1);
  Block(false);
  gimmick::Say(kFoodAndKey.Lines());
}

// --- Sun_Dog_Eat --------------------------------------------------------------------------------

void Sun_Dog_Eat::Reflect(nw::Reflector& r) {
  r.Field("sprtVizuda", sprtVizuda);
  r.Field("sprtTensuke", sprtTensuke);
  r.Field("aniVizuda", aniVizuda);
  r.Field("aniTensuke", aniTensuke);
  r.Field("Area_Character", Area_Character);
  r.Field("oDogFoodMap", oDogFoodMap);
}

void Sun_Dog_Eat::OnEnable() {
  Block(true);
  // Back to the whole room, where the bowl stands in front of the case.
  if (nw::GameObject* room = world().FindByPath(sun::kRoomZoomPath))
    if (auto* zoom = room->GetComponent<Game_Zoom_Rooms>()) zoom->TapZoomSend();
  for (nw::GameObject* area : world().FindGameObjectsWithTag("Character"))
    if (auto* boy = area->GetComponent<Animation_Boy>()) boy->AniControl(act::kFadeIn);
  StartCoroutine(Scene());
}

void Sun_Dog_Eat::Start() {
  // White with zero alpha: the sprites keep their own colours but can't be seen until Fade(1)
  // brings them in.
  for (const auto& sprite : {sprtVizuda, sprtTensuke})
    if (sprite) sprite->color = nw::Color{1, 1, 1, 0};
}

// Releasing the input here rather than in Scene covers both the normal end and the object being
// switched off halfway.
void Sun_Dog_Eat::OnDisable() {
  Block(false);
}

void Sun_Dog_Eat::Play(const char* state) {
  for (const auto& animator : {aniVizuda, aniTensuke})
    if (animator) animator->Play(state, 0, 0);
}

void Sun_Dog_Eat::Fade(float alpha) {
  for (const auto& sprite : {sprtVizuda, sprtTensuke})
    if (sprite) nw::DOFade(*sprite, alpha, 0.3f);
}

// With Meals {2, 2} the dogs wait 1 second, eat 2, wait 1, eat 2 and wait 1; with the last half
// second that makes 7.5. The milk's {3} gives 1 + 3 + 1 + 0.5, or 5.5.
nw::Co Sun_Dog_Eat::Scene() {
  SetShown(oDogFoodMap, true);
  Play("inu_Wait");
  Fade(1);
  co_await nw::Wait(1);
  const std::vector<float> meals = Meals();
  for (size_t i = 0; i < meals.size(); ++i) {
    Play("inu_Eat");
    co_await nw::Wait(meals[i]);
    // The last meal skips the pause in the loop, because the wait that follows it comes below,
    // after the bowl has been taken away.
    if (i + 1 == meals.size()) break;
    Play("inu_Wait");
    co_await nw::Wait(1);
  }
  SetShown(oDogFoodMap, false);
  Play("inu_Wait");
  co_await nw::Wait(1);
  Fade(0);
  // The room's usual Vizuda and Tensuke are told to fade in while the eating sprites fade out, so
  // the dogs seem to stay.
  if (Area_Character) {
    if (auto* vizuda = Area_Character->GetComponent<Animation_Vizuda>())
      vizuda->AniControl(act::kFadeIn);
    if (auto* tensuke = Area_Character->GetComponent<Animation_Tensuke>())
      tensuke->AniControl(act::kFadeIn);
  }
  // Saved only after the meal, so a scene cut short before this point leaves the flag unset.
  SaveStory(DoneFlag());
  // Longer than the 0.3 second fade, which would otherwise be cut off when the object goes
  // inactive.
  co_await nw::Wait(0.5f);
  gameObject().SetActive(false);
}
