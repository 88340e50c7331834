#include "ads/Ad_NoBanner.h"

#include "ads/Ad_Manager.h"

NW_REGISTER_COMPONENT(Ad_NoBanner)

void Ad_NoBanner::OnEnable() {
  if (Ad_Manager::instance) Ad_Manager::instance->BannerView(false);
}

void Ad_NoBanner::OnDisable() {
  if (Ad_Manager::instance) Ad_Manager::instance->BannerView(true);
}
