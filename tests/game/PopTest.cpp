// Word bubble, popups and their filters, played on the PopTest scene through the headless driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/PopBgFilter.h"
#include "game/PopBgFilter_Items.h"
#include "game/PopContents.h"
#include "game/PopContents_Items.h"
#include "game/PopWord.h"
#include "game/Pop_Diary.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PopTest : public testing::Test {
 protected:
  void SetUp() override {
    M_Static::iWord = 0;
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(driver_->LoadScene("PopTest"));
    word_ = Find("Canvas/Word")->GetComponent<PopWord>();
    ASSERT_NE(word_, nullptr);
  }
  void TearDown() override {
    driver_.reset();
    M_Static::iWord = 0;
  }

  nw::Driver& d() { return *driver_; }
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
  nw::Text& wordText() { return *Get<nw::Text>("Canvas/Word/Word/Bubble/WordText"); }
  nw::Image& arrow() { return *Get<nw::Image>("Canvas/Word/Word/Bubble/ArrowSpot/NextArrow"); }
  bool BubbleShown() { return d().IsActive("Canvas/Word/Word"); }
  bool WordFilterShown() { return d().IsActive("Canvas/Word/Filter"); }
  bool TapNext() { return d().Tap("Canvas/Word/Word/Next"); }
  // Typed to its end: the tap area is on again.
  bool LineDone() { return Get<nw::Button>("Canvas/Word/Word/Next")->interactable; }

  // Effects asked of the sound device, by clip.
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    EXPECT_NE(audio, nullptr);
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : 0;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  PopWord* word_ = nullptr;
};

// Word bubble ---------------------------------------------------------------------------------

TEST_F(PopTest, BubbleIsIdleAtStartWithTheArrowHiddenAndTheTapAreaOff) {
  EXPECT_FALSE(BubbleShown());
  EXPECT_FALSE(WordFilterShown());
  EXPECT_FALSE(arrow().enabled());
  EXPECT_FALSE(Get<nw::Button>("Canvas/Word/Word/Next")->interactable);
}

TEST_F(PopTest, OneLineRemarkClosesOnTheFirstTapAfterTypingAndCountsOnce) {
  word_->SetTextView({"こんにちは"});  // 5 characters: 0.35 s
  d().Advance(0.1);
  EXPECT_TRUE(BubbleShown());
  EXPECT_TRUE(WordFilterShown());
  d().Advance(0.3);
  ASSERT_TRUE(LineDone());
  EXPECT_EQ(wordText().text, "こんにちは");
  EXPECT_TRUE(arrow().enabled());

  ASSERT_TRUE(TapNext());
  EXPECT_EQ(M_Static::iWord, 1);
  EXPECT_EQ(word_->xListCount, 0);
  // The bubble and the filter fade out over 0.3 s, then go.
  EXPECT_TRUE(BubbleShown());
  d().Advance(0.3);
  EXPECT_FALSE(BubbleShown());
  EXPECT_FALSE(WordFilterShown());
  EXPECT_EQ(M_Static::iWord, 1);
}

// The bubble is whole within a tenth of a second, while the dimming behind it still fades in:
// no half-seen empty bubble lingers over the scene.
TEST_F(PopTest, BubbleShowsAtOnceWhileItsFilterFadesIn) {
  auto& bubble = *Get<nw::CanvasGroup>("Canvas/Word/Word");
  auto& filter = *Get<nw::CanvasGroup>("Canvas/Word/Filter");
  word_->SetTextView({"こんにちは"});
  d().Advance(PopWord::kShowSeconds + kFrame);
  EXPECT_FLOAT_EQ(bubble.alpha, 1);
  EXPECT_LT(filter.alpha, 1);
  d().Advance(PopWord::kFadeSeconds);
  EXPECT_FLOAT_EQ(filter.alpha, 1);
}

