/*
 * Runs the capsule screen's collection: which toys are visible, which are marked new, the popup of
 * a single toy and the favourite. A press on a Collect_ToyButton leaves the toy's name in
 * M_Static::CollectToyName, and Collect_Pop_ToyView reads it from there when enabled. What has
 * been drawn, looked at or chosen lives in M_Data, and the Reload methods bring the objects in
 * line with it, so code that changes that data has to call them. Objects are matched to toys by
 * name, so a button or picture must carry the toy's identifier.
 */
#include "economy/Collect.h"

#include <algorithm>
#include <vector>

#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "economy/Capsules.h"
#include "economy/Collect_GoodsName.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Collect_Event)
NW_REGISTER_COMPONENT(Gacha_GoodsView)
NW_REGISTER_COMPONENT(Gacha_Base)
NW_REGISTER_COMPONENT(Collect_ToyButton)
NW_REGISTER_COMPONENT(Collect_Pop_ToyView)
NW_REGISTER_COMPONENT(Gacha_UI)
NW_REGISTER_COMPONENT(Game_Pop_NewGacha)

namespace {

// A toy counts as new while its identifier is in the saved mark list; opening its popup takes it
// out.
bool IsNew(const std::string& toy) {
  NW_NEED(M_Data::instance, false);
  const nw::StringList marks = M_Data::instance->Data_Gacha_NewMark();
  return std::find(marks.begin(), marks.end(), toy) != marks.end();
}

// A null parent gives an empty list, so callers can loop over the result without a check.
template <class T>
std::vector<T*> Under(nw::GameObject* parent) {
  std::vector<T*> found;
  if (parent) parent->GetComponentsInChildren<T>(found, true);
  return found;
}

}  // namespace

// Each angle takes the next entry of seconds, so seconds needs at least as many entries as angles.
// Either object may be null and is then skipped.
void SwingToy(nw::GameObject* chain, nw::GameObject* toy, std::initializer_list<float> angles,
              std::initializer_list<float> seconds) {
  for (nw::GameObject* go : {chain, toy}) {
    if (!go) continue;
    // A tap during a swing would otherwise leave two sequences turning the same object.
    nw::DOKill(&go->transform());
    nw::Sequence s = nw::DOSequence();
    auto time = seconds.begin();
    for (float angle : angles) s.Append(nw::DOLocalRotateZ(go->transform(), angle, *time++));
  }
}

void TapSwing(nw::GameObject* chain, nw::GameObject* toy, const nw::SoundClip& sound) {
  M_Audio::Effect(sound);
  SwingToy(chain, toy, {-10, 10, -5, 0}, {0.2f, 0.2f, 0.2f, 0.2f});
}

// Hides the other children even when toy is unknown; in that case nothing is shown.
void ShowOnlyToy(nw::GameObject* toys, const std::string& toy) {
  if (!toys) return;
  nw::Transform& t = toys->transform();
  bool shown = false;
  for (int i = 0; i < t.childCount(); ++i) {
    nw::GameObject& child = t.GetChild(i)->gameObject();
    child.SetActive(child.name == toy);
    shown = shown || child.name == toy;
  }
  // An identifier without a name is no toy, so no prefab is looked for.
  if (shown || Collect_GoodsName::NameOf(toy).empty()) return;
  // Pictures are made as they are first shown.
  if (nw::GameObject* picture = nw::TheWorld().Instantiate(kToyPictures + toy, toys))
    picture->name = toy;
}

// Collect_Event ------------------------------------------------------------------------------

void Collect_Event::Reflect(nw::Reflector& r) {
  r.Field("PopNewGacha", PopNewGacha);
  r.Field("Collection", Collection);
  r.Field("GoodsButtons", GoodsButtons);
  r.Field("txt_Count", txt_Count);
  r.Method("Push_OpenCollection", [this] { Push_OpenCollection(); });
  r.Method("Push_CloseCollection", [this] { Push_CloseCollection(); });
}

// Each announcement key is saved once its popup has been opened, so a series is announced on one
// visit and later visits stop at the flag check.
void Collect_Event::Start() {
  M_Audio::Music(kMusic);
  const std::string key = capsules::CurrentPopKey();
  if (M_Data::SpeakFlag(key)) return;
  NW_NEED(M_Data::instance);
  if (PopNewGacha) PopNewGacha->Push_PopOpen("");
  M_Data::instance->Save_Speak_UnLock(key);
}

