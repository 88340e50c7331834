// The bag, the item views, the get-item popup and the game screen's panels, played on the BagTest
// scene (the game screen's footer, header, popups, word bubble and hub, without the house).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/Game_Pop_ItemView.h"
#include "game/Game_Pop_Look.h"
#include "game/Game_UI.h"
#include "game/Game_Zoom.h"
#include "game/Item_Milk.h"
#include "game/PopContents.h"
#include "game/PopContents_Items.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace {

using Bag = std::vector<std::string>;  // slots 0…4
const std::string N = "null";
const std::string kPanel = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel";
const std::string kPopBag = "Pop_Bag/Pop_ItemView";
const std::string kPopItem = "Pop_Item/Pop_GetItemView";

std::string SlotPath(int i) {
  return kPanel + "/Slot_" + std::to_string(i);
}
std::string SlotButtonPath(int i) {
  return SlotPath(i) + "/btn_Item";
}

void ResetStatics() {
  Game_BagItem::sssSelectItem = "null";
  Game_BagItem::sssViewItem = "null";
  Game_Pop_GetItemView::sssSelectPopItem.clear();
  Game_Pop_GetItemView::sssSelectPopStoryName.clear();
  Game_Pop_Look::sssPopLookPrefabName.clear();
  M_Static::iWord = 0;
}

class BagTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Start();
  }
  void TearDown() override {
    driver_.reset();
    ResetStatics();
  }

  // Starts the app on the BagTest scene, on this test's save folder.
  void Start() {
    driver_.reset();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(driver_->LoadScene("BagTest"));
    ASSERT_NE(M_Data::instance, nullptr);
    ASSERT_NE(Game_Event::instance, nullptr);
  }

  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  Game_Event& hub() { return *Game_Event::instance; }
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  template <class T>
  T* Get(const std::string& path) {
    nw::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  Game_BagItem& panel() { return *Get<Game_BagItem>(kPanel); }
  Game_UI& ui() { return *Get<Game_UI>("UI"); }

  // Stores the bag and redraws the panel, as a loaded game would show it.
  void SetBag(const Bag& bag) {
    nw::MapIntString m;
    for (int i = 0; i < 5; ++i) m[i] = bag[static_cast<size_t>(i)];
    data().Data_Item_Bag(m);
    hub().BagItemReload();
  }
  Bag StoredBag() {
    Bag out;
    const nw::MapIntString m = data().Data_Item_Bag();
    for (int i = 0; i < 5; ++i) out.push_back(m.at(i));
    return out;
  }
  bool Flag(const std::string& name) {
    const auto flags = data().Data_Story_UnLock();
    auto it = flags.find(name);
    return it != flags.end() && it->second;
  }
  // What the footer shows: the item of each shown slot, "null" for a hidden one.
  Bag Shown() {
    Bag out;
    for (int i = 0; i < 5; ++i) {
      if (!d().IsActive(SlotPath(i))) {
        out.push_back(N);
        continue;
      }
      auto* icon = Get<nw::Image>(SlotPath(i) + "/btn_Item/img_Item");
      out.push_back(icon ? icon->sprite.name : "?");
    }
    return out;
  }
  nw::Color SlotColor(int i) { return Get<nw::Image>(SlotButtonPath(i))->color; }
  bool SlotInteractable(int i) { return Get<nw::Button>(SlotButtonPath(i))->interactable; }
  bool Looking(int i) { return d().IsActive(SlotButtonPath(i) + "/icon_View"); }
  // Name of the close-up shown in a popup, "" when none.
  std::string CloseUpIn(const std::string& popup) {
    nw::GameObject* pop = Find(popup);
    if (!pop || !pop->activeInHierarchy()) return "";
    auto* host = pop->GetComponent<CloseUpHost>();
    return host && host->xObj ? host->xObj->name : "";
  }
  float LocalY(const std::string& path) { return Find(path)->transform().localPosition().y; }
  std::string WordLine() { return d().TextOf("Word/Word/Bubble/WordText"); }
  bool WordShown() { return d().IsActive("Word/Word"); }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : 0;
  }
  // Reads a remark to its end and taps it away.
  void ReadWord() {
    ASSERT_TRUE(d().RunUntil([&] { return Get<nw::Button>("Word/Word/Next")->interactable; }, 5));
    ASSERT_TRUE(d().Tap("Word/Word/Next"));
    d().Advance(0.4);
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

// The bag's slots -------------------------------------------------------------------------------

TEST_F(BagTest, ShownSlotsFollowTheStoredBagWithEachItemsIcon) {
  EXPECT_EQ(Shown(), (Bag{N, N, N, N, N}));
  SetBag({"Key_Moon", N, "Parachute", N, "Milk_B"});
  EXPECT_EQ(Shown(), (Bag{"items/Key_Moon", N, "icon:parachute", N, "items/Milk_B"}));
}

TEST_F(BagTest, EveryItemHasAnIconAndACloseUpAndEveryCloseUpAnIcon) {
  // The items the game's code names, every close-up there is and every icon.
  std::vector<std::string> items = {"Key_Moon",    "Key_Clover",  "Key_Mado",    "Key_PC",
                                    "Key_Takara",  "Battery_A_e", "Battery_A_h", "Battery_B_e",
                                    "Battery_B_h", "Bulb",        "Match",       "Dog_Food",
                                    "Milk_A",      "Milk_B",      "Furo_block",  "Kakera_A",
                                    "Paper",       "PaperOpen",   "Parachute",   "Tue"};
  nw::Resources& res = d().world().resources();
  for (const std::string& path : res.PrefabPaths())
    if (path.rfind("Item_View/", 0) == 0) items.push_back(path.substr(10));
  auto atlas = res.BuildPrefab(panel().atlas_ItemIcon, nullptr, nullptr);
  ASSERT_NE(atlas, nullptr);
  for (auto& icon : atlas->children()) items.push_back(icon->name);
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(res.HasPrefab("Item_View/" + item));
    EXPECT_FALSE(panel().IconOf(item).empty());
  }
  EXPECT_TRUE(panel().IconOf("NoSuchItem").empty());
}

