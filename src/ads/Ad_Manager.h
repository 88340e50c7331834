// Rewarded videos and the banner. Until the advert networks are built this manager answers every
// video request with a granted reward a moment later, so every caller's flow can be played.
#pragma once
#include "platform/Component.h"
#include "platform/Reflect.h"

class Ad_Manager : public nw::Component {
  NW_COMPONENT_BODY(Ad_Manager)

 public:
  static inline Ad_Manager* instance = nullptr;
  bool TestMode = true;
  // 0 no result yet, 1 watched to its reward, 2 ended without reward.
  int xReward = 0;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnDestroy() override;
  void Video_Play();
  void Video_Request() {}  // the stand-in always has a video ready

 private:
  void GrantReward() { xReward = 1; }
};

class Ad_NetworkA : public nw::Component {
  NW_COMPONENT_BODY(Ad_NetworkA)

 public:
  static inline Ad_NetworkA* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

class Ad_NetworkB : public nw::Component {
  NW_COMPONENT_BODY(Ad_NetworkB)

 public:
  static inline Ad_NetworkB* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
