#include "ui/TextColor.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

NW_REGISTER_COMPONENT(TextColor)

void TextColor::Start() {
  if (auto* text = gameObject().GetComponent<nw::Text>()) text->color = cColor;
}
