// The treasure hunt played in its own scene through the headless driver: the layout, the start,
// opening boxes by tapping them, hearts, the refill paid by a video, the retry and the win.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Random.h"
#include "platform/ui/UI.h"
#include "treasure/Character_Hukidashi.h"
#include "treasure/Treasure_Box.h"
#include "treasure/Treasure_Event.h"

namespace {

using Kind = nw::AudioCall::Kind;

constexpr const char* kCover = "Loading/Panel";
constexpr const char* kTutorial = "Pop/Pop_Tutorial";
constexpr const char* kFailed = "Pop/PopFailed";
constexpr const char* kSuccess = "Pop/Pop_Success";
constexpr const char* kFood = "Pop/Pop_DogFood";
constexpr const char* kView = "Asset/HomeView";
constexpr const char* kBack = "UI/SafeArea/Footer/FooterBar/btn_ZoomOut";

// These flags and handles are static, so they outlive both the scene and the driver. Without the
// reset, a room or a scroll flag left by one test would still be set when the next one starts.
void ResetStatics() {
  M_Static::bZoomSwitchTreasure = false;
  M_Static::bTreasureScroll = false;
  M_Static::bTreasureScrollAction = false;
  M_Static::bTitle = false;
  M_Static::NowZoom.clear();
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
}

// Walks from the object up to its root and puts each parent's name in front, giving the form that
// Tap, Find and IsActive take: a btn_Room under gr_Sun becomes "Asset/HomeView/gr_Sun/btn_Room".
// The object must not be null.
std::string PathOf(const nw::GameObject* go) {
  std::string path = go->name;
  for (const nw::GameObject* p = go->parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// Gives each test its own save directory and driver, with the game's statics cleared before and
// after. The helpers build on each other: Play goes through Load, and Mismatch and FindPair choose
// places from Layout and tap them through Open. An ASSERT inside a helper ends only that helper,
// so the test itself runs on after the failure.
class TreasureHunt : public testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str(), .seed = 7});
  }
  void TearDown() override {
    // The driver goes first, so that the statics are cleared after the scene has been torn down
    // and nothing the teardown leaves in them reaches the next test.
    driver_.reset();
    ResetStatics();
  }
  nw::Driver& d() { return *driver_; }
  // Looks the event up afresh at each call, because loading the scene again replaces the object; a
  // reference kept across a retry would point at the old game. The treasure scene must be loaded.
  Treasure_Event& ev() {
    Treasure_Event* e = Treasure_Event::Find(d().world());
    EXPECT_NE(e, nullptr);
    return *e;
  }
  M_Data& data() { return *M_Data::instance; }

  // Loads the scene and sends its loading cover away; `played` as if a game had been started
  // before on this installation.
  void Load(bool played) {
    ASSERT_TRUE(d().LoadScene("Treasure"));
    // Saving the flag after the load is early enough: the choice between tutorial and countdown
    // falls only once the cover has gone, and the cover is tapped on the next line.
    if (played) data().Save_OneEvent(Treasure_Event::kFirstGame);
    ASSERT_TRUE(d().Tap(kCover));
    d().Advance(0.4);
  }
  // Loads a game and plays its countdown to the end.
  void Play() {
    Load(true);
    // With the 0.4 s spent in Load this is 4.8 s after the tap on the cover. The countdown itself
    // takes a little over 4 s, and until it ends the house cannot be dragged.
    d().Advance(4.4);
    ASSERT_TRUE(M_Static::bTreasureScroll) << "the countdown is over";
  }

  // The boxes of the game as a player with perfect memory would know them: place number → kind,
  // read from the hiding places the scene shows.
  std::map<int, int> Layout() {
    // Reads the scene and not the event's own lists, so that a test can compare the two. Places
    // count from 1, and those the layout leaves out are inactive and skipped. Found boxes stay in
    // the result because their places stay active, so the map is the same before and after a pair
    // is found.
    std::map<int, int> boxes;
    for (int i = 1; i <= Treasure_Event::kPlaces; ++i) {
      nw::GameObject* place = ev().Box(i);
      if (place && place->activeSelf()) boxes[i] = place->GetComponent<Treasure_Box>()->ItemNumber;
    }
    return boxes;
  }
  // Gives the places in ascending order: two for a kind in play, none for a kind that the game
  // does not use.
  std::vector<int> PlacesOf(int kind) {
    std::vector<int> places;
    for (auto [place, k] : Layout())
      if (k == kind) places.push_back(place);
    return places;
  }
  std::string BoxPath(int place) { return PathOf(ev().Box(place)); }
  nw::GameObject* RoomOf(int place) { return ev().Box(place)->parent(); }
  Treasure_Box& BoxAt(int place) { return *ev().Box(place)->GetComponent<Treasure_Box>(); }

  // The crypt lies below the house, under the footer: a drag brings it up into view.
  void DragTheHouseUp() {
    nw::Vec2 from;
    ASSERT_TRUE(d().ScreenCenter(d().Find("Asset/HomeView/House"), from));
    // Screen y grows downwards, so the finger moves up by 300 and takes the house with it.
    d().Drag(from, {from.x, from.y - 300}, 20);
    d().Advance(0.3);
  }
  // Taps the box as a player does: out of the room on show and into the box's room first.
  void Open(int place) {
    // The limit of 1.01 separates the whole house from a room on show, which is scaled to 1.7, and
    // leaves room for float error. NowRoom is trusted only while zoomed in. The room has to be
    // entered first because a box tapped in a room not on show only zooms in and stays shut.
    // Nothing is advanced after the last tap, so the caller decides how far the box's animation
    // runs.
    const bool zoomed = d().Find(kView)->transform().localScale().x > 1.01f;
    if (!zoomed || M_Static::NowRoom.get() != RoomOf(place)) {
      if (zoomed) {
        ASSERT_TRUE(d().Tap(kBack));
        d().Advance(0.5);
      }
      if (RoomOf(place)->parent()->name == "gr_Crypt") DragTheHouseUp();
      ASSERT_TRUE(d().Tap(PathOf(RoomOf(place))));
      d().Advance(0.5);
    }
    ASSERT_TRUE(d().Tap(BoxPath(place))) << BoxPath(place);
  }
  // Opens two boxes of different kinds and waits until they have closed again.
  void Mismatch() {
    // The first loop stops at the lowest place not yet found, while the second keeps overwriting
    // its result and ends at the highest place of another kind. With kinds 2, 4 and 6 at places 3,
    // 5 and 9, it opens 3 and 9. At least two kinds must still be unfound and no box may be
    // waiting, or the first tap would already complete a pair.
    auto boxes = Layout();
    int first = 0, second = 0;
    for (auto [place, kind] : boxes)
      if (!BoxAt(place).bGet && first == 0) first = place;
    for (auto [place, kind] : boxes)
      if (!BoxAt(place).bGet && kind != boxes[first]) second = place;
    ASSERT_NE(second, 0);
    Open(first);
    d().Advance(0.4);
    Open(second);
    d().Advance(1.5);
  }
  // Finds the pair of `kind` and waits for the found animation to end (the pair counts 1.2 s
  // after the second box was tapped).
  void FindPair(int kind, double settle = 2.7) {
    // The places are looked up before anything is opened. No other box may be waiting, since the
    // first tap would then be matched against that one and cost a heart.
    auto places = PlacesOf(kind);
    ASSERT_EQ(places.size(), 2u);
    Open(places[0]);
    d().Advance(0.4);
    Open(places[1]);
    d().Advance(settle);
  }
  // The set removes the second box of each pair and sorts the kinds, so the order is ascending.
  // Kinds already found are still listed.
  std::vector<int> KindsOfTheGame() {
    std::set<int> kinds;
    for (auto [place, kind] : Layout()) kinds.insert(kind);
    return {kinds.begin(), kinds.end()};
  }
  // Counts the heart icons lit in the header, as the player sees them, so that tests can hold them
  // against the event's own iHeart.
  int Hearts() {
    int n = 0;
    for (const char* h : {"Heart1", "Heart2", "Heart3"})
      n += d().IsActive(std::string("UI/SafeArea/Header/Hearts/") + h);
    return n;
  }
  // Counts the plays of the clip that the silent audio has recorded. With any other audio the
  // result is 0, so a test expecting a sound fails instead of crashing.
  int Effects(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(Kind::PlayEffect, clip).size()) : 0;
  }

  // Declared before the driver, and so destroyed after it: the save directory must exist for as
  // long as the driver may write to it.
  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

