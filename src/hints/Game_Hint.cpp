/*
 * Trades rewarded videos for hints and answers, and shows them in popups that fill themselves in
 * OnEnable. The gimmick number travels between popups in M_Static::HintNumber, so it must be set
 * before the next one opens. Three of the components share one video pattern: a button begins the
 * wait, Update polls it each frame, and only a granted reward unlocks anything. Unlocks are kept
 * in M_Data, where the memo's pages look them up to decide whether to show themselves.
 */
#include "hints/Game_Hint.h"

#include <charconv>

#include "ads/Ad_Manager.h"
#include "ads/RewardWait.h"
#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/PopContents.h"
#include "hints/Game_HintText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_Hint)
NW_REGISTER_COMPONENT(Game_HintView)
NW_REGISTER_COMPONENT(Game_Hint_Memo)
NW_REGISTER_COMPONENT(Game_Hint_Paper)
NW_REGISTER_COMPONENT(Game_AnswerView)

namespace {

// A number absent from the map counts as locked, the same as one stored as false.
bool Unlocked(const nw::MapIntBool& map, int i) {
  auto it = map.find(i);
  return it != map.end() && it->second;
}

bool HintUnlocked(int i) {
  NW_NEED(M_Data::instance, false);
  return Unlocked(M_Data::instance->Data_GimmickHint(), i);
}

bool AnswerUnlocked(int i) {
  NW_NEED(M_Data::instance, false);
  return Unlocked(M_Data::instance->Data_GimmickAnswer(), i);
}

void OpenPop(nw::GameObject* pop) {
  if (PopContents* p = pop ? pop->GetComponent<PopContents>() : nullptr) p->Push_PopOpen("");
}

void ClosePop(nw::GameObject& pop) {
  if (PopContents* p = pop.GetComponent<PopContents>()) p->Push_PopClose();
}

void SendAdVideo(const char* placement) {
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAdVideo(placement);
}

void SendAnswer(int i) {
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAnswer(i);
}

// The page and panel objects are named by their gimmick number.
int NumberOf(const std::string& name) {
  // The whole name must be a number that fits an int: "12" gives 12, while "12a", an empty name or
  // an overflowing one gives 0.
  int n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

// Null when the scene has no "Event" object or it carries no texts; the callers then leave their
// text as it is.
Game_HintText* HintTexts(nw::World& w) {
  nw::GameObject* event = w.FindByPath("Event");
  return event ? event->GetComponent<Game_HintText>() : nullptr;
}

void SetChildText(nw::GameObject& owner, const char* child, const std::string& text) {
  nw::GameObject* go = owner.Find(child);
  if (nw::Text* t = go ? go->GetComponent<nw::Text>() : nullptr) t->SetText(text);
}

void ShowChildren(nw::GameObject* parent, bool show) {
  if (!parent) return;
  for (auto& child : parent->children()) child->SetActive(show);
}

}  // namespace

// --- Game_Hint ---------------------------------------------------------------------------------

void Game_Hint::Reflect(nw::Reflector& r) {
  r.Field("PopHintView", PopHintView);
  r.Field("HintButton", HintButton);
  r.Field("AdPanel", AdPanel);
  r.Field("adTime", adTime);
  r.Field("bAdPlay", bAdPlay);
  r.Field("bCheck", bCheck);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Game_Hint::OnEnable() {
  HintGet(false);
}

// A wait given up (its panel cancelled) ends with the popup: the result of a later video belongs
// to whoever asked for it.
void Game_Hint::OnDisable() {
  bAdPlay = false;
}

// A hint is due once its precondition is met, its puzzle is unsolved and it has not been unlocked
// before, so a new reward never goes to a hint the player already has.
bool Game_Hint::Check(names::Story s1, names::Story s2, int i) const {
  return M_Data::StoryFlag(s1) && !M_Data::StoryFlag(s2) && !HintUnlocked(i);
}

void Game_Hint::HintGet(bool b) {
  if (HintButton) HintButton->interactable = true;
  // The first row that passes wins, so the table's order decides which hint is given. If row one
  // is solved and row two already unlocked, row three is tried next.
  for (const HintRow& row : kHintOrder) {
    if (!Check(row.precondition, row.solved, row.gimmick)) continue;
    HintUnlock(row.gimmick);
    if (!b) return;
    NW_NEED(M_Analytics::instance);
    M_Analytics::instance->SendHint(row.solved.str());
    return;
  }
  nw::Log("ヒントないよ");
  // With no hint due, the button is disabled so that no video is watched for nothing. The next
  // search enables it again before looking.
  if (HintButton) HintButton->interactable = false;
}

void Game_Hint::HintUnlock(int i) {
  // Only a reward unlocks: the search made when the popup opens finds the row and stops here.
  if (!bCheck) return;
  // The number is set before the popup opens, because Game_HintView::OnEnable picks its text by
  // it.
  M_Static::HintNumber = i;
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_GimmickHint(i);
  OpenPop(PopHintView.get());
  // The reward is spent: one video unlocks one hint.
  bCheck = false;
}

void Game_Hint::ButtonAction() {
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Game_Hint::Update() {
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  // Must precede the search, since HintUnlock does nothing without it.
  bCheck = true;
  HintGet(true);
  ClosePop(gameObject());
  SendAdVideo("Hint");
}

// --- Game_HintView -----------------------------------------------------------------------------

void Game_HintView::Reflect(nw::Reflector& r) {
  r.Field("HintText", HintText);
  r.Field("PopAnswer", PopAnswer);
  r.Field("AdPanel", AdPanel);
  r.Field("ac_Get", ac_Get);
  r.Field("adTime", adTime);
  r.Field("bAdPlay", bAdPlay);
  r.Method("AdButtonAction", [this] { AdButtonAction(); });
}

void Game_HintView::OnEnable() {
  Game_HintText* texts = HintTexts(world());
  // Looked up at each opening, so the same popup serves every gimmick.
  if (HintText && texts) HintText->SetText(texts->GimmickHint(M_Static::HintNumber));
  M_Audio::Effect(ac_Get);
}

void Game_HintView::OnDisable() {
  bAdPlay = false;
}

void Game_HintView::AdButtonAction() {
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Game_HintView::Update() {
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  NW_NEED(M_Data::instance);
  // HintNumber still names the hint on show, so the answer unlocked, opened and reported belongs
  // to that same gimmick.
  M_Data::instance->Save_GimmickAnswer(M_Static::HintNumber);
  ClosePop(gameObject());
  OpenPop(PopAnswer.get());
  SendAnswer(M_Static::HintNumber);
  SendAdVideo("Answer");
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->Video_Request();
}

// --- Game_Hint_Memo ----------------------------------------------------------------------------

void Game_Hint_Memo::Reflect(nw::Reflector& r) {
  r.Field("Contents", Contents);
  r.Field("PopAnswer", PopAnswer);
  r.Field("AdPanel", AdPanel);
  r.Field("oEmpty", oEmpty);
  r.Field("adTime", adTime);
  r.Field("bAdPlay", bAdPlay);
}

// Every page is switched on, so each applies its own rule afresh.
void Game_Hint_Memo::OnEnable() {
  ContentsShow();
}

void Game_Hint_Memo::OnDisable() {
  bAdPlay = false;
}

void Game_Hint_Memo::ContentsShow() {
  // A locked page switches itself off in Game_Hint_Paper::OnEnable and would stay off after its
  // hint is unlocked if it were not switched on here.
  ShowChildren(Contents.get(), true);
}

void Game_Hint_Memo::OpenAnswer() {
  OpenPop(PopAnswer.get());
  ClosePop(gameObject());
}

void Game_Hint_Memo::ButtonAction(int i) {
  // Stored before the branch because both paths need it: the answer view reads it at once, and
  // Update reads it when the video ends. An answer unlocked earlier opens without another video.
  M_Static::HintNumber = i;
  if (AnswerUnlocked(i)) {
    OpenAnswer();
    return;
  }
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Game_Hint_Memo::Update() {
  // Worked out every frame because the pages switch themselves off. With three pages all locked,
  // none is active and oEmpty shows; one unlocked page is enough to hide it.
  if (oEmpty && Contents) {
    bool anyPage = false;
    for (auto& page : Contents->children()) anyPage = anyPage || page->activeSelf();
    oEmpty->SetActive(!anyPage);
  }
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  // The answer can open ahead of the save because Game_AnswerView goes by HintNumber alone and
  // does not check the unlock.
  OpenAnswer();
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_GimmickAnswer(M_Static::HintNumber);
  SendAnswer(M_Static::HintNumber);
  SendAdVideo("Answer");
}

// --- Game_Hint_Paper ---------------------------------------------------------------------------

void Game_Hint_Paper::Reflect(nw::Reflector& r) {
  r.Field("sUnlockClear", sUnlockClear);
  r.Method("Push_Answer", [this] { Push_Answer(); });
}

void Game_Hint_Paper::OnEnable() {
  HintHide();
}

void Game_Hint_Paper::HintHide() {
  nw::GameObject* clear = gameObject().Find("txt_Clear");
  // Switched on afresh each time: an earlier opening may have hidden it, and the puzzle may have
  // been solved since.
  if (clear) clear->SetActive(true);
  const int i = NumberOf(gameObject().name);
  // A page whose name is not a number looks up 0, and so stays hidden unless 0 itself is unlocked.
  if (!HintUnlocked(i)) {
    gameObject().SetActive(false);
    return;
  }
  if (clear && !M_Data::StoryFlag(sUnlockClear)) clear->SetActive(false);
  if (Game_HintText* texts = HintTexts(world()))
    SetChildText(gameObject(), "txt_Hint", texts->GimmickHint(i));
}

void Game_Hint_Paper::Push_Answer() {
  // The nearest memo among the ancestors takes the tap, however deep the page sits; without one
  // the tap does nothing.
  for (nw::GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (Game_Hint_Memo* book = p->GetComponent<Game_Hint_Memo>()) {
      book->ButtonAction(NumberOf(gameObject().name));
      return;
    }
  }
}

// --- Game_AnswerView ---------------------------------------------------------------------------

void Game_AnswerView::Reflect(nw::Reflector& r) {
  r.Field("Contents", Contents);
}

void Game_AnswerView::OnEnable() {
  // Hides the panel left from the previous answer before the new one is shown.
  ContentsShow();
  const int i = M_Static::HintNumber;
  // Number 7 looks for "Panel/7" below this object; if it is missing, no panel is switched on.
  nw::GameObject* panel = gameObject().Find("Panel/" + std::to_string(i));
  if (!panel) return;
  panel->SetActive(true);
  // The panel shows the walkthrough of its gimmick.
  if (Game_HintText* texts = HintTexts(world()))
    SetChildText(*panel, "txt_Answer", texts->GimmickAnswer(i));
}

void Game_AnswerView::ContentsShow() {
  ShowChildren(Contents.get(), false);
}
