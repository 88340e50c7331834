// The hint and the walkthrough of each of the 21 gimmicks, on the game scene's object "Event".
// The texts are kept with the rooms' content (game/RoomTexts.h).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_HintText : public nw::Component {
  NW_COMPONENT_BODY(Game_HintText)

 public:
  static constexpr int kGimmicks = 21;

  void Reflect(nw::Reflector&) override {}
  // Texts of gimmick i (1 to 21); any other number gives the empty text.
  std::string GimmickHint(int i) const;
  std::string GimmickAnswer(int i) const;
};