TEST_F(PopTest, TapsWhileTheBubbleFadesOutDoNotCountAgain) {
  word_->SetTextView({"はい"});
  d().Advance(0.3);
  ASSERT_TRUE(TapNext());
  ASSERT_EQ(M_Static::iWord, 1);
  EXPECT_TRUE(TapNext());  // the bubble is still there, fading
  d().Advance(0.5);
  EXPECT_EQ(M_Static::iWord, 1);
}

TEST_F(PopTest, EmptyRemarkEndsHiddenAtOnceAndCountsOnce) {
  word_->SetTextView({});
  EXPECT_EQ(M_Static::iWord, 1);
  auto* bubble = Get<nw::CanvasGroup>("Canvas/Word/Word");
  auto* filter = Get<nw::CanvasGroup>("Canvas/Word/Filter");
  for (int i = 0; i < 10; ++i) {
    d().Step(kFrame);
    EXPECT_FLOAT_EQ(bubble->alpha, 0) << "frame " << i;
    EXPECT_FLOAT_EQ(filter->alpha, 0) << "frame " << i;
  }
  d().Advance(0.3);
  EXPECT_FALSE(BubbleShown());
  EXPECT_FALSE(WordFilterShown());
  EXPECT_EQ(M_Static::iWord, 1);
}

TEST_F(PopTest, TenCharacterLineTypesInSevenTenthsAndTapsMeanwhileDoNothing) {
  word_->SetTextView({"あいうえおかきくけこ", "次の行"});
  d().Advance(0.3);
  ASSERT_TRUE(TapNext());  // mid-typing
  ASSERT_TRUE(TapNext());
  EXPECT_EQ(word_->xListCount, 1);
  EXPECT_EQ(wordText().text, "あいうえおかきくけこ");
  EXPECT_FALSE(arrow().enabled());
  // The default ease shows the last character a little early; the line counts as typed at 0.7 s.
  d().Advance(0.7 - kFrame - d().world().time().time);
  EXPECT_FALSE(LineDone());
  EXPECT_FALSE(arrow().enabled());
  EXPECT_EQ(wordText().visibleChars, -1);
  d().Advance(2 * kFrame);
  EXPECT_TRUE(LineDone());
  EXPECT_TRUE(arrow().enabled());

  ASSERT_TRUE(TapNext());
  EXPECT_EQ(wordText().text, "次の行");
  EXPECT_FALSE(arrow().enabled());
  EXPECT_EQ(M_Static::iWord, 0);
}

TEST_F(PopTest, TypingRevealsCharactersOnTheDefaultEase) {
  // 10 characters over 0.7 s with OutQuad: at half time 10 × 0.75 = 7.5, rounded to even 8.
  word_->SetTextView({"あいうえおかきくけこ"});
  d().Advance(0.35);
  EXPECT_EQ(wordText().visibleChars, 8);
}

TEST_F(PopTest, MarkupTakesNoTypingTime) {
  // Two characters shown: 0.14 s, however long the tags are.
  word_->SetTextView({"<color=#D04020>赤</color>い"});
  d().Advance(0.14 + 2 * kFrame);
  EXPECT_TRUE(LineDone());
}

TEST_F(PopTest, EachLineIsClearedBeforeItIsTyped) {
  word_->SetTextView({"一行目です", "二行目"});
  d().Advance(0.5);
  ASSERT_TRUE(TapNext());
  // The driver's tap takes two frames; what shows then is the start of the new line only.
  EXPECT_EQ(wordText().text, "二行目");
  EXPECT_LE(wordText().visibleChars, 1);
  EXPECT_NE(wordText().visibleChars, -1);
}

TEST_F(PopTest, MultiLineRemarkCountsOnlyWhenTheLastLineIsTappedThrough) {
  word_->SetTextView({"一", "二\n二", "<b>三</b>"});
  for (int line = 0; line < 3; ++line) {
    ASSERT_TRUE(d().RunUntil([&] { return LineDone(); }, 2)) << "line " << line;
    EXPECT_EQ(M_Static::iWord, 0);
    ASSERT_TRUE(TapNext());
  }
  EXPECT_EQ(M_Static::iWord, 1);
}