// Layout -------------------------------------------------------------------------------------

TEST(TreasureLayout, FiveConsecutiveKindsFromEachStartWrappingFromSevenToOne) {
  const std::vector<std::array<int, 5>> expected = {
      {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}, {4, 5, 6, 7, 1},
      {5, 6, 7, 1, 2}, {6, 7, 1, 2, 3}, {7, 1, 2, 3, 4}};
  // Position i of row r holds (r + i) % 7 + 1. For r = 3 that gives 4, 5, 6, 7 and then 1. Row 2
  // ends exactly at 7 and has no 1, which is why the two first meet in row 3.
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    const auto kinds = Treasure_Event::KindsInPlay(r);
    EXPECT_EQ(kinds, expected[r]);
    const bool sevenAndOne =
        std::count(kinds.begin(), kinds.end(), 7) && std::count(kinds.begin(), kinds.end(), 1);
    EXPECT_EQ(sevenAndOne, r >= 3) << "7 and 1 are in play together from r = 3";
  }
}

TEST_F(TreasureHunt, EveryLayoutUsesTenOfTheNineteenPlacesAndFivePairsOfConsecutiveKinds) {
  Load(true);
  std::set<int> starts;
  // Calls Layout directly with 300 seeds instead of loading 300 scenes. Only the event's lists are
  // checked here; the boxes on show are compared with them in the next test.
  for (uint64_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    nw::Random random(seed);
    ev().Layout(random);
    ASSERT_EQ(ev().listBox.size(), 19u);
    std::set<int> all(ev().listBox.begin(), ev().listBox.end());
    EXPECT_EQ(all.size(), 19u);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 19);
    ASSERT_EQ(ev().listItem.size(), 10u);
    std::map<int, int> count;
    for (int k : ev().listItem) ++count[k];
    ASSERT_EQ(count.size(), 5u);
    for (auto [k, n] : count) EXPECT_EQ(n, 2) << "kind " << k;
    // Five consecutive kinds: exactly one of them has no predecessor in the set (wrapping).
    int firsts = 0;
    // For {6, 7, 1, 2, 3} only 6 lacks its predecessor, because 1 looks back to 7, so the run
    // starts at 6. A set with a gap such as {1, 2, 4, 5, 6} would give two firsts, 1 and 4.
    for (auto [k, n] : count)
      if (!count.count(k == 1 ? 7 : k - 1)) {
        ++firsts;
        starts.insert(k);
      }
    EXPECT_EQ(firsts, 1);
  }
  EXPECT_EQ(starts.size(), 7u) << "every start kind comes up";
}

