/*
 * Start compares the system language with "ja" and, on a match, turns obj_EN off and obj_JP on;
 * either reference may be left unset.
 */
#include "ui/LocalizeObject.h"

#include "platform/scene/GameObject.h"
#include "platform/services/Locale.h"

NW_REGISTER_COMPONENT(LocalizeObject)

void LocalizeObject::Reflect(nw::Reflector& r) {
  r.Field("obj_EN", obj_EN);
  r.Field("obj_JP", obj_JP);
}

void LocalizeObject::Start() {
  if (nw::SystemLanguage() != "ja") return;
  if (obj_EN) obj_EN->SetActive(false);
  if (obj_JP) obj_JP->SetActive(true);
}
