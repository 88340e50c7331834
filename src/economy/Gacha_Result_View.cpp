/*
 * Shows the toy that the draw left in M_Static and plays its unveiling. Enabling the popup reads
 * the name, fills in the texts, replaces the picture, refreshes the sold-out look and starts Play,
 * which resets what an earlier opening moved and then runs on timed waits. The light loops are
 * built at the first opening, then paused and restarted. CloseButton uses the payment kind, also
 * from M_Static, to choose which button cools down.
 */
#include "economy/Gacha_Result_View.h"

#include <vector>

#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "economy/Capsules.h"
#include "economy/Collect.h"
#include "economy/Collect_GoodsName.h"
#include "economy/Gacha_Button_Timer.h"
#include "economy/Gacha_Event.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Gacha_Result_View)

namespace {

void Sound(const nw::SoundClip& clip) {
  M_Audio::Effect(clip);
}

void Show(nw::GameObject* go, bool b) {
  if (go) go->SetActive(b);
}

// Slides a button in from local y -150 to where it rests.
void SlideIn(nw::GameObject* go, float restY) {
  if (!go) return;
  go->SetActive(true);
  nw::Transform& t = go->transform();
  t.SetLocalPosition({t.localPosition().x, -150, t.localPosition().z});
  nw::DOLocalMoveY(t, restY, 0.1f);
}

}  // namespace

void Gacha_Result_View::Reflect(nw::Reflector& r) {
  r.Field("Capsule", Capsule);
  r.Field("Capsule_L_B", Capsule_L_B);
  r.Field("Capsule_L_F", Capsule_L_F);
  r.Field("Capsule_R_B", Capsule_R_B);
  r.Field("Capsule_R_F", Capsule_R_F);
  r.Field("Toy", Toy);
  r.Field("imgToy", imgToy);
  r.Field("Light_", Light_);
  r.Field("Light_a", Light_a);
  r.Field("Light_b", Light_b);
  r.Field("txt_Title", txt_Title);
  r.Field("txt_Rare", txt_Rare);
  r.Field("btn_Twitter", btn_Twitter);
  r.Field("btn_Close", btn_Close);
  r.Field("btnFree", btnFree);
  r.Field("btnAd", btnAd);
  r.Field("btnCoin", btnCoin);
  r.Field("acDown", acDown);
  r.Field("acOpen", acOpen);
  r.Field("acGet", acGet);
  r.Method("CloseButton", [this] { CloseButton(); });
}

void Gacha_Result_View::Tint(nw::GameObject* go, nw::Color color) {
  if (!go) return;
  std::vector<nw::Image*> images;
  go->GetComponentsInChildren<nw::Image>(images, true);
  for (nw::Image* image : images) image->color = color;
}

void Gacha_Result_View::Awake() {
  // The resting heights are taken before Play first moves the buttons, since SlideIn drops each to
  // -150 and needs a height to return to.
  if (btn_Twitter) twitterY_ = btn_Twitter->transform().localPosition().y;
  if (btn_Close) closeY_ = btn_Close->transform().localPosition().y;
}

void Gacha_Result_View::OnEnable() {
  // The toy was drawn and stored when the draw was paid for; the popup shows it.
  strGoods = M_Static::sGoodsName;
  if (txt_Title) txt_Title->SetText(Collect_GoodsName::NameOf(strGoods));
  if (txt_Rare) txt_Rare->SetText(Collect_GoodsName::RareOf(strGoods));
  // Must come before Play starts, as Play tints whatever picture imgToy holds by then.
  ShowPicture(strGoods);
  NW_NEED(Gacha_Event::instance);
  // Checked here rather than at the draw, so a machine emptied by this draw keeps its normal look
  // while the handle turns.
  Gacha_Event::instance->SoldOutCheck();
  StartCoroutine(Play());
  // The draw was stored before the popup opened, so the stock read here already reflects it.
  const int drawn = capsules::ToysDrawn(capsules::CurrentStock());
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendGoodsCount(drawn);
  nw::Log("SendGoodsCount::" + std::to_string(drawn));
}

void Gacha_Result_View::ShowPicture(const std::string& toy) {
  if (!imgToy) return;
  nw::Transform& holder = imgToy->transform();
  // Counts down so that removing a child cannot shift the ones still to be visited.
  for (int i = holder.childCount() - 1; i >= 0; --i)
    world().Destroy(&holder.GetChild(i)->gameObject());
  if (toy.empty()) return;
  nw::GameObject* picture = world().Instantiate(kToyPictures + toy, imgToy.get());
  if (!picture) nw::LogError("capsule: no picture for " + toy);
}

