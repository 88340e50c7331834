// The zoom of the house view ("Asset/HomeView"): the whole house, a room (scale 2) or a piece of
// furniture (scale 5), made by moving and scaling this one object; and the back button, which
// steps out one level.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace nw {
class Button;
class World;
}  // namespace nw

class Game_Zoom : public nw::Component {
  NW_COMPONENT_BODY(Game_Zoom)

 public:
  nw::Ref<nw::Button> btn_ZoomOut;
  // The Clover room's map object, told to refresh its PC notice when the player leaves a room.
  nw::Ref<nw::GameObject> go_Map_Clover;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // Moves the view to (v2_x, v2_y) at scale f over 0.3 s and shows the back button.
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

  // Helpers shared by the room and furniture buttons and the treasure scene's navigation.
  // "The button" of an object is its Button component; switching it off lets taps through to
  // the nearest parent button, as on the house level a tap on furniture opens its room.
  static void SetButton(nw::GameObject* go, bool on);
  static void SetChildButtons(nw::GameObject* go, bool on);
  // Whether the object's button is switched on (false when it has none).
  static bool ButtonOn(const nw::GameObject* go);
  // Calls a method registered by name on the object's component of type `type` (any component
  // when empty); for parts of other rooms that this navigation only nudges. False when none has it.
  static bool CallOn(nw::GameObject* go, const std::string& method, const std::string& type = "");
  // Story flag, false when no game state is loaded.
  static bool Story(const std::string& flag);
  // Gives the boy, Vizuda and Tensuke of a character area one animation code.
  static void CharacterCode(nw::GameObject* area, int code);
  // The same for every active character area (tag "Character").
  static void AllCharactersCode(nw::World& world, int code);

 private:
  void MoveView(nw::Vec3 pos, float scale, float seconds);
};
