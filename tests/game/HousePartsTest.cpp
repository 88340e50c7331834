// The house view's smaller parts: doors by room number, the covering sprite of a close-up, the drag
// hint, and the diary check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_Doors_Ani.h"
#include "game/Game_TapScroll.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Furniture.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "story/characters/Animation_Dog.h"

namespace {

// The world box of a rectangle's corners.
struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};
Box BoxOf(const std::array<nw::Vec3, 4>& corners) {
  Box b;
  for (const nw::Vec3& c : corners) {
    b.left = std::min(b.left, c.x), b.right = std::max(b.right, c.x);
    b.bottom = std::min(b.bottom, c.y), b.top = std::max(b.top, c.y);
  }
  return b;
}
bool Overlap(const Box& a, const Box& b) {
  return std::min(a.right, b.right) > std::max(a.left, b.left) &&
         std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}
// A character's picture ("Defo"), standing on its feet (pivot at its bottom middle) at the
// object's place.
Box PictureOf(nw::GameObject& defo) {
  auto* sprite = defo.GetComponent<nw::SpriteRenderer>();
  EXPECT_NE(sprite, nullptr) << defo.name;
  if (!sprite) return {};
  const nw::Vec3 at = defo.transform().position();
  const nw::Vec3 scale = defo.transform().lossyScale();
  const float w = sprite->size.x * std::abs(scale.x), h = sprite->size.y * std::abs(scale.y);
  return {at.x - w / 2, at.y, at.x + w / 2, at.y + h};
}

