// Reports the first display of a questionnaire panel: at its first frame it sends
// M_Analytics.SendQuestionnaire(Name).
#pragma once
#include <string>

#include "platform/scene/Component.h"

class ShowAnalytics : public nw::Component {
  NW_COMPONENT_BODY(ShowAnalytics)

 public:
  // The questionnaire this panel stands for.
  std::string Name;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
};
