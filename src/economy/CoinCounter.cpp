/*
 * Keeps two numbers apart: the balance stored in M_Data, which changes at once, and NowCoin, which
 * a tween moves towards it. SendCoin changes both, while ShowPaid only lets the display catch up.
 */
#include "economy/CoinCounter.h"

#include <cstdlib>
#include <string>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(CoinCounter)

void CoinCounter::Reflect(nw::Reflector& r) {
  r.Field("txt_Coin", txt_Coin);
  r.Field("NowCoin", NowCoin);
  r.Field("acCoin", acCoin);
}

// Start must not overwrite a number set earlier, or the count up from it would be lost.
void CoinCounter::Start() {
  if (!shown_) Number(CoinReload());
}

void CoinCounter::Number(int i) {
  shown_ = true;
  NowCoin = i;
  if (txt_Coin) txt_Coin->SetText(std::to_string(i));
}

int CoinCounter::CoinReload() const {
  NW_NEED(M_Data::instance, 0);
  return M_Data::instance->Data_WanCoin();
}

void CoinCounter::CoinReload(int coins) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Data_WanCoin(coins);
}

void CoinCounter::SendCoin(int i) {
  if (CoinReload() + i < 0) return;
  M_Audio::Effect(acCoin);
  CoinAnimationSpeed(i);
}

float CoinCounter::AnimationSeconds(int i) {
  const int size = std::abs(i);
  if (size <= 10) return 0.2f;
  if (size <= 50) return 0.5f;
  return 1.0f;
}

// With 100 stored, 90 on show and i = 5, the balance becomes 105 and the display counts 15, from
// 90 to 105.
void CoinCounter::CoinAnimationSpeed(int i) {
  const float f = AnimationSeconds(i);
  // The new balance is the stored one plus i, not the number on show: while an earlier change
  // is still counting, the shown number lags behind and would lose that change.
  const int balance = CoinReload() + i;
  CoinReload(balance);
  CountAnimation(balance - NowCoin, f);
  CoinTextAnimation(f);
}

void CoinCounter::ShowPaid(int i) {
  M_Audio::Effect(acCoin);
  const float f = AnimationSeconds(i);
  CountAnimation(CoinReload() - NowCoin, f);
  CoinTextAnimation(f);
}

// The running count is stopped first, or two tweens would both write NowCoin.
void CoinCounter::CountAnimation(int i, float f) {
  count_.Kill();
  count_ =
      nw::DOInt([this] { return NowCoin; }, [this](int v) { Number(v); }, NowCoin + i, f, this);
}

void CoinCounter::CoinTextAnimation(float f) {
  if (!txt_Coin) return;
  nw::Transform& t = txt_Coin->transform();
  pop_.Kill();
  // A pop cut short leaves the text enlarged, so the scale returns to 1 before the next one.
  t.SetLocalScale({1, 1, 1});
  pop_ = nw::DOSequence();
  pop_.Append(nw::DOScale(t, 1.5f, 0.1f))
      .Append(nw::DOScale(t, 1.0f, f).SetEase(nw::Ease::InQuint));
}
