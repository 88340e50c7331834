/*
 * Handles the taps and buttons of the crypt's puzzles and keeps their lasting progress in story
 * flags. Where a puzzle has a Start, it rebuilds the look from those flags, and the handler that
 * solves a puzzle saves its flag before the change is shown. The close-ups that alter the room
 * call Map_Crypt::Reload from OnDisable, so the room reads the flags again as they close. The
 * light switch drives the three lights directly, each stepping through its own colour cycle. The
 * number box also copies its digits to M_Static, apart from the flags.
 */
#include "rooms/crypt/CryptGimmicks.h"

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "rooms/crypt/CryptRoom.h"

NW_REGISTER_COMPONENT(Obj_Crypt_Glas)
NW_REGISTER_COMPONENT(Obj_Crypt_Light)
NW_REGISTER_COMPONENT(Obj_Crypt_LightSwitch)
NW_REGISTER_COMPONENT(Obj_Crypt_Milk)
NW_REGISTER_COMPONENT(Obj_Crypt_Picture_B)
NW_REGISTER_COMPONENT(Obj_Crypt_Box)
NW_REGISTER_COMPONENT(Obj_Crypt_Box_Button)

using gimmick::Block;
using gimmick::SaveStory;
using gimmick::Show;
using gimmick::Sound;
using gimmick::Story;

namespace {

void SetInteractable(const nw::Ref<nw::GameObject>& go, bool on) {
  // An unset reference or an object without a Button is passed over, so callers need no checks of
  // their own.
  if (auto* b = go ? go->GetComponent<nw::Button>() : nullptr) b->interactable = on;
}

void SetText(nw::GameObject* go, const std::string& text) {
  if (auto* t = go ? go->GetComponent<nw::Text>() : nullptr) t->text = text;
}

}  // namespace

// --- Obj_Crypt_Glas -----------------------------------------------------------------------------

void Obj_Crypt_Glas::Reflect(nw::Reflector& r) {
  r.Field("oKeyboard", oKeyboard);
  r.Field("oKey_Entter", oKey_Entter);
  r.Field("LED_Lock", LED_Lock);
  r.Field("LED_UnLock", LED_UnLock);
  r.Field("oGlas", oGlas);
  r.Field("oDisplay", oDisplay);
  r.Field("sPs0", sPs0);
  r.Field("sPs1", sPs1);
  r.Field("sPs2", sPs2);
  r.Field("sPs3", sPs3);
  r.Field("KeyCount", KeyCount);
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NestStage", ac_NestStage);
  // One method per letter key, as the keys are bound in the close-up.
  for (const char* l = kLetters; *l; ++l) {
    const std::string letter(1, *l);
    // The handler holds its own copy of the letter, because the loop's string is gone by the time
    // a key is pressed.
    r.Method(("Button_Keyboard_" + letter).c_str(), [this, letter] { Button_Keyboard(letter); });
  }
  r.Method("Button_Enter", [this] { Button_Enter(); });
}

void Obj_Crypt_Glas::Start() {
  if (Story("CaseUnLock")) {
    // Set at once rather than moved, since the case was opened earlier. It must end at the same
    // height as the tween in Check, which is why both use kGlassUpY.
    if (oGlas) oGlas->transform().SetLocalPosition({0, kGlassUpY, 0});
    ShowOpen();
  }
  ShowEntry();
}

void Obj_Crypt_Glas::OnDisable() {
  Map_Crypt::Reload(world());
}

// The index must be 0 to 3, as nothing is checked here. The reference is to the member itself, so
// a caller can write through it.
std::string& Obj_Crypt_Glas::Letter(int i) {
  std::string* letters[] = {&sPs0, &sPs1, &sPs2, &sPs3};
  return *letters[i];
}

void Obj_Crypt_Glas::Button_Keyboard(const std::string& str) {
  Sound(ac_Switch);
  // The count moves on after the store: K then W puts K in sPs0 and W in sPs1 and leaves KeyCount
  // at 2. At 4 the letter is dropped, which keeps the index within range.
  if (KeyCount < 4) Letter(KeyCount++) = str;
  // A used key cannot be pressed twice in one entry, so a code with a repeated letter could not be
  // typed. K, W, D and U all differ.
  if (nw::GameObject* key = oKeyboard ? oKeyboard->Find("Key_" + str) : nullptr)
    SetInteractable(key, false);
  ShowEntry();
}

void Obj_Crypt_Glas::Button_Enter() {
  Sound(ac_Switch);
  // Check compares all four stored letters whatever KeyCount says. After R, W, D, U and Enter, a
  // lone K and Enter therefore completes the code.
  Check();
  KeyCount = 0;
  if (oKeyboard)
    for (int i = 0; i < oKeyboard->transform().childCount(); ++i)
      SetInteractable(&oKeyboard->transform().GetChild(i)->gameObject(), true);
  ShowEntry();
}

