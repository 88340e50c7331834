// Transform and rectangle helpers: which component each one touches, insets, world corners.
#include "ui/UtilsExtensions.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace {

// A parent moved, scaled and turned, so world and local values differ.
struct Rig {
  // Members initialise in declaration order: the parent needs the world and the child needs the
  // parent, so reordering these three would read a member before it is set.
  nw::World world;
  nw::GameObject* parent = world.CreateObject("Parent");
  nw::GameObject* child = parent->CreateChild("Child");
  Rig() {
    parent->transform().SetLocalPosition({10, 20, 1});
    parent->transform().SetLocalScale({2, 2, 1});
    // The child's local (1, 2) is scaled to (2, 4) and then turned to (-4, 2) before the parent's
    // position is added. Because of the quarter turn, a local x step moves the child along world
    // y.
    parent->transform().SetLocalEulerZ(90);
    child->transform().SetLocalPosition({1, 2, 3});
  }
  nw::Transform& t() { return child->transform(); }
};

// A tolerance is needed because a 90 degree turn in floating point leaves small residues where
// exact zeros would be expected.
void ExpectNear(nw::Vec3 a, nw::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(UtilsExtensions, PositionSettersTouchOnlyTheNamedComponents) {
  using UE = UtilsExtensions;
  // `apply` is a plain function pointer, so the lambdas in the table cannot capture anything.
  // `world` says whether `expected` is a world or a local position.
  struct Case {
    const char* name;
    void (*apply)(nw::Transform&);
    bool world;
    nw::Vec3 expected;
  };
  // World position of the child before: (10 - 2*2, 20 + 2*1, 4) = (6, 22, 4).
  const Case cases[] = {
      {"SetX", [](nw::Transform& t) { UE::SetX(t, 7); }, true, {7, 22, 4}},
      {"SetY", [](nw::Transform& t) { UE::SetY(t, 7); }, true, {6, 7, 4}},
      {"SetZ", [](nw::Transform& t) { UE::SetZ(t, 7); }, true, {6, 22, 7}},
      {"SetXY", [](nw::Transform& t) { UE::SetXY(t, 7, 8); }, true, {7, 8, 4}},
      {"SetXZ vector",
       [](nw::Transform& t) {
         // The 99 sits in the component that must be ignored: y has to stay 22.
         UE::SetXZ(t, nw::Vec3{7, 99, 8});
       },
       true,
       {7, 22, 8}},
      {"SetYZ", [](nw::Transform& t) { UE::SetYZ(t, 7, 8); }, true, {6, 7, 8}},
      {"SetXYZ", [](nw::Transform& t) { UE::SetXYZ(t, 7, 8, 9); }, true, {7, 8, 9}},
      {"IncX", [](nw::Transform& t) { UE::IncX(t, 1); }, true, {7, 22, 4}},
      {"IncY", [](nw::Transform& t) { UE::IncY(t, -2); }, true, {6, 20, 4}},
      {"IncZ", [](nw::Transform& t) { UE::IncZ(t, 1); }, true, {6, 22, 5}},
      {"SetLocalX", [](nw::Transform& t) { UE::SetLocalX(t, 7); }, false, {7, 2, 3}},
      {"SetLocalY", [](nw::Transform& t) { UE::SetLocalY(t, 7); }, false, {1, 7, 3}},
      {"SetLocalZ", [](nw::Transform& t) { UE::SetLocalZ(t, 7); }, false, {1, 2, 7}},
      {"SetLocalXY vector",
       [](nw::Transform& t) {
         // Here z is the ignored component, so the local z stays 3 rather than becoming 99.
         UE::SetLocalXY(t, nw::Vec3{7, 8, 99});
       },
       false,
       {7, 8, 3}},
      {"SetLocalXZ", [](nw::Transform& t) { UE::SetLocalXZ(t, 7, 8); }, false, {7, 2, 8}},
      {"SetLocalYZ", [](nw::Transform& t) { UE::SetLocalYZ(t, 7, 8); }, false, {1, 7, 8}},
      {"SetLocalXYZ", [](nw::Transform& t) { UE::SetLocalXYZ(t, 7, 8, 9); }, false, {7, 8, 9}},
      {"IncLocalX", [](nw::Transform& t) { UE::IncLocalX(t, 1); }, false, {2, 2, 3}},
      {"IncLocalY", [](nw::Transform& t) { UE::IncLocalY(t, 1); }, false, {1, 3, 3}},
      {"IncLocalZ", [](nw::Transform& t) { UE::IncLocalZ(t, 1); }, false, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new rig, so one setter's change cannot leak into the next expectation.
    Rig rig;
    // Checking the start first separates a broken rig from a broken setter.
    ExpectNear(rig.t().position(), {6, 22, 4});
    c.apply(rig.t());
    ExpectNear(c.world ? rig.t().position() : rig.t().localPosition(), c.expected);
  }
}

TEST(UtilsExtensions, ScaleAndRotation) {
  Rig rig;
  // The scale setters write the local scale, so the parent's factor of 2 does not enter the
  // expected values.
  UtilsExtensions::SetScale(rig.t(), 3);
  EXPECT_EQ(rig.t().localScale(), nw::Vec3(3, 3, 3));
  UtilsExtensions::SetScaleX(rig.t(), 1);
  UtilsExtensions::SetScaleZ(rig.t(), 2);
  EXPECT_EQ(rig.t().localScale(), nw::Vec3(1, 3, 2));
  UtilsExtensions::SetScaleY(rig.t(), 5);
  EXPECT_EQ(rig.t().localScale(), nw::Vec3(1, 5, 2));
  UtilsExtensions::SetRotation(rig.t(), 30);  // world rotation, under a parent turned 90
  EXPECT_FLOAT_EQ(rig.t().eulerZ(), 30);
  // World 30 under a parent at 90 leaves 30 - 90 = -60 as the local angle.
  EXPECT_FLOAT_EQ(rig.t().localEulerZ(), -60);
}

// A 200 × 100 parent rectangle at the origin with a stretched child.
struct RectRig {
  nw::World world;
  nw::GameObject* parent = world.CreateObject("Panel");
  nw::GameObject* child = nullptr;
  RectRig() {
    parent->transform().MakeRect();
    parent->transform().SetSizeDelta({200, 100});
    child = parent->CreateChild("Fill");
    // Anchors on opposite corners with a zero size delta make the child fill the parent, so it
    // starts at 200 × 100 and later size deltas count relative to that.
    child->transform().SetAnchorMin({0, 0});
    child->transform().SetAnchorMax({1, 1});
    child->transform().SetSizeDelta({0, 0});
  }
  nw::Transform& t() { return child->transform(); }
};

TEST(UtilsExtensions, InsetsFollowTheAnchors) {
  RectRig r;
  // Insets are given as positive distances inwards, while the max offset is measured outwards,
  // hence the sign change for right and top.
  UtilsExtensions::SetRight(r.t(), 10);
  EXPECT_EQ(r.t().offsetMax().x, -10);
  UtilsExtensions::SetLeft(r.t(), 5);
  UtilsExtensions::SetTop(r.t(), 20);
  UtilsExtensions::SetBottom(r.t(), 15);
  EXPECT_EQ(r.t().offsetMin(), nw::Vec2(5, 15));
  EXPECT_EQ(r.t().offsetMax(), nw::Vec2(-10, -20));
  // Width is 200 - 5 - 10 = 185 and height is 100 - 15 - 20 = 65.
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWidth(r.t()), 185);
  EXPECT_FLOAT_EQ(UtilsExtensions::GetHeight(r.t()), 65);

  // The order is left, top, right, bottom, so the min offset takes the first and last arguments
  // and the max offset takes the negated third and second.
  UtilsExtensions::SetLeftTopRightBottom(r.t(), 1, 2, 3, 4);
  EXPECT_EQ(r.t().offsetMin(), nw::Vec2(1, 4));
  EXPECT_EQ(r.t().offsetMax(), nw::Vec2(-3, -2));

  UtilsExtensions::SetPosAndSize(r.t(), 7, 8, 30, 40);
  EXPECT_EQ(r.t().anchoredPosition(), nw::Vec2(7, 8));
  EXPECT_EQ(r.t().sizeDelta(), nw::Vec2(30, 40));
  UtilsExtensions::SetPosX(r.t(), 1);
  UtilsExtensions::SetPosY(r.t(), 2);
  // The width and height setters write the size delta, not the final size, which is why 3 is read
  // back from `sizeDelta`.
  UtilsExtensions::SetWidth(r.t(), 3);
  UtilsExtensions::SetHeight(r.t(), 4);
  EXPECT_EQ(r.t().anchoredPosition(), nw::Vec2(1, 2));
  EXPECT_EQ(r.t().sizeDelta(), nw::Vec2(3, 4));
  UtilsExtensions::SetPosXY(r.t(), 5, 6);
  UtilsExtensions::SetWidthHeight(r.t(), -20, -10);
  EXPECT_EQ(r.t().anchoredPosition(), nw::Vec2(5, 6));
  // The getter reports the resulting size: 200 - 20 = 180 for a delta of -20, and 100 - 10 = 90
  // for the height.
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWidth(r.t()), 180);
  EXPECT_FLOAT_EQ(UtilsExtensions::GetHeight(r.t()), 90);
}