TEST_F(TreasureHunt, TheSceneShowsExactlyTheTenBoxesOfItsLayoutWithTheirKinds) {
  Load(true);
  const auto boxes = Layout();
  ASSERT_EQ(boxes.size(), 10u);
  // The first ten entries of listBox are the places in use, and entry i of listItem is the kind
  // hidden there. A place missing from the scene makes at() throw, so together with the size check
  // this proves that no other box is shown.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(boxes.at(ev().listBox[i]), ev().listItem[i]) << "place " << ev().listBox[i];
}

// The start --------------------------------------------------------------------------------

TEST_F(TreasureHunt, TheFirstGameWaitsForTheTutorialsButtonLaterGamesCountDownAtOnce) {
  Load(false);
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive(kTutorial));
  // Longer than the whole countdown, so one that had started without the button would have been
  // seen or have set the scroll flag.
  d().Advance(6);
  EXPECT_FALSE(d().IsActive("Start/StartFilter")) << "no countdown before the button";
  EXPECT_FALSE(M_Static::bTreasureScroll);
  EXPECT_FALSE(data().Set_OneEvent()[Treasure_Event::kFirstGame]);

  ASSERT_TRUE(d().Tap(std::string(kTutorial) + "/btn_Start"));
  EXPECT_TRUE(data().Set_OneEvent()[Treasure_Event::kFirstGame]) << "saved by the button";
  struct Beat {
    double at;
    const char* text;
  };
  double now = 0;
  // The times count from the tap on the button, and `now` turns them into steps: 0.1, 1.2, 1.0 and
  // 1.0 s. Each check falls shortly after a change of text, away from the frame on which it
  // happens.
  for (Beat b : {Beat{0.1, "3"}, Beat{1.3, "2"}, Beat{2.3, "1"}, Beat{3.3, "Go!"}}) {
    d().Advance(b.at - now);
    now = b.at;
    EXPECT_EQ(d().TextOf("Start/StartFilter/txtCounter"), b.text) << b.at;
    EXPECT_TRUE(d().IsActive("Start/StartFilter"));
    EXPECT_FALSE(M_Static::bTreasureScroll);
  }
  d().Advance(4.35 - now);
  EXPECT_TRUE(M_Static::bTreasureScroll) << "the house may be dragged once it is \"Go!\"";
  EXPECT_FALSE(d().IsActive("Start/StartFilter"));

  // A later game: no tutorial, the countdown runs as soon as the cover has gone.
  ASSERT_TRUE(d().LoadScene("Treasure"));
  // The flag is static and still true from the game just counted down, so loading the scene has to
  // clear it. No time is advanced before the check.
  EXPECT_FALSE(M_Static::bTreasureScroll) << "a new game starts still";
  d().Advance(0.3);
  EXPECT_FALSE(d().IsActive("Start/StartFilter")) << "the loading cover comes first";
  ASSERT_TRUE(d().Tap(kCover));
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kTutorial));
  EXPECT_TRUE(d().IsActive("Start/StartFilter"));
}

