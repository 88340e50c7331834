// The sign that the house goes on below the screen once the crypt has been found: at the house
// level the crypt lies under the footer, and a player who never drags the house would never see
// it. A tab on the footer's top edge, with an arrow bobbing down, shows while the crypt is revealed
// and hidden under the footer, until the player has been into it; a tap on it brings the crypt up
// above the footer, as a drag of the house would.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

class Obj_Crypt_Cue : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Cue)

 public:
  static constexpr float kScrollSeconds = 0.8f;
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kBobUnits = 5;
  static constexpr float kBobSeconds = 0.6f;
  // The crypt counts as out of sight while less than this share of it stands above the footer.
  static constexpr float kInSight = 0.35f;

  nw::Ref<nw::GameObject> oTab;    // the tab (its button), shown and hidden
  nw::Ref<nw::GameObject> oArrow;  // the arrow on it
  nw::Ref<nw::GameObject> oView;   // the house view, with its Game_TapScroll
  nw::Ref<nw::GameObject> oCrypt;  // the crypt in the house view
  nw::Ref<nw::GameObject> oBelow;  // the footer the crypt hides under
  nw::SoundClip ac_Switch;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Update() override;
  void Push_Cue();
  bool Shown() const { return shown_; }

 private:
  // At the house level (nothing zoomed, the zoom back at scale 1) with the crypt under the footer.
  bool Hidden() const;
  void Show(bool on);

  bool candidate_ = false;  // Hidden() in the last frame
  bool due_ = false;        // revealed and not yet visited, as last read
  bool shown_ = false;
  float arrowY_ = 0;
  nw::Tween bob_, fade_;
};