// A wrong entry says nothing; an open case stays open.
void Obj_Crypt_Glas::Check() {
  if (Story("CaseUnLock")) return;
  for (int i = 0; i < 4; ++i)
    if (Letter(i) != kCode[static_cast<size_t>(i)]) return;
  Sound(ac_NestStage);
  // Saved before the glass starts to rise, so a close-up shut halfway still counts as solved and a
  // later Start puts the glass straight at its upper place.
  SaveStory("CaseUnLock");
  if (oGlas) {
    move_.Kill();
    move_ = nw::DOLocalMoveY(oGlas->transform(), kGlassUpY, kGlassSeconds);
  }
  ShowOpen();
}

void Obj_Crypt_Glas::ShowOpen() {
  Show(LED_Lock, false);
  Show(LED_UnLock, true);
}

// Reads only the first KeyCount letters, so letters left from an earlier entry stay out of the
// display. With the count back at 0 the text is cleared.
void Obj_Crypt_Glas::ShowEntry() {
  std::string shown;
  for (int i = 0; i < KeyCount; ++i) shown += Letter(i);
  SetText(oDisplay.get(), shown);
}

// --- Obj_Crypt_Light ----------------------------------------------------------------------------

namespace {

using Step = Obj_Crypt_Light::Step;
// The marked step need not be entry 0. From position 0 this light shows blue, marked yellow, plain
// yellow, then blue again.
constexpr Step kCycleA[] = {{false, Obj_Crypt_Light::kBlue},
                            {true, Obj_Crypt_Light::kYellow},
                            {false, Obj_Crypt_Light::kYellow}};
// The cycles have 3, 5 and 4 steps, so lights switched together from position 0 come back to the
// same combination after 60 switchings-on.
constexpr Step kCycleB[] = {{true, Obj_Crypt_Light::kRed},
                            {false, Obj_Crypt_Light::kBlue},
                            {false, Obj_Crypt_Light::kYellow},
                            {false, Obj_Crypt_Light::kRed},
                            {false, Obj_Crypt_Light::kYellow}};
constexpr Step kCycleC[] = {{true, Obj_Crypt_Light::kYellow},
                            {false, Obj_Crypt_Light::kBlue},
                            {false, Obj_Crypt_Light::kRed},
                            {false, Obj_Crypt_Light::kYellow}};

}  // namespace

void Obj_Crypt_Light::Reflect(nw::Reflector& r) {
  r.Field("iCode", iCode);
  r.Field("oStart", oStart);
  r.Field("oBlue", oBlue);
  r.Field("oRed", oRed);
  r.Field("oYellow", oYellow);
  r.Field("oSteps", oSteps);
  r.Field("iLightA", iLightA);
  r.Field("iLightB", iLightB);
  r.Field("iLightC", iLightC);
}

const RoomRemark Obj_Crypt_Light::kLooked{"crypt", "LightLooked"};

// A light tapped says what it does, so the tap is never lost.
void Obj_Crypt_Light::Awake() {
  tapobj::OnOwnClick(*this, [] { gimmick::Say(kLooked.Lines()); });
}

// Returns the counter itself so that Switch can advance it. A light uses only the counter its
// iCode picks; the other two stay idle.
int& Obj_Crypt_Light::Position() {
  return iCode == 0 ? iLightA : iCode == 1 ? iLightB : iLightC;
}

size_t Obj_Crypt_Light::CycleLength() const {
  return iCode == 0 ? std::size(kCycleA) : iCode == 1 ? std::size(kCycleB) : std::size(kCycleC);
}

Obj_Crypt_Light::Step Obj_Crypt_Light::Next() const {
  // The choice by iCode must agree with Position and CycleLength, or a light would step through
  // one cycle with another's length.
  const Step* cycle = iCode == 0 ? kCycleA : iCode == 1 ? kCycleB : kCycleC;
  const int at = iCode == 0 ? iLightA : iCode == 1 ? iLightB : iLightC;
  // The remainder brings a start value past the end back into the cycle: 7 in cycle B gives 7 % 5
  // = 2, plain yellow.
  return cycle[static_cast<size_t>(at) % CycleLength()];
}