TEST_F(TreasureHunt, TheLoadingCoverGoesByItselfWhenItsBarIsFull) {
  ASSERT_TRUE(d().LoadScene("Treasure"));
  data().Save_OneEvent(Treasure_Event::kFirstGame);
  const std::string chest = std::string(kCover) + "/Box1/Chest";
  d().Advance(0.2);
  EXPECT_FLOAT_EQ(d().Find(chest)->transform().localPosition().y, 200) << "waits high up";
  // The cover is still up 7.5 s after the load and gone by 8.5 s. Nothing is tapped here, so only
  // the full bar can have sent it away.
  d().Advance(7.3);
  EXPECT_TRUE(d().IsActive(kCover));
  EXPECT_FALSE(d().IsActive("Start/StartFilter"));
  d().Advance(1);
  EXPECT_FALSE(d().IsActive(kCover));
  EXPECT_TRUE(d().IsActive("Start/StartFilter"));
  // Its chests have dropped into place.
  for (const char* box : {"Box1", "Box2", "Box3"})
    EXPECT_NEAR(d().Find(std::string(kCover) + "/" + box + "/Chest")->transform().localPosition().y,
                0, 1e-3);
}

// Boxes --------------------------------------------------------------------------------------

TEST_F(TreasureHunt, ABoxInARoomNotZoomedInZoomsIntoTheRoomInstead) {
  Play();
  const int place = Layout().begin()->first;
  ASSERT_TRUE(d().Tap(BoxPath(place)));
  d().Advance(0.5);
  EXPECT_EQ(M_Static::NowRoom.get(), RoomOf(place));
  EXPECT_FLOAT_EQ(d().Find(kView)->transform().localScale().x, 1.7f);
  EXPECT_FALSE(d().IsActive(BoxPath(place) + "/Box/Open")) << "the box stays shut";
  // An iBoxItem of 0 means that no box is waiting for its match.
  EXPECT_EQ(ev().iBoxItem, 0);
  EXPECT_TRUE(d().IsActive(PathOf(RoomOf(place)->parent()) + "/Area")) << "Vizuda came in";

  ASSERT_TRUE(d().Tap(BoxPath(place)));
  EXPECT_TRUE(d().IsActive(BoxPath(place) + "/Box/Open"));
  EXPECT_EQ(ev().iBoxItem, BoxAt(place).ItemNumber);
  EXPECT_EQ(ev().goBox.get(), ev().Box(place));
}

