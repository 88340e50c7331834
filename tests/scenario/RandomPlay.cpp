/*
 * Plays the game with pseudo-random finger input and checks what it leaves in the save. Move draws
 * an action, words it for the report, sends it through the driver and lets game time run on;
 * objects to tap come from a walk of the scene tree, filtered by a raycast at their centre. All
 * draws share random_, so adding, dropping or reordering one changes the moves that follow for the
 * same seed. LevelLog gathers logged errors meanwhile, and StateWatch compares each snapshot of
 * the store with the one before, so its calls must follow the order of play.
 */
#include "scenario/RandomPlay.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/M_Data.h"
#include "game/PopWord.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "ui/NoClickAction.h"

namespace nwtest {

LevelLog::LevelLog() {
  // The sink holds this, so the object must stay at its address until the destructor takes the
  // sink off.
  nw::SetLogSink([this](nw::LogLevel level, const std::string& line) {
    if (level == nw::LogLevel::Error) errors_.push_back(line);
    if (level == nw::LogLevel::Warning &&
        std::find(warnings_.begin(), warnings_.end(), line) == warnings_.end())
      warnings_.push_back(line);
  });
}

LevelLog::~LevelLog() {
  nw::SetLogSink(nullptr);
}

std::vector<std::string> LevelLog::TakeErrors() {
  std::vector<std::string> out;
  out.swap(errors_);
  return out;
}

namespace {

std::string PointText(nw::Vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

void CollectTappables(nw::GameObject& go, std::vector<nw::GameObject*>& out) {
  // An inactive object hides its whole subtree, so the walk stops here.
  if (!go.activeInHierarchy()) return;
  auto* button = go.GetComponent<nw::Button>();
  if ((button && button->IsInteractable()) || go.GetComponent<nw::EventTrigger>())
    out.push_back(&go);
  for (auto& child : go.children()) CollectTappables(*child, out);
}

}  // namespace

std::vector<nw::GameObject*> RandomPlayer::Tappables() const {
  std::vector<nw::GameObject*> all;
  for (auto& root : d_->world().roots()) CollectTappables(*root, all);
  return all;
}

bool RandomPlayer::Reachable(nw::GameObject* go) const {
  nw::Vec2 px;
  if (!d_->ScreenCenter(go, px)) return false;
  // The object found must be this very one: a button whose centre lies under another click handler
  // does not count, even if its edge shows.
  return nw::FindHandler(d_->world().events().Raycast(px), nw::PointerHandler::Click) == go;
}

PopWord* RandomPlayer::OpenWord() const {
  std::vector<PopWord*> words;
  for (auto& root : d_->world().roots()) root->GetComponentsInChildren(words);
  for (PopWord* w : words) {
    nw::Button* next = w->btn_Next.get();
    if (next && next->gameObject().activeInHierarchy() && next->IsInteractable() &&
        Reachable(&next->gameObject()))
      return w;
  }
  return nullptr;
}

nw::GameObject* RandomPlayer::PickTappable() {
  std::vector<nw::GameObject*> targets = Tappables();
  // Buttons under a panel or popup are left to the random points; a few tries find one that
  // a finger can reach.
  for (int tries = 0; tries < 8 && !targets.empty(); ++tries) {
    size_t i = static_cast<size_t>(random_.Range(0, static_cast<int>(targets.size())));
    if (Reachable(targets[i])) return targets[i];
    // A target out of reach is not drawn again, so with three such targets the loop ends after
    // three tries.
    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return nullptr;
}

// Looks before it waits and once more when the time is up: 1 second gives checks at 0, 0.5 and 1.
// The targets are gathered anew each time, since play may change the scene.
bool RandomPlayer::Answers(double seconds) {
  for (double waited = 0;; waited += 0.5) {
    if (OpenWord()) return true;
    for (nw::GameObject* go : Tappables())
      if (!go->GetComponent<NoClickAction>() && Reachable(go)) return true;
    if (waited >= seconds) return false;
    Play(0.5);
  }
}

void RandomPlayer::Play(double seconds) {
  // Phones do not all keep 60 frames a second: a stretch runs at 60, 30 or 20.
  static constexpr float kFrames[] = {1.0f / 60, 1.0f / 30, 1.0f / 20};
  const float dt = kFrames[random_.Range(0, 3)];
  // The last step is cut to what is left: 0.12 s at 20 frames a second runs as 0.05, 0.05 and
  // 0.02. The 1e-6 limit keeps a rounding remainder from becoming a step of its own.
  for (double left = seconds; left > 1e-6; left -= dt)
    d_->Step(left < dt ? static_cast<float>(left) : dt);
}

nw::Vec2 RandomPlayer::RandomPoint() {
  return {random_.Range(0.0f, static_cast<float>(d_->world().screenWidth())),
          random_.Range(0.0f, static_cast<float>(d_->world().screenHeight()))};
}

void RandomPlayer::TapObject(nw::GameObject* go, PlayStep& step) {
  nw::Vec2 px;
  d_->ScreenCenter(go, px);
  // The path is read before the tap, which may remove the object; go is not used afterwards.
  step.what = "tap " + go->Path() + " at " + PointText(px);
  d_->TapAt(px);
  // Now and then a second tap at once, as an impatient finger does.
  if (random_.Value() < 0.1f) {
    step.what += " twice";
    d_->TapAt(px);
  }
}

PlayStep RandomPlayer::Move() {
  PlayStep step;
  step.scene = d_->world().activeScene();
  step.seconds = d_->world().time().unscaledTime;
  // One roll settles the move. With no bubble up: 45% button, 25% random point, 10% drag, 6% hold,
  // 14% wait; a roll under 0.45 that finds no button falls through to the random point. With a
  // bubble up, rolls under 0.75 tap it and the rest keep their meaning.
  const float roll = random_.Value();
  if (PopWord* word = OpenWord(); word && roll < 0.75f) {
    std::string line = word->WordText ? word->WordText->text : "";
    // Keeps the report on one line; the search resumes past the two characters just written.
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2))
      line.replace(at, 1, "\\n");
    TapObject(&word->btn_Next->gameObject(), step);
    step.what += " on \"" + line + "\"";
  } else if (nw::GameObject* target = roll < 0.45f ? PickTappable() : nullptr) {
    TapObject(target, step);
  } else if (roll < 0.70f) {
    nw::Vec2 p = RandomPoint();
    step.what = "tap " + PointText(p);
    d_->TapAt(p);
  } else if (roll < 0.80f) {
    nw::Vec2 from = RandomPoint(), to = RandomPoint();
    int frames = random_.Range(2, 25);
    step.what = "drag " + PointText(from) + " to " + PointText(to) + " in " +
                std::to_string(frames) + " frames";
    d_->Drag(from, to, frames);
  } else if (roll < 0.86f) {
    // A finger resting on the screen: on a button half the time, held up to 1.5 s.
    nw::GameObject* target = random_.Value() < 0.5f ? PickTappable() : nullptr;
    nw::Vec2 p = RandomPoint();
    if (target) d_->ScreenCenter(target, p);
    const double hold = random_.Range(0.3f, 1.5f);
    char buf[48];
    std::snprintf(buf, sizeof buf, " for %.2f s", hold);
    step.what = "hold " + (target ? target->Path() + " at " : std::string()) + PointText(p) + buf;
    // The release goes to the point of the press, wherever the target is by then.
    d_->world().events().PointerDown(p);
    d_->Advance(hold);
    d_->world().events().PointerUp(p);
    d_->Step();
  } else {
    double wait = random_.Range(0.5f, 3.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "wait %.2f s", wait);
    step.what = buf;
    Play(wait);
  }
  Play(random_.Range(0.02f, 0.4f));
  return step;
}

std::vector<std::string> StateWatch::Check(M_Data& data) {
  std::vector<std::string> faults;
  const nw::MapStringBool story = data.Data_Story_UnLock();
  const nw::MapIntString bag = data.Data_Item_Bag();

  for (const auto& [flag, on] : story)
    if (!data.Story_UnLock.contains(flag))
      faults.push_back("story flag outside the template: " + flag);

  // New Game writes every template back at once; a flag turning false with it is no fault.
  const bool newGame = story == data.Story_UnLock && bag == data.Item_Bag &&
                       data.Data_Speak_UnLock() == data.Speak_UnLock;
  if (!first_ && !newGame) {
    // A flag missing from the store counts as false.
    for (const std::string& flag : storyTrue_) {
      auto it = story.find(flag);
      if (flag != "ScrollCrypt" && (it == story.end() || !it->second))
        faults.push_back("story flag turned false: " + flag);
    }
  }
  first_ = false;
  // Rebuilt on each call, so a lost flag is reported once, not after every later move.
  storyTrue_.clear();
  for (const auto& [flag, on] : story)
    if (on) storyTrue_.push_back(flag);

  std::set<int> slots;
  std::set<std::string> items;
  for (const auto& [slot, item] : bag) {
    slots.insert(slot);
    // "null" may fill several slots; a real item in three slots is reported twice.
    if (item != "null" && !items.insert(item).second)
      faults.push_back("bag holds " + item + " twice");
  }
  // Both a missing and an extra slot fail: keys 0, 1, 2, 3, 5 give "bag slots are 0 1 2 3 5".
  if (slots != std::set<int>{0, 1, 2, 3, 4}) {
    std::string s = "bag slots are";
    for (int slot : slots) s += ' ' + std::to_string(slot);
    faults.push_back(s);
  }

  if (int coins = data.Data_WanCoin(); coins < 0)
    faults.push_back("coin balance below 0: " + std::to_string(coins));
  return faults;
}

}  // namespace nwtest
