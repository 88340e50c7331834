#include "game/Game_TapObject_Word.h"

#include "core/M_Data.h"
#include "game/TapObjectSupport.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_TapObject_Word)

void Game_TapObject_Word::Reflect(nw::Reflector& r) {
  r.Field("OunUnlock", OunUnlock);
  r.Field("Word", Word);
  r.Method("Action", [this] { Action(); });
}

void Game_TapObject_Word::Awake() {
  tapobj::OnOwnClick(*this, [this] { Action(); });
}

void Game_TapObject_Word::Action() {
  if (OunUnlock.empty()) {
    tapobj::SayLineLater(*this, Word, kDelay);
    return;
  }
  if (tapobj::SpeakFlag(OunUnlock)) return;
  NW_NEED(M_Data::instance);
  tapobj::SayLineLater(*this, Word, kDelay);
  M_Data::instance->Save_Speak_UnLock(OunUnlock);
}