TEST_F(TreasureHunt, AMismatchCostsExactlyOneHeartAndTheThirdOpensTheFailurePopup) {
  Play();
  // A mismatch leaves both boxes unfound, so Mismatch picks the same two in every round and the
  // hearts go 2, 1, 0. The failure popup and its sound may come only with the last of them.
  for (int lost = 1; lost <= 3; ++lost) {
    SCOPED_TRACE(lost);
    Mismatch();
    EXPECT_EQ(ev().iHeart, 3 - lost);
    EXPECT_EQ(Hearts(), 3 - lost);
    EXPECT_EQ(ev().iBoxItem, 0);
    EXPECT_EQ(d().IsActive(kFailed), lost == 3);
    EXPECT_EQ(Effects("se_treasure_failed"), lost == 3 ? 1 : 0);
    for (auto [place, kind] : Layout())
      EXPECT_FALSE(d().IsActive(BoxPath(place) + "/Box/Open")) << "both boxes closed again";
  }
  EXPECT_EQ(Effects("se_miss"), 3);
}

TEST_F(TreasureHunt, WhileTwoBoxesThatDoNotMatchAreOnShowNothingElseCanBeTapped) {
  Play();
  auto boxes = Layout();
  const int a = boxes.begin()->first;
  int b = 0;
  for (auto [place, kind] : boxes)
    if (kind != boxes[a]) b = place;
  Open(a);
  d().Advance(0.4);
  Open(b);
  d().Advance(0.3);
  // A third box now would be matched against one about to close: the blocker takes the taps.
  EXPECT_TRUE(d().IsActive("Event_Asset/NotTouch"));
  // Tap succeeds although the blocker takes the press, so the proof is the zoom, which stays at
  // 1.7. Counted from the second box, the blocker is up at 0.3 s, the zoom is checked at 0.7 s,
  // and by 1.5 s the blocker has gone and the heart is lost.
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(d().Find(kView)->transform().localScale().x, 1.7f) << "the back tap was taken";
  d().Advance(0.8);
  EXPECT_FALSE(d().IsActive("Event_Asset/NotTouch"));
  EXPECT_EQ(ev().iHeart, 2);
}

TEST_F(TreasureHunt, AFoundBoxAndTheWaitingBoxItselfDoNothingWhenTappedAgain) {
  Play();
  const int kind = KindsOfTheGame()[0];
  FindPair(kind);
  const auto places = PlacesOf(kind);
  EXPECT_TRUE(BoxAt(places[0]).bGet);
  EXPECT_TRUE(BoxAt(places[1]).bGet);
  // iSuccess counts boxes and not pairs: 2 after the first pair, 10 at the win.
  EXPECT_EQ(ev().iSuccess, 2);

  // The found boxes stay open, empty and deaf: after leaving and coming back to their rooms too.
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.5);
  for (int place : places) {
    Open(place);
    d().Advance(1.5);
    EXPECT_TRUE(d().IsActive(BoxPath(place) + "/Box/Open"));
    // Kinds count from 1 and the pictures from A, so kind 3 is Item_C.
    EXPECT_FALSE(d().IsActive(BoxPath(place) + "/Item/Item_" + std::string(1, 'A' + kind - 1)));
    EXPECT_EQ(ev().iBoxItem, 0);
    EXPECT_EQ(ev().iSuccess, 2);
  }

  // A waiting box woken again by a new visit to its room is no pair with itself.
  const int other = PlacesOf(KindsOfTheGame()[1])[0];
  Open(other);
  d().Advance(0.4);
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.5);
  Open(other);
  // Long enough for either wrong outcome to show: a pair counts after 1.2 s, and a mismatch has
  // cost its heart by 1.5 s.
  d().Advance(2.5);
  EXPECT_EQ(ev().iBoxItem, BoxAt(other).ItemNumber) << "still waiting for its match";
  EXPECT_FALSE(BoxAt(other).bGet);
  EXPECT_EQ(ev().iSuccess, 2);
  EXPECT_EQ(ev().iHeart, 3);
}