// The buttons are brought up to date before the panel appears, since toys may have been drawn
// since it was last open.
void Collect_Event::Push_OpenCollection() {
  ReloadCollection();
  if (Collection) Collection->SetActive(true);
}

void Collect_Event::Push_CloseCollection() {
  if (Collection) Collection->SetActive(false);
}

void Collect_Event::ReloadCollection() {
  for (auto* view : Under<Gacha_GoodsView>(GoodsButtons.get())) view->Reload();
  for (auto* button : Under<Collect_ToyButton>(GoodsButtons.get())) button->Reload();
  if (txt_Count)
    txt_Count->SetText(std::to_string(capsules::ToysDrawn(capsules::CurrentStock())) + " / " +
                       std::to_string(capsules::kToys));
}

// Gacha_GoodsView -----------------------------------------------------------------------------

void Gacha_GoodsView::Awake() {
  // A name already set is kept; otherwise the object's own name is the toy.
  if (ObjName.empty()) ObjName = gameObject().name;
}

void Gacha_GoodsView::Start() {
  Reload();
}

// Sets the state both ways, so a button hidden earlier comes back once its toy is drawn. InMachine
// is also false for a name that is no toy, which leaves such an object visible.
void Gacha_GoodsView::Reload() {
  gameObject().SetActive(!capsules::InMachine(ObjName));
}

// Gacha_Base ----------------------------------------------------------------------------------

void Gacha_Base::Reflect(nw::Reflector& r) {
  r.Enum("rankType", rankType,
         {{"Normal", Rank::Normal}, {"Rare", Rank::Rare}, {"Super", Rank::Super}, {"X", Rank::X}});
}

// All four stands are hidden here and one is turned on in Start, so a rankType set between the two
// still counts.
void Gacha_Base::Awake() {
  for (const char* name : {"Base_N", "Base_R", "Base_SR", "Base_X"})
    if (nw::Transform* child = transform().Find(name)) child->gameObject().SetActive(false);
}

void Gacha_Base::Start() {
  const char* shown = rankType == Rank::Normal  ? "Base_N"
                      : rankType == Rank::Rare  ? "Base_R"
                      : rankType == Rank::Super ? "Base_SR"
                                                : "Base_X";
  if (nw::Transform* child = transform().Find(shown)) child->gameObject().SetActive(true);
}

// Collect_ToyButton ---------------------------------------------------------------------------

void Collect_ToyButton::Awake() {
  if (auto* button = gameObject().GetComponent<nw::Button>())
    button->onClick.AddListener([this] { Action(); });
}

void Collect_ToyButton::Start() {
  if (nw::Transform* name = transform().Find("Name"))
    if (auto* text = name->gameObject().GetComponent<nw::Text>())
      text->SetText(Collect_GoodsName::NameOf(gameObject().name));
  Reload();
}

void Collect_ToyButton::Reload() {
  if (nw::Transform* mark = transform().Find("NewMark"))
    mark->gameObject().SetActive(IsNew(gameObject().name));
}

// The name has to be stored before the popup opens, because the popup's OnEnable reads it to
// choose title, rarity and picture.
void Collect_ToyButton::Action() {
  M_Static::CollectToyName = gameObject().name;
  if (nw::GameObject* pop = world().FindByPath(kPopPath))
    if (auto* contents = pop->GetComponent<PopContents>()) contents->Push_PopOpen("");
}

// Collect_Pop_ToyView -------------------------------------------------------------------------

void Collect_Pop_ToyView::Reflect(nw::Reflector& r) {
  r.Field("gr_Chain", gr_Chain);
  r.Field("gr_Toy", gr_Toy);
  r.Field("txt_Title", txt_Title);
  r.Field("txt_Rare", txt_Rare);
  r.Field("GoodsButtons", GoodsButtons);
  r.Field("btn_Favorite", btn_Favorite);
  r.Field("ac_Key", ac_Key);
  r.Method("ButtonFavorite", [this] { ButtonFavorite(); });
  r.Method("TapHolderAnimation", [this] { TapHolderAnimation(); });
}

