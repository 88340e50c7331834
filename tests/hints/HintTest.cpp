// The hint popups on the HintTest scene: which gimmick is offered for which story flags, that only
// a reward unlocks, the hint book's pages and the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "ads/Ad_Manager.h"
#include "ads/Ad_NetworkA.h"
#include "ads/RewardWait.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "hints/Game_Hint.h"
#include "hints/Game_HintText.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace {

class HintTest : public testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(driver_->LoadScene("HintTest"));
    d().Step();
    ASSERT_NE(M_Data::instance, nullptr);
    M_Static::HintNumber = 0;
  }
  void TearDown() override { driver_.reset(); }

  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  void Flags(const std::vector<std::string>& names) {
    for (const auto& n : names) data().Save_Story_UnLock(n);
  }
  bool HintSaved(int i) {
    auto m = data().Data_GimmickHint();
    auto it = m.find(i);
    return it != m.end() && it->second;
  }
  bool AnswerSaved(int i) {
    auto m = data().Data_GimmickAnswer();
    auto it = m.find(i);
    return it != m.end() && it->second;
  }
  bool VideoButtonUsable() {
    return d().Find("Canvas/Pop_Hint/PopHint/btn_Video")->GetComponent<nw::Button>()->interactable;
  }
  void OpenHintPopup() {
    ASSERT_TRUE(d().Tap("Canvas/btn_Hint"));
    d().Advance(0.5);
  }
  // Taps the popup's video button and waits for the reward to be read.
  void WatchHintVideo() {
    ASSERT_TRUE(nwtest::WatchRewardedVideo(d(), "Canvas/Pop_Hint/PopHint/btn_Video"));
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

const std::vector<std::string> kThroughDanro = {"GetHintBook",   "MoonBoxUnlockA", "PcLogin",
                                                "WhetherUnlock", "ChargeEnd",      "PicLUnLock",
                                                "GetMatch",      "DanroFire"};

struct SearchCase {
  const char* what;
  std::vector<std::string> flags;
  std::vector<int> hintsUnlocked;
  int offered;  // 0: none
};

TEST_F(HintTest, OffersTheFirstOpenUnsolvedGimmickInSearchOrder) {
  std::vector<std::string> to11 = kThroughDanro;
  to11.insert(to11.end(), {"LeafBoxUnLock"});
  std::vector<std::string> to4 = to11;
  to4.insert(to4.end(), {"DoorLeafOpen", "LeafColorUnLock", "BulbUnLock"});
  std::vector<std::string> leafOpen = kThroughDanro;
  leafOpen.push_back("DoorLeafOpen");
  const std::vector<SearchCase> cases = {
      {"nothing before the hint book", {}, {}, 0},
      {"gimmick 1 right after the book", {"GetHintBook"}, {}, 1},
      {"an unlocked hint is skipped", {"GetHintBook"}, {1}, 0},
      {"the next gimmick once the box is open", {"GetHintBook", "MoonBoxUnlockA"}, {}, 2},
      {"gimmick 9 after the fire", kThroughDanro, {}, 9},
      {"gimmick 10 opens with the Leaf door, 9 unsolved", leafOpen, {9}, 10},
      {"gimmick 11 comes before 4", to11, {}, 11},
      {"gimmick 4 once the bulb is in", to4, {}, 4},
      {"18 before 20 on the same door", {"DoorHeartOpen"}, {}, 18},
      {"20 once 18 is unlocked", {"DoorHeartOpen"}, {18}, 20},
      {"the last gimmick", {"GetYaneBoxKey"}, {}, 21},
      {"a solved gimmick is not offered", {"GetYaneBoxKey", "EscapeHouse"}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(d().LoadScene("HintTest"));
    d().Step();
    data().NewGame();
    Flags(c.flags);
    for (int i : c.hintsUnlocked) data().Save_GimmickHint(i);
    M_Static::HintNumber = 0;
    nw::LogCapture log;
    OpenHintPopup();
    EXPECT_EQ(VideoButtonUsable(), c.offered != 0);
    EXPECT_EQ(log.Contains("ヒントないよ"), c.offered == 0);
    if (c.offered != 0) {
      EXPECT_FALSE(HintSaved(c.offered)) << "opening the popup unlocks nothing";
      WatchHintVideo();
      EXPECT_EQ(M_Static::HintNumber, c.offered);
      EXPECT_TRUE(HintSaved(c.offered));
      EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/PopHintView"));
      Game_HintText texts;
      EXPECT_EQ(d().TextOf("Canvas/Pop_Hint/PopHintView/HintText"), texts.GimmickHint(c.offered));
    }
  }
}

TEST_F(HintTest, HintViewSellsTheAnswerForAVideoAndShowsItsWalkthrough) {
  Flags({"GetHintBook", "MoonBoxUnlockA"});
  OpenHintPopup();
  WatchHintVideo();
  ASSERT_EQ(M_Static::HintNumber, 2);
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Hint/PopHint")) << "the offer closes after the reward";
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopHintView/btn_Answer"));
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/AdPanel"));
  ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
  d().Advance(2.5);
  EXPECT_TRUE(AnswerSaved(2));
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Hint/AdPanel"));
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/PopAnswer/Panel/2"));
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Hint/PopAnswer/Panel/1"));
  Game_HintText texts;
  EXPECT_EQ(d().TextOf("Canvas/Pop_Hint/PopAnswer/Panel/2/txt_Answer"), texts.GimmickAnswer(2));
}

TEST_F(HintTest, BookShowsUnlockedPagesWithTheSolvedMarkAndOpensBoughtAnswersAtOnce) {
  Flags({"GetHintBook", "MoonBoxUnlockA"});  // gimmick 1 solved, 2 open
  data().Save_GimmickHint(1);
  data().Save_GimmickHint(2);
  data().Save_GimmickAnswer(1);
  ASSERT_TRUE(d().Tap("Canvas/btn_Book"));
  d().Advance(0.5);
  const std::string page = "Canvas/Pop_Hint/PopMemo/Scroll/Contents/";
  EXPECT_TRUE(d().IsActive(page + "1"));
  EXPECT_TRUE(d().IsActive(page + "1/txt_Clear"));
  EXPECT_TRUE(d().IsActive(page + "2"));
  EXPECT_FALSE(d().IsActive(page + "2/txt_Clear"));
  for (int i = 3; i <= 21; ++i) EXPECT_FALSE(d().IsActive(page + std::to_string(i))) << i;
  Game_HintText texts;
  EXPECT_EQ(d().TextOf(page + "2/txt_Hint"), texts.GimmickHint(2));

  // A bought answer opens without a video.
  ASSERT_TRUE(d().Tap(page + "1/btn_Answer"));
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Hint/AdPanel"));
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/PopAnswer/Panel/1"));
  EXPECT_FALSE(d().IsActive("Canvas/Pop_Hint/PopMemo"));
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopAnswer/Close"));
  d().Advance(0.5);

  // Another is bought with a video from the book.
  ASSERT_TRUE(d().Tap("Canvas/btn_Book"));
  d().Advance(0.5);
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(page + "2/btn_Answer"));
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/AdPanel"));
  ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
  d().Advance(2.5);
  EXPECT_TRUE(AnswerSaved(2));
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/PopAnswer/Panel/2"));
}

// A video closed before its end pays nothing, wherever it was asked for: the panel goes, the offer
// stays open and neither a hint nor an answer is saved.
TEST_F(HintTest, AVideoClosedBeforeItsEndUnlocksNothing) {
  const std::string pops = "Canvas/Pop_Hint/";
  const struct {
    const char* what;
    const char* offer;   // the popup whose video button is tapped
    const char* button;  // under the offer
    bool fromBook;       // the offer is reached through the book, else through the hint popup
    bool hintFirst;      // gimmick 2's hint is bought first
  } cases[] = {
      {"the answer of a page of the book", "PopMemo", "/Scroll/Contents/1/btn_Answer", true, false},
      {"the hint of the popup", "PopHint", "/btn_Video", false, false},
      {"the answer of the hint view", "PopHintView", "/btn_Answer", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(d().LoadScene("HintTest"));
    d().Step();
    data().NewGame();
    Flags({"GetHintBook", "MoonBoxUnlockA"});  // gimmick 2 is offered
    data().Save_GimmickHint(1);                // page 1 of the book sells its answer
    const std::string offer = pops + c.offer;
    if (c.fromBook) {
      ASSERT_TRUE(d().Tap("Canvas/btn_Book"));
      d().Advance(0.5);
    } else {
      OpenHintPopup();
    }
    if (c.hintFirst) WatchHintVideo();
    ASSERT_TRUE(d().IsActive(offer));
    // Network A, whose video can be closed early, has one ready: it is played first.
    ASSERT_TRUE(d().RunUntil([] { return Ad_NetworkA::instance->Video_Check(); }, 10));
    ASSERT_TRUE(d().Tap(offer + c.button));
    ASSERT_TRUE(d().IsActive(pops + "AdPanel"));
    ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 3, nwtest::kVideoClose));
    d().Advance(2.5);
    EXPECT_FALSE(d().IsActive(pops + "AdPanel"));
    EXPECT_TRUE(d().IsActive(offer));
    EXPECT_EQ(HintSaved(2), c.hintFirst);
    EXPECT_FALSE(AnswerSaved(1));
    EXPECT_FALSE(AnswerSaved(2));
    EXPECT_FALSE(d().IsActive(pops + "PopAnswer"));
    if (!c.hintFirst) {
      EXPECT_FALSE(d().IsActive(pops + "PopHintView"));
    }
  }
}

