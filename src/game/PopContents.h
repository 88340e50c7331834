// A popup panel that opens and closes with one of four animations over the dimming filter of its
// parent (a PopBgFilter). Its close control must call Push_PopClose (wired in the scene).
#pragma once
#include <string>

#include "game/PopAnimation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class PopBgFilter;

class PopContents : public nw::Component {
  NW_COMPONENT_BODY(PopContents)

 public:
  Animation_Type Open_Type = Animation_Type::Fade;
  Animation_Type Close_Type = Animation_Type::Fade;
  nw::SoundClip ac_Open;  // optional
  // Where it comes to rest when open, and where its slides start and end: the middle, or for the
  // game's close-ups the middle of the band between the header and the footer.
  nw::Vec2 restPosition;
  nw::Ref<nw::CanvasGroup> canvasGroup;
  std::string send_string;  // argument of the last open, for the popup's own content scripts

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Push_PopOpen(const std::string& str);
  void Push_PopClose();

 private:
  PopBgFilter* ParentFilter() const;
  nw::Sequence animation_;
  // Counted once in the filter's open popups, however often it is opened or closed.
  bool counted_ = false;
};
