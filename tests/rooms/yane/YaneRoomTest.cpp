// The roof room in the house, from a save as the Dog room leaves it (the ladder down): the way in
// up the ladder, the floor plan that finds the basement, the paper and the dog food lying there,
// the round window locked and then open, the treasure box with the parachute, and the escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"
#include "rooms/RoomTestSupport.h"
#include "rooms/yane/YaneRoom.h"

namespace {

const std::string kYane = "Asset/HomeView/gr_Yane/";
const std::string kRoom = kYane + "btn_RoomZoom/";
const std::string kLook = "Pop_Look/Pop_Look/";
const std::string kMap = kLook + "Yane_Map/";
const std::string kMado = kLook + "Yane_Mado/";
const std::string kBox = kLook + "Yane_Box/";
const std::string kPaper = kLook + "Yane_Paper/";

// Every story flag the route has set when the Dog room's ladder has come down.
const std::vector<std::string> kFlagsAtRoof = [] {
  std::vector<std::string> flags = nwtest::kFlagsAfterLeaf;
  for (const char* f :
       {"BulbUnLock",     "BubbleUnLock", "GetPanel",      "SetPanel",   "PCDrawerUnLock",
        "GetPCKey",       "GetInuKey",    "DoorDogOpen",   "PicSUnLock", "GetInuStoneB",
        "MoonBoxUnLockB", "GetInuStoneA", "GetInuStoneC",  "SetStoneA",  "SetStoneB",
        "SetStoneC",      "InuUnLock",    "DiaryUnlock_B", "GetStick",   "LadderUnLock"})
    flags.push_back(f);
  return flags;
}();

class YaneRoom : public nwtest::RoomTest {
 protected:
  void StartAtRoof(const std::vector<std::string>& more, const std::vector<std::string>& bag = {},
                   bool entered = true) {
    std::vector<std::string> flags = kFlagsAtRoof;
    flags.insert(flags.end(), more.begin(), more.end());
    data().Save_Speak_UnLock("RoomDog");
    if (entered) data().Save_Speak_UnLock("RoomYane");
    Start(flags, bag);
  }
  void Open(const std::string& furniture, const std::string& spot) {
    ZoomInto("Yane", furniture);
    TapOn(kRoom + furniture + "/" + spot);
  }
  bool Shown(const std::string& path) { return d().IsActive(path); }
  bool Blocked() { return d().IsActive("Event/BlackPanel"); }
  float Alpha(const std::string& path) {
    return d().Find(path)->GetComponent<nw::Graphic>()->color.a;
  }
  // Reads the page on show and taps it away.
  std::string Page() {
    auto* next = d().Find("Word/Word/Next")->GetComponent<nw::Button>();
    EXPECT_TRUE(d().RunUntil([&] { return next->interactable; }, 5));
    std::string text = d().TextOf("Word/Word/Bubble/WordText");
    EXPECT_TRUE(d().Tap("Word/Word/Next"));
    return text;
  }
  int Sent(const nw::LogCapture& log, const std::string& line) {
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
  }
};

// The room follows the flags at its first frame: the closed glass until the window is opened, the
// open box once it is unlocked, the paper until it is taken. The cover over the room is gone with
// the ladder down.
TEST_F(YaneRoom, TheRoomShowsWindowBoxAndPaperAsTheFlagsHaveThem) {
  const struct {
    std::vector<std::string> flags;
    bool glass, boxOpen, paper;
  } cases[] = {
      // Each case adds its flags to the save of the one before.
      {{}, true, false, true},
      {{"OpenMado"}, false, false, true},
      {{"YaneBoxUnLock"}, false, true, true},
      {{"GetPaper"}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    StartAtRoof(c.flags);
    EXPECT_FALSE(Shown(kYane + "Lock_Filter"));
    EXPECT_EQ(Shown(kYane + "Objects/WindowClosed"), c.glass);
    EXPECT_EQ(Shown(kYane + "Objects/BoxOpen"), c.boxOpen);
    EXPECT_EQ(Shown(kYane + "Objects/Paper"), c.paper);
    EXPECT_FALSE(Shown(kYane + "Event_Character"));
  }
}

// No door up here: a tap on the room zooms in and the boy, Vizuda and Tensuke climb in by the
// ladder's hatch; the boy's first remark comes once.
TEST_F(YaneRoom, TheCharactersComeUpTheLadderAndTheBoySaysHisFirstRemarkOnce) {
  StartAtRoof({}, {}, false);
  EXPECT_EQ(d().world().FindByPath(kRoom + "Door"), nullptr);
  EXPECT_TRUE(d().IsActive(kYane + "Objects/Hatch"));
  ASSERT_TRUE(d().Tap(kRoom));
  d().Step();
  ASSERT_TRUE(Shown(kYane + "Area_Character"));
  d().Advance(0.5);
  EXPECT_FALSE(Shown("Asset/HomeView/gr_Moon/Area_Character")) << "the room before empties";
  d().Advance(0.2);
  EXPECT_EQ(
      d().Find(kYane + "Area_Character/boy/Defo")->GetComponent<nw::Animator>()->currentState(),
      "boy_Action_Ladder");
  const std::vector<std::string> first = Words();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], "屋根裏まで来ちゃったな…");
  EXPECT_TRUE(data().SpeakFlag("RoomYane"));
}

