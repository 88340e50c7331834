/*
 * Keeps the player's progress and settings in a key-value save store, with one getter and setter
 * per key. Getters go through Read, which stores the default on first use; the Save_ methods read
 * a whole value, change it and write it back, and Step brackets writes that belong together. The
 * members filled by the constructor are starting values, used by both Read and NewGame. Meanwhile
 * Update looks after the store: it retries failed writes and calls Checkpoint once saving has gone
 * quiet.
 */
#include "core/M_Data.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <utility>

#include "core/M_Static.h"
#include "platform/App.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

NW_REGISTER_COMPONENT(M_Data)

namespace {

using namespace std::chrono_literals;

nw::SaveStore* g_store = nullptr;

// A store given to SetStore wins over the app's. The choice is made anew on each call, so SetStore
// takes effect from the next read or write.
nw::SaveStore& Store() {
  if (g_store) return *g_store;
  if (nw::App* app = nw::App::Current()) return app->store();
  // Only code running without an app or a store of its own gets here: play goes on, but nothing
  // outlives the run.
  static nw::SaveStore memoryOnly{std::filesystem::path()};
  static bool warned = false;
  if (!warned) nw::LogError("M_Data: no save store; progress is not kept");
  warned = true;
  return memoryOnly;
}

nw::MapStringBool AllFalse(const auto& declared) {
  nw::MapStringBool map;
  for (std::string_view name : declared) map[std::string(name)] = false;
  return map;
}

nw::MapIntBool GimmicksAllFalse() {
  nw::MapIntBool map;
  for (int i = 1; i <= 21; ++i) map[i] = false;
  return map;
}

// Toys of one series in list order: its N, then R, then SR toys, each numbered from 1.
nw::StringList Series(int series, int n, int r, int sr) {
  // Series(2, 4, 8, 4) gives 16 names: 2_N_1 to 2_N_4, 2_R_1 to 2_R_8, then 2_SR_1 to 2_SR_4. A
  // count of 0 leaves that rarity out.
  nw::StringList toys;
  for (auto [rarity, count] : {std::pair{"N", n}, {"R", r}, {"SR", sr}})
    for (int i = 1; i <= count; ++i)
      toys.push_back(std::to_string(series) + "_" + rarity + "_" + std::to_string(i));
  return toys;
}

std::string LocalTimeText(nw::DateTime t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string Text(const nw::MapStringDateTime& timers) {
  std::string text = "{";
  for (const auto& [name, time] : timers)
    text += (text.size() > 1 ? ", " : "") + name + ": " + LocalTimeText(time);
  return text + "}";
}

}  // namespace

void M_Data::SetStore(nw::SaveStore* store) {
  g_store = store;
}

M_Data::M_Data()
    : Commons{{"BC_Case_L", "null"},
              {"BC_Case_R", "null"},
              {"RC_Case_L", "null"},
              {"RC_Case_R", "null"}},
      Story_UnLock(AllFalse(names::kStoryFlags)),
      Speak_UnLock(AllFalse(names::kSpeechFlags)),
      Gacha_Capsules_1(Series(1, 12, 16, 8)),
      Gacha_Capsules_2(Series(2, 4, 8, 4)),
      Gacha_Capsules_3(Series(3, 0, 0, 8)),
      Item_Bag{{0, "null"}, {1, "null"}, {2, "null"}, {3, "null"}, {4, "null"}},
      OneEvent(AllFalse(names::kOneEvents)),
      GimmickHint(GimmicksAllFalse()),
      GimmickAnswer(GimmicksAllFalse()) {
  // Collects all 36 + 16 + 8 = 60 toys, so a toy added to a series above is included here too.
  for (const auto* series : {&Gacha_Capsules_1, &Gacha_Capsules_2, &Gacha_Capsules_3})
    Gacha_NewMark.insert(Gacha_NewMark.end(), series->begin(), series->end());
  // Both draws are available at once on a fresh installation.
  const nw::DateTime runOut = nw::Now() - 1h;
  TimerList = {{"Gacha_Ad", runOut}, {"Gacha_Free", runOut}};
}

M_Data::~M_Data() {
  if (instance == this) instance = nullptr;
}

void M_Data::Awake() {
  instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

void M_Data::Reflect(nw::Reflector& r) {
  r.Field("Notice", Notice);
  r.Field("NoticeText", NoticeText);
  r.Method("HideNotice", [this] { HideNotice(); });
}

bool M_Data::ProgressKept() {
  return Store().persistent();
}

void M_Data::ShowNotice(const std::string& text) {
  if (NoticeText) NoticeText->SetText(text);
  if (Notice) Notice->SetActive(true);
  // Gives a notice that follows another its full time; otherwise the hide still pending from the
  // first would cut it short.
  CancelInvoke("HideNotice");
  Invoke("HideNotice", kNoticeSeconds);
}

void M_Data::HideNotice() {
  if (Notice) Notice->SetActive(false);
}

void M_Data::Update() {
  nw::SaveStore& store = Store();
  if (store.failing()) {
    // One notice per spell of failure: the flag is cleared only once the store stops failing.
    // Retries count unscaled time, so slowing or stopping game time does not delay them.
    if (!toldFailing_) ShowNotice(kSaveFailedText);
    toldFailing_ = true;
    retryIn_ -= world().time().unscaledDeltaTime;
    if (retryIn_ <= 0) {
      retryIn_ = kRetrySeconds;
      store.RetryPending();
    }
  } else {
    toldFailing_ = false;
    retryIn_ = kRetrySeconds;
  }
  const int commits = store.commitsSinceCheckpoint();
  // Each change of the count restarts the quiet time, so a burst of saves leads to one checkpoint
  // after it, not one per save. If the count is not back at 0 after Checkpoint, the next frame
  // sees a difference from commitsSeen_ and waits a full quiet time before trying again.
  if (commits != commitsSeen_) {
    commitsSeen_ = commits;
    quietFor_ = 0;
    return;
  }
  if (commits == 0) return;
  quietFor_ += world().time().unscaledDeltaTime;
  if (quietFor_ < kQuietSeconds) return;
  store.Checkpoint();
  commitsSeen_ = 0;
  quietFor_ = 0;
}

template <class T, class MakeDefault>
T M_Data::Read(const char* key, MakeDefault makeDefault) {
  nw::SaveStore& store = Store();
  // Writing the default at the first read pins values that differ on each computation: Fix_UUID
  // stays the same afterwards, and Data_ChargeTime stays 90 s after that first read instead of
  // moving along with the clock.
  if (!store.HasKey(key)) store.Save(key, T(makeDefault()));
  if (auto value = store.LoadAs<T>(key)) return std::move(*value);
  // The store has logged why it could not give the value back.
  return makeDefault();
}

// Getter and setter of one key, its default computed only when the key is missing.
#define M_DATA_KEY(Type, Key, Default)                \
  Type M_Data::Key() {                                \
    return Read<Type>(#Key, [&] { return Default; }); \
  }                                                   \
  void M_Data::Key(Type v) {                          \
    Store().Save(#Key, nw::SaveValue(std::move(v)));  \
  }

// The method name is also the key in the store, so renaming one loses sight of the value saved
// under the old name. Getters return a copy; a change counts only when passed back to the setter.
M_DATA_KEY(nw::MapStringBool, Data_Story_UnLock, Story_UnLock)
M_DATA_KEY(nw::MapStringBool, Data_Speak_UnLock, Speak_UnLock)
M_DATA_KEY(nw::MapIntString, Data_Item_Bag, Item_Bag)
M_DATA_KEY(nw::MapIntBool, Data_GimmickHint, GimmickHint)
M_DATA_KEY(nw::MapIntBool, Data_GimmickAnswer, GimmickAnswer)
M_DATA_KEY(nw::MapStringString, Data_Commons, Commons)
M_DATA_KEY(nw::MapStringBool, Set_OneEvent, OneEvent)
M_DATA_KEY(nw::MapStringDateTime, Data_TimerList, TimerList)
M_DATA_KEY(nw::StringList, Data_Gacha_Capsules_1, Gacha_Capsules_1)
M_DATA_KEY(nw::StringList, Data_Gacha_Capsules_2, Gacha_Capsules_2)
M_DATA_KEY(nw::StringList, Data_Gacha_Capsules_3, Gacha_Capsules_3)
M_DATA_KEY(nw::StringList, Data_Gacha_NewMark, Gacha_NewMark)
M_DATA_KEY(int, Data_WanCoin, 0)
M_DATA_KEY(std::string, Data_Favorite, std::string("null"))
M_DATA_KEY(nw::DateTime, Data_ChargeTime, nw::Now() + 90s)
M_DATA_KEY(float, Set_VolumeBGM, 0.6f)
M_DATA_KEY(float, Set_VolumeSE, 0.6f)
M_DATA_KEY(std::string, Fix_UUID, world().random().NewUuid())
M_DATA_KEY(float, Fix_DifferenceTime, 0.3f)
M_DATA_KEY(bool, Fix_FoulPlay, true)
#undef M_DATA_KEY

namespace {
bool IsSet(const nw::MapStringBool& flags, const std::string& name) {
  // Uses find, so a name absent from the stored map, such as a flag added after the save was made,
  // reads as false.
  auto it = flags.find(name);
  return it != flags.end() && it->second;
}
}  // namespace

bool M_Data::StoryFlag(names::Story name) {
  return !name.view().empty() && instance && IsSet(instance->Data_Story_UnLock(), name.str());
}

bool M_Data::SpeakFlag(names::Speech name) {
  return !name.view().empty() && instance && IsSet(instance->Data_Speak_UnLock(), name.str());
}

bool M_Data::OneEventDone(names::Event name) {
  return !name.view().empty() && instance && IsSet(instance->Set_OneEvent(), name.str());
}

void M_Data::Save_Story_UnLock(names::Story s) {
  // The map is stored as one value, so it is read whole, changed and written whole. Setting a flag
  // twice does no harm, and a name not yet in the map is added. The savers below work the same
  // way.
  auto flags = Data_Story_UnLock();
  flags[s.str()] = true;
  Data_Story_UnLock(std::move(flags));
}

void M_Data::Save_Speak_UnLock(names::Speech s) {
  auto flags = Data_Speak_UnLock();
  flags[s.str()] = true;
  Data_Speak_UnLock(std::move(flags));
}

void M_Data::Save_OneEvent(names::Event str) {
  auto events = Set_OneEvent();
  events[str.str()] = true;
  Set_OneEvent(std::move(events));
}

void M_Data::Save_BagItem(int i, const std::string& s) {
  auto bag = Data_Item_Bag();
  bag[i] = s;
  Data_Item_Bag(std::move(bag));
}

void M_Data::Save_GimmickHint(int i) {
  auto hints = Data_GimmickHint();
  hints[i] = true;
  Data_GimmickHint(std::move(hints));
}

void M_Data::Save_GimmickAnswer(int i) {
  auto answers = Data_GimmickAnswer();
  answers[i] = true;
  Data_GimmickAnswer(std::move(answers));
}

void M_Data::Save_Commons(const std::string& s, const std::string& ss) {
  auto commons = Data_Commons();
  commons[s] = ss;
  Data_Commons(std::move(commons));
}

void M_Data::Save_TimerList(const std::string& str, nw::DateTime time) {
  auto timers = Data_TimerList();
  timers[str] = time;
  Data_TimerList(std::move(timers));
  nw::Log("Data_TimerList::" + Text(Data_TimerList()));
}

void M_Data::NewGame() {
  M_Static::NewGame();
  // Groups the six writes below. Coins, toys, timers, settings and one-time events are not among
  // them, so a reward tied to a one-time event cannot be collected again in a new game.
  Step step;
  Data_Story_UnLock(Story_UnLock);
  Data_Speak_UnLock(Speak_UnLock);
  Data_Item_Bag(Item_Bag);
  Data_GimmickHint(GimmickHint);
  Data_GimmickAnswer(GimmickAnswer);
  Data_Commons(Commons);
}

M_Data::Step::Step() {
  Store().BeginStep();
}

// Closing in the destructor ends the step on every return path, including the early refusals
// below.
M_Data::Step::~Step() {
  Store().EndStep();
}

bool M_Data::Save_GetItem(names::Story flag, names::Item name) {
  const std::string storyFlag = flag.str(), item = name.str();
  Step step;
  // A set flag means the item was already taken, so it cannot enter the bag twice. An empty flag
  // skips this test.
  if (!storyFlag.empty() && IsSet(Data_Story_UnLock(), storyFlag)) return false;
  auto bag = Data_Item_Bag();
  for (int i = 0; i < 5; ++i) {
    auto it = bag.find(i);
    // The first slot that is missing or holds "null" is used: with slots 0 and 2 filled, the item
    // goes into 1.
    if (it != bag.end() && it->second != "null") continue;
    bag[i] = item;
    Data_Item_Bag(std::move(bag));
    // Set only once the item has a slot; with a full bag the flag stays clear and the item can be
    // taken later.
    if (!storyFlag.empty()) Save_Story_UnLock(storyFlag);
    return true;
  }
  nw::LogWarning("M_Data: the bag is full; " + item + " stays to be taken");
  return false;
}

void M_Data::Save_UseItem(names::Story flag, names::Item name) {
  const std::string storyFlag = flag.str(), item = name.str();
  Step step;
  if (!storyFlag.empty()) Save_Story_UnLock(storyFlag);
  auto bag = Data_Item_Bag();
  // Empties every slot holding the item. Here `name` is the slot's content and hides the
  // parameter, so the comparison uses the copy in `item`. The flag above is set even if no slot
  // matches.
  for (auto& [slot, name] : bag)
    if (name == item) name = "null";
  Data_Item_Bag(std::move(bag));
}

bool M_Data::Save_AddCoins(int coins, names::Event event) {
  const std::string oneEvent = event.str();
  Step step;
  if (!oneEvent.empty() && IsSet(Set_OneEvent(), oneEvent)) return false;
  const int balance = Data_WanCoin() + coins;
  // Negative coins spend: 50 - 50 = 0 is accepted, while 30 - 50 = -20 is refused before anything
  // is written, leaving the balance and the event as they were.
  if (balance < 0) return false;
  Data_WanCoin(balance);
  if (!oneEvent.empty()) Save_OneEvent(oneEvent);
  return true;
}
