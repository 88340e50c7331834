/*
 * Shows the house, a room or a piece of furniture by moving and scaling the object this component
 * sits on. The level is kept in M_Static: NowZoom names it, NowRoom and NowFurniture hold the last
 * ones entered, and bScroll is false while zoomed in by a tap. Room and furniture buttons get the
 * controller from Find, call ZoomIn and write NowZoom and their own reference themselves.
 * Push_ZoomReset and ZoomResetHome read these to put the buttons back.
 */
#include "game/Game_Zoom.h"

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_TapScroll.h"
#include "game/Game_Zoom_Rooms.h"
#include "platform/scene/World.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Game_Zoom)

void Game_Zoom::Reflect(nw::Reflector& r) {
  r.Field("btn_ZoomOut", btn_ZoomOut);
  r.Field("go_Map_Clover", go_Map_Clover);
  r.Method("Push_ZoomReset", [this] { Push_ZoomReset(); });
  r.Method("DiaryInfo", [this] { DiaryInfo(); });
}

void Game_Zoom::Awake() {
  // A new scene starts on the house level: a room or furniture of an earlier scene is forgotten.
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
  // The back button waits out of sight until a zoom shows it.
  if (btn_ZoomOut) {
    btn_ZoomOut->onClick.AddListener([this] { Push_ZoomReset(); });
    btn_ZoomOut->SetEnabled(false);
  }
}

Game_Zoom* Game_Zoom::Find(nw::World& world) {
  nw::GameObject* view = world.FindByPath(kHomeViewPath);
  return view ? view->GetComponent<Game_Zoom>() : nullptr;
}

void Game_Zoom::MoveView(nw::Transform& view, nw::Vec3 pos, float scale, float seconds,
                         nw::Tween& move, nw::Tween& zoom) {
  // Both tweens of an earlier zoom must stop first, or they would go on writing the same position
  // and scale and pull the view off its new target.
  move.Kill();
  zoom.Kill();
  move = nw::DOLocalMove(view, pos, seconds);
  zoom = nw::DOScale(view, nw::Vec3{scale, scale, 1}, seconds);
}

nw::Tween Game_Zoom::MoveY(nw::Transform& t, float y, float seconds) {
  return t.isRect() ? nw::DOAnchorPosY(t, y, seconds) : nw::DOLocalMoveY(t, y, seconds);
}

void Game_Zoom::ZoomIn(float f, float v2_x, float v2_y) {
  MoveView(transform(), {v2_x, v2_y, 0}, f, kZoomSeconds, move_, zoom_);
  ZoomButtonAni(true);
  M_Static::bScroll = false;
}

// Shares move_ and zoom_ with ZoomIn, so whichever starts later takes over the view. NowZoom and
// the room and furniture buttons are not touched.
void Game_Zoom::EventZoom(float zoom, float v2_x, float v2_y) {
  MoveView(transform(), {v2_x, v2_y, 0}, zoom, kEventZoomSeconds, move_, zoom_);
}

void Game_Zoom::ZoomButtonAni(bool b) {
  if (btn_ZoomOut) {
    back_.Kill();
    back_ = MoveY(btn_ZoomOut->transform(), b ? kBackShownY : kBackHiddenY, kZoomSeconds);
    // Takes effect at once while the slide lasts 0.3 s, so a button on its way out no longer
    // reacts to taps.
    btn_ZoomOut->SetEnabled(b);
  }
  if (Story("ScrollCrypt"))
    if (auto* scroll = gameObject().GetComponent<Game_TapScroll>()) scroll->HandScroll(!b);
}

