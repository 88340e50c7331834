// List helpers: the exact order of random draws, removal of equal elements, and the log lines
// for misuse.
#include "ui/ExtensionList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace {

// Equal by key only, so tests can see which of two equal elements went.
struct Toy {
  int key;
  std::string tag;
  bool operator==(const Toy& o) const { return key == o.key; }
};

std::vector<std::string> Tags(const std::vector<Toy>& toys) {
  std::vector<std::string> out;
  for (auto& t : toys) out.push_back(t.tag);
  return out;
}

// The next raw number of a generator, to compare how far two generators have drawn.
uint64_t Next(nw::Random& r) {
  return r.engine()();
}

TEST(ListExtension, ShuffleSwapsEachPositionWithADrawFromTheWholeList) {
  for (uint64_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    nw::Random random(seed), twin(seed);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> expected = list;
    for (size_t i = 0; i < expected.size(); ++i)
      std::swap(expected[i], expected[static_cast<size_t>(twin.Range(0, 8))]);
    EXPECT_EQ(&ListExtension::LE_Shuffle(list, random), &list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Next(random), Next(twin));  // one draw per position, no more
  }
}

TEST(ListExtension, ShuffleOfOneOrNoElements) {
  nw::Random random(5), twin(5);
  std::vector<std::string> none;
  ListExtension::LE_Shuffle(none, random);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(Next(random), Next(twin));  // no draw

  std::vector<std::string> one{"1_N_3"};
  ListExtension::LE_Shuffle(one, random);
  EXPECT_EQ(one, std::vector<std::string>{"1_N_3"});
  EXPECT_EQ(twin.Range(0, 1), 0);  // one draw, always 0
  EXPECT_EQ(Next(random), Next(twin));
}

TEST(ListExtension, DrawsComeFromTheWorldsGenerator) {
  nw::World world;
  world.random().Seed(99);
  nw::Random twin(99);
  std::vector<int> list{10, 20, 30, 40, 50};
  std::vector<int> expected = list;
  for (size_t i = 0; i < expected.size(); ++i)
    std::swap(expected[i], expected[static_cast<size_t>(twin.Range(0, 5))]);
  ListExtension::LE_Shuffle(list);
  EXPECT_EQ(list, expected);

  int drawn = ListExtension::LE_GetAtRandom(list);
  EXPECT_EQ(drawn, list[static_cast<size_t>(twin.Range(0, 5))]);
  std::vector<int> before = list;
  int taken = ListExtension::LE_GetAndRemoveAtRandom(list);
  EXPECT_EQ(taken, before[static_cast<size_t>(twin.Range(0, 5))]);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(std::count(list.begin(), list.end(), taken), 0);
}

TEST(ListExtension, RemovingTakesTheFirstEqualElement) {
  std::vector<std::string> list{"a", "b", "a", "c"};
  EXPECT_EQ(ListExtension::LE_GetAndRemove(list, 2), "a");
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));  // the first "a" went
  EXPECT_EQ(ListExtension::LE_Pop(list), "c");
  EXPECT_EQ(ListExtension::LE_Dequeue(list), "b");
  EXPECT_EQ(list, std::vector<std::string>{"a"});

  // Equal elements that can still be told apart: the removed one is the first equal one.
  std::vector<Toy> toys{{4, "first"}, {1, "one"}, {4, "second"}};
  EXPECT_EQ(ListExtension::LE_GetAndRemove(toys, 2).tag, "second");
  EXPECT_EQ(Tags(toys), (std::vector<std::string>{"one", "second"}));

  uint64_t seed = 1;
  while (nw::Random(seed).Range(0, 3) != 2) ++seed;  // a generator whose first draw is index 2
  nw::Random random(seed);
  toys = {{4, "first"}, {1, "one"}, {4, "second"}};
  EXPECT_EQ(ListExtension::LE_GetAndRemoveAtRandom(toys, random).tag, "second");
  EXPECT_EQ(Tags(toys), (std::vector<std::string>{"one", "second"}));

  std::vector<int> numbers{1, 2};
  ListExtension::LE_AddToNotDuplicate(numbers, 2);
  ListExtension::LE_AddToNotDuplicate(numbers, 3);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

TEST(ListExtension, MisuseIsLoggedAndChangesNothing) {
  nw::LogCapture log;
  nw::Random random(1);
  std::vector<std::string> empty;
  EXPECT_EQ(ListExtension::LE_GetAtRandom(empty, random), "");
  EXPECT_EQ(ListExtension::LE_GetAndRemoveAtRandom(empty, random), "");
  std::vector<std::string> three{"x", "y", "z"};
  EXPECT_EQ(ListExtension::LE_GetAndRemove(three, 3), "");
  EXPECT_EQ(ListExtension::LE_GetAndRemove(three, -1), "");
  EXPECT_EQ(ListExtension::LE_Pop(empty), "");
  EXPECT_EQ(three.size(), 3u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "リストが空です！",
                             "リストが空です！",
                             "リストの範囲を超えています！(ListCount : 3, No : 3)",
                             "リストの範囲を超えています！(ListCount : 3, No : -1)",
                             "リストの範囲を超えています！(ListCount : 0, No : -1)",
                         }));
}

}  // namespace
