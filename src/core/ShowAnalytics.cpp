/*
 * Passes its Name field, set in content, to M_Analytics as a questionnaire when the component
 * starts.
 */
#include "core/ShowAnalytics.h"

#include "core/M_Analytics.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(ShowAnalytics)

void ShowAnalytics::Reflect(nw::Reflector& r) {
  r.Field("Name", Name);
}

void ShowAnalytics::Start() {
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendQuestionnaire(Name);
}
