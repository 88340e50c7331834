/*
 * Leads the player out of the game through three kinds of button, all handing over to the
 * platform's Outside service. The share runs as a coroutine: TweetButton hides the banner and
 * shows the logo, Share waits for the screenshot file and hands it on with the text, and Restore
 * puts the screen back, with sharing_ as the state they have in common. The link buttons open an
 * address read from the settings and then report a name to the analytics.
 */
#include "ads/OutsideLinks.h"

#include <filesystem>
#include <system_error>

#include "ads/Ad_Manager.h"
#include "core/M_Analytics.h"
#include "core/M_Static.h"
#include "economy/Collect_GoodsName.h"
#include "game/PopContents.h"
#include "platform/App.h"
#include "platform/content/SceneLoader.h"
#include "platform/sdl/Screenshot.h"
#include "platform/services/Log.h"
#include "platform/services/Outside.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(SNS_Twitter)
NW_REGISTER_COMPONENT(OpenReview)
NW_REGISTER_COMPONENT(OpenWeb)

namespace {

namespace fs = std::filesystem;

void Banner(bool b) {
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->BannerView(b);
}

void SendWeb(const std::string& name) {
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendWeb(name);
}

// Hides the button of an address left empty, so that no button leads nowhere.
void ShowWhenSet(nw::GameObject& go, const std::string& url) {
  if (url.empty()) go.SetActive(false);
}

}  // namespace

std::string AddressSetting(const std::string& key) {
  nw::App* app = nw::App::Current();
  if (!app) return "";
  return nw::ResolveUrl(app->config().GetString(key), app->world().resources().contentDir());
}

// SNS_Twitter ---------------------------------------------------------------------------------

void SNS_Twitter::Reflect(nw::Reflector& r) {
  r.Field("LogoImage", LogoImage);
  r.Field("PopMessage", PopMessage);
  r.Field("txtMessage", txtMessage);
  r.Method("TweetButton", [this] { TweetButton(); });
}

void SNS_Twitter::Awake() {
  if (auto* button = gameObject().GetComponent<nw::Button>())
    button->onClick.AddListener([this] { TweetButton(); });
}

std::string SNS_Twitter::ImagePath() {
  nw::App* app = nw::App::Current();
  return ((app ? fs::path(app->saveDir()) : fs::path(".")) / "image.png").string();
}

std::string SNS_Twitter::ShareText(const std::string& toy) {
  return "「" + Collect_GoodsName::NameOf(toy) + "」を手に入れた！" +
         " \n #Nookwell \n #Brindlework \n #脱出ゲーム";
}

std::string SNS_Twitter::ShareLink() {
  nw::App* app = nw::App::Current();
  const std::string page = app ? app->config().GetString("Url_ShareLink") : "";
  return page.empty() ? "" : "\n " + page;
}

void SNS_Twitter::TweetButton() {
  // A second press during a share would delete the picture being waited for and start another
  // wait, so it is ignored.
  if (sharing_) return;
  sharing_ = true;
  Banner(false);
  if (LogoImage) LogoImage->SetActive(true);
  StartCoroutine(Share());
}

nw::Co SNS_Twitter::Share() {
  const std::string path = ImagePath();
  std::error_code ec;
  // The file's appearance is the sign that the capture is done, so the last share's picture has to
  // go first; otherwise the wait would end at once with the old screen. The form with an error
  // code does not throw when the removal fails.
  fs::remove(path, ec);
  // The logo is drawn over the screen in the next frame's picture.
  co_await nw::NextFrame();
  const bool asked = nw::SaveScreenshot(path);
  float waited = 0;
  // Counts unscaled time, so the limit holds even while the game's time is stopped. With frames of
  // 0.5 s the sixth wait brings waited to 3 and ends the loop; a refused capture skips the loop
  // altogether.
  while (asked && !fs::exists(path, ec) && waited < kCaptureSeconds) {
    co_await nw::NextFrame();
    waited += world().time().unscaledDeltaTime;
  }
  // Asked once more, since the loop also ends on the time limit.
  const bool captured = asked && fs::exists(path, ec);
  // Comes before either message pops up, on success and failure alike: the picture is taken by
  // now, or given up.
  Restore();
  if (!captured) {
    nw::LogError("share: no screen picture came within " + std::to_string(kCaptureSeconds) + " s");
    Tell("画面を保存できませんでした。\nもう一度ためしてください。");
    co_return;
  }
  const std::string link = ShareLink();
  std::string message = ShareText(M_Static::sGoodsName);
  // With no page set, the tab is left out along with the link.
  if (!link.empty()) message += "\t" + link;
  const nw::ShareResult shared = nw::Outside().Share(message, path);
  if (!shared.ok) {
    Tell("画像を保存できませんでした。\nもう一度ためしてください。");
  } else {
    Tell("画像を保存しました。\n" + shared.picture +
         (shared.textCopied ? "\n\n文章をコピーしました。\n貼りつけて使ってください。" : ""));
  }
}