void Obj_Crypt_Light::Switch(bool on) {
  // Everything is darkened first, so the colour and pip of the step before cannot stay lit beside
  // the new one.
  for (const auto* go : {&oBlue, &oRed, &oYellow, &oStart}) Show(*go, false);
  if (oSteps)
    for (const auto& pip : oSteps->children()) pip->SetActive(false);
  if (!on) return;
  // The step is read and its pip lit before the position advances, so both belong to the same
  // step. In cycle A at position 1, marked yellow shows with the second pip, and the position
  // becomes 2.
  const Step step = Next();
  if (oSteps && static_cast<size_t>(Position()) < oSteps->children().size())
    oSteps->children()[static_cast<size_t>(Position())]->SetActive(true);
  // Wraps at the end of the cycle: in cycle A, (2 + 1) % 3 = 0. Switching off returns earlier, so
  // it never uses up a step.
  Position() = static_cast<int>((static_cast<size_t>(Position()) + 1) % CycleLength());
  Show(oStart, step.start);
  Show(step.colour == kBlue ? oBlue : step.colour == kRed ? oRed : oYellow, true);
}

// --- Obj_Crypt_LightSwitch ----------------------------------------------------------------------

void Obj_Crypt_LightSwitch::Reflect(nw::Reflector& r) {
  r.Field("oLightA", oLightA);
  r.Field("oLightB", oLightB);
  r.Field("oLightC", oLightC);
  r.Field("oSwitchOn", oSwitchOn);
  r.Field("oSwitchOff", oSwitchOff);
  r.Field("bSwitch", bSwitch);
  r.Field("ac_Switch", ac_Switch);
}

void Obj_Crypt_LightSwitch::Awake() {
  tapobj::OnOwnClick(*this, [this] { Press(); });
}

void Obj_Crypt_LightSwitch::Press() {
  Sound(ac_Switch);
  for (const auto* go : {&oLightA, &oLightB, &oLightC})
    if (auto* light = *go ? (*go)->GetComponent<Obj_Crypt_Light>() : nullptr)
      light->Switch(bSwitch);
  Show(oSwitchOn, bSwitch);
  Show(oSwitchOff, !bSwitch);
  // Flipped last, so the lights and both switch pictures get the same value. Starting from true,
  // the first press lights a step, the second darkens it and the third lights the next.
  bSwitch = !bSwitch;
}

// --- Obj_Crypt_Milk -----------------------------------------------------------------------------

void Obj_Crypt_Milk::Reflect(nw::Reflector& r) {
  r.Field("oFront", oFront);
  r.Field("oBack", oBack);
  r.Field("oFront_Emptry", oFront_Emptry);
  r.Field("oFront_Hull", oFront_Hull);
  r.Field("oBack_Emptry", oBack_Emptry);
  r.Field("oBack_Hull", oBack_Hull);
  r.Field("bReverse", bReverse);
  r.Method("Button_Reverse", [this] { Button_Reverse(); });
}

void Obj_Crypt_Milk::Start() {
  // Both faces get their full or empty look here, so turning the bottle only has to swap oFront
  // and oBack.
  const bool empty = Story("MilkUnLock");
  Show(oFront_Emptry, empty);
  Show(oBack_Emptry, empty);
  Show(oFront_Hull, !empty);
  Show(oBack_Hull, !empty);
  Show(oFront, true);
  Show(oBack, false);
}

void Obj_Crypt_Milk::OnDisable() {
  Map_Crypt::Reload(world());
}

// bReverse is true while the back shows. From false, a press hides the front, shows the back and
// sets it to true.
void Obj_Crypt_Milk::Button_Reverse() {
  Show(oFront, bReverse);
  Show(oBack, !bReverse);
  bReverse = !bReverse;
}

// --- Obj_Crypt_Picture_B ------------------------------------------------------------------------

void Obj_Crypt_Picture_B::Reflect(nw::Reflector& r) {
  r.Field("oPaper", oPaper);
  r.Field("btnPaper", btnPaper);
  r.Field("ac_Paper", ac_Paper);
  r.Method("Button_Paper", [this] { Button_Paper(); });
}

void Obj_Crypt_Picture_B::Start() {
  if (Story("CryptPicPaper")) ShowPaper();
}

void Obj_Crypt_Picture_B::OnDisable() {
  Map_Crypt::Reload(world());
}

void Obj_Crypt_Picture_B::Button_Paper() {
  // Only the unfolded paper, selected in the bag, can be laid on, and only once; other taps do
  // nothing.
  if (Game_BagItem::sssSelectItem != "PaperOpen" || Story("CryptPicPaper")) return;
  Sound(ac_Paper);
  NW_NEED(M_Data::instance);
  // The paper laid on and out of the bag in one step; then the bag is redrawn.
  M_Data::instance->Save_UseItem("CryptPicPaper", "PaperOpen");
  ShowPaper();
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
}

// Shared by Start and Button_Paper, so a paper laid earlier looks the same as one just laid, with
// its button inert.
void Obj_Crypt_Picture_B::ShowPaper() {
  Show(oPaper, true);
  SetInteractable(btnPaper, false);
}

// --- Obj_Crypt_Box ------------------------------------------------------------------------------

