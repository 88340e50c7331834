/*
 * Connects a tap on the room's button to a spoken remark that is shown once. ButtonAction drops
 * drags, Check decides whether there is anything new to say and starts the delay, and RoomInSpeak
 * shows the lines and saves the flag that makes Check turn away later taps. UnlockSpeak serves as
 * the key for the texts, the saved flag and the analytics event alike.
 */
#include "story/Speak_Room.h"

#include "core/M_Analytics.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Event.h"
#include "game/RoomTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Speak_Room)

const std::vector<std::string>& Speak_Room::Lines(const std::string& key) {
  return RoomTexts::Game().Entry(key);
}

void Speak_Room::Reflect(nw::Reflector& r) {
  r.Field("UnlockSpeak", UnlockSpeak);
  // Check passes this same string to Invoke, so the two must stay equal.
  r.Method("RoomInSpeak", [this] { RoomInSpeak(); });
}

void Speak_Room::Awake() {
  if (auto* button = gameObject().GetComponent<nw::Button>()) {
    // The listener holds a Ref instead of a bare this, so a click that arrives after the component
    // is gone does nothing.
    nw::Ref<Speak_Room> self(this);
    button->onClick.AddListener([self] {
      if (self) self->ButtonAction();
    });
  }
}

void Speak_Room::ButtonAction() {
  if (M_Static::bScrollAction) return;
  Check();
}

void Speak_Room::Check() {
  if (Lines(UnlockSpeak).empty()) return;
  NW_NEED(M_Data::instance);
  if (M_Data::SpeakFlag(UnlockSpeak)) return;
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(true);
  Invoke("RoomInSpeak", kDelaySeconds);
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendStoryUnlock(UnlockSpeak);
}

void Speak_Room::RoomInSpeak() {
  const std::vector<std::string>& lines = Lines(UnlockSpeak);
  if (lines.empty()) return;
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(false);
  Game_Event::instance->SendWord(lines);
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Speak_UnLock(UnlockSpeak);
}