// Each page of the book shows the solved mark by the solved flag of its own gimmick, and every flag
// of the search is a story flag of the save (a misspelt one would never turn true).
TEST_F(HintTest, BookPagesAndTheSearchUseTheGimmicksOwnStoryFlags) {
  const std::string contents = "Canvas/Pop_Hint/PopMemo/Scroll/Contents/";
  std::vector<int> seen;
  for (const HintRow& row : kHintOrder) {
    SCOPED_TRACE(row.gimmick);
    seen.push_back(row.gimmick);
    nw::GameObject* page = d().Find(contents + std::to_string(row.gimmick));
    ASSERT_NE(page, nullptr);
    auto* paper = page->GetComponent<Game_Hint_Paper>();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->sUnlockClear, row.solved);
    EXPECT_TRUE(data().Story_UnLock.contains(row.precondition.str())) << row.precondition;
    EXPECT_TRUE(data().Story_UnLock.contains(row.solved.str())) << row.solved;
  }
  std::sort(seen.begin(), seen.end());
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(seen[static_cast<size_t>(i - 1)], i) << "each once";
}

// A wait given up (its panel cancelled) and left by closing its popup must not take the reward of
// the next video, which another offer has paid for.
TEST_F(HintTest, AWaitLeftBehindDoesNotTakeTheNextOffersReward) {
  Flags({"GetHintBook", "MoonBoxUnlockA"});  // gimmick 2 is offered
  data().Save_GimmickHint(1);                // and page 1 of the book sells its answer
  const std::string cancel = "Canvas/Pop_Hint/AdPanel/btn_Cancel";
  OpenHintPopup();
  // The networks are still fetching: no video comes, and after 10 s the player gives up and
  // goes to the book.
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopHint/btn_Video"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(cancel); }, 12));
  ASSERT_TRUE(d().Tap(cancel));
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopHint/btn_Book"));
  d().Advance(0.5);
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopMemo/Scroll/Contents/1/btn_Answer"));
  ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
  d().Advance(2.5);
  ASSERT_TRUE(AnswerSaved(1));
  ASSERT_TRUE(d().Tap("Canvas/Pop_Hint/PopAnswer/Close"));
  d().Advance(0.5);

  OpenHintPopup();
  d().Advance(4.5);
  EXPECT_FALSE(HintSaved(2)) << "one video, one reward";
  EXPECT_TRUE(d().IsActive("Canvas/Pop_Hint/PopHint"));
}

