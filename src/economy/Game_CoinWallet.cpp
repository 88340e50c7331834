/*
 * Keeps the coin text in step with the stored balance by polling it while the component is
 * enabled.
 */
#include "economy/Game_CoinWallet.h"

#include <string>

#include "core/M_Data.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_CoinWallet)

void Game_CoinWallet::Reflect(nw::Reflector& r) {
  r.Field("txt_Coin", txt_Coin);
  r.Method("Refresh", [this] { Refresh(); });
}

void Game_CoinWallet::OnEnable() {
  // The first repeat comes only after half a second, so the balance is shown at once here.
  Refresh();
  InvokeRepeating("Refresh", kRefreshSeconds, kRefreshSeconds);
}

void Game_CoinWallet::OnDisable() {
  CancelInvoke("Refresh");
}

void Game_CoinWallet::Refresh() {
  if (!txt_Coin) return;
  NW_NEED(M_Data::instance);
  const std::string shown = std::to_string(M_Data::instance->Data_WanCoin());
  if (txt_Coin->text != shown) txt_Coin->SetText(shown);
}
