// The buttons that lead out of the game: sharing the toy just drawn (SNS_Twitter), the store page
// for a review (OpenReview) and the game's web pages (OpenWeb). Their addresses are settings;
// a button whose address is left empty is not shown.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class PopContents;

// The share button of the capsule result: the screen is captured with the logo laid over it and
// the banner away, then handed on with the toy's message.
class SNS_Twitter : public nw::Component {
  NW_COMPONENT_BODY(SNS_Twitter)

 public:
  // Longest wait for the screen capture before the share is given up (real seconds).
  static constexpr float kCaptureSeconds = 3;

  nw::Ref<nw::GameObject> LogoImage;
  nw::Ref<PopContents> PopMessage;  // tells the player where the picture is
  nw::Ref<nw::Text> txtMessage;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnDisable() override;

  void TweetButton();
  // The screenshot's place: the save folder's "image.png".
  static std::string ImagePath();
  // The message for `toy`, and the game's page that goes with it ("" when none is set).
  static std::string ShareText(const std::string& toy);
  static std::string ShareLink();

 private:
  nw::Co Share();
  void Restore();
  void Tell(const std::string& text);
  bool sharing_ = false;
};

// Opens the game's store page for a review.
class OpenReview : public nw::Component {
  NW_COMPONENT_BODY(OpenReview)

 public:
  std::string URL_GooglePlay, URL_AppStore;

  OpenReview();
  void Awake() override;
  void ButtonAction();
  void OpenWeb();
};

// Opens one of the game's web pages, by its kind.
class OpenWeb : public nw::Component {
  NW_COMPONENT_BODY(OpenWeb)

 public:
  enum class URL_Type {
    HomePage = 0,
    PrivacyPolicy = 1,
    Twitter_rilo2 = 2,
    Twitter_tesa6 = 3,
    GoodsShop = 4,
    MessageForm = 5,
    MessageFormClear = 6
  };
  URL_Type Open_Type = URL_Type::HomePage;
  std::string Url;  // the address, from the setting "Url_" + the kind's name

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Push_OpenWeb();
  void Analytics();
  // The analytics name of a kind ("" for none).
  static std::string TypeName(URL_Type type);
};

// A setting's address, made openable (nw::ResolveUrl against the content folder).
std::string AddressSetting(const std::string& key);