// The floor plan: the first look blocks the input and reads it after 1 s; 2 s after those words
// close it finds the basement, saving the remark, "ViewMap" and "ScrollCrypt" with the second
// words. Closing it then uncovers the basement in the house view, once. Every look plays the
// paper sound; a later one says nothing.
TEST_F(YaneRoom, TheFloorPlansTwoRemarksFindTheBasementOnce) {
  StartAtRoof({});
  const int sounds = Played("se_paper");
  ZoomInto("Yane", "btn_ObjZoom_A");
  ASSERT_TRUE(d().Tap(kRoom + "btn_ObjZoom_A/Plan"));
  d().Advance(0.9);
  EXPECT_EQ(Played("se_paper"), sounds + 1);
  EXPECT_TRUE(Shown(kMap + "Plan"));
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(Shown("Word/Word"));
  d().Advance(0.2);
  EXPECT_FALSE(Blocked());
  ASSERT_TRUE(Shown("Word/Word"));
  EXPECT_EQ(Page(), "これはなんだろう？");
  EXPECT_EQ(Page(), "この家の間取り図かな？");
  d().Step();
  EXPECT_TRUE(Blocked()) << "waiting for the second look";
  d().Advance(1.8);
  EXPECT_FALSE(Shown("Word/Word"));
  EXPECT_FALSE(Story("ViewMap"));
  d().Advance(0.3);
  ASSERT_TRUE(Shown("Word/Word"));
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(Story("ViewMap"));
  EXPECT_TRUE(Story("ScrollCrypt"));
  EXPECT_TRUE(data().SpeakFlag("YaneMap"));
  EXPECT_EQ(Page(), " あれ？\nこの家、地下室もあるんだ");
  EXPECT_EQ(Page(), "もしかしたら,\nおじいさんは地下にいるのかも");
  d().Advance(3);
  EXPECT_FALSE(Shown("Word/Word")) << "nothing follows";
  EXPECT_FALSE(Blocked());
  EXPECT_FALSE(Story("CryptUnLock"));

  // Closed, the plan hands over to the basement: the view goes down to it and it is uncovered.
  const int jingles = Played("se_correct");
  ASSERT_TRUE(d().Tap("Pop_Look/Pop_Look/Close"));
  d().Advance(0.5);
  EXPECT_TRUE(Blocked());
  ASSERT_TRUE(d().RunUntil([&] { return Story("CryptUnLock"); }, 3));
  EXPECT_EQ(Played("se_correct"), jingles + 1);
  ASSERT_TRUE(d().RunUntil([&] { return !Blocked(); }, 4));
  EXPECT_FALSE(Shown("Asset/HomeView/gr_Crypt/Mask"));

  // A later look: the paper sound only, and closing it uncovers nothing again.
  StartAtRoof({});
  ZoomInto("Yane", "btn_ObjZoom_A");
  const int again = Played("se_paper");
  TapOn(kRoom + "btn_ObjZoom_A/Plan");
  EXPECT_EQ(Played("se_paper"), again + 1);
  EXPECT_FALSE(Blocked());
  d().Advance(3.5);
  EXPECT_FALSE(Shown("Word/Word"));
  const int later = Played("se_correct");
  CloseLook();
  d().Advance(3);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Played("se_correct"), later);
}

