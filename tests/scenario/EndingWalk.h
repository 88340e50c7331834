// The end of the game played as a player plays it, only by taps on the screen: from the roof
// ending (started by the escape in the game scene) or from the credits (the title's start button
// after the escape) through the credits, the ending with its newspaper and the end picture, to
// the title. Each step waits on the virtual clock until something can be tapped and taps it.
//
//   ending::Walk walk(driver);
//   ASSERT_TRUE(walk.FromEscapeToTitle());   // the roof ending is playing in "Game"
//   ASSERT_TRUE(walk.FromCreditsToTitle());  // "xEndRoll" has been loaded
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

namespace ending {

inline constexpr const char* kNewsButton = "Canvas/PopNews/PopGetNews/BtnNext";
inline constexpr const char* kRoomButton = "Canvas/View/HomeView/btnRoom";
inline constexpr const char* kPictureButton = "Canvas/View/HomeView/RoomSun/btnPicture";
inline constexpr const char* kTitleButton = "Canvas/EndPicture/btnTitle";

class Walk {
 public:
  // `shot` is told the name of each step as it begins, for pictures of the way (or nothing).
  explicit Walk(nw::Driver& d, std::function<void(const std::string&)> shot = nullptr)
      : d_(d), shot_(std::move(shot)) {}

  // The pages of every bubble read so far, in order.
  const std::vector<std::string>& Pages() const { return pages_; }

  // Something is shown and can be pressed now: its button is on and nothing lies over it.
  bool CanPress(const std::string& path) const {
    nw::GameObject* go = d_.Find(path);
    if (!go || !go->activeInHierarchy()) return false;
    auto* button = go->GetComponent<nw::Button>();
    nw::Vec2 at;
    if (!button || !button->interactable || !d_.ScreenCenter(go, at)) return false;
    for (nw::GameObject* hit = d_.world().events().Raycast(at); hit;
         hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
      if (hit == go) return true;
    return false;
  }

  // Plays on until `scene` is loaded: reads each bubble page once it is typed, and taps the
  // buttons of `taps` in their order, each once it can be pressed. False if `scene` is not
  // reached within `timeout` seconds of game time.
  bool PlayUntil(const std::string& scene, std::vector<std::string> taps, double timeout) {
    Shot(scene);
    for (double t = 0; t < timeout; t += kStep) {
      if (d_.world().activeScene() == scene) return true;
      const std::string next = BubbleNext();
      if (!next.empty() && CanPress(next)) {
        pages_.push_back(d_.TextOf(next.substr(0, next.size() - 4) + "Bubble/WordText"));
        d_.Tap(next);
      } else if (!taps.empty() && CanPress(taps.front())) {
        d_.Advance(0.4);  // it has just come up: let it settle
        d_.Tap(taps.front());
        taps.erase(taps.begin());
      }
      d_.Advance(kStep);
    }
    return d_.world().activeScene() == scene;
  }

  // The roof ending's remarks, then the credits.
  bool FromEscapeToCredits() { return PlayUntil("xEndRoll", {}, 120); }
  // The credits run 106 s; the ending's remarks and its newspaper; then the end picture and
  // the title button.
  bool FromCreditsToTitle(const std::string& title = "Title") {
    return PlayUntil("xEnding", {}, 120) && PlayUntil("xEnd", {kNewsButton}, 300) &&
           PlayUntil(title, {kRoomButton, kPictureButton, kTitleButton}, 60);
  }
  bool FromEscapeToTitle(const std::string& title = "Title") {
    return FromEscapeToCredits() && FromCreditsToTitle(title);
  }

 private:
  static constexpr double kStep = 0.1;

  // The tap that goes on to the next line of the word bubble "Word", wherever the scene has it.
  std::string BubbleNext() const {
    nw::GameObject* word = d_.world().Find("Word");
    return word ? word->Path() + "/Word/Next" : "";
  }
  void Shot(const std::string& step) {
    if (shot_) shot_(step);
  }

  nw::Driver& d_;
  std::function<void(const std::string&)> shot_;
  std::vector<std::string> pages_;
};

}  // namespace ending