struct SlotCase {
  const char* what;
  Bag before;
  int select;  // slot selected before the removal (-1: remove nothing)
  names::Item add;
  Bag after;
};

TEST_F(BagTest, ItemsGoIntoTheLowestEmptySlotAndLeaveWithoutMovingTheOthers) {
  const SlotCase cases[] = {
      {"empty bag", {N, N, N, N, N}, -1, "Bulb", {"Bulb", N, N, N, N}},
      {"after the first two",
       {"Key_Moon", "Match", N, N, N},
       -1,
       "Bulb",
       {"Key_Moon", "Match", "Bulb", N, N}},
      {"into the gap the removal left",
       {"Key_Moon", "Match", N, N, N},
       0,
       "Bulb",
       {"Bulb", "Match", N, N, N}},
      {"into a middle gap",
       {"Key_Moon", "Match", "Tue", "Paper", N},
       1,
       "Bulb",
       {"Key_Moon", "Bulb", "Tue", "Paper", N}},
      {"full bag drops it",
       {"Key_Moon", "Match", "Tue", "Paper", "Knob"},
       -1,
       "Bulb",
       {"Key_Moon", "Match", "Tue", "Paper", "Knob"}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetBag(c.before);
    if (c.select >= 0) {
      ASSERT_TRUE(d().Tap(SlotButtonPath(c.select)));
      hub().BagItemRemove();
      EXPECT_EQ(Game_BagItem::sssSelectItem, "null");
      EXPECT_FALSE(d().IsActive(SlotPath(c.select)));
    }
    hub().BagItemAdd(c.add);
    EXPECT_EQ(StoredBag(), c.after);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(d().IsActive(SlotPath(i)), c.after[static_cast<size_t>(i)] != N) << "slot " << i;
  }
}

TEST_F(BagTest, RemovingTakesEverySlotOfTheSelectedItem) {
  SetBag({"Kakera_A", "Match", "Kakera_A", N, N});
  ASSERT_TRUE(d().Tap(SlotButtonPath(2)));
  hub().BagItemRemove();
  EXPECT_EQ(StoredBag(), (Bag{N, "Match", N, N, N}));
  // Nothing selected: removing again takes nothing.
  hub().BagItemRemove();
  EXPECT_EQ(StoredBag(), (Bag{N, "Match", N, N, N}));
}

struct FullCase {
  bool iword;
  const char* words;
};

TEST_F(BagTest, FullBagSaysSoAndRefusesWhileAnySpaceIsAccepted) {
  SetBag({"Key_Moon", "Match", "Tue", N, "Knob"});
  EXPECT_TRUE(hub().BagEmptyCheck(false));
  EXPECT_TRUE(hub().BagEmptyCheck(true));
  d().Advance(0.5);
  EXPECT_FALSE(WordShown());

  SetBag({"Key_Moon", "Match", "Tue", "Paper", "Knob"});
  for (const FullCase& c : {FullCase{false, "もちものいっぱいで\nこれ以上もてないかな"},
                            FullCase{true, "何か入ってるけど、\n持ち物が多くて今はもてないかな"}}) {
    SCOPED_TRACE(c.iword);
    const int read = M_Static::iWord;
    EXPECT_FALSE(hub().BagEmptyCheck(c.iword));
    ASSERT_TRUE(d().RunUntil([&] { return WordLine() == c.words; }, 5));
    ReadWord();
    EXPECT_EQ(M_Static::iWord, read + 1);
  }
  EXPECT_EQ(StoredBag(), (Bag{"Key_Moon", "Match", "Tue", "Paper", "Knob"}));
}

// Selecting and looking ---------------------------------------------------------------------

TEST_F(BagTest, FirstTapSelectsAndHighlightsTheSecondOpensTheCloseUp) {
  SetBag({"Key_Moon", "Match", "Milk_A", "Paper", N});
  const nw::Color grey{0.7f, 0.7f, 0.7f, 1}, white{1, 1, 1, 1};
  ASSERT_TRUE(d().Tap(SlotButtonPath(2)));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Milk_A");
  EXPECT_EQ(panel().iHaveSelect, 2);
  EXPECT_EQ(Played("se_item_select"), 1);
  d().Advance(0.1);
  EXPECT_EQ(SlotColor(2), white);
  EXPECT_EQ(SlotColor(1), grey);

  // Another slot: the first goes grey while the new one lights up.
  ASSERT_TRUE(d().Tap(SlotButtonPath(1)));
  d().Advance(0.1);
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Match");
  EXPECT_EQ(SlotColor(1), white);
  EXPECT_EQ(SlotColor(2), grey);

  // Second tap on the selected slot: the close-up, the look mark, and the slot goes inert.
  ASSERT_TRUE(d().Tap(SlotButtonPath(1)));
  EXPECT_EQ(Played("se_item_open"), 1);
  EXPECT_EQ(Game_BagItem::sssViewItem, "Match");
  EXPECT_EQ(panel().iHaveOpen, 1);
  EXPECT_TRUE(Looking(1));
  EXPECT_FALSE(SlotInteractable(1));
  EXPECT_EQ(CloseUpIn(kPopBag), "Match");
  nw::GameObject* closeUp = Find(kPopBag)->Find("Match");
  ASSERT_NE(closeUp, nullptr);
  EXPECT_EQ(closeUp->transform().localPosition().x, 0);
  EXPECT_EQ(closeUp->transform().localScale().x, 1);
  // Taps on the inert slot do nothing; the selection stays.
  ASSERT_TRUE(d().Tap(SlotButtonPath(1)));
  EXPECT_EQ(Played("se_item_open"), 1);

  // The close button goes through the bag: the slot is free again and the close-up goes.
  ASSERT_TRUE(d().RunUntil([&] { return d().Tap(kPopBag + "/Close"); }, 1));
  EXPECT_EQ(panel().iHaveOpen, Game_BagItem::kNone);
  EXPECT_FALSE(Looking(1));
  EXPECT_TRUE(SlotInteractable(1));
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kPopBag));
  EXPECT_EQ(Find(kPopBag)->Find("Match"), nullptr);
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Match");
}