nw::Co Gacha_Result_View::Play() {
  for (nw::GameObject* go : {Light_.get(), btn_Twitter.get(), btn_Close.get()}) Show(go, false);
  if (txt_Title) txt_Title->gameObject().SetActive(false);
  if (txt_Rare) txt_Rare->gameObject().SetActive(false);
  // A previous opening left the halves tipped and the toy raised and enlarged; they return to
  // their start before the drop.
  for (nw::GameObject* half :
       {Capsule_L_B.get(), Capsule_L_F.get(), Capsule_R_B.get(), Capsule_R_F.get()}) {
    if (!half) continue;
    half->transform().SetLocalEulerZ(0);
    half->transform().SetLocalPosition({0, 0, 0});
  }
  if (Toy) {
    Toy->transform().SetLocalPosition({0, 0, 0});
    Toy->transform().SetLocalScale({1, 1, 1});
  }
  Tint(imgToy.get(), {0.1f, 0.1f, 0.1f, 1});

  // The capsule drops into the tray and bounces twice.
  if (Capsule) {
    nw::Transform& c = Capsule->transform();
    c.SetLocalPosition({0, 300, 0});
    // The sequence may outlive this popup (it is not killed with it): it keeps its own clip.
    const nw::SoundClip down = acDown;
    nw::DOSequence()
        .Append(nw::DOLocalMoveY(c, 0, 0.3f))
        .AppendCallback([down] { Sound(down); })
        .Append(nw::DOLocalMoveY(c, 50, 0.2f).SetEase(nw::Ease::OutSine))
        .Append(nw::DOLocalMoveY(c, 0, 0.2f))
        .AppendCallback([down] { Sound(down); })
        .Append(nw::DOLocalMoveY(c, 10, 0.1f).SetEase(nw::Ease::OutSine))
        .Append(nw::DOLocalMoveY(c, 0, 0.1f));
  }
  // The bounce takes 0.3 + 0.2 + 0.2 + 0.1 + 0.1 = 0.9 s, so the capsule lies still for 0.6 s
  // before it opens.
  co_await nw::Wait(1.5);

  // It opens: the halves tip apart and the toy rises out of them.
  Sound(acOpen);
  Sound(acGet);
  // The side factor mirrors the pairs: the L halves turn to 30 degrees and move to x -30, the R
  // halves to -30 degrees and x 30.
  for (auto [half, side] : {std::pair{Capsule_L_B.get(), 1.0f},
                            {Capsule_L_F.get(), 1.0f},
                            {Capsule_R_B.get(), -1.0f},
                            {Capsule_R_F.get(), -1.0f}}) {
    if (!half) continue;
    nw::DOLocalRotateZ(half->transform(), 30 * side, 0.1f);
    nw::DOLocalMoveX(half->transform(), -30 * side, 0.1f);
  }
  if (Toy) {
    nw::DOLocalMoveY(Toy->transform(), 60, 0.1f);
    nw::DOScale(Toy->transform(), 1.5f, 0.1f);
  }
  Show(Light_.get(), true);
  if (bLight) {
    bLight = false;
    // A full turn is made of two 3 s halves, so 360 passes through 180 and takes 6 s; the second
    // ray gets -360 and turns the other way.
    auto loop = [](nw::GameObject* ray, float turn) {
      nw::Sequence s = nw::DOSequence();
      if (!ray) return s;
      s.Append(nw::DOLocalRotateZ(ray->transform(), turn / 2, 3, nw::RotateMode::FastBeyond360)
                   .SetEase(nw::Ease::Linear))
          .Append(nw::DOLocalRotateZ(ray->transform(), turn, 3, nw::RotateMode::FastBeyond360)
                      .SetEase(nw::Ease::Linear))
          .SetLoops(-1);
      // The sequences are kept for reuse, since later openings restart these handles instead of
      // building new ones.
      s.SetAutoKill(false);
      return s;
    };
    lightL_ = loop(Light_a.get(), 360);
    lightR_ = loop(Light_b.get(), -360);
  } else {
    lightL_.Restart();
    lightR_.Restart();
  }
  Tint(imgToy.get(), nw::Color::White());
  co_await nw::Wait(0.3);

  if (txt_Title) txt_Title->gameObject().SetActive(true);
  if (txt_Rare) txt_Rare->gameObject().SetActive(true);
  co_await nw::Wait(0.7);

  // Comes 2.5 s after the start (1.5 + 0.3 + 0.7), with the close button 0.1 s behind, so that
  // button cannot cut the unveiling short.
  SlideIn(btn_Twitter.get(), twitterY_);
  co_await nw::Wait(0.1);
  SlideIn(btn_Close.get(), closeY_);
}

void Gacha_Result_View::OnDisable() {
  // The loops have no end of their own, so they are paused while the popup is off; the next Play
  // restarts them.
  lightL_.Pause();
  lightR_.Pause();
  Show(Light_.get(), false);
}

void Gacha_Result_View::CloseButton() {
  const std::string& paidBy = M_Static::sGachaResult;
  // A coin draw matches neither name, so the button stays null and no cool-down starts.
  nw::GameObject* button = paidBy == "Free" ? btnFree.get()
                           : paidBy == "Ad" ? btnAd.get()
                                            : nullptr;
  // A machine that has sold out with this draw keeps every button off: no cool-down to show.
  if (button && !capsules::SoldOut())
    if (auto* timer = button->GetComponent<Gacha_Button_Timer>()) timer->SetTimer();
  if (auto* pop = gameObject().GetComponent<PopContents>()) pop->Push_PopClose();
}