// The paper on the floor and the dog food on the crate go into the bag; the room and the close-up
// no longer show them, also after a restart.
TEST_F(YaneRoom, ThePaperAndTheDogFoodAreTaken) {
  StartAtRoof({});
  Open("btn_ObjZoom_D", "Paper");
  TapOn(kPaper + "Paper");
  TakeItem();
  EXPECT_TRUE(Story("GetPaper"));
  EXPECT_EQ(Bag()[0], "Paper");
  EXPECT_FALSE(Shown(kPaper + "Paper"));
  CloseLook();
  EXPECT_FALSE(Shown(kYane + "Objects/Paper"));
  TapOn(kRoom + "btn_ObjZoom_D/Paper");
  EXPECT_FALSE(Shown(kLook + "Yane_Paper")) << "nothing more to look at";

  StartAtRoof({}, Bag());
  ZoomInto("Yane", "btn_ObjZoom_E");
  TapOn(kRoom + "btn_ObjZoom_E/Dog_Food");
  TakeItem();
  EXPECT_TRUE(Story("GetFood"));
  EXPECT_EQ(Bag()[1], "Dog_Food");
  EXPECT_FALSE(Shown(kRoom + "btn_ObjZoom_E/Dog_Food"));

  StartAtRoof({}, Bag());
  EXPECT_FALSE(Shown(kYane + "Objects/Paper"));
  EXPECT_FALSE(Shown(kRoom + "btn_ObjZoom_E/Dog_Food"));
}

// The locked window: the long remark the first time, one line after; another item does nothing.
// With the window key the glass fades out in 0.2 s, the key leaves the bag and "OpenMado" is
// saved; the room shows the window open once the close-up closes.
TEST_F(YaneRoom, TheWindowTalksUntilItsKeyOpensIt) {
  StartAtRoof({"GetKeyMado"}, {"Key_Mado", "Dog_Food"});
  Open("btn_ObjZoom_B", "Mado");
  EXPECT_TRUE(Story("ViewWindow"));
  TapOn(kMado + "btn_Window", 0);
  EXPECT_EQ(Words(),
            (std::vector<std::string>{"カギがかかってる", "外を見てみた。",
                                      "周辺は見慣れた散歩道から\nあまり離れていなさそうな景色だ。",
                                      "…でもいつもの散歩道に\nこんな立派な家あったかな？"}));
  EXPECT_TRUE(data().SpeakFlag("RoomYaneMado"));
  Select("Dog_Food");
  TapOn(kMado + "btn_Window", 0);
  EXPECT_EQ(Words(), std::vector<std::string>{"カギがかかってる"});
  EXPECT_FALSE(Story("OpenMado"));

  Select("Key_Mado");
  const int unlocks = Played("se_door_unlock");
  ASSERT_TRUE(d().Tap(kMado + "btn_Window"));
  d().Step();
  EXPECT_EQ(Played("se_door_unlock"), unlocks + 1);
  EXPECT_TRUE(Story("OpenMado"));
  EXPECT_EQ(Bag()[0], "null");
  EXPECT_EQ(Bag()[1], "Dog_Food");
  d().Advance(0.1);
  EXPECT_GT(Alpha(kMado + "Glass"), 0.1f);
  EXPECT_LT(Alpha(kMado + "Glass"), 0.9f);
  d().Advance(0.2);
  EXPECT_FALSE(Shown(kMado + "Glass"));
  EXPECT_TRUE(Shown(kYane + "Objects/WindowClosed")) << "the room follows when the look closes";
  CloseLook();
  EXPECT_FALSE(Shown(kYane + "Objects/WindowClosed"));

  TapOn(kRoom + "btn_ObjZoom_B/Mado");
  EXPECT_FALSE(Shown(kMado + "Glass")) << "open from the first frame";
}

// The treasure box: words without its key; with it the lid opens, the key is used up and the
// parachute takes its slot at once, shown by the get-item popup 0.3 s later. Open, it gives nothing
// more, and the room shows it open.
TEST_F(YaneRoom, TheTreasureBoxOpensWithItsKeyAndGivesTheParachute) {
  StartAtRoof({"GetYaneBoxKey"}, {"Dog_Food", "Key_Takara"});
  Open("btn_ObjZoom_C", "Box");
  EXPECT_TRUE(Story("ViewYaneBox"));
  TapOn(kBox + "Box", 0);
  EXPECT_EQ(Words(), std::vector<std::string>{"なんだか貴重なモノが入ってそうな箱だ"});
  EXPECT_FALSE(Shown(kBox + "Box/Open"));

  Select("Key_Takara");
  const int opens = Played("se_chest_open");
  ASSERT_TRUE(d().Tap(kBox + "Box"));
  d().Step();
  EXPECT_EQ(Played("se_chest_open"), opens + 1);
  EXPECT_TRUE(Shown(kBox + "Box/Open"));
  EXPECT_TRUE(Story("YaneBoxUnLock"));
  EXPECT_TRUE(Story("GetParachute")) << "stored with the box's opening";
  EXPECT_EQ(Bag(), (std::vector<std::string>{"Dog_Food", "Parachute", "null", "null", "null"}));
  EXPECT_TRUE(Blocked());
  EXPECT_FALSE(GetItemPopupOpen());
  d().Advance(0.35);
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(GetItemPopupOpen());
  TakeItem();
  EXPECT_EQ(Bag()[1], "Parachute");

  const int before = Played("se_chest_open");
  TapOn(kBox + "Box", 0.5);
  EXPECT_EQ(Played("se_chest_open"), before);
  EXPECT_FALSE(Shown("Word/Word"));
  CloseLook();
  EXPECT_TRUE(Shown(kYane + "Objects/BoxOpen"));
}