TEST_F(BagTest, LookingAtAnotherItemClosesTheFirstAndOpensTheNextTwoTenthsLater) {
  SetBag({"Key_Moon", "Match", "Milk_A", "Paper", N});
  ASSERT_TRUE(d().Tap(SlotButtonPath(2)));
  ASSERT_TRUE(d().Tap(SlotButtonPath(2)));
  d().Advance(0.6);
  ASSERT_EQ(CloseUpIn(kPopBag), "Milk_A");

  // The bag stays in reach under the open close-up.
  ASSERT_TRUE(d().Tap(SlotButtonPath(3)));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Paper");
  ASSERT_TRUE(d().Tap(SlotButtonPath(3)));
  EXPECT_FALSE(Looking(2));
  EXPECT_TRUE(SlotInteractable(2));
  EXPECT_TRUE(Looking(3));
  EXPECT_FALSE(SlotInteractable(3));
  EXPECT_EQ(panel().iHaveOpen, 3);
  // The old one closes meanwhile; the new one follows at 0.2 s.
  d().Advance(0.15);
  EXPECT_NE(CloseUpIn(kPopBag), "Paper");
  d().Advance(0.1);
  EXPECT_EQ(CloseUpIn(kPopBag), "Paper");
  d().Advance(0.6);
  EXPECT_TRUE(d().IsActive(kPopBag));
  EXPECT_EQ(CloseUpIn(kPopBag), "Paper");
  EXPECT_FLOAT_EQ(Get<nw::CanvasGroup>(kPopBag)->alpha, 1);
  EXPECT_EQ(Find(kPopBag)->Find("Milk_A"), nullptr);
}

