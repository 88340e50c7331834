#include "ads/Ad_NoBanner.h"

#include "ads/Ad_Manager.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Ad_NoBanner)

void Ad_NoBanner::OnEnable() {
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->BannerView(false);
}

void Ad_NoBanner::OnDisable() {
  // Also called while the process shuts down, after the managers have gone.
  if (Ad_Manager::instance) Ad_Manager::instance->BannerView(true);
}
