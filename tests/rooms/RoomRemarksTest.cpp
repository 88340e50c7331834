// What is drawn in a room and does nothing still answers a tap: in the room view every clock,
// mirror, window, lamp and room sign gets the boy's remark from the room's texts, through a clear
// button at least 44 points square on a 375 x 667 screen. The buttons take no tap from what the
// room's gimmicks, doors and furniture take, and on the house level a tap on them still zooms into
// the room. Also here: the drawer knob tried on the Clover room's computer desk.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/RoomTexts.h"
#include "platform/Driver.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/RoomTestSupport.h"

namespace {

constexpr float kFingerPt = 44;
constexpr int kScreenW = 375, kScreenH = 667;

// Every room open, none with a scripted moment waiting (Tensuke is still in his cage).
const std::vector<std::string> kAllOpen = [] {
  std::vector<std::string> flags = nwtest::kFlagsAfterDia;
  for (const char* f : {"DoorDogOpen", "DoorYaneOpen", "LadderUnLock"}) flags.push_back(f);
  return flags;
}();

// The things each room draws that do nothing but get a remark: the object under the room's button
// is "Remark_<name>" and says the remark <name> of its room's texts.
const std::map<std::string, std::vector<std::string>> kDecorations = {
    {"Moon", {"Window", "Emblem", "Lamp"}},
    {"Clover", {"Clock", "Emblem", "Window"}},
    {"Sun", {"Emblem"}},
    {"Leaf", {"Window", "Emblem"}},
    {"Dia", {"Emblem", "Mirror"}},
    {"Dog", {"Emblem", "Window"}},
    {"Yane", {"Bulb", "Hatch"}},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string RoomButton(const std::string& room) {
  return "Asset/HomeView/gr_" + room + "/btn_RoomZoom";
}

class RoomRemarks : public nwtest::RoomTest {
 protected:
  void SetUp() override {
    nwtest::ResetGameStatics();
    driver_ = std::make_unique<nw::Driver>(
        nw::DriverOptions{.saveDir = dir_.str(), .width = kScreenW, .height = kScreenH});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
  }
  void StartAllOpen(const std::vector<std::string>& more = {},
                    const std::vector<std::string>& bag = {}) {
    for (names::Speech room : std::initializer_list<names::Speech>{"RoomDog", "RoomYane"})
      data().Save_Speak_UnLock(room);
    std::vector<std::string> flags = kAllOpen;
    flags.insert(flags.end(), more.begin(), more.end());
    Start(flags, bag);
  }
  float PxPerPt() { return static_cast<float>(d().world().screenWidth()) / kScreenW; }
  // The object's rectangle on screen, in points: width and height.
  nw::Vec2 SizePt(nw::GameObject* go) {
    const auto corners = go->transform().GetWorldCorners();
    const nw::Camera& cam = d().world().camera();
    const nw::Vec2 a = cam.WorldToScreen({corners[0].x, corners[0].y});
    const nw::Vec2 c = cam.WorldToScreen({corners[2].x, corners[2].y});
    return {std::abs(c.x - a.x) / PxPerPt(), std::abs(c.y - a.y) / PxPerPt()};
  }
  // What a tap at this pixel reaches: the object whose click handler takes it.
  nw::GameObject* Reached(nw::Vec2 px) {
    return nw::FindHandler(d().world().events().Raycast(px), nw::PointerHandler::Click);
  }
  std::vector<std::string> RemarkOf(const std::string& room, const std::string& name) {
    const auto* lines = RoomTexts::Game().Remark(Lower(room) + "/" + name);
    return lines ? *lines : std::vector<std::string>{"(no remark " + name + ")"};
  }
  std::vector<nw::GameObject*> Decorations(const std::string& room) {
    std::vector<nw::GameObject*> out;
    for (const std::string& name : kDecorations.at(room))
      out.push_back(d().world().FindByPath(RoomButton(room) + "/Remark_" + name));
    return out;
  }
};

// In the room view each decoration is finger-sized and says its own remark, and nothing else
// happens: the view stays on the room, no close-up opens.
TEST_F(RoomRemarks, EachDecorationSaysItsRemarkInTheRoomView) {
  for (const auto& [room, names] : kDecorations) {
    SCOPED_TRACE(room);
    StartAllOpen();
    ZoomInto(room);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const std::string path = RoomButton(room) + "/Remark_" + name;
      nw::GameObject* go = d().world().FindByPath(path);
      ASSERT_NE(go, nullptr);
      const nw::Vec2 size = SizePt(go);
      EXPECT_GE(size.x, kFingerPt);
      EXPECT_GE(size.y, kFingerPt);
      nw::Vec2 mid;
      ASSERT_TRUE(d().ScreenCenter(go, mid));
      EXPECT_EQ(Reached(mid), go) << "something else lies over its middle";
      TapOn(path, 0.1);
      EXPECT_EQ(Words(), RemarkOf(room, name));
      EXPECT_EQ(M_Static::NowZoom, "Room");
      EXPECT_FALSE(d().IsActive("Pop_Look/Pop_Look"));
    }
  }
}

// The decorations lie under the furniture and the gimmicks: every point a decoration covers reaches
// what it reached with the decorations switched off, unless that was nothing (or the room's own
// button, switched off in the room view).
TEST_F(RoomRemarks, DecorationsTakeNoTapFromTheRoomsRealTargets) {
  for (const auto& [room, names] : kDecorations) {
    SCOPED_TRACE(room);
    StartAllOpen();
    ZoomInto(room);
    d().Advance(0.5);
    const nw::Camera& cam = d().world().camera();
    const std::vector<nw::GameObject*> decorations = Decorations(room);
    std::vector<nw::Vec2> points;
    for (nw::GameObject* g : decorations) {
      const auto corners = g->transform().GetWorldCorners();
      const nw::Vec2 a = cam.WorldToScreen({corners[1].x, corners[1].y});  // top left
      const nw::Vec2 b = cam.WorldToScreen({corners[3].x, corners[3].y});  // bottom right
      constexpr int kSteps = 8;
      for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
          points.push_back({a.x + (b.x - a.x) * static_cast<float>(i) / kSteps,
                            a.y + (b.y - a.y) * static_cast<float>(j) / kSteps});
    }
    std::vector<nw::GameObject*> with;
    for (nw::Vec2 p : points) with.push_back(Reached(p));
    for (nw::GameObject* g : decorations) g->SetActive(false);
    nw::GameObject* roomButton = d().world().FindByPath(RoomButton(room));
    int taken = 0;
    for (size_t i = 0; i < points.size() && taken < 5; ++i) {
      nw::GameObject* before = Reached(points[i]);
      if (!before || before == roomButton || before == with[i]) continue;
      ++taken;
      ADD_FAILURE() << (with[i] ? with[i]->name : "nothing") << " takes a tap of " << before->Path()
                    << " at (" << points[i].x << ", " << points[i].y << ")";
    }
    for (nw::GameObject* g : decorations) g->SetActive(true);
  }
}

// On the house level the decorations are switched off like the furniture: a tap on one zooms into
// its room and says nothing.
TEST_F(RoomRemarks, OnTheHouseLevelATapOnADecorationZoomsIntoItsRoom) {
  for (const auto& [room, names] : kDecorations) {
    SCOPED_TRACE(room);
    StartAllOpen();
    nw::Vec2 at;
    ASSERT_TRUE(d().ScreenCenter(Decorations(room).front(), at));
    d().TapAt(at);
    d().Advance(0.8);
    EXPECT_EQ(M_Static::NowRoom.get(), d().world().FindByPath(RoomButton(room)));
    EXPECT_FALSE(d().IsActive("Word/Word"));
  }
}

// The knob tried on the Clover computer desk's drawers: the boy says they have their handles, on
// the desk in the room (where the close-up of the lock still opens) and on the drawer's front in
// that close-up (where the switches still switch). With nothing, or another item, the desk says
// nothing and the front that it is locked.
TEST_F(RoomRemarks, TheKnobOnTheCloverDeskDrawersGetsTheBoysWordThatItIsNotForThem) {
  const std::string drawer = RoomButton("Clover") + "/btn_ObjZoom_A/Drawer";
  const std::string front = "Pop_Look/Pop_Look/Clover_12Lock/PanelLock/Front";
  const std::string switch1 = "Pop_Look/Pop_Look/Clover_12Lock/PanelLock/Switch_1";
  struct Row {
    const char* selected;  // "" for none
    bool remark;
  };
  for (const Row& row : {Row{"Knob", true}, Row{"Key_Dia", false}, Row{"", false}}) {
    SCOPED_TRACE(*row.selected ? row.selected : "nothing selected");
    Start(nwtest::kFlagsAfterLeaf, {"Knob", "Key_Dia"});  // the drawer still locked
    if (*row.selected) Select(row.selected);
    ZoomInto("Clover", "btn_ObjZoom_A");
    TapOn(drawer, 0.1);
    EXPECT_EQ(Words(), row.remark ? RemarkOf("Clover", "KnobFitsNot") : std::vector<std::string>{});
    ASSERT_TRUE(d().IsActive("Pop_Look/Pop_Look/Clover_12Lock"))
        << "the close-up opens all the same";
    const int clicks = Played("se_button");
    TapOn(front, 0.1);
    EXPECT_EQ(Words(), RemarkOf("Clover", row.remark ? "KnobFitsNot" : "DrawerLocked"));
    EXPECT_EQ(Played("se_button"), clicks + 1);
    const bool before = M_Static::PcLockBtn1;
    TapOn(switch1, 0.3);
    EXPECT_NE(M_Static::PcLockBtn1, before) << "the switch takes its tap";
    EXPECT_FALSE(d().IsActive("Word/Word"));
    CloseLook();
  }
}

}  // namespace
