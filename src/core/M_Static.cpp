/*
 * Puts the per-game static values back to their start values and carries the manager object across
 * scene loads. Because the values are static, NewGame needs no instance.
 */
#include "core/M_Static.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

NW_REGISTER_COMPONENT(M_Static)

M_Static::~M_Static() {
  if (instance == this) instance = nullptr;
}

void M_Static::NewGame() {
  for (bool* on : {&PcLockBtn1, &PcLockBtn2, &PcLockBtn3, &PcLockBtn4, &PcLockBtn5, &PcLockBtn6,
                   &PcLockBtn7, &PcLockBtn8, &PcLockBtn9, &PcLockBtn10, &PcLockBtn11, &PcLockBtn12})
    *on = false;
  iCryptBoxNumberA = iCryptBoxNumberB = iCryptBoxNumberC = 0;
  bBulb = false;
  bJailLock = false;
  DiaryB = false;
  // Starts true, unlike the flags above.
  DiaryC = true;
}

void M_Static::Awake() {
  instance = this;
  world().DontDestroyOnLoad(&gameObject());
}
