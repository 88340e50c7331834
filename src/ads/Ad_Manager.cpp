/*
 * Passes the game's advert calls on to the two network drivers and keeps the single result,
 * xReward, that callers poll. Playing a video sets awaitingResult_; the driver later calls
 * Video_Reward, which turns the first report into 1 or 2 and books the next request. The drivers
 * reach this object through instance, which is set in Awake.
 */
#include "ads/Ad_Manager.h"

#include "ads/Ad_NetworkA.h"
#include "ads/Ad_NetworkB.h"
#include "platform/App.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Ad_Manager)

Ad_Manager::~Ad_Manager() {
  if (instance == this) instance = nullptr;
}

void Ad_Manager::Reflect(nw::Reflector& r) {
  r.Field("TestMode", TestMode);
  r.Method("Video_Request", [this] { Video_Request(); });
}

void Ad_Manager::Awake() {
  instance = this;
  if (nw::App* app = nw::App::Current(); app && app->config().Has("AdTestMode"))
    TestMode = app->config().GetBool("AdTestMode");
}

std::string Ad_Manager::Setting(const char* key) {
  nw::App* app = nw::App::Current();
  return app ? app->config().GetString(key) : std::string();
}

void Ad_Manager::Start() {
  Video_Request();
  xReward = 0;
}

// Both networks live on the manager object with this one.
void Ad_Manager::Video_Request() {
  NW_NEED(Ad_NetworkA::instance);
  NW_NEED(Ad_NetworkB::instance);
  if (!Ad_NetworkA::instance->Video_Check()) Ad_NetworkA::instance->Video_Request();
  if (!Ad_NetworkB::instance->Video_Check()) Ad_NetworkB::instance->Video_Request();
}

bool Ad_Manager::Video_Check() {
  xReward = 0;
  NW_NEED(Ad_NetworkA::instance, false);
  NW_NEED(Ad_NetworkB::instance, false);
  return Ad_NetworkA::instance->Video_Check() || Ad_NetworkB::instance->Video_Check();
}

void Ad_Manager::Video_Play() {
  xReward = 0;
  NW_NEED(Ad_NetworkA::instance);
  NW_NEED(Ad_NetworkB::instance);
  if (Ad_NetworkA* a = Ad_NetworkA::instance; a->Video_Check()) {
    // Set before the driver plays, so that a result reported from inside the call would still
    // count.
    awaitingResult_ = true;
    a->Video_Play();
  } else if (Ad_NetworkB* b = Ad_NetworkB::instance; b->Video_Check()) {
    awaitingResult_ = true;
    b->Video_Play();
  }
}

void Ad_Manager::Video_Reward(bool b) {
  // Network A can report a reward and later the close of the same video: the first sets xReward to
  // 1 and clears the flag, so the second cannot turn it into 2.
  if (!awaitingResult_) return;
  awaitingResult_ = false;
  xReward = b ? 1 : 2;
  Invoke("Video_Request", kRequestAfterResult);
}

void Ad_Manager::Play_NetworkB() {
  NW_NEED(Ad_NetworkB::instance);
  if (Ad_NetworkB* b = Ad_NetworkB::instance; b->Video_Check()) {
    awaitingResult_ = true;
    b->Video_Play();
  }
}

void Ad_Manager::BannerView(bool _b) {
  NW_NEED(Ad_NetworkA::instance);
  Ad_NetworkA::instance->Ad_Banner(_b);
}
