/*
 * Runs three puzzles of one room: a drawer opened by five weather presses, a desk drawer opened by
 * a pattern of twelve switches, and four record sleeves that change the music. Presses arrive
 * through methods registered by name in each Reflect. A solved drawer is saved as a story flag,
 * and a coroutine then blocks input while the result is shown. The switch states live in M_Static,
 * where both the lock and the separate button pictures read them. The record player keeps its
 * state in PlayDisk and in tween sequences that OnDisable kills.
 */
#include "rooms/clover/CloverPuzzles.h"

#include "core/M_Static.h"
#include "game/RoomTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "rooms/clover/CloverRoom.h"

NW_REGISTER_COMPONENT(Obj_Clover_Whether)
NW_REGISTER_COMPONENT(Obj_Clover_12Lock)
NW_REGISTER_COMPONENT(Obj_Clover_12Lock_Buttons)
NW_REGISTER_COMPONENT(Obj_Clover_Record)

using namespace gimmick;

namespace {

const RoomRemark kUnlockWords{"clover", "Unlocked"};

}  // namespace

// --- Obj_Clover_Whether -------------------------------------------------------------------------

bool Obj_Clover_Whether::Press(int& count, int symbol) {
  // A completed answer leaves count at 5, and iCount is a reflected field, so any count outside 0
  // to 4 is brought back to 0 before it is used as an index.
  if (count < 0 || count >= static_cast<int>(kWeatherAnswer.size())) count = 0;
  if (symbol != kWeatherAnswer[static_cast<size_t>(count)]) {
    // With the answer 3, 1, 4, 2, 2, pressing 3 and then 3 again fails at position 1 and returns
    // to 0. The second 3 does not count, so 3 has to be pressed once more.
    count = 0;
    return false;
  }
  if (++count < static_cast<int>(kWeatherAnswer.size())) return false;
  return true;
}

void Obj_Clover_Whether::Reflect(nw::Reflector& r) {
  r.Field("iCount", iCount);
  r.Field("ac_Unlock", ac_Unlock);
  // Registers one method per symbol, such as "Action_ButtonsRain". The captured pointer refers to
  // a string literal, so it stays valid for as long as the method does.
  for (const char* symbol : kWeatherSymbols)
    r.Method((std::string("Action_Buttons") + symbol).c_str(),
             [this, symbol] { Action_Buttons(symbol); });
}

void Obj_Clover_Whether::Action_Buttons(const std::string& symbol) {
  // The buttons do nothing before the computer login, and nothing again once the drawer is
  // unlocked, so Solved cannot be started a second time.
  if (Story("RecordDrawerUnlock") || !Story("PcLogin")) return;
  // 0 stands for an unknown symbol. It matches no entry of the answer, so such a press resets the
  // count like a wrong one.
  int number = 0;
  for (size_t i = 0; i < kWeatherSymbols.size(); ++i)
    if (symbol == kWeatherSymbols[i]) number = static_cast<int>(i) + 1;
  if (Press(iCount, number)) StartCoroutine(Solved());
}

nw::Co Obj_Clover_Whether::Solved() {
  Block(true);
  Sound(ac_Unlock);
  {
    // Both flags or neither: the drawer must never stay locked behind solved buttons.
    M_Data::Step step;
    SaveStory("WhetherUnlock");
    SaveStory("RecordDrawerUnlock");
  }
  // The flags are already saved by now, so the result does not depend on the rest of this
  // coroutine. The remark comes after the input is released.
  co_await nw::Wait(0.5f);
  Block(false);
  Say(kUnlockWords.Lines());
}

// --- the twelve switches ------------------------------------------------------------------------

bool& CloverSwitch(int n) {
  // Returns a reference, so a caller can flip the stored switch through it.
  switch (n) {
    case 1:
      return M_Static::PcLockBtn1;
    case 2:
      return M_Static::PcLockBtn2;
    case 3:
      return M_Static::PcLockBtn3;
    case 4:
      return M_Static::PcLockBtn4;
    case 5:
      return M_Static::PcLockBtn5;
    case 6:
      return M_Static::PcLockBtn6;
    case 7:
      return M_Static::PcLockBtn7;
    case 8:
      return M_Static::PcLockBtn8;
    case 9:
      return M_Static::PcLockBtn9;
    case 10:
      return M_Static::PcLockBtn10;
    case 11:
      return M_Static::PcLockBtn11;
    default:
      return M_Static::PcLockBtn12;
  }
}

bool Obj_Clover_12Lock::Matches() {
  for (int n = 1; n <= 12; ++n) {
    bool wanted = false;
    for (int on : kDeskSwitchesOn) wanted = wanted || on == n;
    // A switch that is on but not wanted fails just like a missing one: with 2, 4, 5, 8, 10 and 11
    // on, also turning on 1 makes this return false at n = 1.
    if (CloverSwitch(n) != wanted) return false;
  }
  return true;
}