// Vizuda ----------------------------------------------------------------------------------------

TEST_F(TreasureHunt, VizudaComesInAtTheDoorOfTheRoomEnteredAndWandersInsideIt) {
  Play();
  const std::string sun = "Asset/HomeView/gr_Sun";
  ASSERT_TRUE(d().Tap(sun + "/btn_Room"));
  nw::GameObject* dog = d().Find(sun + "/Area/vizuda_treasure");
  ASSERT_NE(dog, nullptr);
  auto* sprite = d().Find(sun + "/Area/vizuda_treasure/Defo")->GetComponent<nw::SpriteRenderer>();
  auto* animator = d().Find(sun + "/Area/vizuda_treasure/Defo")->GetComponent<nw::Animator>();
  const float door = d().Find(sun + "/btn_Room/Door")->transform().localPosition().x;
  // Checked before any time is advanced, since the dog leaves the door once it starts to walk. It
  // is still invisible at this point and fades in afterwards.
  EXPECT_FLOAT_EQ(dog->transform().localPosition().x, door) << "in at the door";
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  d().Advance(0.35);
  EXPECT_EQ(animator->currentState(), "inu_Door_In");
  d().Advance(0.5);
  EXPECT_NEAR(sprite->color.a, 1, 1e-3);
  // Then it walks, always within the room: half of (122 - 20) either side of the middle.
  float lo = 1e9, hi = -1e9;
  // 40 seconds of single frames, so that the extreme positions are not stepped over. The limit is
  // (122 - 20) / 2 = 51, with 0.001 for float error.
  for (int i = 0; i < 40 * 60; ++i) {
    d().Step();
    const float x = dog->transform().localPosition().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GE(lo, -51.001f);
  EXPECT_LE(hi, 51.001f);
  EXPECT_GT(hi - lo, 10) << "it moved";

  // Entering another room takes the dog away from this one.
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("Asset/HomeView/gr_Leaf/btn_Room"));
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(sun + "/Area"));
  EXPECT_TRUE(d().IsActive("Asset/HomeView/gr_Leaf/Area"));
}

// Vizuda's bubble -----------------------------------------------------------------------------

TEST_F(TreasureHunt, TheBubbleShowsThePictureOfTheWaitingKind) {
  Play();
  const int place = Layout().begin()->first;
  Open(place);
  d().Advance(0.1);
  nw::GameObject* area = d().Find(PathOf(RoomOf(place)->parent()) + "/Area");
  ASSERT_NE(area, nullptr);
  auto* bubble = area->GetComponent<Character_Hukidashi>();
  const std::string fd = PathOf(area) + "/vizuda_treasure/Emotion/FD_";
  // Joins the letters of all pictures on show, so two at once would read "AB" and fail, and an
  // empty string means that the dog shows none.
  auto shown = [&] {
    std::string s;
    for (char c = 'A'; c <= 'G'; ++c)
      if (d().IsActive(fd + c)) s += c;
    return s;
  };
  EXPECT_EQ(shown(), std::string(1, 'A' + BoxAt(place).ItemNumber - 1)) << "opening told the dog";

  struct Case {
    int waiting;
    const char* shows;
  };
  for (Case c :
       {Case{0, ""}, Case{1, "A"}, Case{2, "B"}, Case{3, "C"}, Case{4, "D"}, Case{5, "E"},
        Case{6, "F"}, Case{7, "G"}, Case{8, "G"}, Case{-1, "G"}, Case{-7, "G"}, Case{1000, "G"}}) {
    // The waiting kind is set directly, which also reaches values that no box holds: 0 shows
    // nothing, and everything outside 1 to 7 falls to the last picture, G.
    ev().iBoxItem = c.waiting;
    bubble->Reload();
    EXPECT_EQ(shown(), c.shows) << c.waiting;
  }
}