// The hint book on the Moon room's desk, in the game scene.
class HintBookTest : public nwtest::GameSceneTest {
 protected:
  nw::Transform& At(const std::string& path) { return d().Find(path)->transform(); }
};

TEST_F(HintBookTest, TakenItShowsOverTurningRaysIsReadAndFliesIntoTheHintButton) {
  const std::string moon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
  const std::string desk = moon + "/btn_ObjZoom_A", book = desk + "/HintBook";
  const std::string hint = "UI/SafeArea/Header/HintSpot/btn_Hint", blocker = "Event/BlackPanel";
  ASSERT_TRUE(d().Tap(moon));
  d().Advance(2);
  ASSERT_TRUE(d().Tap(desk));
  d().Advance(2);
  EXPECT_FALSE(d().IsActive(book + "/Image"));
  EXPECT_FALSE(d().IsActive(book + "/Light"));
  ASSERT_FLOAT_EQ(At(hint).localPosition().y, 70);

  ASSERT_TRUE(d().Tap(book));
  EXPECT_TRUE(M_Data::StoryFlag("GetHintBook")) << "saved at the tap";
  EXPECT_TRUE(d().IsActive(blocker));
  EXPECT_FALSE(d().Find(book)->GetComponent<nw::Button>()->interactable);
  EXPECT_TRUE(d().IsActive(book + "/Image"));
  EXPECT_TRUE(d().IsActive(book + "/Light"));
  d().Advance(0.25);
  EXPECT_NEAR(At(book + "/Image").localScale().x, 0.5f, 1e-3);
  // The rays ease into each half turn (179° then 359°, 3 s each): at 1.45 s, 0.483 of the time,
  // a ray has come 1 − (1 − 0.483)² of the way.
  d().Advance(1.2);
  const float eased = 1 - std::pow(1 - 1.45f / 3, 2.0f);
  EXPECT_NEAR(At(book + "/Light/Light_a").localEulerZ(), 179 * eased, 2);
  EXPECT_NEAR(At(book + "/Light/Light_b").localEulerZ(), -179 * eased, 2);
  EXPECT_FALSE(d().IsActive("Word/Word")) << "the boy speaks 1.5 s after the tap";

  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive("Word/Word"); }, 0.2));
  EXPECT_EQ(nwtest::ReadWordsToTheirClose(d()),
            (std::vector<std::string>{"なんだろうこの本\nキレイな石がついてる",
                                      "タイトルは...\n「困った時に読む本」？",
                                      "一応、持っておいて\n困ったら読んでみようかな"}));
  // Read: 0.2 s later the book leaves the desk and flies up; 0.6 s on the hint button slides in
  // (0.5 s), and 0.2 s after that the player may tap again.
  d().Advance(0.15);
  EXPECT_TRUE(d().IsActive(book + "/Book"));
  d().Advance(0.1);
  EXPECT_FALSE(d().IsActive(book + "/Book"));
  EXPECT_FALSE(d().IsActive(book + "/Light"));
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(At(hint).localPosition().y, 70);
  EXPECT_TRUE(d().IsActive(book + "/Image"));
  d().Advance(0.15);
  EXPECT_LT(At(hint).localPosition().y, 70);
  EXPECT_TRUE(d().IsActive(blocker));
  d().Advance(0.15);
  EXPECT_FALSE(d().IsActive(blocker));
  EXPECT_FALSE(d().IsActive(book + "/Image")) << "flown up and gone";
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(At(hint).localPosition().y, 0);

  // A later start: the book is no longer on the desk and the hint button is in place.
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  EXPECT_FALSE(d().IsActive(book + "/Book"));
  EXPECT_FLOAT_EQ(At(hint).localPosition().y, 0);
}