void Obj_Clover_12Lock::Reflect(nw::Reflector& r) {
  r.Field("PanelUnlock", PanelUnlock);
  r.Field("PanelLock", PanelLock);
  r.Field("Key", Key);
  r.Field("KeyAlpha", KeyAlpha);
  r.Field("ac_Unlock", ac_Unlock);
  for (int n = 1; n <= 12; ++n)
    r.Method(("Action_Buttons" + std::to_string(n)).c_str(), [this, n] { Action_Buttons(n); });
}

void Obj_Clover_12Lock::Start() {
  // The open drawer is left on in the view, so that what lies in it is set up with the view.
  if (!Story("PCDrawerUnLock")) {
    Show(PanelUnlock, false);
    return;
  }
  Show(PanelLock, false);
  Show(PanelUnlock, true);
  // Open fades this group out when the drawer is unlocked. On a later visit that animation does
  // not run, so the end state is set directly.
  if (auto* g = KeyAlpha ? KeyAlpha->GetComponent<nw::CanvasGroup>() : nullptr) g->alpha = 0;
}

void Obj_Clover_12Lock::OnDisable() {
  // The room shows its own lock on the desk, so it has to read the flags again. Find gives nullptr
  // when the room is not in the scene.
  if (Map_Clover* map = Map_Clover::Find(world())) map->ReloadMap();
}

void Obj_Clover_12Lock::Action_Buttons(int number) {
  // Flips only the stored state. The picture is flipped separately by Push on the button's own
  // component, so a press has to reach both for them to agree.
  bool& on = CloverSwitch(number);
  on = !on;
  Check();
}

void Obj_Clover_12Lock::Check() {
  // Switches can be flipped without "SetPanel", but the pattern opens nothing until that flag is
  // set.
  if (!Story("SetPanel") || Story("PCDrawerUnLock")) return;
  if (!Matches()) return;
  // Saved before the animation starts, so further presses stop at the check above and Open runs
  // once.
  SaveStory("PCDrawerUnLock");
  StartCoroutine(Open());
}

nw::Co Obj_Clover_12Lock::Open() {
  Block(true);
  Sound(ac_Unlock);
  // The key takes 0.3 of the 1.5 seconds waited here. The fade then has 0.5 seconds for its 0.2,
  // so both end before the panels are swapped, with input blocked for about 2 seconds in all.
  if (Key) nw::DOLocalMoveY(Key->transform(), -89, 0.3f);
  co_await nw::Wait(1.5f);
  if (auto* g = KeyAlpha ? KeyAlpha->GetComponent<nw::CanvasGroup>() : nullptr)
    nw::DOFade(*g, 0, 0.2f);
  co_await nw::Wait(0.5f);
  Show(PanelLock, false);
  Show(PanelUnlock, true);
  Block(false);
}

void Obj_Clover_12Lock_Buttons::Reflect(nw::Reflector& r) {
  r.Field("bButton", bButton);
  r.Field("spButtonON", spButtonON);
  r.Field("spButtonOFF", spButtonOFF);
  r.Field("iButton", iButton);
  r.Field("ac_Switch", ac_Switch);
}

void Obj_Clover_12Lock_Buttons::Awake() {
  btn = gameObject().GetComponent<nw::Button>();
  if (btn) btn->onClick.AddListener([this] { Push(); });
}

void Obj_Clover_12Lock_Buttons::Start() {
  // Takes over the state kept in M_Static, so a reopened close-up shows the switches as they were
  // left. After this, bButton is a copy that only Push changes.
  bButton = CloverSwitch(iButton);
  ShowState();
}

void Obj_Clover_12Lock_Buttons::Push() {
  Sound(ac_Switch);
  bButton = !bButton;
  ShowState();
}

void Obj_Clover_12Lock_Buttons::ShowState() {
  if (auto* image = gameObject().GetComponent<nw::Image>())
    image->sprite = bButton ? spButtonON : spButtonOFF;
}

// --- Obj_Clover_Record --------------------------------------------------------------------------

namespace {

constexpr nw::Vec3 kSleeveScale{1.1f, 1.1f, 1};
constexpr nw::Vec3 kSleeveOutScale{2.1f, 2.1f, 1};
constexpr nw::Vec3 kSleeveOut{-40, 50, 0};

// Where sleeve n rests on the shelf (n 1 to 4; any other number is sleeve 4).
nw::Vec3 SleeveHome(int n) {
  switch (n) {
    case 1:
      return {-65, -65, 0};
    case 2:
      return {-22, -65, 0};
    case 3:
      return {22, -65, 0};
    default:
      return {65, -65, 0};
  }
}

nw::GameObject* DiskOf(nw::GameObject* sleeve) {
  return sleeve ? sleeve->Find("Disk") : nullptr;
}

}  // namespace

void Obj_Clover_Record::Reflect(nw::Reflector& r) {
  r.Field("oCaseA", oCaseA);
  r.Field("oCaseB", oCaseB);
  r.Field("oCaseC", oCaseC);
  r.Field("oCaseD", oCaseD);
  r.Field("PlayDisk", PlayDisk);
  r.Field("ac_Record", ac_Record);
  for (int n = 1; n <= 4; ++n)
    r.Method(("PlayMusic" + std::to_string(n)).c_str(), [this, n] { PlayMusic(n); });
}