class HouseParts : public testing::Test {
 protected:
  void Load(const std::string& scene, bool fixture) {
    nw::DriverOptions o{.saveDir = dir_.str()};
    if (fixture) o.contentDir = std::string(NW_SOURCE_DIR) + "/tests/fixtures/house";
    driver_ = std::make_unique<nw::Driver>(o);
    ASSERT_TRUE(driver_->LoadScene(scene));
  }
  void TearDown() override {
    driver_.reset();
    M_Static::DiaryB = false;
    M_Static::DiaryC = true;
    M_Static::NowRoom.reset();
    M_Static::NowFurniture.reset();
    M_Static::bScroll = true;
  }
  nw::Driver& d() { return *driver_; }
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

// The characters walk along the front of each room's floor: in front of every piece of furniture
// (they are drawn over it, so standing further back they would seem to stand on it) and inside the
// room.
TEST_F(HouseParts, CharactersWalkInFrontOfTheFurnitureAndInsideTheirRoom) {
  Load("Game", false);
  auto bottom = [](nw::GameObject& go) {
    float y = go.transform().GetWorldCorners()[0].y;
    for (const nw::Vec3& c : go.transform().GetWorldCorners()) y = std::min(y, c.y);
    return y;
  };
  for (const char* room : {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog"}) {
    SCOPED_TRACE(room);
    const std::string base = std::string("Asset/HomeView/gr_") + room;
    nw::GameObject* area = Find(base + "/Area_Character");
    nw::GameObject* button = Find(base + "/btn_RoomZoom");
    ASSERT_TRUE(area && button);
    const float feet = area->transform().position().y;
    EXPECT_GT(feet, bottom(*button)) << "the characters stand below their room";
    int furniture = 0;
    for (auto& child : button->children()) {
      if (!child->GetComponent<Game_Zoom_Furniture>()) continue;
      ++furniture;
      EXPECT_LE(feet, bottom(*child)) << child->name << " stands in front of the characters";
    }
    EXPECT_GT(furniture, 0);
  }
}

// In the Clover room and the crypt, whose furniture stands along the front of the floor, the boy
// and Vizuda stand on a free patch of it: their pictures overlap no furniture the player must tap.
TEST_F(HouseParts, TheCharactersStandClearOfTheFurniture) {
  Load("Game", false);
  for (const char* room : {"Clover", "Crypt"}) {
    SCOPED_TRACE(room);
    const std::string base = std::string("Asset/HomeView/gr_") + room;
    nw::GameObject* button = Find(base + "/btn_RoomZoom");
    ASSERT_NE(button, nullptr);
    for (const char* who : {"boy", "vizuda"}) {
      nw::GameObject* defo = Find(base + "/Area_Character/" + who + "/Defo");
      ASSERT_NE(defo, nullptr);
      const Box body = PictureOf(*defo);
      for (auto& child : button->children()) {
        if (!child->GetComponent<Game_Zoom_Furniture>()) continue;
        EXPECT_FALSE(Overlap(body, BoxOf(child->transform().GetWorldCorners())))
            << who << " stands in front of " << child->name;
      }
    }
  }
}

// In every room of the house the boy and the whole of both dogs' walks (from where each starts to
// the far ends of its walk) stay inside the room and off its door, the way back out.
TEST_F(HouseParts, TheCharactersAndTheDogsWalksStayInsideTheirRoomAndOffItsDoor) {
  Load("Game", false);
  constexpr float kSlack = 1e-3f;
  auto inside = [](const Box& a, const Box& room) {
    return a.left >= room.left - kSlack && a.right <= room.right + kSlack &&
           a.bottom >= room.bottom - kSlack && a.top <= room.top + kSlack;
  };
  for (const char* room : {"Moon", "Clover", "Sun", "Leaf", "Dia", "Dog"}) {
    SCOPED_TRACE(room);
    const std::string base = std::string("Asset/HomeView/gr_") + room;
    nw::GameObject* button = Find(base + "/btn_RoomZoom");
    nw::GameObject* door = Find(base + "/btn_RoomZoom/Door");
    nw::GameObject* area = Find(base + "/Area_Character");
    ASSERT_TRUE(button && door && area);
    const Box walls = BoxOf(button->transform().GetWorldCorners());
    const Box exit = BoxOf(door->transform().GetWorldCorners());
    // A dog walks to at least kMinCross past the area's centre on either side, further in a
    // wide area.
    const float reach =
        std::max(Animation_Dog::kMinCross, (area->transform().rect().width - 20) * 0.5f);
    const float centre = area->transform().position().x;
    const float spread = std::abs(area->transform().lossyScale().x);
    for (const char* who : {"boy", "vizuda", "tensuke"}) {
      SCOPED_TRACE(who);
      nw::GameObject* defo = Find(base + "/Area_Character/" + who + "/Defo");
      ASSERT_NE(defo, nullptr);
      Box swept = PictureOf(*defo);
      if (std::string(who) != "boy") {
        const float half = (swept.right - swept.left) / 2;
        swept.left = std::min(swept.left, centre - reach * spread - half);
        swept.right = std::max(swept.right, centre + reach * spread + half);
      }
      EXPECT_TRUE(inside(swept, walls)) << "from " << swept.left << " to " << swept.right;
      EXPECT_FALSE(Overlap(swept, exit)) << "from " << swept.left << " to " << swept.right;
    }
  }
}

TEST_F(HouseParts, DoorsAreFoundByRoomNumberAndTheCryptDoorOpens) {
  Load("HouseParts", true);
  auto* doors = Find("Doors")->GetComponent<Game_Doors_Ani>();
  const std::pair<int, const char*> table[] = {
      {0, "Moon"}, {1, "Clover"}, {2, "Sun"},   {3, "Leaf"}, {4, "Dia"},
      {5, "Dog"},  {6, "Yane"},   {7, "Crypt"}, {8, "Yane"}, {-1, "Yane"}};
  for (auto [i, name] : table) EXPECT_EQ(doors->Doors(i), Find(std::string("Doors/") + name)) << i;
  auto* animator = Find("Doors/Crypt/Door_Open/Door_Open")->GetComponent<nw::Animator>();
  EXPECT_EQ(animator->currentState(), "Door_Shut");
  doors->OpenDoor(7);
  EXPECT_EQ(animator->currentState(), "Door_Open");
  doors->OpenDoor(0);  // a door without the opening part is left alone
}

TEST_F(HouseParts, TheCoveringSpriteFadesInWhenShownAndAwayWhenTapped) {
  Load("HouseParts", true);
  auto* cover = Find("Canvas/Hider/Cover")->GetComponent<nw::Image>();
  Find("Canvas/Hider")->SetActive(true);
  d().Advance(0.35);
  EXPECT_FLOAT_EQ(cover->color.a, 1);
  ASSERT_TRUE(d().Tap("Canvas/Hider"));
  d().Advance(0.35);
  EXPECT_FLOAT_EQ(cover->color.a, 0);
  // Each time it is shown again, it covers again.
  Find("Canvas/Hider")->SetActive(false);
  Find("Canvas/Hider")->SetActive(true);
  d().Advance(0.35);
  EXPECT_FLOAT_EQ(cover->color.a, 1);
}

TEST_F(HouseParts, TheDragHintShowsOnTheHouseLevelWhileTheCryptWaitsToBeScrolledTo) {
  Load("Game", false);
  M_Data::instance->Save_Story_UnLock("ViewMap");
  M_Data::instance->Save_Story_UnLock("ScrollCrypt");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  auto* zoom = Find("Asset/HomeView")->GetComponent<Game_Zoom>();
  const std::string hint = "Asset/HomeView/gr_Scroll";
  EXPECT_FALSE(d().IsActive(hint));
  zoom->ZoomButtonAni(false);
  EXPECT_TRUE(d().IsActive(hint));
  nw::Transform& hand = Find(hint + "/Hand")->transform();
  d().Advance(1.0);
  EXPECT_NEAR(hand.anchoredPosition().y, 10, 0.5f) << "the hand rises first";
  d().Advance(1.2);
  EXPECT_LT(hand.anchoredPosition().y, -30) << "then drags down";
  ASSERT_TRUE(d().Tap("Asset/HomeView/gr_Moon/btn_RoomZoom"));
  EXPECT_FALSE(d().IsActive(hint)) << "a zoom hides it";
  zoom->Push_ZoomReset();
  EXPECT_TRUE(d().IsActive(hint)) << "back on the house level it shows again";
  // Once the player has dragged, it is gone for good.
  const float h = static_cast<float>(d().world().screenHeight());
  d().Drag({100, h * 0.8f}, {100, h * 0.6f}, 30);
  EXPECT_FALSE(d().IsActive(hint));
  EXPECT_FALSE(M_Data::instance->Data_Story_UnLock()["ScrollCrypt"]);
  zoom->ZoomButtonAni(false);
  EXPECT_FALSE(d().IsActive(hint));
}

TEST_F(HouseParts, TheDiaryCheckRunsOnceWhenDiaryBHasBeenRead) {
  Load("Game", false);
  auto* zoom = Find("Asset/HomeView")->GetComponent<Game_Zoom>();
  zoom->DiaryInfo();
  EXPECT_TRUE(M_Static::DiaryC) << "diary B not read yet";
  M_Data::instance->Save_Speak_UnLock("DiaryReedB");
  zoom->DiaryInfo();
  EXPECT_FALSE(M_Static::DiaryC);
  M_Static::DiaryC = true;
  M_Data::instance->Save_Story_UnLock("DiaryUnlock_C");
  zoom->DiaryInfo();
  EXPECT_TRUE(M_Static::DiaryC) << "diary C is already open";
}

}  // namespace
