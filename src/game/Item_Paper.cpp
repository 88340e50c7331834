/*
 * Swaps oPaper for oPaperOpen and records it in the story flag kOpenFlag. Start reads the flag
 * back, so a paper unfolded earlier appears open without the sound or another change to the bag.
 * ShowOpen serves both paths and touches only the scene.
 */
#include "game/Item_Paper.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Item_Paper)

namespace {
constexpr names::Story kOpenFlag = "GetPaperOpen";
}

void Item_Paper::Reflect(nw::Reflector& r) {
  r.Field("oPaper", oPaper);
  r.Field("oPaperOpen", oPaperOpen);
  r.Field("btnPaper", btnPaper);
  r.Field("ac_Open", ac_Open);
  r.Method("Action_Paper", [this] { Action_Paper(); });
}

void Item_Paper::Start() {
  NW_NEED(M_Data::instance);
  if (M_Data::StoryFlag(kOpenFlag)) ShowOpen();
}

void Item_Paper::ShowOpen() {
  if (oPaper) oPaper->SetActive(false);
  if (oPaperOpen) oPaperOpen->SetActive(true);
  // Keeps a second tap from repeating the save and the bag exchange.
  if (btnPaper) btnPaper->interactable = false;
}

void Item_Paper::Action_Paper() {
  M_Audio::Effect(ac_Open);
  ShowOpen();
  // The flag, the folded paper out and the unfolded one in: one step.
  M_Data::Step step;
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Story_UnLock(kOpenFlag);
  if (Game_BagItem* bag = Game_BagItem::OnScene()) bag->DelItem("Paper");
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemAdd("PaperOpen");
}