TEST_F(PopTest, NewRemarkStartsAtItsFirstLineEvenMidRemark) {
  word_->SetTextView({"a", "b", "c"});
  d().Advance(0.2);
  ASSERT_TRUE(TapNext());
  ASSERT_EQ(wordText().text, "b");
  word_->SetTextView({"x", "y"});
  EXPECT_EQ(word_->xListCount, 1);
  d().Advance(0.2);
  EXPECT_EQ(wordText().text, "x");
  EXPECT_TRUE(LineDone());
}

// In its own place, low on the screen, the bubble's tail points up at the speaker in the room;
// at the top of the screen, over a page, the speaker is behind the page and the bubble has no
// tail. Each remark stands where it is sent, whatever the one before did.
TEST_F(PopTest, TailPointsUpAtTheSpeakerOnlyWhereTheBubbleStandsBelowThem) {
  auto edges = [&](const std::string& path) {
    float top = -1e9f, bottom = 1e9f;
    for (const nw::Vec3& c : Find(path)->transform().GetWorldCorners()) {
      top = std::max(top, c.y);
      bottom = std::min(bottom, c.y);
    }
    return std::pair{top, bottom};
  };
  const std::string bubble = "Canvas/Word/Word/Bubble", tail = bubble + "/Tail";
  const struct {
    PopWord::Place place;
    bool tail;
  } cases[] = {{PopWord::Place::Own, true},
               {PopWord::Place::Top, false},
               {PopWord::Place::Top, false},
               {PopWord::Place::Own, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place == PopWord::Place::Top ? "at the top" : "in its own place");
    word_->SetTextView({"x"}, c.place);
    d().Advance(0.2);
    EXPECT_EQ(d().IsActive(tail), c.tail);
    if (c.tail) {
      // Standing up from the bubble's top edge, its foot over the border it opens.
      // (The bubble's picture draws its border 19 of its 166 points below its top.)
      const auto [tailTop, tailFoot] = edges(tail);
      const auto [bubbleTop, bubbleBottom] = edges(bubble);
      EXPECT_NEAR(tailTop, bubbleTop, 0.01f);
      EXPECT_LT(tailFoot, bubbleTop - (bubbleTop - bubbleBottom) * 19 / 166);
    }
    ASSERT_TRUE(TapNext());
    d().Advance(0.4);
  }
}

// A scripted scene points the tail at whoever speaks: its tip stands under the speaker across the
// bubble, stops short of the bubble's rounded corners for a speaker beyond them, and is hidden when
// nobody on screen speaks. The next remark has the tail at its own place again.
TEST_F(PopTest, TailFollowsTheSpeakerAcrossTheBubbleOrHidesWithoutOne) {
  const std::string bubble = "Canvas/Word/Word/Bubble", tail = bubble + "/Tail";
  auto span = [&](const std::string& path) {
    float left = 1e9f, right = -1e9f;
    for (const nw::Vec3& c : Find(path)->transform().GetWorldCorners()) {
      left = std::min(left, c.x);
      right = std::max(right, c.x);
    }
    return std::pair{left, right};
  };
  word_->SetTextView({"x"});
  d().Advance(0.2);
  const auto [bubbleLeft, bubbleRight] = span(bubble);
  const float own = span(tail).first;
  const float width = bubbleRight - bubbleLeft;
  nw::GameObject* speaker = Find("Canvas/SceneButton");
  const struct {
    float across;  // the speaker's place, from the bubble's left edge (0) to its right (1)
    bool under;    // the tip stands right under the speaker
  } cases[] = {{0.5f, true}, {0.25f, true}, {0.8f, true}, {-0.5f, false}, {1.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.across);
    const nw::Vec3 at = speaker->transform().position();
    speaker->transform().SetPosition({bubbleLeft + c.across * width, at.y, at.z});
    word_->SetTextView({"x"});
    word_->PointTailAt(speaker);
    d().Advance(0.2);
    ASSERT_TRUE(d().IsActive(tail));
    const auto [left, right] = span(tail);
    const float tip = left + (right - left) * 19 / 44;
    if (c.under) {
      EXPECT_NEAR(tip, speaker->transform().position().x, 0.01f * width);
    }
    EXPECT_GT(left, bubbleLeft + 0.04f * width) << "clear of the rounded corner";
    EXPECT_LT(right, bubbleRight - 0.04f * width) << "clear of the rounded corner";
    ASSERT_TRUE(TapNext());
    d().Advance(0.4);
  }
  word_->SetTextView({"x"});
  word_->PointTailAt(nullptr);
  d().Advance(0.2);
  EXPECT_FALSE(d().IsActive(tail)) << "nobody on screen speaks";
  ASSERT_TRUE(TapNext());
  d().Advance(0.4);
  word_->SetTextView({"x"});
  d().Advance(0.2);
  EXPECT_TRUE(d().IsActive(tail));
  EXPECT_NEAR(span(tail).first, own, 0.01f) << "back at its own place";
}

