// The zoom of the house view ("Asset/HomeView"): the whole house, a room (scale 2) or a piece of
// furniture (scale 5), made by moving and scaling this one object; and the back button, which
// steps out one level.
//
// "The button" of an object is its Button component, switched on and off (not greyed out): a
// switched-off button lets a tap through to the nearest parent button, so on the house level a
// tap on furniture reaches its room, and on the room level a tap beside the furniture does nothing.
#pragma once
#include <string>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

namespace nw {
class World;
}  // namespace nw

class Game_Zoom : public nw::Component {
  NW_COMPONENT_BODY(Game_Zoom)

 public:
  static constexpr float kRoomScale = 2;
  static constexpr float kFurnitureScale = 5;
  static constexpr float kZoomSeconds = 0.3f;
  static constexpr float kEventZoomSeconds = 1.5f;
  static constexpr float kBackShownY = 18;
  static constexpr float kBackHiddenY = -150;
  // Where the room and furniture buttons find the zoom controller.
  static constexpr const char* kHomeViewPath = "Asset/HomeView";

  nw::Ref<nw::Button> btn_ZoomOut;
  // The Clover room's map object, told to refresh its PC notice when the player leaves a room.
  nw::Ref<nw::GameObject> go_Map_Clover;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // Moves the view to (v2_x, v2_y) at scale f over 0.3 s, shows the back button and stops the
  // house view from being dragged.
  void ZoomIn(float f, float v2_x, float v2_y);
  // The same move over 1.5 s for scripted events; the back button and dragging stay as they are.
  void EventZoom(float zoom, float v2_x, float v2_y);
  void ZoomButtonAni(bool b);
  // The back button: furniture back to its room, a room back to the house.
  void Push_ZoomReset();
  // Straight back to the house level, from any level, over fSpeed seconds.
  void ZoomResetHome(float fSpeed);
  // Refreshes the Clover room's map once per run when diary C has become readable.
  void DiaryInfo();

  // The zoom controller of the running scene, or nullptr.
  static Game_Zoom* Find(nw::World& world);

  // Helpers shared by the room and furniture buttons and the treasure scene's navigation.
  static void SetButton(nw::GameObject* go, bool on);
  // Switches the buttons of the direct children of `go`.
  static void SetChildButtons(nw::GameObject* go, bool on);
  // Whether the object's button is switched on (false when it has none).
  static bool ButtonOn(const nw::GameObject* go);
  // Calls a method registered by name on the first component of `go` that has it (parts of
  // other rooms that this navigation only nudges). False when none has it.
  static bool CallOn(nw::GameObject* go, const std::string& method);
  // Story and speech flags, false when no game state is loaded.
  static bool Story(names::Story flag);
  static bool Speak(names::Speech flag);
  // Gives the boy, Vizuda and Tensuke of a character area one animation code.
  static void CharacterCode(nw::GameObject* area, int code);
  // The same for every active character area (tag "Character").
  static void AllCharactersCode(nw::World& world, int code);

  // Moves a button up or down to `y`: the anchored position of a UI rectangle (where the screen's
  // layout puts it), the local position of anything else.
  static nw::Tween MoveY(nw::Transform& t, float y, float seconds);
  // Moves and scales the view, replacing a zoom still under way.
  static void MoveView(nw::Transform& view, nw::Vec3 pos, float scale, float seconds,
                       nw::Tween& move, nw::Tween& zoom);

 private:
  nw::Tween move_, zoom_, back_;
};
