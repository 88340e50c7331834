// The capsule machine's stock: three series of toys that open up with the story, each a saved
// list of the toys still inside. Toys are drawn without replacement, so the machine sells out.
//
//   series 1 (36 toys)  always
//   series 2 (16 toys)  once the dog room's door is open, or after the escape
//   series 3 (8 toys)   after the escape ("EscapeHouse", or "GameClear" kept over a New Game)
#pragma once
#include <array>
#include <string>

#include "platform/services/SaveStore.h"

namespace nw {
class Random;
}

namespace capsules {

constexpr int kSeries = 3;
constexpr int kToys = 60;
// Minutes a free or a video draw waits before it is offered again.
constexpr int kCoolDownSeconds = 180;

using Stock = std::array<nw::StringList, kSeries>;  // series 1, 2, 3

// What the story has opened.
struct Progress {
  bool doorDogOpen = false;
  bool postEscape = false;
};
Progress CurrentProgress();
bool SeriesOpen(const Progress& p, int series);

Stock CurrentStock();
// No toy left in any series the story has opened.
bool SoldOut(const Progress& p, const Stock& stock);
bool SoldOut();
// Toys drawn so far from all three series.
int ToysDrawn(const Stock& stock);

// The series a draw takes, by the die roll r (0, 1 or 2) and what is left: after the escape
// r = 0 prefers series 3, 1 series 1 and 2 series 2; with the dog door open r = 0 prefers
// series 2; before that only series 1. Each falls back to the next series with toys left.
int ChooseSeries(const Progress& p, const Stock& stock, int r);

// The series digit of a toy identifier ("2_R_5" → 2), 0 when it is none.
int SeriesOf(const std::string& toy);
// The toy is still inside the machine (not drawn yet).
bool InMachine(const std::string& toy);

// The announcement key of the newest series open: "GachaPop3" after the escape flag,
// "GachaPop2" with the dog door open, else "GachaPop1".
std::string CurrentPopKey();

// Draws one toy and stores it as drawn, together with what paid for it (`coins` taken from the
// balance) and the installation's first draw mark, as one step. Returns the toy, or "" (nothing
// stored) when the machine is sold out or the coins are not there.
std::string Draw(nw::Random& random, int coins);

}  // namespace capsules