TEST_F(BagTest, RemovingTheSelectedItemGreysItsSlotAndForgetsTheSelection) {
  SetBag({"Key_Moon", "Match", N, N, N});
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  hub().BagItemRemove();
  EXPECT_EQ(panel().iHaveSelect, Game_BagItem::kNone);
  hub().BagItemAdd("Bulb");
  d().Advance(0.2);
  EXPECT_EQ(SlotColor(0), (nw::Color{0.7f, 0.7f, 0.7f, 1}));
  // A tap on the new item in that slot selects it (it is not taken for a second look).
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Bulb");
  EXPECT_FALSE(d().IsActive(kPopBag));
}

// The get-item popup ------------------------------------------------------------------------

TEST_F(BagTest, GetItemPopupSavesFlagAndSlotAtOnceAndShowsTheBagWhenClosed) {
  SetBag({"Key_Moon", N, "Match", N, N});
  ui().Push_ItemPanelSwitch(1);  // the capsule panel is up
  d().Advance(0.3);
  nw::LogCapture log;
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Key_Clover", "GetCloverKey"));
  EXPECT_TRUE(log.Contains("sssSelectPopItem::Key_Clover"));
  EXPECT_TRUE(log.Contains("sssSelectPopStoryName::GetCloverKey"));
  EXPECT_EQ(Played("se_get_item"), 1);
  EXPECT_TRUE(Flag("GetCloverKey"));
  EXPECT_EQ(StoredBag(), (Bag{"Key_Moon", "Key_Clover", "Match", N, N}));
  EXPECT_EQ(CloseUpIn(kPopItem), "Key_Clover");
  // The panel shows the new item only once the popup is closed.
  EXPECT_FALSE(d().IsActive(SlotPath(1)));
  d().Advance(0.3);
  EXPECT_NEAR(Find(kPopItem)->Find("Key_Clover")->transform().localScale().x, 1.1, 1e-3);

  ASSERT_TRUE(d().Tap(kPopItem + "/Close"));
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kPopItem));
  EXPECT_EQ(Find(kPopItem)->Find("Key_Clover"), nullptr);
  EXPECT_EQ(Shown(), (Bag{"items/Key_Moon", "items/Key_Clover", "items/Match", N, N}));
  EXPECT_FALSE(ui().bSwitch);
  EXPECT_FLOAT_EQ(LocalY(kPanel), 0);
  EXPECT_FLOAT_EQ(LocalY("UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel"), -110);
  EXPECT_TRUE(Game_Pop_GetItemView::sssSelectPopItem.empty());
  EXPECT_TRUE(Game_Pop_GetItemView::sssSelectPopStoryName.empty());
}

// A flag saved without its item would lose the item for good: with no room nothing is stored, and
// the item is still there to be taken.
TEST_F(BagTest, GetItemPopupWithAFullBagStoresNeitherTheFlagNorTheItem) {
  const Bag full{"Key_Moon", "Match", "Tue", "Paper", "Knob"};
  SetBag(full);
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Bulb", "GetBulb"));
  d().Step();
  EXPECT_FALSE(Flag("GetBulb"));
  EXPECT_EQ(StoredBag(), full);
}