void Obj_Crypt_Box::Reflect(nw::Reflector& r) {
  r.Field("btnA", btnA);
  r.Field("btnB", btnB);
  r.Field("btnC", btnC);
  r.Field("oOpen", oOpen);
  r.Field("oClose", oClose);
  r.Field("iA", iA);
  r.Field("iB", iB);
  r.Field("iC", iC);
  r.Field("ac_Switch", ac_Switch);
  r.Field("ac_NestStage", ac_NestStage);
  r.Method("Button_A", [this] { Button_A(); });
  r.Method("Button_B", [this] { Button_B(); });
  r.Method("Button_C", [this] { Button_C(); });
  // KeyCheck and GiveKey are also called by name through Invoke, so a rename must change those
  // strings too.
  r.Method("KeyCheck", [this] { KeyCheck(); });
  r.Method("GiveKey", [this] { GiveKey(); });
}

// The wheels show the digits they were left at, for as long as the game runs.
void Obj_Crypt_Box::OnEnable() {
  iA = M_Static::iCryptBoxNumberA;
  iB = M_Static::iCryptBoxNumberB;
  iC = M_Static::iCryptBoxNumberC;
  ShowDigits();
}

// An open box whose key was not taken (the bag was full, or the game ended first) offers it again.
void Obj_Crypt_Box::Start() {
  if (!Story("CryptBoxUnlock")) return;
  ShowOpen();
  if (!Story("GetYaneBoxKey")) Invoke("KeyCheck", kKeyAfter);
}

void Obj_Crypt_Box::OnDisable() {
  Map_Crypt::Reload(world());
}

void Obj_Crypt_Box::Turn(int& digit) {
  Sound(ac_Switch);
  // The reference is to iA, iB or iC, so the wheel has turned before all three are copied to
  // M_Static. After 9 comes 0.
  digit = (digit + 1) % 10;
  M_Static::iCryptBoxNumberA = iA;
  M_Static::iCryptBoxNumberB = iB;
  M_Static::iCryptBoxNumberC = iC;
  ShowDigits();
  // Each turn is checked, with no confirming button. From 0-0-0 the box opens after eight turns of
  // A and seven of C.
  Check();
}

void Obj_Crypt_Box::Check() {
  if (Story("CryptBoxUnlock")) return;
  if (iA != kCode[0] || iB != kCode[1] || iC != kCode[2]) return;
  StartCoroutine(Open());
}

nw::Co Obj_Crypt_Box::Open() {
  Block(true);
  Sound(ac_NestStage);
  // Saved before the wait, so a game ended during it still finds the box open at the next Start.
  SaveStory("CryptBoxUnlock");
  co_await nw::Wait(kOpenAfter);
  // Lifted before KeyCheck, which can return early without touching the block and sets its own
  // when it goes on.
  Block(false);
  ShowOpen();
  KeyCheck();
}

void Obj_Crypt_Box::KeyCheck() {
  if (Story("GetYaneBoxKey")) return;
  NW_NEED(Game_Event::instance);
  // The bag is tested before anything is blocked or granted, so a refusal leaves nothing to undo.
  if (!Game_Event::instance->BagEmptyCheck(true)) return;
  Block(true);
  Game_Pop_GetItemView::Grant("Key_Takara", "GetYaneBoxKey");
  Invoke("GiveKey", kKeyAfter);
}

void Obj_Crypt_Box::GiveKey() {
  // Ends the block that KeyCheck set, before the item view opens.
  Block(false);
  Game_Pop_GetItemView::Open("Key_Takara", "GetYaneBoxKey");
}

void Obj_Crypt_Box::ShowDigits() {
  for (const auto& [button, digit] :
       {std::pair{&btnA, iA}, std::pair{&btnB, iB}, std::pair{&btnC, iC}})
    if (*button) SetText((*button)->Find("Text"), std::to_string(digit));
}

void Obj_Crypt_Box::ShowOpen() {
  Show(oOpen, true);
  Show(oClose, false);
  // The wheels go inert, so the winning digits stay on show.
  for (const auto* button : {&btnA, &btnB, &btnC}) SetInteractable(*button, false);
}

// --- Obj_Crypt_Box_Button -----------------------------------------------------------------------

void Obj_Crypt_Box_Button::Reflect(nw::Reflector& r) {
  r.Method("PushDown", [this] { PushDown(); });
  r.Method("PushUp", [this] { PushUp(); });
}

void Obj_Crypt_Box_Button::PushDown() {
  MoveText(3);
}

void Obj_Crypt_Box_Button::PushUp() {
  MoveText(1);
}

// Sets a fixed place instead of adding a shift, so repeated presses cannot make the digit drift.
// Pressed it stands at 3 and released at 1.
void Obj_Crypt_Box_Button::MoveText(float y) {
  if (nw::GameObject* text = gameObject().Find("Text"))
    text->transform().SetLocalPosition({0.5f, y, 0});
}