// With NowZoom at "Room" this goes to the house. Otherwise it runs the room's own ButtonAction
// again, which takes the scale from 5 to 2 and switches the furniture's inner tap objects off.
// That call passes through ZoomIn, which shows the back button, so hiding it for the start room
// has to come afterwards. NowRoom is kept in both cases.
void Game_Zoom::Push_ZoomReset() {
  nw::GameObject* room = M_Static::NowRoom.get();
  if (M_Static::NowZoom == "Room") {
    M_Static::bScroll = true;
    if (room) {
      SetButton(room, true);
      SetChildButtons(room, false);
    }
    ZoomButtonAni(false);
    MoveView(transform(), {0, 0, 0}, 1, kZoomSeconds, move_, zoom_);
    if (go_Map_Clover) CallOn(go_Map_Clover.get(), "PcInfo");
    return;
  }
  M_Static::NowZoom = "Room";
  if (room)
    if (auto* rooms = room->GetComponent<Game_Zoom_Rooms>()) rooms->ButtonAction();
  // In the start room, before its door is open, there is no way out and so no back button.
  if (!Story("DoorMoonOpen")) ZoomButtonAni(false);
  // Undoes the kFadeOut that zooming into the furniture gave the characters.
  AllCharactersCode(world(), act::kFadeIn);
}

void Game_Zoom::ZoomResetHome(float fSpeed) {
  M_Static::NowZoom = "Room";
  M_Static::bScroll = true;
  ZoomButtonAni(false);
  nw::GameObject* room = M_Static::NowRoom.get();
  if (room) SetButton(room, true);
  // SetChildButtons reaches one level only: this call switches off the tap objects inside the
  // furniture, the next one the furniture itself.
  if (nw::GameObject* furniture = M_Static::NowFurniture.get()) SetChildButtons(furniture, false);
  if (room) SetChildButtons(room, false);
  AllCharactersCode(world(), act::kFadeIn);
  MoveView(transform(), {0, 0, 0}, 1, fSpeed, move_, zoom_);
}

// DiaryB and DiaryC are lowered after their refresh, so later calls skip it. C also waits until
// DiaryReedB is set.
void Game_Zoom::DiaryInfo() {
  auto refreshClover = [this] {
    if (nw::GameObject* map = world().FindByPath("Asset/HomeView/gr_Clover/btn_RoomZoom"))
      CallOn(map, "ReloadMap");
  };
  // Diary B has its own guard, which nothing in the game raises; it is kept for completeness.
  if (M_Static::DiaryB && !Story("DiaryUnlock_B") && !Speak("DiaryReedB")) {
    refreshClover();
    M_Static::DiaryB = false;
  }
  if (!Story("DiaryUnlock_C") && !Speak("DiaryReedC") && M_Static::DiaryC && Speak("DiaryReedB")) {
    refreshClover();
    M_Static::DiaryC = false;
  }
}

void Game_Zoom::SetButton(nw::GameObject* go, bool on) {
  if (!go) return;
  if (auto* b = go->GetComponent<nw::Button>()) b->SetEnabled(on);
}

void Game_Zoom::SetChildButtons(nw::GameObject* go, bool on) {
  if (!go) return;
  for (auto& child : go->children()) SetButton(child.get(), on);
}

bool Game_Zoom::ButtonOn(const nw::GameObject* go) {
  if (!go) return false;
  auto* b = go->GetComponent<nw::Button>();
  return b && b->enabled();
}

bool Game_Zoom::CallOn(nw::GameObject* go, const std::string& method) {
  if (!go) return false;
  for (auto& c : go->components())
    if (c->CallMethod(method)) return true;
  return false;
}

bool Game_Zoom::Story(names::Story flag) {
  return M_Data::StoryFlag(flag);
}

bool Game_Zoom::Speak(names::Speech flag) {
  return M_Data::SpeakFlag(flag);
}

void Game_Zoom::CharacterCode(nw::GameObject* area, int code) {
  if (!area) return;
  if (auto* boy = area->GetComponent<Animation_Boy>()) boy->AniControl(code);
  if (auto* vizuda = area->GetComponent<Animation_Vizuda>()) vizuda->AniControl(code);
  if (auto* tensuke = area->GetComponent<Animation_Tensuke>()) tensuke->AniControl(code);
}

void Game_Zoom::AllCharactersCode(nw::World& world, int code) {
  for (nw::GameObject* area : world.FindGameObjectsWithTag("Character")) CharacterCode(area, code);
}