TEST(HintTexts, TwentyOneHintsAndWalkthroughsAndNothingOutside) {
  const struct {
    int gimmick;
    const char* hint;
  } hints[] = {
      {1, "木箱のボタンの記号はどこにある？\n順番にも注意して"},
      {2, "PC画面のパスワードのヒントと\nレコードジャケットを見て"},
      {3, "天気の移り変わりを順番によくみて"},
      {4,
       "窓に書かれた絵\n形をよくみて\nそのままじゃ未完成\n置いたら見えてくる\n塗られた位置を覚え"
       "て"},
      {5, "電池は充電式"},
      {6, "いぬの絵の下に隠されたボタン\n数字と色が関連している家電は？"},
      {7, "取っ手がなくて開けられない家具\n今まで見た部屋も探して"},
      {8, "マッチで暗いところを明るく\n火のつけられそうな場所で"},
      {9, "青い箱のボタンにかかれた記号\n部屋の中をよく見渡して"},
      {10, "青、黄、緑、赤色のボタン\n同じ色の絵の▲は何を指す？"},
      {11, "バルブはキュッとひねったりする場所に"},
      {12, "小さな花の絵がある部屋は2つ\n花の真ん中は黄色\n花びらの色は水色"},
      {13, "朝日を浴びて白く見えるのは…\nお月様の元でもう一度"},
      {14, "紫色の綺麗なカケラ\nお月様も知ってる\nわたしも知ってる\nあなたはすでに手に入れていた"},
      {15, "ケージをよくみて"},
      {16, "はしごは長いもので下ろせそう"},
      {17, "ごはんはお皿に盛り付けて"},
      {18, "中身は口の広い器に入れて"},
      {19, "中身がなくなると見える\n面と裏が重なったら"},
      {20, "マルははじまり\nどっちに回る？\n3つの光を切り替えて\n3桁の数字をみつけだす"},
      {21, "宝箱には脱出するための道具が"},
  };
  Game_HintText t;
  for (const auto& h : hints) EXPECT_EQ(t.GimmickHint(h.gimmick), h.hint) << h.gimmick;
  EXPECT_EQ(t.GimmickAnswer(5),
            "手に入れた電池を充電器にセットして、\n充電できたらリモコンに入れる。");
  for (int i = 1; i <= 21; ++i) {
    EXPECT_FALSE(t.GimmickHint(i).empty()) << i;
    EXPECT_FALSE(t.GimmickAnswer(i).empty()) << i;
  }
  for (int i : {0, -1, 22}) {
    EXPECT_EQ(t.GimmickHint(i), "") << i;
    EXPECT_EQ(t.GimmickAnswer(i), "") << i;
  }
}

