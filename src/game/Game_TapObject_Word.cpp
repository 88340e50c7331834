/*
 * Speaks a remark shortly after a tap, at every tap or just once, depending on whether OunUnlock
 * names a speech flag.
 */
#include "game/Game_TapObject_Word.h"

#include "core/M_Data.h"
#include "game/TapObjectSupport.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_TapObject_Word)

void Game_TapObject_Word::Reflect(nw::Reflector& r) {
  r.Field("OunUnlock", OunUnlock);
  r.Field("Word", Word);
  r.Field("Remark", Remark);
  r.Method("Action", [this] { Action(); });
}

void Game_TapObject_Word::Awake() {
  tapobj::OnOwnClick(*this, [this] { Action(); });
}

void Game_TapObject_Word::Action() {
  if (OunUnlock.empty()) {
    Say();
    return;
  }
  if (tapobj::SpeakFlag(OunUnlock)) return;
  NW_NEED(M_Data::instance);
  Say();
  // Saved while the remark is still waiting out its delay, so a second quick tap finds the flag
  // set and does not queue it again.
  M_Data::instance->Save_Speak_UnLock(OunUnlock);
}

void Game_TapObject_Word::Say() {
  if (Remark.empty()) {
    tapobj::SayLineLater(*this, Word, kDelay);
    return;
  }
  tapobj::SayRemarkLater(*this, Remark, kDelay);
}
