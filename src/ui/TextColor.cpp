/*
 * Start copies cColor into the text once, so a later change of cColor does not reach it; an object
 * without a text is left alone.
 */
#include "ui/TextColor.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(TextColor)

void TextColor::Start() {
  if (auto* text = gameObject().GetComponent<nw::Text>()) text->color = cColor;
}