// Failure, refill and retry ---------------------------------------------------------------------

TEST_F(TreasureHunt, ARefillKeepsTheLayoutWithThreeHeartsAndTheGameCanStillBeWon) {
  Play();
  for (int i = 0; i < 3; ++i) Mismatch();
  ASSERT_TRUE(d().IsActive(kFailed));
  const auto before = Layout();
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(std::string(kFailed) + "/btn_Food"));
  d().Advance(0.5);
  ASSERT_TRUE(d().IsActive(kFood));
  EXPECT_TRUE(d().IsActive(std::string(kFood) + "/gr_X"));
  EXPECT_FALSE(d().IsActive(std::string(kFood) + "/Hearts/Heart1"));

  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(std::string(kFood) + "/btn_Video"));
  ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(std::string(kFood) + "/gr_O"); }, 3));
  // The hearts come back one a second, and then the popup closes.
  d().Advance(1.05);
  EXPECT_TRUE(d().IsActive(std::string(kFood) + "/Hearts/Heart1"));
  EXPECT_FALSE(d().IsActive(std::string(kFood) + "/Hearts/Heart2"));
  d().Advance(3.5);
  EXPECT_FALSE(d().IsActive(kFood));
  EXPECT_EQ(ev().iHeart, 3);
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(Layout(), before) << "the same boxes";

  // The found flags are untouched by the mismatches before the refill, so all five pairs are still
  // there to be found.
  for (int kind : KindsOfTheGame()) FindPair(kind);
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive(kSuccess));
}

TEST_F(TreasureHunt, AVideoWithoutItsRewardRefillsNothing) {
  Play();
  for (int i = 0; i < 3; ++i) Mismatch();
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(std::string(kFailed) + "/btn_Food"));
  d().Advance(0.5);
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(std::string(kFood) + "/btn_Video"));
  ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 2, nwtest::kVideoClose));
  // Longer than a whole refill takes, so one that came late would be noticed as well.
  d().Advance(8);
  EXPECT_TRUE(d().IsActive(kFood));
  EXPECT_TRUE(d().IsActive(std::string(kFood) + "/gr_X"));
  EXPECT_FALSE(d().IsActive(std::string(kFood) + "/AdPanel"));
  EXPECT_EQ(ev().iHeart, 0);
  EXPECT_EQ(Hearts(), 0);
  // Closing the refill leads back to the failure popup, not to a game without hearts.
  ASSERT_TRUE(d().Tap(std::string(kFood) + "/Close"));
  d().Advance(0.6);
  EXPECT_FALSE(d().IsActive(kFood));
  EXPECT_TRUE(d().IsActive(kFailed));
}

TEST_F(TreasureHunt, ARetryGoesThroughTheLoadingCoverAndDrawsANewLayout) {
  Play();
  for (int i = 0; i < 3; ++i) Mismatch();
  // Layout returns a copy, which stays valid when the reload destroys the old boxes.
  const auto before = Layout();
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap(std::string(kFailed) + "/btn_Retry"));
  d().Step();
  EXPECT_TRUE(d().IsActive(kCover)) << "the cover slides in";
  for (const char* box : {"Box1", "Box2", "Box3"})
    EXPECT_FALSE(d().IsActive(std::string(kCover) + "/" + box));
  nw::GameObject* oldEvent = d().Find("Event");
  // The old event is only compared by address and not used again, because the reload destroys it.
  // A different object under the same name shows that the new scene is in place.
  ASSERT_TRUE(d().RunUntil([&] { return d().Find("Event") != oldEvent; }, 1));
  EXPECT_EQ(ev().iHeart, 3);
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(ev().iSuccess, 0);
  EXPECT_TRUE(d().IsActive(kCover)) << "the new game starts behind its cover";
  EXPECT_NE(Layout(), before);
}

