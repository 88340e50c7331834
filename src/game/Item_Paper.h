// The folded paper's close-up (Item_View/Paper, Item_View/PaperOpen): tapping the paper unfolds
// it for good ("GetPaperOpen"), and the bag's "Paper" becomes "PaperOpen".
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Item_Paper : public nw::Component {
  NW_COMPONENT_BODY(Item_Paper)

 public:
  nw::Ref<nw::GameObject> oPaper, oPaperOpen;
  nw::Ref<nw::Button> btnPaper;
  nw::SoundClip ac_Open;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void Action_Paper();

 private:
  void ShowOpen();
};
