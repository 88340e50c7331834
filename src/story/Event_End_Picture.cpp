/*
 * Plays the closing picture as one timed coroutine, started when the component is enabled. Awake
 * makes the layers and the title button transparent, and Show then brings them in step by step
 * between its waits. The two saves sit at different points of that run, so one cut short before 8
 * s makes the first save only.
 */
#include "story/Event_End_Picture.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Event_End_Picture)

void Event_End_Picture::Reflect(nw::Reflector& r) {
  r.Field("oJii", oJii);
  r.Field("oDog", oDog);
  r.Field("oBoon", oBoon);
  r.Field("oEnd", oEnd);
  r.Field("btnTitle", btnTitle);
  r.Field("ac_Wan", ac_Wan);
}

void Event_End_Picture::Awake() {
  if (auto* group = btnTitle ? btnTitle->GetComponent<nw::CanvasGroup>() : nullptr)
    group->alpha = 0;
  for (nw::Image* layer : {oJii.get(), oDog.get(), oBoon.get(), oEnd.get()})
    if (layer) layer->color = nw::Color{1, 1, 1, 0};
}

void Event_End_Picture::OnEnable() {
  StartCoroutine(Show());
}

void Event_End_Picture::SaveCleared() {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_OneEvent("GameClear");
}

void Event_End_Picture::SaveEnding() {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Story_UnLock("Ending");
}

void Event_End_Picture::Bark() {
  M_Audio::Effect(ac_Wan);
}

nw::Co Event_End_Picture::Show() {
  SaveCleared();
  co_await nw::Wait(2);
  for (nw::Image* layer : {oJii.get(), oDog.get(), oBoon.get()})
    if (layer) nw::DOFade(*layer, 1, 2);
  co_await nw::Wait(6);
  SaveEnding();
  if (oEnd) nw::DOFade(*oEnd, 1, 1);
  co_await nw::Wait(0.5f);
  Bark();
  co_await nw::Wait(3);
  if (!btnTitle) co_return;
  // Comes 11.5 s in (2 + 6 + 0.5 + 3); the button takes taps at once, while its group still needs
  // 2 s to fade in.
  if (auto* button = btnTitle->GetComponent<nw::Button>()) button->interactable = true;
  if (auto* group = btnTitle->GetComponent<nw::CanvasGroup>()) nw::DOFade(*group, 1, 2);
}