// Fills the popup for the toy in CollectToyName and uses up its new mark. The mark goes on first
// opening, so later openings skip the save and the button refresh.
void Collect_Pop_ToyView::OnEnable() {
  const std::string& toy = M_Static::CollectToyName;
  if (txt_Title) txt_Title->SetText(Collect_GoodsName::NameOf(toy));
  if (txt_Rare) txt_Rare->SetText(Collect_GoodsName::RareOf(toy));
  M_Audio::Effect(ac_Key);
  SwingToy(gr_Chain.get(), gr_Toy.get(), {15, -10, 5, 0}, {0.3f, 0.2f, 0.2f, 0.2f});
  ShowOnlyToy(gr_Toy.get(), toy);
  if (IsNew(toy)) {
    NW_NEED(M_Data::instance);
    nw::StringList marks = M_Data::instance->Data_Gacha_NewMark();
    // IsNew has just found the toy in this list, so the iterator is valid to erase.
    marks.erase(std::find(marks.begin(), marks.end(), toy));
    M_Data::instance->Data_Gacha_NewMark(std::move(marks));
    for (auto* button : Under<Collect_ToyButton>(GoodsButtons.get())) button->Reload();
  }
  // ButtonFavorite disables the button after a choice, so it is enabled again for the next toy
  // shown.
  if (btn_Favorite) btn_Favorite->interactable = true;
}

// Finds the picture through CollectToyName, so that name must stay unchanged while the popup is
// open.
void Collect_Pop_ToyView::OnDisable() {
  if (!gr_Toy) return;
  if (nw::Transform* shown = gr_Toy->transform().Find(M_Static::CollectToyName))
    shown->gameObject().SetActive(false);
}

// Saves the choice first, since Gacha_UI::Reload reads the stored favourite to decide whether to
// show the remove button.
void Collect_Pop_ToyView::ButtonFavorite() {
  const std::string& toy = M_Static::CollectToyName;
  NW_NEED(M_Data::instance);
  M_Data::instance->Data_Favorite(toy);
  if (btn_Favorite) btn_Favorite->interactable = false;
  // The remove button is offered at once for the favourite just chosen.
  if (auto* ui = world().FindObjectOfType<Gacha_UI>()) ui->Reload();
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendFavorite(toy);
}

void Collect_Pop_ToyView::TapHolderAnimation() {
  TapSwing(gr_Chain.get(), gr_Toy.get(), ac_Key);
}

// Gacha_UI ------------------------------------------------------------------------------------

void Gacha_UI::Reflect(nw::Reflector& r) {
  r.Field("btn_Remove", btn_Remove);
  r.Method("ButtonFavorite", [this] { ButtonFavorite(); });
}

void Gacha_UI::Awake() {
  if (btn_Remove)
    if (auto* button = btn_Remove->GetComponent<nw::Button>())
      button->onClick.AddListener([this] { ButtonFavorite(); });
}

void Gacha_UI::Start() {
  Reload();
}

void Gacha_UI::Reload() {
  if (!btn_Remove) return;
  NW_NEED(M_Data::instance);
  // The text "null" stands for no favourite, and ButtonFavorite below stores it to clear the
  // choice. Any other value shows the button.
  btn_Remove->SetActive(M_Data::instance->Data_Favorite() != "null");
}

// Reload afterwards hides the button, as the stored value is now "null".
void Gacha_UI::ButtonFavorite() {
  NW_NEED(M_Data::instance);
  M_Data::instance->Data_Favorite("null");
  Reload();
}

// Game_Pop_NewGacha ---------------------------------------------------------------------------

void Game_Pop_NewGacha::Reflect(nw::Reflector& r) {
  r.Field("txt_Description", txt_Description);
  r.Field("go_Kanban_2", go_Kanban_2);
  r.Field("go_Kanban_3", go_Kanban_3);
}

std::string Game_Pop_NewGacha::TextDescription(int i) {
  switch (i) {
    case 1:
      return "いぬガチャ販売中！";
    case 2:
      return "第二弾を入荷しました！";
    case 3:
      return "ご好評につき第三弾を追加！";
    default:
      return "";
  }
}

// The signboards add up: series 3 shows both boards, series 2 only the first of them. The escape
// is tested before the door, so it gives 3 even when the door flag is unset.
void Game_Pop_NewGacha::OnEnable() {
  const capsules::Progress p = capsules::CurrentProgress();
  const int series = p.postEscape ? 3 : p.doorDogOpen ? 2 : 1;
  if (go_Kanban_2) go_Kanban_2->SetActive(series >= 2);
  if (go_Kanban_3) go_Kanban_3->SetActive(series == 3);
  if (txt_Description) txt_Description->SetText(TextDescription(series));
}
