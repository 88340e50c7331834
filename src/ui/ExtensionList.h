// List operations with a random element: the capsule machine draws toys with LE_GetAtRandom and
// the treasure hunt lays out its boxes with LE_Shuffle. Every draw comes from the world's
// generator (or the one given), so a seeded run replays exactly.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/services/Random.h"

class ListExtension {
 public:
  // Swaps every position, first to last, with a position drawn from the whole list (one draw
  // per position; not every order is equally likely, and the game's layouts rely on this
  // exact order of draws). Returns the same list.
  template <class T>
  static std::vector<T>& LE_Shuffle(std::vector<T>& list, nw::Random& random) {
    for (size_t i = 0; i < list.size(); ++i) {
      T a = list[i];
      size_t j = static_cast<size_t>(random.Range(0, Count(list)));
      list[i] = list[j];
      list[j] = a;
    }
    return list;
  }
  template <class T>
  static std::vector<T>& LE_Shuffle(std::vector<T>& list) {
    return LE_Shuffle(list, WorldRandom());
  }

  // The element at a uniform index. An empty list is logged and gives a default value.
  template <class T>
  static T LE_GetAtRandom(const std::vector<T>& list, nw::Random& random) {
    if (list.empty()) {
      LogEmpty();
      return T{};
    }
    return list[static_cast<size_t>(random.Range(0, Count(list)))];
  }
  template <class T>
  static T LE_GetAtRandom(const std::vector<T>& list) {
    return LE_GetAtRandom(list, WorldRandom());
  }

  // Draws as LE_GetAtRandom, then removes the first element equal to the one drawn.
  template <class T>
  static T LE_GetAndRemoveAtRandom(std::vector<T>& list, nw::Random& random) {
    T t = LE_GetAtRandom(list, random);
    RemoveFirst(list, t);
    return t;
  }
  template <class T>
  static T LE_GetAndRemoveAtRandom(std::vector<T>& list) {
    return LE_GetAndRemoveAtRandom(list, WorldRandom());
  }

  // Takes the element at `targetNo` and removes the first element equal to it (which may stand
  // before `targetNo`). An index outside the list is logged, leaves the list alone and gives a
  // default value.
  template <class T>
  static T LE_GetAndRemove(std::vector<T>& list, int targetNo) {
    if (targetNo < 0 || targetNo >= Count(list)) {
      LogOutOfRange(Count(list), targetNo);
      return T{};
    }
    T t = list[static_cast<size_t>(targetNo)];
    RemoveFirst(list, t);
    return t;
  }
  template <class T>
  static T LE_Pop(std::vector<T>& list) {
    return LE_GetAndRemove(list, Count(list) - 1);
  }
  template <class T>
  static T LE_Dequeue(std::vector<T>& list) {
    return LE_GetAndRemove(list, 0);
  }

  template <class T>
  static void LE_AddToNotDuplicate(std::vector<T>& list, const T& t) {
    if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
  }

 private:
  template <class T>
  static int Count(const std::vector<T>& list) {
    return static_cast<int>(list.size());
  }
  template <class T>
  static void RemoveFirst(std::vector<T>& list, const T& t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
  }
  static nw::Random& WorldRandom();
  static void LogEmpty();
  static void LogOutOfRange(int count, int no);
};
