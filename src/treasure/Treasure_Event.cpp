/*
 * Controls one game from layout to win or failure. Start places the items, Begin waits for the
 * loading cover and then opens the tutorial or runs the countdown, whose end allows the view to
 * scroll. From there Treasure_Box drives the game: it keeps the waiting box in iBoxItem and goBox
 * and reports through Success and UnMatched. Character_Hukidashi reads the same iBoxItem, so
 * ReloadBubbles has to follow a change to it. A retry loads the whole scene again instead of
 * resetting fields.
 */
#include "treasure/Treasure_Event.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/PopContents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Tween.h"
#include "scenes/Loading_Event.h"
#include "treasure/Character_Hukidashi.h"
#include "treasure/Treasure_Box.h"
#include "ui/ExtensionList.h"

NW_REGISTER_COMPONENT(Treasure_Event)

namespace {
constexpr const char* kBoxNames[Treasure_Event::kPlaces] = {
    "Box1",  "Box2",  "Box3",  "Box4",  "Box5",  "Box6",  "Box7",  "Box8",  "Box9", "Box10",
    "Box11", "Box12", "Box13", "Box14", "Box15", "Box16", "Box17", "Box18", "Box19"};
constexpr const char* kIconNames[Treasure_Event::kPairs] = {"oBox1", "oBox2", "oBox3", "oBox4",
                                                            "oBox5"};
constexpr float kFoundIconAlpha = 0.2f;
}  // namespace

void Treasure_Event::Reflect(nw::Reflector& r) {
  r.Field("txtCounter", txtCounter);
  r.Field("StartFilter", StartFilter);
  for (int i = 0; i < kPlaces; ++i) r.Field(kBoxNames[i], Boxes[i]);
  r.Field("Heart1", Heart1);
  r.Field("Heart2", Heart2);
  r.Field("Heart3", Heart3);
  for (int i = 0; i < kPairs; ++i) r.Field(kIconNames[i], oBoxes[i]);
  r.Field("PopFailed", PopFailed);
  r.Field("Pop_Success", Pop_Success);
  r.Field("Pop_Tutorial", Pop_Tutorial);
  r.Field("NotTouch", NotTouch);
  r.Field("Loading", Loading);
  r.Field("ac_Clear", ac_Clear);
  r.Field("ac_Failed", ac_Failed);
  r.Field("ac_Count", ac_Count);
  r.Field("ac_Go", ac_Go);
  r.Method("StartGame", [this] { StartGame(); });
  r.Method("RetryGame", [this] { RetryGame(); });
  r.Method("Push_Retry", [this] { Push_Retry(); });
  r.Method("LifeCharge", [this] { LifeCharge(); });
  r.Method("Reload", [this] { Reload(); });
}

// Looks the controller up by object name on each call. The result is null when the object or its
// component is missing, so callers check it.
Treasure_Event* Treasure_Event::Find(nw::World& world) {
  nw::GameObject* ev = world.Find("Event");
  return ev ? ev->GetComponent<Treasure_Event>() : nullptr;
}

void Treasure_Event::Awake() {
  M_Audio::Music(8);
  // A game left half-way keeps the flag; the view stays still until this game's "Go!".
  M_Static::bTreasureScroll = false;
  M_Static::bTreasureScrollAction = false;
}

void Treasure_Event::Start() {
  Layout(world().random());
  StartCoroutine(Begin());
}

nw::Co Treasure_Event::Begin() {
  // An unset Loading counts as a cover that has already gone.
  co_await nw::WaitUntil([this] { return !Loading || !Loading->activeInHierarchy(); });
  NW_CO_NEED(M_Data::instance);
  if (M_Data::OneEventDone(kFirstGame))
    StartCoroutine(Countdown());
  else
    Open(Pop_Tutorial.get());
}

void Treasure_Event::StartGame() {
  NW_NEED(M_Data::instance);
  // Saved before the countdown, so the next load of the scene finds the event done and skips the
  // tutorial.
  M_Data::instance->Save_OneEvent(kFirstGame);
  StartCoroutine(Countdown());
}

// "Go!" appears after 3.2 s and scrolling is allowed at 4.2 s. The filter is made opaque again
// first, since the fade at the end leaves its alpha at 0.
nw::Co Treasure_Event::Countdown() {
  auto say = [this](const char* text, const nw::SoundClip& clip) {
    if (txtCounter) txtCounter->SetText(text);
    M_Audio::Effect(clip);
  };
  if (StartFilter) {
    StartFilter->gameObject().SetActive(true);
    StartFilter->alpha = 1;
  }
  say("3", ac_Count);
  co_await nw::Wait(1.2);
  say("2", ac_Count);
  co_await nw::Wait(1);
  say("1", ac_Count);
  co_await nw::Wait(1);
  say("Go!", ac_Go);
  co_await nw::Wait(1);
  M_Static::bTreasureScroll = true;
  if (StartFilter) {
    nw::Ref<nw::GameObject> filter(&StartFilter->gameObject());
    nw::DOFade(*StartFilter, 0, 0.1f).OnComplete([filter] {
      if (filter) filter->SetActive(false);
    });
  }
}

