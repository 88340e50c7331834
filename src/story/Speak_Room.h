// The boy's remark the first time he enters a room. Sits on the room's button, whose click it
// listens to itself. A tap puts up the event block panel at once; 2 s later the remark is shown
// and its speech flag saved, so a game left in those 2 s shows the remark again next time.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Speak_Room : public nw::Component {
  NW_COMPONENT_BODY(Speak_Room)

 public:
  static constexpr float kDelaySeconds = 2;

  // The room's speech flag: "RoomClover", "RoomSun", "RoomLeaf", "RoomDia", "RoomDog",
  // "RoomCrypt" or "RoomYane". Any other value does nothing.
  std::string UnlockSpeak;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // The button's click; ignored while the touch is a drag of the house view.
  void ButtonAction();

  // The remark of a room key, from the room's texts.yaml; empty for a value that is not one of the
  // seven keys.
  static const std::vector<std::string>& Lines(const std::string& key);

 private:
  void Check();
  void RoomInSpeak();
};