// Each half turn eases out (the tweens' default ease): fast from 0 and 180°, slowing into 180 and
// 360°, so halfway through a half turn a ray has come three quarters of it.
TEST_F(BagTest, LightRaysTurnAllTheWayRoundInOppositeWaysWithoutEnd) {
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Match", "GetMatch"));
  const std::string a = kPopItem + "/Rays/Light_a", b = kPopItem + "/Rays/Light_b";
  struct At {
    double t;
    float angle;  // Light_a; Light_b turns the other way
  };
  double now = 0;
  for (const At& at : {At{1.5, 135}, At{3, 180}, At{4.5, 315}, At{7.5, 135}, At{10.5, 315}}) {
    d().Advance(at.t - now);
    now = at.t;
    SCOPED_TRACE(at.t);
    EXPECT_NEAR(Find(a)->transform().localEulerZ(), at.angle, 2);
    EXPECT_NEAR(Find(b)->transform().localEulerZ(), -at.angle, 2);
  }
}

// The game screen's panels -------------------------------------------------------------------

TEST_F(BagTest, PanelSwitchMovesOnePanelUpAndTheOtherDown) {
  const std::string item = kPanel, gacha = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel";
  EXPECT_FLOAT_EQ(LocalY(item), 0);
  EXPECT_FLOAT_EQ(LocalY(gacha), -110);
  struct Step {
    int i;  // 0: the switch button
    bool capsuleUp;
  };
  for (const Step& s : {Step{0, true}, Step{0, false}, Step{1, true}, Step{1, true}, Step{2, false},
                        Step{2, false}, Step{0, true}}) {
    SCOPED_TRACE(testing::Message() << "switch " << s.i);
    if (s.i == 0)
      ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/btn_Switch"));
    else
      ui().Push_ItemPanelSwitch(s.i);
    // The panel going down is gone after 0.1 s; the one coming up arrives after 0.2 s.
    d().Advance(0.11);
    EXPECT_FLOAT_EQ(LocalY(s.capsuleUp ? item : gacha), -110);
    d().Advance(0.1);
    EXPECT_EQ(ui().bSwitch, s.capsuleUp);
    EXPECT_FLOAT_EQ(LocalY(s.capsuleUp ? gacha : item), 0);
  }
}

TEST_F(BagTest, BagSlotsAreOutOfReachWhileTheCapsulePanelIsUp) {
  SetBag({"Key_Moon", N, N, N, N});
  ui().Push_ItemPanelSwitch(1);
  d().Advance(0.3);
  d().Tap(SlotButtonPath(0));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "null");
}

TEST_F(BagTest, HintButtonWaitsAboveTheScreenUntilTheBookThenSlidesInOverHalfASecond) {
  const std::string hint = "UI/SafeArea/Header/HintSpot/btn_Hint";
  EXPECT_FLOAT_EQ(LocalY(hint), 70);
  nw::Vec2 px;
  EXPECT_FALSE(d().ScreenCenter(Find(hint), px) &&
               d().world().events().Raycast(px) == Find(hint));  // hidden and out of reach

  data().Save_Story_UnLock("GetHintBook");
  ui().HintBookView();
  d().Advance(0.25);
  EXPECT_GT(LocalY(hint), 0);
  EXPECT_LT(LocalY(hint), 70);
  d().Advance(0.26);
  EXPECT_FLOAT_EQ(LocalY(hint), 0);

  // The next load has it in place from the start, and it opens the hint popup.
  Start();
  EXPECT_FLOAT_EQ(LocalY(hint), 0);
  ASSERT_TRUE(d().Tap(hint));
  EXPECT_TRUE(d().IsActive(Game_Pop_Look::kPopLookPath));
  EXPECT_TRUE(d().IsActive(hint + "/StoneA"));
  EXPECT_FALSE(d().IsActive(hint + "/StoneB"));
}