// Success ---------------------------------------------------------------------------------------

TEST_F(TreasureHunt, AWholeGamePlayedByTapsWinsOneCoinShownOnTheSuccessPopup) {
  Play();
  // Starting from 4 coins tells a coin added (5) from a count that was merely set to 1.
  data().Data_WanCoin(4);
  const std::string icons = "UI/SafeArea/Header/Pairs/oBox";
  int pairs = 0;
  for (int kind : KindsOfTheGame()) {
    EXPECT_FALSE(d().IsActive(kSuccess));
    // The last pair only until it has counted: the popup has just opened.
    FindPair(kind, pairs == 4 ? 1.3 : 2.7);
    ++pairs;
    // The icons dim from left to right by the number of pairs found, whichever kind was found:
    // after two pairs, 1 and 2 are at 0.2 and 3 to 5 at full alpha.
    for (int i = 1; i <= 5; ++i) {
      auto* icon = d().Find(icons + std::to_string(i))->GetComponent<nw::Image>();
      EXPECT_FLOAT_EQ(icon->color.a, i <= pairs ? 0.2f : 1.0f) << "pair " << pairs << " icon " << i;
    }
  }
  EXPECT_EQ(ev().iSuccess, 10);
  EXPECT_EQ(ev().iHeart, 3);
  EXPECT_TRUE(d().IsActive(kSuccess));
  EXPECT_EQ(Effects("se_treasure_clear"), 1);
  EXPECT_EQ(data().Data_WanCoin(), 5) << "one coin, stored at the win";
  EXPECT_EQ(d().TextOf(std::string(kSuccess) + "/Prize/Count"), "4") << "counted up on show";
  d().Advance(1.5);
  EXPECT_EQ(d().TextOf(std::string(kSuccess) + "/Prize/Count"), "5");
  EXPECT_EQ(data().Data_WanCoin(), 5) << "paid once";
  EXPECT_TRUE(d().IsActive(std::string(kSuccess) + "/btn_Game_Back")) << "entered from the house";
}

TEST_F(TreasureHunt, FromTheTitleTheTreasureButtonLeadsHereAndTheWayBackToTheTitle) {
  ASSERT_TRUE(d().LoadScene("Title"));
  data().Save_OneEvent("FastBonus");
  data().Save_OneEvent("GameClear");
  data().Save_OneEvent(Treasure_Event::kFirstGame);
  // The title is loaded a second time so that it starts with the flags just saved.
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("Canvas/SafeArea/Buttons/btnTreasure"));
  ASSERT_TRUE(d().RunUntil([&] { return d().world().activeScene() == "Treasure"; }, 2));
  d().Advance(0.6);
  ASSERT_TRUE(d().Tap(kCover));
  // The same 0.4 s for the cover and 4.4 s for the countdown that Load and Play spend. Those
  // helpers cannot be used here, as they load the treasure scene themselves and the way in from
  // the title would be lost.
  d().Advance(4.8);
  for (int kind : KindsOfTheGame()) FindPair(kind);
  d().Advance(1);
  // The popup offers the way back to where the game was entered from: the title here, the house in
  // the test before.
  ASSERT_TRUE(d().IsActive(std::string(kSuccess) + "/btn_Title_Back"));
  ASSERT_TRUE(d().Tap(std::string(kSuccess) + "/btn_Title_Back"));
  ASSERT_TRUE(d().RunUntil([&] { return d().world().activeScene() == "Title"; }, 2));
}

}  // namespace