TEST(UtilsExtensions, WorldCorners) {
  RectRig r;
  r.parent->transform().SetLocalPosition({100, 50, 0});
  r.parent->transform().SetLocalScale({0.5f, 0.5f, 1});
  UtilsExtensions::SetLeftTopRightBottom(r.t(), 20, 10, 40, 30);  // 140 × 60 in the parent
  nw::Transform& t = r.t();
  // Parent space x: -100+20 .. 100-40, y: -50+30 .. 50-10; halved and moved by (100, 50).
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWorldLeft(t), 60);
  // Parent x runs from -80 to 60, which halves to -40 and 30 and lands on 60 and 130.
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWorldRight(t), 130);
  // Parent y runs from -20 to 40, which halves to -10 and 20 and lands on 40 and 70.
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWorldBottom(t), 40);
  EXPECT_FLOAT_EQ(UtilsExtensions::GetWorldTop(t), 70);
  EXPECT_EQ(UtilsExtensions::GetWorldTopLeft(t), nw::Vec2(60, 70));
  EXPECT_EQ(UtilsExtensions::GetWorldTopRight(t), nw::Vec2(130, 70));
  EXPECT_EQ(UtilsExtensions::GetWorldBottomLeft(t), nw::Vec2(60, 40));
  EXPECT_EQ(UtilsExtensions::GetWorldBottomRight(t), nw::Vec2(130, 40));
  EXPECT_EQ(UtilsExtensions::GetWorldCenter(t), nw::Vec2(95, 55));
  // The rectangle holds its lower left corner and then its size: 130 - 60 = 70 and 70 - 40 = 30.
  EXPECT_EQ(UtilsExtensions::GetWorldRect(t), (nw::Rect{60, 40, 70, 30}));

  // Mirrored, the corners swap sides; the rectangle's size stays positive.
  r.parent->transform().SetLocalScale({-0.5f, 0.5f, 1});
  // With x scaled by -0.5 the child's left edge lands on 140 and its right edge on 70, so a plain
  // right minus left would give -70.
  nw::Rect mirrored = UtilsExtensions::GetWorldRect(t);
  EXPECT_FLOAT_EQ(mirrored.width, 70);
  EXPECT_FLOAT_EQ(mirrored.height, 30);
}