TEST_F(BagTest, HintButtonLosesItsStoneOnceTheStoneHasBeenTaken) {
  const std::string hint = "UI/SafeArea/Header/HintSpot/btn_Hint";
  data().Save_Story_UnLock("GetHintBook");
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Kakera_C", "GetInuStoneC"));
  d().Advance(0.6);
  ASSERT_TRUE(d().Tap(kPopItem + "/Close"));
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(hint + "/StoneA"));
  EXPECT_TRUE(d().IsActive(hint + "/StoneB"));
  Start();
  EXPECT_FALSE(d().IsActive(hint + "/StoneA"));
  EXPECT_TRUE(d().IsActive(hint + "/StoneB"));
}

TEST_F(BagTest, BackButtonStandsOnTheFooterWhenShownAndSinksBehindItOtherwise) {
  const std::string back = "UI/SafeArea/Header/btn_ZoomOut";
  auto* zoom = Get<Game_Zoom>("Asset/HomeView");
  ASSERT_NE(zoom, nullptr);
  auto screenY = [&](nw::Vec3 world) {
    return d().world().camera().WorldToScreen({world.x, world.y}).y;
  };
  const float footerTop = screenY(Find("UI_F/SafeArea/Footer")->transform().GetWorldCorners()[1]);

  zoom->ZoomButtonAni(true);
  d().Advance(0.35);
  nw::Vec2 px;
  ASSERT_TRUE(d().ScreenCenter(Find(back), px));
  EXPECT_EQ(d().world().events().Raycast(px), Find(back));
  const float bottom = screenY(Find(back)->transform().GetWorldCorners()[0]);
  EXPECT_LT(bottom, footerTop);  // screen y grows downwards
  EXPECT_GT(bottom, footerTop - 40);

  zoom->ZoomButtonAni(false);
  d().Advance(0.35);
  EXPECT_NE(d().world().events().Raycast(px), Find(back));
  nw::Vec2 hidden;
  EXPECT_FALSE(d().ScreenCenter(Find(back), hidden) &&
               d().world().events().Raycast(hidden) == Find(back));
}

// The hub ------------------------------------------------------------------------------------

TEST_F(BagTest, BagComesBackAsItWasAfterARestart) {
  SetBag({N, "Key_Mado", N, "Battery_A_h", N});
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Dog_Food", "GetFood"));
  Start();  // the app quits and starts again on the same save
  EXPECT_EQ(StoredBag(), (Bag{"Dog_Food", "Key_Mado", N, "Battery_A_h", N}));
  EXPECT_EQ(Shown(), (Bag{"items/Dog_Food", "items/Key_Mado", N, "items/Battery_A_h", N}));
  EXPECT_TRUE(Flag("GetFood"));
  EXPECT_EQ(panel().iHaveSelect, Game_BagItem::kNone);
}

TEST_F(BagTest, BlackPanelTakesEveryTapUnseenButLeavesTheWordsReadable) {
  SetBag({"Key_Moon", N, N, N, N});
  hub().BlackPanel(true);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_FLOAT_EQ(Get<nw::CanvasGroup>("Event/BlackPanel")->alpha, 0);
  int clicks = 0;
  Get<nw::Button>("Backdrop/SceneButton")->onClick.AddListener([&] { ++clicks; });
  d().Tap("Backdrop/SceneButton");
  d().Tap(SlotButtonPath(0));
  d().Tap("UI_F/SafeArea/Footer/btn_Switch");
  d().Advance(0.3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Game_BagItem::sssSelectItem, "null");
  EXPECT_FALSE(ui().bSwitch);

  // A remark during a blocked sequence can still be tapped through.
  hub().SendWord({"これは？", "なるほど"});
  ASSERT_TRUE(d().RunUntil([&] { return WordLine() == "これは？"; }, 2));
  ReadWord();
  EXPECT_EQ(WordLine(), "なるほど");
  ReadWord();
  EXPECT_EQ(M_Static::iWord, 1);

  hub().BlackPanel(false);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  ASSERT_TRUE(d().Tap("Backdrop/SceneButton"));
  EXPECT_EQ(clicks, 1);
}

// The two close-ups that can be played with --------------------------------------------------

