/*
 * The work sits in OnEnable, not Start, so showing the object again repeats the remark.
 */
#include "game/Obj_Auto_Word.h"

#include "game/TapObjectSupport.h"

NW_REGISTER_COMPONENT(Obj_Auto_Word)

void Obj_Auto_Word::Reflect(nw::Reflector& r) {
  r.Field("Word", Word);
}

void Obj_Auto_Word::OnEnable() {
  tapobj::SayLineLater(*this, Word, kDelay);
}
