// A remark on tap, 0.5 s after it: at every tap, or, with a speech flag in OunUnlock, only until
// that flag is set (the flag is saved at the tap, so the remark never comes again). The remark is
// the line in Word, or, with Remark set, the lines of a room's texts ("room/Name": the remark Name
// in content/rooms/<room>/texts.yaml).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_Word : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Word)

 public:
  static constexpr float kDelay = 0.5f;

  std::string OunUnlock;  // speech flag; empty: the remark comes at every tap
  std::string Word;
  std::string Remark;  // "room/Name"; empty: Word

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Action();

 private:
  void Say();
};