TEST_F(BagTest, MilkBottleTurnsFromFrontToBackAndBack) {
  SetBag({"Milk_B", N, N, N, N});
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  d().Advance(0.6);
  const std::string bottle = kPopBag + "/Milk_B";
  auto* milk = Get<Item_Milk>(bottle);
  ASSERT_NE(milk, nullptr);
  for (bool back : {true, false, true}) {
    ASSERT_TRUE(d().Tap(bottle + "/btnTurn"));
    EXPECT_EQ(milk->bReverse, back);
    EXPECT_EQ(d().IsActive(bottle + "/Back"), back);
    EXPECT_EQ(d().IsActive(bottle + "/Front"), !back);
  }
}

struct PaperCase {
  const char* what;
  Bag before;
  int paperSlot;
  Bag after;
};

TEST_F(BagTest, UnfoldingThePaperTurnsItIntoTheOpenPaperForGood) {
  const PaperCase cases[] = {
      {"its own slot", {"Match", "Tue", "Paper", N, N}, 2, {"Match", "Tue", "PaperOpen", N, N}},
      {"a lower gap first", {N, "Tue", "Paper", N, N}, 2, {"PaperOpen", "Tue", N, N, N}},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    M_Data::instance->NewGame();
    SetBag(c.before);
    ASSERT_TRUE(d().Tap(SlotButtonPath(c.paperSlot)));
    ASSERT_TRUE(d().Tap(SlotButtonPath(c.paperSlot)));
    d().Advance(0.6);
    const std::string paper = kPopBag + "/Paper";
    ASSERT_TRUE(d().IsActive(paper + "/Folded"));
    ASSERT_TRUE(d().Tap(paper + "/Folded/Picture"));
    EXPECT_EQ(Played("se_paper"), 1);
    EXPECT_TRUE(Flag("GetPaperOpen"));
    EXPECT_EQ(StoredBag(), c.after);
    EXPECT_FALSE(d().IsActive(paper + "/Folded"));
    EXPECT_TRUE(d().IsActive(paper + "/Open"));
    EXPECT_EQ(Game_BagItem::sssSelectItem, "null");
  }
  // Seen again later, the paper is open and cannot be unfolded twice.
  Start();
  SetBag({"Paper", N, N, N, N});
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  d().Advance(0.6);
  EXPECT_TRUE(d().IsActive(kPopBag + "/Paper/Open"));
  EXPECT_FALSE(Get<nw::Button>(kPopBag + "/Paper/Folded/Picture")->interactable);
  EXPECT_EQ(StoredBag(), (Bag{"Paper", N, N, N, N}));
}

TEST_F(BagTest, PopupsOpenedFromACloseUpLieOverItAndTheBagStaysInReach) {
  SetBag({"Key_Moon", N, N, N, N});
  Game_Pop_Look::sssPopLookPrefabName = "NoSuchView";
  Get<PopContents>(Game_Pop_Look::kPopLookPath)->Push_PopOpen("");
  d().Advance(0.6);
  auto hit = [&](const std::string& path) {
    nw::Vec2 px;
    return d().ScreenCenter(Find(path), px) && d().world().events().Raycast(px) == Find(path);
  };
  EXPECT_TRUE(hit(SlotButtonPath(0)));
  EXPECT_FALSE(hit("UI/SafeArea/Header/HeaderBar"));  // the header is dimmed with the scene

  // The bag's close-up over the look close-up ...
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  ASSERT_TRUE(d().Tap(SlotButtonPath(0)));
  d().Advance(0.6);
  EXPECT_TRUE(hit(kPopBag + "/Close"));
  ASSERT_TRUE(d().Tap(kPopBag + "/Close"));
  d().Advance(0.6);
  // ... and so does an item given by a gimmick in the close-up.
  ASSERT_TRUE(Game_Pop_GetItemView::Open("Key_Takara", "GetYaneBoxKey"));
  d().Advance(0.6);
  EXPECT_TRUE(hit(kPopItem + "/Close"));
}

TEST_F(BagTest, LookPopupWithoutSuchACloseUpOpensEmpty) {
  Game_Pop_Look::sssPopLookPrefabName = "NoSuchView";
  Get<PopContents>(Game_Pop_Look::kPopLookPath)->Push_PopOpen("");
  d().Advance(0.6);
  EXPECT_TRUE(d().IsActive(Game_Pop_Look::kPopLookPath));
  EXPECT_EQ(CloseUpIn(Game_Pop_Look::kPopLookPath), "");
}