// The walkthroughs that tell no solution value are worded as the game has always worded them;
// the others follow their room's art and end with its value (below).
TEST(HintTexts, WalkthroughsWithoutAValueReadAsWritten) {
  const struct {
    int gimmick;
    const char* answer;
  } answers[] = {
      {5,
       "手に入れた電池を充電器にセットして、\n"
       "充電できたらリモコンに入れる。"},
      {7, "月の部屋に戻って、取っ手がない引き出しに取っ手をつける。"},
      {8, "マッチを使って暖炉に火をつける。"},
      {11,
       "ダイヤの部屋へ移動して、シャワーのパイプにはめる。\n"
       "シャワーを流すと泡が流れる。"},
      {14,
       "ヒントをクリックすると本に紫色のカケラが付いている。\n"
       "タップすると入手できる。"},
      {15, "ケージの中には杖が置いてあるのでタップして入手する。"},
      {16, "杖を使ってはしごを下ろす。"},
      {17, "ドックフードを太陽の部屋にある赤いエサ入れに入れる。"},
      {18, "瓶に入ったミルクをエサ入れに移し替える。"},
      {21, "宝箱を開けたら窓をタップする。"},
  };
  Game_HintText t;
  for (const auto& a : answers) EXPECT_EQ(t.GimmickAnswer(a.gimmick), a.answer) << a.gimmick;
}

// A walkthrough ends with the very value its gimmick checks, told the way the art shows it.
TEST(HintTexts, WalkthroughsEndWithTheSolutionTheGimmickChecks) {
  struct Case {
    int gimmick;
    const char* ending;
    const char* why;
  };
  const Case cases[] = {
      {1, "正解は「月」→「星」→「雲」", "box buttons 1-3-4: moon, star, cloud"},
      {2, "正解は「6825」", "login code"},
      {3, "正解は「くもり」→「雨」→「晴れ」→「かみなり」→「かみなり」", "weather 3-1-4-2-2"},
      {4, "×○\n×○\n○×\n×○\n×○\n○×", "switches 2 4 5 8 10 11 on, two a row"},
      {6, "正解は「1ch 緑」「2ch 黄」「3ch 赤」",
       "colour buttons A B C at 3-0-2; a button shows yellow, blue, red, green for 0 to 3"},
      {9, "正解は「葉」→「どんぐり」→「きのこ」", "wheels 2-7-8: leaf, acorn, mushroom"},
      {10, "正解は\n赤→赤→赤→黄→緑→黄→赤→青→赤→赤", "colours 1-1-1-4-2-4-1-3-1-1"},
      {13, "正解は「星」→「雲」→「花」", "box buttons 3-4-2: star, cloud, flower"},
      {19, "正解は「KWDU」", "glass case letters"},
      {20, "正解は「807」", "number wheels"},
  };
  Game_HintText t;
  for (const Case& c : cases) {
    const std::string text = t.GimmickAnswer(c.gimmick);
    const std::string ending = c.ending;
    ASSERT_GE(text.size(), ending.size()) << c.gimmick;
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << c.gimmick << ": " << c.why;
  }
}

struct PollCase {
  const char* what;
  int xReward;
  float adTimeBefore;
  bool waiting;
  int result;
  bool stillWaiting;
  float adTimeAfter;
};

TEST(RewardWait, ReadsTheResultEveryTwoSecondsWhileWaiting) {
  Ad_Manager manager;
  Ad_Manager::instance = &manager;
  const std::vector<PollCase> cases = {
      {"before two seconds nothing is read", 1, 1.0f, true, 0, true, 1.5f},
      {"no result yet: wait on", 0, 1.9f, true, 0, true, 0},
      {"reward", 1, 1.9f, true, 1, false, 0},
      {"no reward", 2, 1.9f, true, 2, false, 0},
      {"not waiting: the time runs on", 1, 1.9f, false, 0, false, 2.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manager.xReward = c.xReward;
    float adTime = c.adTimeBefore;
    bool waiting = c.waiting;
    nw::GameObject panel("AdPanel");
    EXPECT_EQ(PollRewardedVideo(0.5f, adTime, waiting, &panel), c.result);
    EXPECT_EQ(waiting, c.stillWaiting);
    EXPECT_FLOAT_EQ(adTime, c.adTimeAfter);
    EXPECT_EQ(panel.activeSelf(), c.result == 0) << "the panel goes with the wait";
  }
  Ad_Manager::instance = nullptr;
}

}  // namespace