TEST_F(PopTest, FilterTakesTheTapsMeantForTheSceneWhileARemarkIsUp) {
  int clicks = 0;
  Get<nw::Button>("Canvas/SceneButton")->onClick.AddListener([&] { ++clicks; });
  ASSERT_TRUE(d().Tap("Canvas/SceneButton"));
  ASSERT_EQ(clicks, 1);

  word_->SetTextView({"まって"});
  d().Advance(0.1);
  ASSERT_TRUE(d().Tap("Canvas/SceneButton"));  // mid-typing
  d().Advance(0.3);
  ASSERT_TRUE(d().Tap("Canvas/SceneButton"));  // typed: this tap closes the bubble
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(M_Static::iWord, 1);
  d().Advance(0.4);
  ASSERT_TRUE(d().Tap("Canvas/SceneButton"));
  EXPECT_EQ(clicks, 2);
}

// The cue that a tap goes on moves, so that no one waits at a typed line: the arrow dips 9 units
// and swells by a fifth, and back, 0.45 s each way, without end.
TEST_F(PopTest, NextArrowDipsAndSwellsAndBackWithoutEnd) {
  nw::Transform& t = arrow().transform();
  auto tweens = d().world().tweens().TweensOf(&t);
  ASSERT_EQ(tweens.size(), 2u) << "a move and a scale";
  float lowest = 0, largest = 1;
  for (int i = 0; i < 12 * 60; ++i) {
    d().Step(kFrame);
    const float e = tweens[0].Elapsed();
    const int cycle = static_cast<int>(e / PopWord::kArrowSeconds);
    float u = (e - static_cast<float>(cycle) * PopWord::kArrowSeconds) / PopWord::kArrowSeconds;
    if (cycle % 2 == 1) u = 1 - u;
    const float k = nw::Evaluate(nw::Ease::InOutSine, u);
    ASSERT_NEAR(t.localPosition().y, -PopWord::kArrowDip * k, 0.35f) << e;
    ASSERT_NEAR(t.localScale().x, 1 + (PopWord::kArrowSwell - 1) * k, 0.02f) << e;
    lowest = std::min(lowest, t.localPosition().y);
    largest = std::max(largest, t.localScale().x);
  }
  EXPECT_LT(lowest, -8.9f);
  EXPECT_GT(largest, 1.19f);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);
}

TEST_F(PopTest, TypingTicksUntilTheLineIsTyped) {
  word_->SetTextView({"あいうえおかきくけこ", "さしすせそ"});
  EXPECT_EQ(Played("se_typing"), 1);  // the first tick at once
  ASSERT_TRUE(d().RunUntil([&] { return LineDone(); }, 2));
  // A tick each 0.07 s, as the frames allow: a wait ends on the first frame after it.
  const int ticks = Played("se_typing");
  EXPECT_GE(ticks, 8);
  EXPECT_LE(ticks, 11);
  d().Advance(0.5);
  EXPECT_EQ(Played("se_typing"), ticks);

  // Going on at once, before the old loop has looked again, still ticks at one pace.
  word_->Push_Next();
  d().Advance(0.35);
  EXPECT_LE(Played("se_typing") - ticks, 6);
}

