// Share, review and web links: the toy's share message, the picture kept where the player finds
// it (a second share replacing the first), a capture that fails giving the screen back, the
// analytics name of every kind of web page, and a button whose address is empty not shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "ads/OutsideLinks.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Log.h"
#include "platform/services/Outside.h"

namespace {

namespace fs = std::filesystem;

// Both buttons sit in the same result popup, so once the close button is active the tests go on to
// tap the share button.
constexpr const char* kShare = "POP/Pop_Get/Buttons/btn_Twitter";
constexpr const char* kClose = "POP/Pop_Get/Buttons/btn_Close";
constexpr const char* kLogo = "NoTap/ShareLogo";
constexpr const char* kMessage = "POP/Pop_Share/txt_Message";

// Keeps what the game hands outside instead of opening anything.
class Recorder : public nw::IOutside {
 public:
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  nw::ShareResult Share(const std::string& message, const std::string& picture) override {
    messages.push_back(message);
    // Echoes the picture path it was handed and claims the text was copied, so the popup's message
    // can be checked without a real share taking place.
    return {.ok = true, .picture = picture, .textCopied = true};
  }
  std::vector<std::string> urls, messages;
};

TEST(ShareText, NamesTheToyAndCarriesTheHashtags) {
  EXPECT_EQ(SNS_Twitter::ShareText("1_R_5"),
            "「いぬのテレビ」を手に入れた！ \n #Nookwell \n #Brindlework \n #脱出ゲーム");
}

class OutsideLinksTest : public testing::Test {
 protected:
  // The flag is static and outlives a test, so it is set before each driver starts.
  void SetUp() override { M_Static::bTitle = false; }
  void TearDown() override {
    // A Recorder lives in the test body and is already destroyed when this runs, so the pointer to
    // it is dropped before the driver shuts down.
    nw::SetOutside(nullptr);
    driver_.reset();
  }
  void Start(const std::string& scene) {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(driver_->LoadScene(scene));
  }
  // Valid only after Start, which creates the driver.
  nw::Driver& d() { return *driver_; }
  // A draw on the capsule scene, up to the result popup's buttons.
  void DrawToTheResult() {
    // The flag is saved before the scene loads, so the scene starts with it already unlocked.
    // Start must have run, since this uses both the data instance and the driver.
    M_Data::instance->Save_Speak_UnLock("GachaPop1");
    ASSERT_TRUE(d().LoadScene("Gacha"));
    ASSERT_TRUE(d().Tap("Canvas/Screen/Draw/btnFree"));
    ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kClose); }, 8));
    d().Advance(0.3);
  }
  bool BannerShown() { return d().IsActive(nwtest::kBanner); }

  // Declared before the driver, so it is destroyed after it and the save folder outlasts its user.
  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(OutsideLinksTest, ShareKeepsTheScreenWithTheLogoAndASecondShareReplacesIt) {
  Start("Gacha");
  DrawToTheResult();
  d().Advance(3.5);  // the banner has loaded
  ASSERT_TRUE(BannerShown());
  // Two files are followed: the capture itself, and the copy kept for the player under its own
  // name.
  const fs::path image = fs::path(dir_.str()) / "image.png";
  const fs::path kept = fs::path(dir_.str()) / nw::kSharedPictureName;  // headless: save folder
  { std::ofstream(image) << "an old picture"; }
  ASSERT_TRUE(d().Tap(kShare));
  // No time is advanced between the tap and these two checks: the logo has to be up and the banner
  // gone at once, for the capture to show one and not the other.
  EXPECT_TRUE(d().IsActive(kLogo));
  EXPECT_FALSE(BannerShown());
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kLogo));
  EXPECT_TRUE(BannerShown());
  ASSERT_TRUE(fs::is_regular_file(kept));
  // The text planted above is only 14 bytes long, so a size over 1000 can only come from a newly
  // written capture.
  EXPECT_GT(fs::file_size(image), 1000u) << "the old picture was replaced by the screen";
  EXPECT_EQ(fs::file_size(kept), fs::file_size(image));
  EXPECT_NE(d().TextOf(kMessage).find(kept.string()), std::string::npos) << d().TextOf(kMessage);

  // A second share, after the first message is closed: one picture, the new one.
  ASSERT_TRUE(d().Tap("POP/Pop_Share/btn_Close"));
  d().Advance(0.6);
  { std::ofstream(kept) << "the first share"; }
  // The kept file was just overwritten with 15 bytes of text, so matching the capture's size again
  // shows that this share wrote it anew.
  ASSERT_TRUE(d().Tap(kShare));
  d().Advance(0.5);
  EXPECT_EQ(fs::file_size(kept), fs::file_size(image));
  int pictures = 0;
  // Each comparison adds 0 or 1. A second share that kept its picture under another .png name
  // would bring the count to 3.
  for (const auto& f : fs::directory_iterator(dir_.path()))
    pictures += f.path().extension() == ".png";
  EXPECT_EQ(pictures, 2) << "image.png and the one kept for the player";
}

TEST_F(OutsideLinksTest, ShareHandsOnTheToysMessageAndTheGamesPage) {
  Start("Gacha");
  d().app().config().Set("Url_ShareLink", "https://example.org/nookwell");
  Recorder recorder;
  nw::SetOutside(&recorder);
  DrawToTheResult();
  ASSERT_TRUE(d().Tap(kShare));
  d().Advance(0.5);
  ASSERT_EQ(recorder.messages.size(), 1u);
  // The toy's name is read after the draw, so the expected text follows whichever toy came out.
  // The link comes last, after a tab, a line break and a space.
  EXPECT_EQ(recorder.messages[0],
            SNS_Twitter::ShareText(M_Static::sGoodsName) + "\t\n https://example.org/nookwell");
  EXPECT_NE(d().TextOf(kMessage).find("コピー"), std::string::npos);
}

