// A popup that shows an item being obtained: opens and closes like PopContents, without a sound,
// over the filter of its parent (a PopBgFilter_Items), which it always fades in.
#pragma once
#include <string>

#include "game/PopAnimation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class PopBgFilter_Items;

class PopContents_Items : public nw::Component {
  NW_COMPONENT_BODY(PopContents_Items)

 public:
  Animation_Type Open_Type = Animation_Type::Fade;
  Animation_Type Close_Type = Animation_Type::Fade;
  nw::Ref<nw::CanvasGroup> canvasGroup;
  std::string send_string;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Push_PopOpen(const std::string& str);
  void Push_PopClose();

 private:
  PopBgFilter_Items* ParentFilter() const;
  nw::Sequence animation_;
};
