// Values shared between objects and scenes while the app runs, never saved. They take their start
// values when the process starts; scene changes keep them, and a New Game puts back those that
// belong to the game being played (NewGame).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class M_Static : public nw::Component {
  NW_COMPONENT_BODY(M_Static)

 public:
  static inline M_Static* instance = nullptr;

  // Scene active after the last transition.
  static inline std::string NowScene;
  // A Dia-room bulb action waits for the room's map.
  static inline bool bBulb = false;
  // The dog-room cage opening waits to be shown.
  static inline bool bJailLock = false;
  // Vertical dragging of the house view is allowed.
  static inline bool bScroll = true;
  // The current touch is a drag, so room buttons ignore it.
  static inline bool bScrollAction = false;
  // The same two for the treasure scene's view.
  static inline bool bTreasureScroll = false;
  static inline bool bTreasureScrollAction = false;
  // Buttons of the twelve-switch drawer lock.
  static inline bool PcLockBtn1 = false;
  static inline bool PcLockBtn2 = false;
  static inline bool PcLockBtn3 = false;
  static inline bool PcLockBtn4 = false;
  static inline bool PcLockBtn5 = false;
  static inline bool PcLockBtn6 = false;
  static inline bool PcLockBtn7 = false;
  static inline bool PcLockBtn8 = false;
  static inline bool PcLockBtn9 = false;
  static inline bool PcLockBtn10 = false;
  static inline bool PcLockBtn11 = false;
  static inline bool PcLockBtn12 = false;
  // Dial positions of the crypt box.
  static inline int iCryptBoxNumberA = 0;
  static inline int iCryptBoxNumberB = 0;
  static inline int iCryptBoxNumberC = 0;
  // Word bubbles closed since the waiting object last reset it.
  static inline int iWord = 0;
  // Toy now shown in the collection.
  static inline std::string CollectToyName;
  // How the current capsule draw was paid: "Coin", "Free" or "Ad".
  static inline std::string sGachaResult;
  // Gimmick (1…21) whose hint or answer is shown.
  static inline int HintNumber = 0;
  // Guards of the diary check of the game view.
  static inline bool DiaryB = false;
  static inline bool DiaryC = true;
  // Room and furniture zoomed into; weak, so an object of an unloaded scene reads as empty.
  static inline nw::Ref<nw::GameObject> NowRoom;
  static inline nw::Ref<nw::GameObject> NowFurniture;
  // "Room" or "Furniture".
  static inline std::string NowZoom;
  // The side scene was opened from the title, not from the game.
  static inline bool bTitle = false;
  // Last toy drawn.
  static inline std::string sGoodsName;
  // While true, tapping a room of the treasure scene does not zoom.
  static inline bool bZoomSwitchTreasure = false;

  // A New Game: the rooms' switches and wheels, the room animations still waiting to be shown and
  // the once-a-game diary checks back at their start values, as a restart of the app leaves
  // them; otherwise the new game would open on the last one's switches and dial positions.
  static void NewGame();

  ~M_Static() override;
  void Awake() override;
};