TEST_F(OutsideLinksTest, AFailedCaptureGivesTheScreenBackAndSaysSo) {
  Start("Gacha");
  DrawToTheResult();
  d().Advance(3.5);
  // The capture cannot be written: a folder stands where the picture goes.
  const fs::path image = fs::path(dir_.str()) / "image.png";
  // This makes image.png itself a folder, and one that is not empty, so it can be neither opened
  // for writing nor cleared by a plain remove.
  fs::create_directories(image / "blocked");
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap(kShare));
  // Waits past the capture's own time limit; the 0.5 s that is enough after a successful share
  // might end before the game gives up.
  d().Advance(SNS_Twitter::kCaptureSeconds + 0.5);
  EXPECT_FALSE(d().IsActive(kLogo));
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(d().IsActive("POP/Pop_Share"));
  EXPECT_EQ(d().TextOf(kMessage), "画面を保存できませんでした。\nもう一度ためしてください。");
  EXPECT_FALSE(fs::exists(fs::path(dir_.str()) / nw::kSharedPictureName));
}

TEST_F(OutsideLinksTest, EveryWebPageSendsItsNameAndAnEmptyAddressHidesItsButton) {
  // One name serves three checks: HomePage is the type's name, the end of the config key
  // Url_HomePage and the end of the analytics line Web/LinkName/HomePage.
  const struct {
    OpenWeb::URL_Type type;
    const char* name;
  } cases[] = {
      {OpenWeb::URL_Type::HomePage, "HomePage"},
      {OpenWeb::URL_Type::PrivacyPolicy, "PrivacyPolicy"},
      {OpenWeb::URL_Type::Twitter_rilo2, "Twitter_rilo2"},
      {OpenWeb::URL_Type::Twitter_tesa6, "Twitter_tesa6"},
      {OpenWeb::URL_Type::GoodsShop, "GoodsShop"},
      {OpenWeb::URL_Type::MessageForm, "MessageForm"},
      {OpenWeb::URL_Type::MessageFormClear, "MessageFormClear"},
  };
  Start("Title");
  Recorder recorder;
  nw::SetOutside(&recorder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenWeb::TypeName(c.type), c.name);
    const std::string key = std::string("Url_") + c.name;
    for (const char* address : {"https://example.org/page", ""}) {
      d().app().config().Set(key, address);
      nw::GameObject* go = d().world().CreateObject("Link");
      // Switched off before the component is added, so that it wakes only at the second SetActive,
      // when Open_Type and the address are both in place.
      go->SetActive(false);
      auto* web = go->AddComponent<OpenWeb>();
      web->Open_Type = c.type;
      go->SetActive(true);
      // The first character decides: 'h' expects the object to stay on, while the terminator of an
      // empty address expects it to have switched itself off.
      EXPECT_EQ(go->activeSelf(), *address != 0) << "address '" << address << "'";
      if (*address) {
        nw::LogCapture log;
        web->Push_OpenWeb();
        EXPECT_EQ(recorder.urls.back(), address);
        EXPECT_TRUE(log.Contains(std::string("@Analytics:Web/LinkName/") + c.name));
      }
      d().world().Destroy(go);
    }
  }
  // The pages shipped with the game open from its content folder.
  d().app().config().Set("Url_PrivacyPolicy", "web/privacy.html");
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Find("Canvas/Pops/PopSettings")->SetActive(true);  // its buttons wake when first shown
  auto* privacy =
      d().Find("Canvas/Pops/PopSettings/Links/btnPrivacyPolicy")->GetComponent<OpenWeb>();
  EXPECT_EQ(privacy->Url.rfind("file://", 0), 0u);
  EXPECT_TRUE(fs::exists(privacy->Url.substr(7)));
  // A review: the store page and its own analytics name.
  d().app().config().Set("Url_Review_Android", "https://example.org/store");
  nw::GameObject* go = d().world().CreateObject("Review");
  auto* review = go->AddComponent<OpenReview>();
  nw::LogCapture log;
  review->ButtonAction();
  EXPECT_EQ(recorder.urls.back(), "https://example.org/store");
  EXPECT_TRUE(log.Contains("@Analytics:Web/LinkName/Review_Android"));
}

TEST(ResolveUrl, OnlyWebAndFileAddressesAndPagesInsideTheContentFolder) {
  const std::string content = std::string(NW_SOURCE_DIR) + "/content";
  EXPECT_EQ(nw::ResolveUrl("https://example.org/a?b=1", content), "https://example.org/a?b=1");
  EXPECT_EQ(nw::ResolveUrl("", content), "");
  EXPECT_EQ(nw::ResolveUrl("javascript:alert(1)", content), "");
  EXPECT_EQ(nw::ResolveUrl("ftp://example.org/", content), "");
  // A path climbing out of the content folder and an absolute path are both refused, whether or
  // not such a file exists.
  EXPECT_EQ(nw::ResolveUrl("../CMakeLists.txt", content), "");
  EXPECT_EQ(nw::ResolveUrl("/etc/passwd", content), "");
  EXPECT_EQ(nw::ResolveUrl("web/missing.html", content), "");
  // The part from '#' on is not in the file's name, yet it has to survive at the end of the
  // result; "#goods" is the 6 characters compared below.
  const std::string about = nw::ResolveUrl("web/about.html#goods", content);
  EXPECT_EQ(about.rfind("file://", 0), 0u);
  EXPECT_EQ(about.substr(about.size() - 6), "#goods");
  // Opening applies the same refusal as resolving, and reports it by returning false.
  EXPECT_FALSE(nw::Outside().OpenUrl("javascript:alert(1)"));
}

}  // namespace