void Treasure_Event::RetryGame() {
  if (NotTouch) NotTouch->SetActive(true);
  // Reload is called by the name registered in Reflect, so the two strings must stay the same.
  Invoke("Reload", kRetryDelay);
}

void Treasure_Event::Push_Retry() {
  auto* cover = Loading ? Loading->GetComponent<Loading_Event>() : nullptr;
  if (!cover) {
    RetryGame();
    return;
  }
  Loading->SetActive(true);
  cover->FilterPanel(true);
}

void Treasure_Event::Reload() {
  world().LoadScene(world().activeScene());
}

// Touches only the hearts: iSuccess and the boxes stay as they are, which lets Dog_Food continue
// the same game.
void Treasure_Event::LifeCharge() {
  iHeart = kHearts;
  for (auto* heart : {Heart1.get(), Heart2.get(), Heart3.get()})
    if (heart) heart->SetActive(true);
}

nw::GameObject* Treasure_Event::Box(int i) const {
  if (i >= 1 && i <= kPlaces) return Boxes[i - 1].get();
  return goBox.get();
}

// The remainder is taken before 1 is added, so kinds stay within 1 to 7. For r = 4 the result is
// 5, 6, 7, 1, 2; with fewer pairs than kinds, none repeats.
std::array<int, Treasure_Event::kPairs> Treasure_Event::KindsInPlay(int r) {
  std::array<int, kPairs> kinds{};
  for (int i = 0; i < kPairs; ++i) kinds[i] = (r + i) % kKinds + 1;
  return kinds;
}

// Pairs two shuffled lists by index. listItem holds each of the five kinds twice, so only the
// first ten of the nineteen shuffled places are used. If listBox starts 12, 3 and listItem starts
// 5, 2, Box12 gets kind 5 and Box3 gets kind 2. The other nine places are left untouched.
void Treasure_Event::Layout(nw::Random& random) {
  listBox.clear();
  for (int i = 1; i <= kPlaces; ++i) listBox.push_back(i);
  listItem.clear();
  for (int kind : KindsInPlay(random.Range(0, kKinds))) {
    listItem.push_back(kind);
    listItem.push_back(kind);
  }
  ListExtension::LE_Shuffle(listBox, random);
  ListExtension::LE_Shuffle(listItem, random);
  // The log line names each box used as place:kind, for play-testing a known layout.
  std::string line = "Treasure_Event::Layout";
  for (size_t i = 0; i < listItem.size(); ++i) {
    line += ' ';
    line += std::to_string(listBox[i]);
    line += ':';
    line += std::to_string(listItem[i]);
    nw::GameObject* place = Box(listBox[i]);
    if (!place) continue;
    place->SetActive(true);
    if (auto* box = place->GetComponent<Treasure_Box>()) box->SetItemNumber(listItem[i]);
  }
  nw::Log(line);
}

void Treasure_Event::ReloadBubbles() {
  for (nw::GameObject* area : world().FindGameObjectsWithTag("Character"))
    if (auto* bubble = area->GetComponent<Character_Hukidashi>()) bubble->Reload();
}

// s is the count before this call, and a pair calls twice, so only odd values complete one. s = 1
// dims the first icon, s = 3 the second, and s = 9 the fifth and wins. Icons therefore go by the
// order of finding, not by kind. Calls beyond the tenth are ignored, so a win is paid once.
void Treasure_Event::Success() {
  const int s = iSuccess++;
  if (s % 2 == 0 || s > 2 * kPairs - 1) return;
  if (nw::Image* icon = oBoxes[s / 2].get()) icon->color = {1, 1, 1, kFoundIconAlpha};
  if (s == 2 * kPairs - 1) Win();
}

void Treasure_Event::Win() {
  // The win's coin is stored before the popup shows it being counted.
  NW_NEED(M_Data::instance);
  // Read before the coins are added, because Treasure_Prize counts up from this value: 4 stored
  // coins show as 4, then 5.
  iCoinBefore = M_Data::instance->Data_WanCoin();
  M_Data::instance->Save_AddCoins(kWinCoins);
  M_Audio::Effect(ac_Clear);
  Open(Pop_Success.get());
}

// h is the number of hearts before the loss: 3 hides Heart3 and leaves two, while 1 hides Heart1
// and ends in failure.
void Treasure_Event::UnMatched() {
  const int h = iHeart--;
  if (h == 3) {
    if (Heart3) Heart3->SetActive(false);
  } else if (h == 2) {
    if (Heart2) Heart2->SetActive(false);
  } else {
    if (Heart1) Heart1->SetActive(false);
    M_Audio::Effect(ac_Failed);
    Open(PopFailed.get());
  }
}

void Treasure_Event::Open(nw::GameObject* pop) {
  if (!pop) return;
  if (auto* contents = pop->GetComponent<PopContents>()) contents->Push_PopOpen("");
}