nw::GameObject* Obj_Clover_Record::Case(int number) const {
  // Any other number gives sleeve 4, the same fallback as in SleeveHome, so a sleeve and its
  // resting place always match.
  switch (number) {
    case 1:
      return oCaseA.get();
    case 2:
      return oCaseB.get();
    case 3:
      return oCaseC.get();
    default:
      return oCaseD.get();
  }
}

void Obj_Clover_Record::Start() {
  for (int n = 1; n <= 4; ++n) {
    nw::GameObject* disk = DiskOf(Case(n));
    if (!disk) continue;
    nw::Transform& t = disk->transform();
    nw::Sequence& s = spin_[static_cast<size_t>(n - 1)];
    s = nw::DOSequence();
    // Two linear halves of 2 seconds make a turn of 4 seconds. Ending at -359 leaves one degree to
    // a full turn, so the jump back at each loop hardly shows.
    s.Append(nw::DOLocalRotateZ(t, -179, 2).SetEase(nw::Ease::Linear));
    s.Append(nw::DOLocalRotateZ(t, -359, 2).SetEase(nw::Ease::Linear));
    s.SetLoops(-1);
  }
}

void Obj_Clover_Record::OnEnable() {
  if (nw::GameObject* d = oCaseD.get()) {
    d->transform().SetLocalPosition(SleeveHome(4));
    d->transform().SetLocalScale(kSleeveScale);
    if (nw::GameObject* disk = DiskOf(d)) disk->transform().SetLocalPosition({0, 0, 0});
  }
}

// The close-up goes away at once when it closes, so the sleeve it would take out never gets as
// far as starting the music: the usual music comes back here, and the input stays free.
void Obj_Clover_Record::OnDisable() {
  Sound(ac_Record);
  for (auto& s : move_) s.Kill();
  // Without this, PlayMusic would take the last sleeve for one still playing and ignore the first
  // press on it after reopening.
  PlayDisk = 0;
  M_Audio::Music(0);
}

void Obj_Clover_Record::PlayMusic(int number) {
  Sound(ac_Record);
  // The sleeve that is out already plays: putting it back and taking it out at once would
  // leave it on the shelf with its music on.
  if (number == PlayDisk) return;
  // Has to come before TakeOut, which overwrites PlayDisk. The two use different slots of move_,
  // so both animations run at the same time.
  if (PlayDisk != 0) PutBack(PlayDisk);
  TakeOut(number);
}

void Obj_Clover_Record::PutBack(int number) {
  nw::GameObject* sleeve = Case(number);
  if (!sleeve) return;
  const nw::Vec3 home = SleeveHome(number);
  fPosX = home.x;
  fPosY = home.y;
  // Slots 1 to 4 belong to the sleeves going back and slot 0 to the one coming out. The number
  // indexes the array directly, so unlike in Case it must stay within 0 to 4.
  nw::Sequence& s = move_[static_cast<size_t>(number)];
  s.Kill();
  s = nw::DOSequence();
  // The disk slides in during the first 0.1 seconds, and after a pause of 0.3 the sleeve moves
  // home and shrinks in another 0.3. Sleeve 2, for example, ends at (-22, -65).
  s.Append(nw::DOLocalMoveX(sleeve->transform(), 0, 0.1f));
  if (nw::GameObject* disk = DiskOf(sleeve)) s.Join(nw::DOLocalMoveX(disk->transform(), 0, 0.1f));
  s.AppendInterval(0.3f);
  s.Append(nw::DOLocalMove(sleeve->transform(), home, 0.3f));
  s.Join(nw::DOScale(sleeve->transform(), kSleeveScale, 0.3f));
}

void Obj_Clover_Record::TakeOut(int number) {
  nw::GameObject* sleeve = Case(number);
  PlayDisk = number;
  if (!sleeve) return;
  Block(true);
  // Sleeve 4 stands for any number, and so is the one taken out when the music stops.
  nw::Sequence& s = move_[0];
  s.Kill();
  s = nw::DOSequence();
  s.Append(nw::DOLocalMoveY(sleeve->transform(), -40, 0.15f));
  s.AppendInterval(0.2f);
  s.Append(nw::DOLocalMove(sleeve->transform(), kSleeveOut, 0.15f));
  s.Join(nw::DOScale(sleeve->transform(), kSleeveOutScale, 0.15f));
  if (nw::GameObject* disk = DiskOf(sleeve))
    s.Append(nw::DOLocalMoveX(disk->transform(), 40, 0.15f));
  // Runs after the last move, about 0.65 seconds in: only then does the music change and the input
  // come back. It captures just the number, so it does not touch this component.
  s.AppendCallback([number] {
    M_Audio::Music(number);
    Block(false);
  });
}
