// Random play for stress runs: a seeded player that taps, drags and waits through the real input
// path, and a watch over the saved state that every step of play must keep.
#pragma once
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

class M_Data;
class PopWord;

namespace nwtest {

// Keeps every log line with its level while alive; restores the previous sink when destroyed.
class LevelLog {
 public:
  LevelLog();
  ~LevelLog();
  LevelLog(const LevelLog&) = delete;
  LevelLog& operator=(const LevelLog&) = delete;

  // Error lines logged since the last call.
  std::vector<std::string> TakeErrors();
  // Warning lines so far, each once.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

// One move of the random player, as it is told in a failure report.
struct PlayStep {
  std::string scene;   // active scene before the move
  std::string what;    // "tap Title/Canvas/...", "tap (120, 400)", "drag ...", "wait 1.2 s"
  double seconds = 0;  // game time (unscaled) when the move started
};

class RandomPlayer {
 public:
  RandomPlayer(nw::Driver& driver, uint64_t seed) : d_(&driver), random_(seed) {}
  // Plays on in another run of the app.
  void Use(nw::Driver& driver) { d_ = &driver; }

  // Makes one move: taps an active button or a random point, taps through a word bubble that
  // is up, drags or holds now and then, or lets time pass; then plays on for a moment.
  PlayStep Move();
  // True when, within `seconds` of play with no finger on the screen, a finger can reach a
  // button or trigger (other than a mere hit blocker) or a word bubble waiting for a tap: the
  // game has not locked itself behind a blocker left up.
  bool Answers(double seconds);
  // Now and then the player leaves the app and starts it again.
  bool Restarts() { return random_.Value() < 0.005f; }

 private:
  void TapObject(nw::GameObject* go, PlayStep& step);
  nw::Vec2 RandomPoint();
  // Lets `seconds` of game pass, with no finger on the screen.
  void Play(double seconds);
  // Active buttons and pointer triggers, wherever they are.
  std::vector<nw::GameObject*> Tappables() const;
  // A tap at the object's centre would reach it, not a panel over it.
  bool Reachable(nw::GameObject* go) const;
  nw::GameObject* PickTappable();
  // The word bubble whose line is typed out and waits for a tap, if one is up.
  PopWord* OpenWord() const;

  nw::Driver* d_;
  nw::Random random_;
};

// The saved state as the last step left it; Check compares the store with it and moves on.
class StateWatch {
 public:
  // Faults of the step (empty when none): a story flag that turned false (other than
  // "ScrollCrypt", or all of progress at once by New Game), a name outside the flag template,
  // bag slots other than 0…4, one item held twice, a coin balance below 0.
  std::vector<std::string> Check(M_Data& data);

 private:
  std::vector<std::string> storyTrue_;
  bool first_ = true;
};

}  // namespace nwtest