// A scene object that waits for its remarks to be read, as gimmicks and story scenes do.
class RemarkWaiter : public nw::Component {
  NW_COMPONENT_BODY(RemarkWaiter)
 public:
  PopWord* word = nullptr;
  int NowWord = 0;
  bool BackActionWait = false;
  std::vector<int> followUps;

  void Begin() {
    M_Static::iWord = 0;
    NowWord = 0;
    Show({"ひとつめ"});
  }
  void Update() override {
    if (!BackActionWait || NowWord != M_Static::iWord) return;
    followUps.push_back(NowWord);
    if (NowWord == 1) {
      Show({"ふたつめ", "まだある"});
    } else {
      BackActionWait = false;
      NowWord = 0;
      M_Static::iWord = 0;
    }
  }

 private:
  void Show(std::vector<std::string> lines) {
    ++NowWord;
    word->SetTextView(std::move(lines));
    BackActionWait = true;
  }
};

TEST_F(PopTest, WaitingObjectFollowsEachRemarkOnceItIsRead) {
  auto* waiter = d().world().CreateObject("Gimmick")->AddComponent<RemarkWaiter>();
  waiter->word = word_;
  M_Static::iWord = 7;  // left over from an earlier exchange
  waiter->Begin();
  auto readLine = [&] {
    ASSERT_TRUE(d().RunUntil([&] { return LineDone(); }, 2));
    ASSERT_TRUE(TapNext());
  };
  readLine();
  d().Step();
  EXPECT_EQ(waiter->followUps, (std::vector<int>{1}));
  EXPECT_EQ(wordText().text, "ふたつめ");
  readLine();
  d().Advance(0.5);
  EXPECT_EQ(waiter->followUps, (std::vector<int>{1}));  // one line of the second remark left
  readLine();
  d().Step();
  EXPECT_EQ(waiter->followUps, (std::vector<int>{1, 2}));
  EXPECT_FALSE(waiter->BackActionWait);
  EXPECT_EQ(M_Static::iWord, 0);
  d().Advance(0.5);
  EXPECT_FALSE(BubbleShown());
}

// Popups ---------------------------------------------------------------------------------------

TEST_F(PopTest, FilterStaysWhileAnyPopupOfItsGroupIsOpen) {
  auto* filter = Get<PopBgFilter>("Canvas/Pops");
  auto* a = Get<PopContents>("Canvas/Pops/PopFade");
  auto* b = Get<PopContents>("Canvas/Pops/PopBottom");
  auto* dark = Get<nw::CanvasGroup>("Canvas/Pops/PopFilter");
  a->Push_PopOpen("first");
  b->Push_PopOpen("second");
  EXPECT_EQ(filter->PopOpenCount, 2);
  EXPECT_EQ(a->send_string, "first");
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(dark->alpha, 1);

  a->Push_PopClose();
  d().Advance(0.5);
  EXPECT_EQ(filter->PopOpenCount, 1);
  EXPECT_FALSE(d().IsActive("Canvas/Pops/PopFade"));
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
  EXPECT_FLOAT_EQ(dark->alpha, 1);

  b->Push_PopClose();
  d().Advance(0.2);
  EXPECT_EQ(filter->PopOpenCount, 1);  // counted down only when the filter acts, 0.21 s on
  EXPECT_FLOAT_EQ(dark->alpha, 1);
  d().Advance(0.05);
  EXPECT_EQ(filter->PopOpenCount, 0);
  EXPECT_LT(dark->alpha, 1);
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
  d().Advance(0.2);
  EXPECT_FALSE(d().IsActive("Canvas/Pops/PopFilter"));
}