void SNS_Twitter::Restore() {
  // OnDisable also comes when no share is running; showing the banner then could undo a scene that
  // keeps it hidden.
  if (!sharing_) return;
  sharing_ = false;
  Banner(true);
  if (LogoImage) LogoImage->SetActive(false);
}

void SNS_Twitter::OnDisable() {
  // Closing the popup mid-share ends the wait: the banner and the screen come back.
  Restore();
}

void SNS_Twitter::Tell(const std::string& text) {
  if (txtMessage) txtMessage->SetText(text);
  if (PopMessage) PopMessage->Push_PopOpen("");
}

// OpenReview ----------------------------------------------------------------------------------

OpenReview::OpenReview()
    : URL_GooglePlay(AddressSetting("Url_Review_Android")),
      URL_AppStore(AddressSetting("Url_Review_iOS")) {}

void OpenReview::Awake() {
  ShowWhenSet(gameObject(), URL_GooglePlay);
  if (auto* button = gameObject().GetComponent<nw::Button>())
    button->onClick.AddListener([this] { ButtonAction(); });
}

void OpenReview::ButtonAction() {
  OpenWeb();
}

void OpenReview::OpenWeb() {
  nw::Outside().OpenUrl(URL_GooglePlay);
  SendWeb("Review_Android");
}

// OpenWeb -------------------------------------------------------------------------------------

void OpenWeb::Reflect(nw::Reflector& r) {
  r.Enum("Open_Type", Open_Type,
         {{"HomePage", URL_Type::HomePage},
          {"PrivacyPolicy", URL_Type::PrivacyPolicy},
          {"Twitter_rilo2", URL_Type::Twitter_rilo2},
          {"Twitter_tesa6", URL_Type::Twitter_tesa6},
          {"GoodsShop", URL_Type::GoodsShop},
          {"MessageForm", URL_Type::MessageForm},
          {"MessageFormClear", URL_Type::MessageFormClear}});
  r.Method("Push_OpenWeb", [this] { Push_OpenWeb(); });
}

std::string OpenWeb::TypeName(URL_Type type) {
  // These names serve twice: Awake builds the settings key from them, such as Url_GoodsShop, and
  // Analytics sends them as they are. Renaming one moves both the setting and the analytics entry.
  switch (type) {
    case URL_Type::HomePage:
      return "HomePage";
    case URL_Type::PrivacyPolicy:
      return "PrivacyPolicy";
    case URL_Type::Twitter_rilo2:
      return "Twitter_rilo2";
    case URL_Type::Twitter_tesa6:
      return "Twitter_tesa6";
    case URL_Type::GoodsShop:
      return "GoodsShop";
    case URL_Type::MessageForm:
      return "MessageForm";
    case URL_Type::MessageFormClear:
      return "MessageFormClear";
  }
  return "";
}

void OpenWeb::Awake() {
  Url = AddressSetting("Url_" + TypeName(Open_Type));
  ShowWhenSet(gameObject(), Url);
}

void OpenWeb::Push_OpenWeb() {
  nw::Outside().OpenUrl(Url);
  Analytics();
}

void OpenWeb::Analytics() {
  const std::string name = TypeName(Open_Type);
  if (!name.empty()) SendWeb(name);
}
