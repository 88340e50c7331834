/*
 * Keeps the world and log headers out of the template header, whose functions call these helpers
 * when no generator is given or when a list or index is unusable.
 */
#include "ui/ExtensionList.h"

#include <string>

#include "platform/scene/World.h"
#include "platform/services/Log.h"

nw::Random& ListExtension::WorldRandom() {
  return nw::TheWorld().random();
}

void ListExtension::LogEmpty() {
  nw::LogError("リストが空です！");
}

void ListExtension::LogOutOfRange(int count, int no) {
  nw::LogError("リストの範囲を超えています！(ListCount : " + std::to_string(count) +
               ", No : " + std::to_string(no) + ")");
}