TEST_F(PopTest, FilterFadesInOverThreeTenths) {
  auto* dark = Get<nw::CanvasGroup>("Canvas/Pops/PopFilter");
  Get<PopContents>("Canvas/Pops/PopFade")->Push_PopOpen("");
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
  EXPECT_FLOAT_EQ(dark->alpha, 0);
  d().Advance(0.25);
  EXPECT_LT(dark->alpha, 1);
  d().Advance(0.05 + kFrame);
  EXPECT_FLOAT_EQ(dark->alpha, 1);
}

TEST_F(PopTest, PopupOpenedAgainOrClosedAgainCountsOnce) {
  auto* filter = Get<PopBgFilter>("Canvas/Pops");
  auto* a = Get<PopContents>("Canvas/Pops/PopFade");
  auto* b = Get<PopContents>("Canvas/Pops/PopBottom");
  a->Push_PopOpen("");
  a->Push_PopOpen("again");
  b->Push_PopOpen("");
  EXPECT_EQ(filter->PopOpenCount, 2);
  EXPECT_EQ(a->send_string, "again");
  d().Advance(0.6);
  a->Push_PopClose();
  d().Advance(0.1);
  a->Push_PopClose();  // a second tap on the close button while it closes
  d().Advance(0.5);
  EXPECT_EQ(filter->PopOpenCount, 1);
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
  b->Push_PopClose();
  d().Advance(0.5);
  EXPECT_EQ(filter->PopOpenCount, 0);
  EXPECT_FALSE(d().IsActive("Canvas/Pops/PopFilter"));
  // And the next open still brings the filter up.
  a->Push_PopOpen("");
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
}

TEST_F(PopTest, PopupOpenedDuringItsCloseStaysOpen) {
  auto* a = Get<PopContents>("Canvas/Pops/PopFade");
  a->Push_PopOpen("");
  d().Advance(0.6);
  a->Push_PopClose();
  d().Advance(0.1);
  a->Push_PopOpen("");
  d().Advance(1);
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFade"));
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1);
  EXPECT_TRUE(d().IsActive("Canvas/Pops/PopFilter"));
  EXPECT_FLOAT_EQ(Get<nw::CanvasGroup>("Canvas/Pops/PopFilter")->alpha, 1);
}

struct AnimationCase {
  const char* popup;
  nw::Vec3 from;       // where an open starts
  float openScale;     // scale an open starts at
  float alphaFullAt;   // seconds into the open
  float openSeconds;   // until position and scale are in place
  float closeSeconds;  // until the popup is switched off
  nw::Vec3 closedAt;   // where a close leaves it
  float closedScale;
};

class PopAnimationTest : public PopTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(PopAnimationTest, OpensAndClosesOnTime) {
  const AnimationCase& c = GetParam();
  const std::string path = std::string("Canvas/Pops/") + c.popup;
  auto* pop = Get<PopContents>(path);
  nw::Transform& t = pop->transform();
  t.SetLocalPosition({40, -20, 0});  // left elsewhere: every open starts from the middle

  pop->Push_PopOpen("");
  EXPECT_TRUE(d().IsActive(path));
  EXPECT_FLOAT_EQ(pop->canvasGroup->alpha, 0);
  EXPECT_NEAR(t.localPosition().x, c.from.x, 1e-3);
  EXPECT_NEAR(t.localPosition().y, c.from.y, 1e-3);
  EXPECT_NEAR(t.localScale().x, c.openScale, 1e-3);

  d().Advance(c.alphaFullAt - 2 * kFrame);
  EXPECT_LT(pop->canvasGroup->alpha, 1);
  d().Advance(3 * kFrame);
  EXPECT_FLOAT_EQ(pop->canvasGroup->alpha, 1);
  d().Advance(c.openSeconds - c.alphaFullAt);
  EXPECT_NEAR(t.localPosition().x, 0, 1e-3);
  EXPECT_NEAR(t.localPosition().y, 0, 1e-3);
  EXPECT_NEAR(t.localScale().x, 1, 1e-3);
  EXPECT_NEAR(t.localScale().y, 1, 1e-3);