// The treasure box takes a finger that lands beside its picture, not only on it: in the room view
// it zooms in, zoomed in it opens the close-up (a tap 17 points right of the box used to miss).
// The memo above it on the wall still takes its own taps.
TEST_F(YaneRoom, TheTreasureBoxTakesATapBesideItsPicture) {
  enum class Side { Right, Left, Above, Below, MemoMiddle };
  struct Row {
    const char* name;
    bool zoomedIn;  // into the box's furniture first
    Side side;
    float points;  // from the picture's edge
    std::string reached;
  };
  const std::string box = kRoom + "btn_ObjZoom_C";
  const Row rows[] = {
      {"room view, right", false, Side::Right, 5, "box zoom"},
      {"room view, left", false, Side::Left, 5, "box zoom"},
      {"room view, below", false, Side::Below, 5, "box zoom"},
      {"zoomed in, right", true, Side::Right, 17, "close-up"},
      {"zoomed in, left", true, Side::Left, 17, "close-up"},
      {"zoomed in, below", true, Side::Below, 17, "close-up"},
      {"zoomed in, above", true, Side::Above, 6, "close-up"},
      {"zoomed in, the memo", true, Side::MemoMiddle, 0, "memo zoom"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartAtRoof({});
    ZoomInto("Yane", row.zoomedIn ? "btn_ObjZoom_C" : "");
    const nw::Camera& cam = d().world().camera();
    const float pt = static_cast<float>(d().world().screenWidth()) / 375;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    const std::string picture = row.side == Side::MemoMiddle ? kRoom + "btn_ObjZoom_F" : box;
    for (const nw::Vec3& c : d().Find(picture)->transform().GetWorldCorners()) {
      const nw::Vec2 px = cam.WorldToScreen(c.xy());
      left = std::min(left, px.x), right = std::max(right, px.x);
      top = std::min(top, px.y), bottom = std::max(bottom, px.y);
    }
    const float off = row.points * pt, midX = (left + right) / 2, midY = (top + bottom) / 2;
    nw::Vec2 at{midX, midY};
    if (row.side == Side::Right) at = {right + off, midY};
    if (row.side == Side::Left) at = {left - off, midY};
    if (row.side == Side::Above) at = {midX, top - off};
    if (row.side == Side::Below) at = {midX, bottom + off};
    d().TapAt(at);
    d().Advance(0.8);
    nw::GameObject* furniture = M_Static::NowFurniture.get();
    std::string reached = "nothing";
    if (Shown(kBox))
      reached = "close-up";
    else if (furniture && furniture->name == "btn_ObjZoom_C" && !row.zoomedIn)
      reached = "box zoom";
    else if (furniture && furniture->name == "btn_ObjZoom_F")
      reached = "memo zoom";
    EXPECT_EQ(reached, row.reached);
  }
}

// Out of the open window: without the parachute a warning; with it "EscapeHouse" is saved and
// reported, the parachute leaves the bag, the roof ending's characters come on and the close-up
// closes, all on the tap.
TEST_F(YaneRoom, WithTheParachuteTheBoyEscapesThroughTheOpenWindow) {
  StartAtRoof({"GetKeyMado", "OpenMado", "GetYaneBoxKey", "YaneBoxUnLock", "GetParachute"},
              {"Parachute", "Dog_Food"});
  Open("btn_ObjZoom_B", "Mado");
  TapOn(kMado + "btn_Window", 0);
  EXPECT_EQ(Words(),
            std::vector<std::string>{"外には出られるけど…\nこのまま飛び降りるのは危ないかな"});
  EXPECT_FALSE(Story("EscapeHouse"));

  Select("Parachute");
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap(kMado + "btn_Window"));
  d().Step();
  EXPECT_TRUE(Story("EscapeHouse"));
  EXPECT_EQ(Sent(log, "@Analytics:Story/UnlockName/EscapeHouse"), 1);
  EXPECT_EQ(Bag()[0], "null");
  EXPECT_EQ(Bag()[1], "Dog_Food");
  EXPECT_TRUE(d().world().FindByPath(kYane + "Event_Character")->activeSelf());
  d().Advance(0.6);
  EXPECT_FALSE(Shown(kLook + "Yane_Mado"));
}

}  // namespace
