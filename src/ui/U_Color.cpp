/*
 * Builds colours whose four channels are floats from 0 to 1.
 */
#include "ui/U_Color.h"

// 0xFF8000 gives red 255/255 = 1, green 128/255 ≈ 0.502 and blue 0; bits above the lowest 24 are
// ignored.
nw::Color U_Color::RGB(uint32_t val) {
  auto channel = [val](int shift) { return static_cast<float>((val >> shift) & 0xFF) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1};
}

nw::Color U_Color::Zero() {
  return {1, 1, 1, 0};
}

nw::Color U_Color::One() {
  return {1, 1, 1, 1};
}