// The screen corners of an object's drawn rectangle, in pixels, found as a tap finds its centre.
std::array<nw::Vec2, 4> ScreenCorners(nw::Driver& d, nw::GameObject* go) {
  std::array<nw::Vec2, 4> out{};
  const std::array<nw::Vec3, 4> world = go->transform().GetWorldCorners();
  for (size_t i = 0; i < 4; ++i)
    out[i] = d.world().camera().WorldToScreen({world[i].x, world[i].y});
  return out;
}

// With either close-up open, every point of every bag slot and of the panel switch takes the tap
// (not only the centre: the top of the footer once lay under the close-up's dimming filter), on
// the smallest phone screen and a tall one.
TEST(BagReach, EverySlotTakesATapAllOverWithEachCloseUpOpen) {
  struct Screen {
    int width, height;
  } screens[] = {{375, 667}, {375, 812}, {414, 896}};
  const char* closeUps[] = {"none", "look", "bag"};
  for (const Screen& screen : screens) {
    for (const char* closeUp : closeUps) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", " +
                   closeUp + " close-up");
      ResetStatics();
      nwtest::TempSaveDir dir;
      nw::Driver d({.saveDir = dir.str(), .width = screen.width, .height = screen.height});
      ASSERT_TRUE(d.LoadScene("BagTest"));
      nw::MapIntString bag{{0, "Key_Moon"}, {1, "Paper"}, {2, "Match"}, {3, "Knob"}, {4, "Bulb"}};
      M_Data::instance->Data_Item_Bag(bag);
      Game_Event::instance->BagItemReload();
      if (std::string(closeUp) == "look") {
        Game_Pop_Look::sssPopLookPrefabName = "Moon_Memo";
        d.world()
            .FindByPath(Game_Pop_Look::kPopLookPath)
            ->GetComponent<PopContents>()
            ->Push_PopOpen("");
      } else if (std::string(closeUp) == "bag") {
        ASSERT_TRUE(d.Tap(SlotButtonPath(4)));
        ASSERT_TRUE(d.Tap(SlotButtonPath(4)));
      }
      d.Advance(0.6);
      ASSERT_EQ(d.IsActive(Game_Pop_Look::kPopLookPath), std::string(closeUp) == "look");
      ASSERT_EQ(d.IsActive(kPopBag), std::string(closeUp) == "bag");
      std::vector<std::string> targets;
      for (int i = 0; i < 5; ++i) targets.push_back(SlotButtonPath(i));
      targets.push_back("UI_F/SafeArea/Footer/btn_Switch");
      for (const std::string& path : targets) {
        nw::GameObject* target = d.world().FindByPath(path);
        ASSERT_NE(target, nullptr) << path;
        const auto c = ScreenCorners(d, target);
        // A grid over the whole rectangle, half a pixel inside its edges.
        const nw::Vec2 lo{std::min(c[0].x, c[2].x) + 0.5f, std::min(c[0].y, c[2].y) + 0.5f};
        const nw::Vec2 hi{std::max(c[0].x, c[2].x) - 0.5f, std::max(c[0].y, c[2].y) - 0.5f};
        int missed = 0;
        std::string first;
        for (int gy = 0; gy <= 6; ++gy) {
          for (int gx = 0; gx <= 6; ++gx) {
            const nw::Vec2 px{lo.x + (hi.x - lo.x) * gx / 6, lo.y + (hi.y - lo.y) * gy / 6};
            nw::GameObject* hit = d.world().events().Raycast(px);
            if (hit == target) continue;
            if (missed++ == 0)
              first = "(" + std::to_string(px.x) + ", " + std::to_string(px.y) + ") went to " +
                      (hit ? hit->name : std::string("nothing"));
          }
        }
        EXPECT_EQ(missed, 0) << path << ": " << missed << " of 49 points miss, first " << first;
      }
      // And a real tap at the top edge of a slot selects its item.
      const auto c = ScreenCorners(d, d.world().FindByPath(SlotButtonPath(0)));
      d.TapAt({(c[0].x + c[2].x) / 2, std::min(c[0].y, c[2].y) + 2});
      EXPECT_EQ(Game_BagItem::sssSelectItem, "Key_Moon");
    }
  }
  ResetStatics();
}

}  // namespace
