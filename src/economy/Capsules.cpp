/*
 * Decides which series of capsule toys are open, which one a draw takes from and which toy comes
 * out, then saves the result. Progress and Stock are snapshots read from M_Data, so SeriesOpen,
 * SoldOut and ChooseSeries work on plain values, and Draw alone writes back. Draw depends on the
 * SoldOut check coming before ChooseSeries: that is what guarantees a list with a toy in it.
 */
#include "economy/Capsules.h"

#include <algorithm>
#include <vector>

#include "core/M_Data.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "ui/ExtensionList.h"

namespace capsules {

namespace {

// Series count from 1 and the array from 0, so series must lie in 1 to kSeries.
bool Empty(const Stock& stock, int series) {
  return stock[static_cast<size_t>(series - 1)].empty();
}

// The first series of `order` with toys left; the last one when all are empty.
int FirstWithToys(const Stock& stock, std::initializer_list<int> order) {
  for (int series : order)
    if (!Empty(stock, series)) return series;
  return *(order.end() - 1);
}

// The four super-rare toys one of which is an installation's first series-1 toy.
constexpr const char* kFirstToys[] = {"1_SR_1", "1_SR_3", "1_SR_4", "1_SR_5"};

}  // namespace

Progress CurrentProgress() {
  Progress p;
  p.doorDogOpen = M_Data::StoryFlag("DoorDogOpen");
  NW_NEED(M_Data::instance, p);
  p.postEscape = M_Data::StoryFlag("EscapeHouse") || M_Data::OneEventDone("GameClear");
  return p;
}

bool SeriesOpen(const Progress& p, int series) {
  switch (series) {
    case 1:
      return true;
    case 2:
      return p.doorDogOpen || p.postEscape;
    case 3:
      return p.postEscape;
    default:
      return false;
  }
}

Stock CurrentStock() {
  NW_NEED(M_Data::instance, {});
  M_Data& data = *M_Data::instance;
  return {data.Data_Gacha_Capsules_1(), data.Data_Gacha_Capsules_2(), data.Data_Gacha_Capsules_3()};
}

bool SoldOut(const Progress& p, const Stock& stock) {
  for (int series = 1; series <= kSeries; ++series)
    if (SeriesOpen(p, series) && !Empty(stock, series)) return false;
  return true;
}

bool SoldOut() {
  return SoldOut(CurrentProgress(), CurrentStock());
}

// Toys of a series not open yet count as still inside: with 30, 16 and 8 left the result is 60 -
// 54 = 6.
int ToysDrawn(const Stock& stock) {
  size_t left = 0;
  for (const auto& list : stock) left += list.size();
  return kToys - static_cast<int>(left);
}

// Each order names exactly the series open at that stage, so unless SoldOut holds the result has
// toys. After the escape, r = 1 with series 1 empty and series 2 not gives 2.
int ChooseSeries(const Progress& p, const Stock& stock, int r) {
  if (p.postEscape) {
    if (r == 0) return FirstWithToys(stock, {3, 1, 2});
    if (r == 1) return FirstWithToys(stock, {1, 2, 3});
    return FirstWithToys(stock, {2, 1, 3});
  }
  if (p.doorDogOpen) return r == 0 ? FirstWithToys(stock, {2, 1}) : FirstWithToys(stock, {1, 2});
  return 1;
}

int SeriesOf(const std::string& toy) {
  // Only the first two characters are tested: "2_R_5" gives 2, "4_N_1" gives 0.
  if (toy.size() < 2 || toy[1] != '_' || toy[0] < '1' || toy[0] > '0' + kSeries) return 0;
  return toy[0] - '0';
}

bool InMachine(const std::string& toy) {
  const int series = SeriesOf(toy);
  if (series == 0) return false;
  const nw::StringList list = CurrentStock()[static_cast<size_t>(series - 1)];
  return std::find(list.begin(), list.end(), toy) != list.end();
}

std::string CurrentPopKey() {
  if (M_Data::StoryFlag("EscapeHouse")) return "GachaPop3";
  if (M_Data::StoryFlag("DoorDogOpen")) return "GachaPop2";
  return "GachaPop1";
}

std::string Draw(nw::Random& random, int coins) {
  NW_NEED(M_Data::instance, "");
  M_Data& data = *M_Data::instance;
  const Progress progress = CurrentProgress();
  Stock stock = CurrentStock();
  if (SoldOut(progress, stock) || data.Data_WanCoin() < coins) return "";

  const int series = ChooseSeries(progress, stock, random.Range(0, 3));
  nw::StringList& list = stock[static_cast<size_t>(series - 1)];
  std::string toy;
  // A draw from series 2 or 3 leaves the mark unset, so the special pick waits for the first
  // series-1 draw.
  const bool first = series == 1 && !M_Data::OneEventDone("FirstGacha");
  if (first) {
    toy = kFirstToys[random.Range(0, 4)];
    // A save whose pick has somehow gone already draws from what is left instead.
    if (std::find(list.begin(), list.end(), toy) == list.end()) toy.clear();
  }
  if (toy.empty()) toy = ListExtension::LE_GetAtRandom(list, random);
  // The toy was either found in this list or picked from it, so find cannot return end() here.
  list.erase(std::find(list.begin(), list.end(), toy));

  // The toy leaves the machine with what paid for it: a kill keeps both or neither.
  M_Data::Step step;
  if (coins > 0) data.Data_WanCoin(data.Data_WanCoin() - coins);
  if (first) data.Save_OneEvent("FirstGacha");
  if (series == 1) data.Data_Gacha_Capsules_1(list);
  if (series == 2) data.Data_Gacha_Capsules_2(list);
  if (series == 3) data.Data_Gacha_Capsules_3(list);
  return toy;
}

}  // namespace capsules
