// Colour constants and packed-RGB colours for the screens' content.
#pragma once
#include <cstdint>

#include "platform/scene/Math.h"

class U_Color {
 public:
  // 0xRRGGBB, opaque.
  static nw::Color RGB(uint32_t val);
  // White with alpha 0.
  static nw::Color Zero();
  // Opaque white.
  static nw::Color One();
};
