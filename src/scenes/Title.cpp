/*
 * Sets up the title from the saved flags and takes the player out of it. Title_Event decides in
 * Start which buttons and popups appear, while Title_UI picks the next scene from the same store
 * and fades or slides into it. The leaving_ guard is held from the first tap until the scene
 * changes, and is released only when the load is refused. The side-scene components share
 * M_Static::bTitle: a title button sets it, Title_Back_Button reads it in Start and clears it on
 * the way back.
 */
#include "scenes/Title.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/PopContents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Locale.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "scenes/SceneMove.h"
#include "scenes/TransitionMove.h"

NW_REGISTER_COMPONENT(Title_Event)
NW_REGISTER_COMPONENT(Title_UI)
NW_REGISTER_COMPONENT(Title_Button)
NW_REGISTER_COMPONENT(Title_Back_Button)
NW_REGISTER_COMPONENT(Game_Button_Title)
NW_REGISTER_COMPONENT(AppVersion)

namespace {

// Accepts an unset reference, so a layout without one of the buttons still works.
void Show(const nw::Ref<nw::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// Title_Event --------------------------------------------------------------------------------

void Title_Event::Reflect(nw::Reflector& r) {
  r.Field("btnGameStart", btnGameStart);
  r.Field("btnNewGame", btnNewGame);
  r.Field("btnTreasure", btnTreasure);
  r.Field("btnGacha", btnGacha);
  r.Field("btnShop", btnShop);
  r.Field("oCloud", oCloud);
  r.Field("PopBonus", PopBonus);
  r.Field("PopReview", PopReview);
  r.Field("BlackPanel", BlackPanel);
  r.Field("Star1", Star1);
  r.Field("Star2", Star2);
  r.Field("Star3", Star3);
  r.Method("PopFastBonus", [this] { PopFastBonus(); });
  r.Method("PopPopReview", [this] { PopPopReview(); });
}

void Title_Event::Awake() {
  if (!oCloud) return;
  // Linear, so the drift has no visible start or stop; each loop starts again from the set place.
  cloud_ = nw::DOLocalMoveX(oCloud->transform(), 1450, 150)
               .SetEase(nw::Ease::Linear)
               .SetLoops(-1, nw::LoopType::Restart);
}

void Title_Event::Start() {
  M_Audio::Music(0);
  // Said where the player starts: without a store, nothing of this run will be kept.
  NW_NEED(M_Data::instance);
  if (!M_Data::ProgressKept()) M_Data::instance->ShowNotice(M_Data::kNotKeptText);
  // The black panel blocks input for the 2 s until PopFastBonus takes it away. Paying the bonus
  // records "FastBonus", which keeps this branch from running on later visits.
  if (!M_Data::OneEventDone("FastBonus")) {
    Show(BlackPanel, true);
    Invoke("PopFastBonus", 2);
  }
  // Once the ending is reached the start button is hidden. The review popup follows the same
  // pattern as the bonus: PopPopReview sets the flag tested here, so it comes up once.
  if (M_Data::StoryFlag("Ending")) {
    Show(btnGameStart, false);
    if (!M_Data::SpeakFlag("PopReview")) {
      Show(BlackPanel, true);
      Invoke("PopPopReview", 2);
    }
  }
  if (M_Data::SpeakFlag("StoryFirst")) Show(btnNewGame, true);
  if (M_Data::OneEventDone("GameClear")) {
    Show(btnTreasure, true);
    Show(btnGacha, true);
    Show(btnShop, true);
  }
  StartCoroutine(ShowStars());
}

nw::Co Title_Event::ShowStars() {
  const std::pair<nw::GameObject*, float> stars[] = {
      {Star1.get(), 2}, {Star2.get(), 4}, {Star3.get(), 8}};
  // The waits add up because they run one after another: the stars appear 2, 6 and 14 s after
  // Start. A missing star still uses up its wait, so the later ones keep their times.
  for (auto [star, wait] : stars) {
    co_await nw::Wait(wait);
    if (!star) continue;
    star->SetActive(true);
    // From makes the tween run from scale 0 up to the scale the star was laid out with.
    nw::DOScale(star->transform(), 0, 0.5f).From().SetEase(nw::Ease::OutBack);
  }
}

void Title_Event::PopFastBonus() {
  Show(BlackPanel, false);
  // The coins and their event in one step: paid once, even by a game killed right here.
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_AddCoins(kFastBonusCoins, "FastBonus");
  if (PopBonus) PopBonus->Push_PopOpen("");
}

void Title_Event::PopPopReview() {
  Show(BlackPanel, false);
  if (PopReview) PopReview->Push_PopOpen("");
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Speak_UnLock("PopReview");
}

// Title_UI -----------------------------------------------------------------------------------

void Title_UI::Reflect(nw::Reflector& r) {
  r.Field("oBlackPanel", oBlackPanel);
  r.Method("Button_TapStart", [this] { Button_TapStart(); });
  r.Method("Button_NewGame", [this] { Button_NewGame(); });
}

// The order of the tests matters: "EscapeHouse" wins when both flags are set and leads to the
// credits. With only "StoryFirst" the house follows, and with neither the prologue.
void Title_UI::Button_TapStart() {
  if (leaving_) return;
  if (M_Data::StoryFlag("EscapeHouse"))
    TransitionFade("White");
  else if (M_Data::SpeakFlag("StoryFirst"))
    TransitionFade("Normal");
  else
    TransitionFade("Black");
}

void Title_UI::Button_NewGame() {
  // Checked before the data is touched, so a tap during a fade cannot start a new game behind the
  // scene that is already on its way.
  if (leaving_) return;
  NW_NEED(M_Data::instance);
  M_Data::instance->NewGame();
  // The bag's selection outlives scenes; the last game's key must not open the new game's doors.
  Game_BagItem::sssSelectItem = Game_BagItem::kEmpty;
  // Comes after NewGame, because the choice of scene reads the saved flags.
  Button_TapStart();
}

void Title_UI::TransitionFade(const std::string& str) {
  if (leaving_) return;
  // Set before any fade starts; every way out below has to reset it if its scene does not load.
  leaving_ = true;
  if (str == "Black")
    FadeInto(nw::Color::Black(), "xPrologue");
  else if (str == "White")
    FadeInto(nw::Color::White(), "xEndRoll");
  else
    StartCoroutine(Normal());
}

void Title_UI::FadeInto(nw::Color color, const std::string& scene) {
  nw::GameObject* panel = oBlackPanel.get();
  auto* group = panel ? panel->GetComponent<nw::CanvasGroup>() : nullptr;
  nw::GameObject* inner = panel ? panel->Find("Panel") : nullptr;
  auto* image = inner ? inner->GetComponent<nw::Image>() : nullptr;
  // Without the group or the inner image there is nothing to fade, so the scene is loaded at once
  // and the guard reset if that fails.
  if (!group || !image) {
    if (!SceneMove::LoadOrUncover(scene)) leaving_ = false;
    return;
  }
  panel->SetActive(true);
  image->color = color;
  nw::Ref<Title_UI> self(this);
  fade_ = nw::DOSequence();
  // The panel waits 0.2 s, fades in for 1 s and holds for 2 s, so the load comes 3.2 s after the
  // tap. The scene name is copied into the callback, since the argument is gone by then.
  fade_.AppendInterval(0.2f)
      .Append(nw::DOFade(*group, 1, 1))
      .AppendInterval(2)
      .AppendCallback([self, scene] {
        if (self && !SceneMove::LoadOrUncover(scene)) self->Uncover();
      });
}

nw::Co Title_UI::Normal() {
  TransitionMove::Cover();
  co_await nw::Wait(2);
  // LoadOrUncover already slides the transition panel away on failure, so only the guard is left
  // to reset.
  if (!SceneMove::LoadOrUncover("Game")) leaving_ = false;
}

void Title_UI::Uncover() {
  // Reset before the early return, so the buttons answer again even if the panel has gone.
  leaving_ = false;
  nw::GameObject* panel = oBlackPanel.get();
  auto* group = panel ? panel->GetComponent<nw::CanvasGroup>() : nullptr;
  if (!group) return;
  nw::Ref<nw::GameObject> ref(panel);
  // The panel is deactivated only when the fade has ended, otherwise it would vanish at once.
  nw::DOFade(*group, 0, 0.3f).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

// Side scenes --------------------------------------------------------------------------------

void Title_Button::Awake() {
  // Only a note for the side scene; the button's SceneMove makes the move.
  if (auto* button = gameObject().GetComponent<nw::Button>())
    button->onClick.AddSideListener([] { M_Static::bTitle = true; });
}

void Title_Back_Button::Reflect(nw::Reflector& r) {
  r.Field("btn_Game_Back", btn_Game_Back);
  r.Field("btn_Title_Back", btn_Title_Back);
  r.Method("BackScene", [this] { BackScene(); });
}

// Hides both buttons first, so that whatever the layout had active, only the one matching bTitle
// is left showing.
void Title_Back_Button::Start() {
  Show(btn_Game_Back, false);
  Show(btn_Title_Back, false);
  Show(M_Static::bTitle ? btn_Title_Back : btn_Game_Back, true);
}

void Title_Back_Button::BackScene() {
  // Start has already used the note. Clearing it here makes a later visit from the house offer the
  // way back to the house.
  M_Static::bTitle = false;
}

void Game_Button_Title::Awake() {
  // Runs in Awake, so the button is already gone before its first frame.
  if (!M_Data::OneEventDone("GameClear")) gameObject().SetActive(false);
}

void AppVersion::Start() {
  if (auto* text = gameObject().GetComponent<nw::Text>()) text->SetText("Ver " + nw::AppVersion());
}