  pop->Push_PopClose();
  d().Advance(c.closeSeconds - 2 * kFrame);
  EXPECT_TRUE(d().IsActive(path));
  EXPECT_GT(pop->canvasGroup->alpha, 0);
  d().Advance(3 * kFrame);
  EXPECT_FALSE(d().IsActive(path));
  EXPECT_FLOAT_EQ(pop->canvasGroup->alpha, 0);
  EXPECT_NEAR(t.localPosition().x, c.closedAt.x, 1e-3);
  EXPECT_NEAR(t.localPosition().y, c.closedAt.y, 1e-3);
  EXPECT_NEAR(t.localScale().x, c.closedScale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    FourKinds, PopAnimationTest,
    testing::Values(AnimationCase{"PopFade", {0, 0}, 0.8f, 0.3f, 0.5f, 0.3f, {0, 0}, 0.9f},
                    AnimationCase{"PopBottom", {0, -350}, 1, 0.15f, 0.3f, 0.2f, {0, -350}, 1},
                    AnimationCase{"PopRight", {350, 0}, 1, 0.15f, 0.3f, 0.2f, {350, 0}, 1},
                    AnimationCase{"PopLeft", {-350, 0}, 1, 0.15f, 0.3f, 0.2f, {-350, 0}, 1}),
    [](const testing::TestParamInfo<AnimationCase>& info) { return info.param.popup; });

TEST_F(PopTest, FadeOpenOvershootsOnTheWayToFullSize) {
  auto* pop = Get<PopContents>("Canvas/Pops/PopFade");
  pop->Push_PopOpen("");
  float most = 0;
  for (int i = 0; i < 30; ++i) {
    d().Step(kFrame);
    most = std::max(most, pop->transform().localScale().x);
  }
  EXPECT_GT(most, 1.01f);  // OutBack
}

TEST_F(PopTest, SlideOpenAfterAFadeCloseIsFullSize) {
  auto* pop = Get<PopContents>("Canvas/Pops/PopBottom");
  pop->Close_Type = Animation_Type::Fade;
  pop->Push_PopOpen("");
  d().Advance(0.5);
  pop->Push_PopClose();
  d().Advance(0.5);
  ASSERT_NEAR(pop->transform().localScale().x, 0.9f, 1e-3);
  pop->Push_PopOpen("");
  d().Advance(0.5);
  EXPECT_NEAR(pop->transform().localScale().x, 1, 1e-3);
}

TEST_F(PopTest, OpeningSoundPlaysOnlyWhereOneIsSet) {
  Get<PopContents>("Canvas/Pops/PopFade")->Push_PopOpen("");
  EXPECT_EQ(Played("se_popup_open"), 1);
  auto* silent = Get<PopContents>("Canvas/Pops/PopBottom");
  silent->ac_Open = {};
  silent->Push_PopOpen("");
  Get<PopContents_Items>("Canvas/Pop_Item/Pop_GetItemView")->Push_PopOpen("");
  EXPECT_EQ(Played(""), 1);
}

TEST_F(PopTest, CloseButtonOfTheFrameClosesThePopupWithItsSound) {
  auto* pop = Get<PopContents>("Canvas/Pops/PopFade");
  pop->Push_PopOpen("");
  d().Advance(0.6);
  ASSERT_TRUE(d().Tap("Canvas/Pops/PopFade/Close"));
  EXPECT_EQ(Played("se_popup_close"), 1);
  d().Advance(0.6);
  EXPECT_FALSE(d().IsActive("Canvas/Pops/PopFade"));
  EXPECT_FALSE(d().IsActive("Canvas/Pops/PopFilter"));
}

TEST_F(PopTest, PopupFilterBlocksTheScene) {
  int clicks = 0;
  Get<nw::Button>("Canvas/SceneButton")->onClick.AddListener([&] { ++clicks; });
  Get<PopContents>("Canvas/Pops/PopBottom")->Push_PopOpen("");
  d().Advance(0.5);
  // The popup is 420 high in the middle: tap the filter well below it.
  d().TapAt({static_cast<float>(d().world().screenWidth()) / 2,
             static_cast<float>(d().world().screenHeight()) - 20});
  EXPECT_EQ(clicks, 0);
}

// Get-item popups ------------------------------------------------------------------------------

TEST_F(PopTest, ItemFilterFadesOutTwoTenthsAfterTheClose) {
  auto* pop = Get<PopContents_Items>("Canvas/Pop_Item/Pop_GetItemView");
  auto* dark = Get<nw::CanvasGroup>("Canvas/Pop_Item/PopFilter");
  pop->Push_PopOpen("");
  d().Advance(0.6);
  ASSERT_FLOAT_EQ(dark->alpha, 1);
  pop->Push_PopClose();
  d().Advance(0.2 - kFrame);
  EXPECT_FLOAT_EQ(dark->alpha, 1);
  d().Advance(3 * kFrame);
  EXPECT_LT(dark->alpha, 1);
  d().Advance(0.2);
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Item/PopFilter"));
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Item/Pop_GetItemView"));
}

TEST_F(PopTest, ItemPopupOpenedRightAfterACloseKeepsItsFilter) {
  auto* pop = Get<PopContents_Items>("Canvas/Pop_Item/Pop_GetItemView");
  pop->Push_PopOpen("");
  d().Advance(0.6);
  pop->Push_PopClose();
  d().Advance(0.1);
  pop->Push_PopOpen("next");
  d().Advance(1);
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Item/Pop_GetItemView"));
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Item/PopFilter"));
  EXPECT_FLOAT_EQ(Get<nw::CanvasGroup>("Canvas/Pop_Item/PopFilter")->alpha, 1);
  EXPECT_EQ(pop->send_string, "next");
}

// Diary ----------------------------------------------------------------------------------------

TEST_F(PopTest, DiaryShowsOnePageSizedToIt) {
  auto* diary = Get<Pop_Diary>("Canvas/Pops/PopDiary");
  const std::string pages[] = {"Diary_a", "Diary_b", "Diary_c"};
  auto shown = [&] {
    std::string out;
    for (auto& p : pages)
      if (d().IsActive("Canvas/Pops/PopDiary/Scroll/Content/" + p)) out += p;
    return out;
  };
  Get<PopContents>("Canvas/Pops/PopDiary")->Push_PopOpen("");
  nw::Transform& content = Find("Canvas/Pops/PopDiary/Scroll/Content")->transform();
  const struct {
    int i;
    const char* page;
    float height;
  } cases[] = {{1, "Diary_a", 580}, {2, "Diary_b", 720}, {3, "Diary_c", 550}};
  for (const auto& c : cases) {
    diary->OpenPopDairy(c.i);
    EXPECT_EQ(shown(), c.page) << c.i;
    EXPECT_EQ(content.sizeDelta(), (nw::Vec2{194, c.height})) << c.i;
  }
  for (int other : {4, 0, -1}) {
    diary->OpenPopDairy(2);
    diary->OpenPopDairy(other);
    EXPECT_EQ(shown(), "") << other;
    EXPECT_EQ(content.sizeDelta(), (nw::Vec2{194, 720})) << other;
  }
}

TEST_F(PopTest, DiaryOpensAtTheTop) {
  auto* pop = Get<PopContents>("Canvas/Pops/PopDiary");
  auto* scroll = Get<nw::ScrollRect>("Canvas/Pops/PopDiary/Scroll");
  pop->Push_PopOpen("");
  Get<Pop_Diary>("Canvas/Pops/PopDiary")->OpenPopDairy(2);  // taller than the view
  d().Advance(0.6);
  scroll->SetVerticalNormalizedPosition(0);
  d().Step();
  ASSERT_LT(scroll->verticalNormalizedPosition(), 0.01f);
  pop->Push_PopClose();
  d().Advance(0.5);
  pop->Push_PopOpen("");
  d().Step();
  EXPECT_GT(scroll->verticalNormalizedPosition(), 0.99f);
}

}  // namespace
