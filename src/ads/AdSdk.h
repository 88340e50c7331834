// The two advertising networks' SDKs, as the ad classes use them.
//
// Network A serves a bottom banner and rewarded videos: initialise with an application id, then
// load, ask whether loaded and show, and hear about it through events. Network B serves rewarded
// videos only: initialise with a game id and a test flag, ask whether a placement is ready, and
// show it with a callback that tells how the video ended.
//
// No real network is reachable from the game's builds, so both SDKs are the game's own simulated
// networks (Sim_AdNetworks): they draw a real banner and a full-screen video with a countdown,
// and fill, latency and failures follow the settings (AdSim… in content/config.yaml, NW_AdSim…
// in the environment). Every event is delivered later from the frame loop, on the main thread,
// never from inside the call that caused it.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Object.h"

namespace adsdk {

// A request for an advert. The game asks for nothing special, so a request has no options.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };
};

enum class AdSize { Banner };  // the standard 320 × 50 strip
enum class AdPosition { Bottom, Top };

struct Reward {
  std::string type;
  double amount = 0;
};

namespace a {

// Starts the SDK. Loads fail while it has no (or an empty) application id.
void Initialize(const std::string& appId);

// A banner strip over the game's screens. Created by the SDK and kept for the rest of the run;
// it shows itself when an advert has loaded, unless hidden.
class BannerView : public nw::Object {
 public:
  static BannerView* Create(const std::string& adUnitId, AdSize size, AdPosition position);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;  // the player tapped the banner
  std::function<void()> OnAdClosed;   // the player came back from the advert's page
  std::function<void()> OnAdLeavingApplication;

  const std::string& adUnitId() const { return adUnitId_; }
  AdPosition position() const { return position_; }

 private:
  std::string adUnitId_;
  AdPosition position_ = AdPosition::Bottom;
};

// The SDK's one rewarded-video object.
class RewardedVideo : public nw::Object {
 public:
  static RewardedVideo* Instance();
  // Fetches a video; ignored while one is loading, loaded or on screen.
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const;
  // Plays the loaded video full screen; does nothing when none is loaded.
  void Show();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdStarted;
  std::function<void(const Reward& reward)> OnAdRewarded;  // watched to the end
  std::function<void()> OnAdClosed;                        // always last, after a reward too
  std::function<void()> OnAdLeavingApplication;
};

}  // namespace a

namespace b {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

// Starts the SDK (again: a network that has no video fetches one).
void Initialize(const std::string& gameId, bool testMode);
bool IsReady(const std::string& placementId);
// Plays the placement's video; the callback hears how it ended (Failed when nothing could play).
void Show(const std::string& placementId, const ShowOptions& options);

}  // namespace b

}  // namespace adsdk