TEST(UtilsExtensions, VectorsAnglesAndColours) {
  // Fractions are cut towards zero, so -1.9 gives -1 where rounding down would give -2; z is
  // dropped.
  EXPECT_EQ(UtilsExtensions::MakePixelPerfect({1.9f, -1.9f, 5}), nw::Vec2(1, -1));
  // Positive angles turn counterclockwise, taking the x axis to the y axis.
  nw::Vec2 r = UtilsExtensions::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
  struct Case {
    nw::Vec2 direction;
    float angle;
  };
  // Length does not matter, as (0, 2) shows, and straight left is reported as -180, not 180.
  const Case cases[] = {
      {{1, 1}, 45}, {{0, 2}, 90}, {{-1, 0}, -180}, {{0, -1}, -90}, {{-1, 1}, 135}, {{1, 0}, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(UtilsExtensions::Angle(c.direction), c.angle, 1e-4f)
        << c.direction.x << ", " << c.direction.y;
  EXPECT_EQ(UtilsExtensions::SetA(nw::Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
            nw::Color(0.1f, 0.2f, 0.3f, 0.5f));
  std::vector<int> items{1, 2, 3};
  int sum = 0;
  // Building digits makes the sum depend on order: 1, 12, 123. A plain total would be 6 in any
  // order.
  UtilsExtensions::ForEach(items, [&](int& i) { sum = sum * 10 + i; });
  EXPECT_EQ(sum, 123);
}

struct Ringer : public nw::Component {
  NW_COMPONENT_BODY(CoreTest_Ringer)
 public:
  int rings = 0;
  void Reflect(nw::Reflector& r) override {
    // Registers the method under the string that the delayed calls use; the lambda captures this
    // instance, so the count belongs to the component that was invoked.
    r.Method("Ring", [this] { ++rings; });
  }
};

TEST(UtilsExtensions, DelayedCallsByMethodName) {
  nw::World world;
  auto* ringer = world.CreateObject("Bell")->AddComponent<Ringer>();
  UtilsExtensions::InvokeRepeating(*ringer, "Ring", 0.5f, 0.5f);
  EXPECT_TRUE(UtilsExtensions::IsInvoking(*ringer, "Ring"));
  // Four steps make one second, so the calls fall at 0.5 and 1.0. A step of 0.25 is exact in
  // binary, so the times add up without rounding error.
  for (int i = 0; i < 4; ++i) world.Step(0.25f);
  EXPECT_EQ(ringer->rings, 2);
  UtilsExtensions::CancelInvoke(*ringer, "Ring");
  EXPECT_FALSE(UtilsExtensions::IsInvoking(*ringer, "Ring"));
  // With the repetition cancelled, this single call is what raises the count from 2 to 3 in the
  // next step.
  UtilsExtensions::Invoke(*ringer, "Ring", 0.25f);
  world.Step(0.25f);
  EXPECT_EQ(ringer->rings, 3);
}

}  // namespace
