// The rooms' texts files: the game's own load cleanly with every remark the code asks for, and a
// broken file is refused at the line that is wrong.
#include "game/RoomTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScratchDir.h"
#include "platform/services/Log.h"

namespace {

// NW_SOURCE_DIR has to come from the build as a string literal. The path leads into the source
// tree, so the tests read the real content whatever directory they are run from.
std::string ContentDir() {
  return std::string(NW_SOURCE_DIR) + "/content";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Every gimmick given once, in one room, so that a case adds only what it breaks.
std::string AllGimmicks(int except = 0) {
  std::string out = "gimmicks:\n";
  for (int i = 1; i <= RoomTexts::kGimmicks; ++i)
    if (i != except)
      out += "  " + std::to_string(i) + ": {hint: \"h" + std::to_string(i) + "\", answer: \"a" +
             std::to_string(i) + "\"}\n";
  return out;
}

TEST(RoomTexts, TheGameLoadsEveryRoomsTextsAndEveryRemarkTheCodeAsksFor) {
  RoomTexts texts;
  std::vector<std::string> errors;
  EXPECT_TRUE(texts.Load(ContentDir(), &errors)) << Joined(errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // With no remarks declared, the loop below would pass without checking anything.
  EXPECT_FALSE(RoomRemark::All().empty());
  for (const RoomRemark* r : RoomRemark::All()) {
    const auto* lines = texts.Remark(r->room(), r->key());
    // Stops the test here, as the next line dereferences the pointer.
    ASSERT_NE(lines, nullptr) << r->room() << "/" << r->key();
    for (const std::string& line : *lines) EXPECT_FALSE(line.empty()) << r->key();
  }
  // Each room's own folder holds its gimmicks' texts.
  const struct {
    int gimmick;
    const char* room;
  } owners[] = {{1, "moon"}, {2, "clover"}, {5, "sun"},    {7, "leaf"},
                {11, "dia"}, {15, "dog"},   {20, "crypt"}, {21, "yane"}};
  // Each room's file is loaded alone from a scratch folder, so a hint found there can't have come
  // from another room.
  for (const auto& o : owners) {
    RoomTexts alone;
    nwtest::ScratchDir dir("roomtexts-owner");
    std::filesystem::create_directories(dir.path() / "rooms" / o.room);
    std::filesystem::copy_file(ContentDir() + "/rooms/" + o.room + "/texts.yaml",
                               dir.path() / "rooms" / o.room / "texts.yaml");
    // The result is ignored on purpose: a gimmick without texts makes Load return false, and one
    // room need not hold them all. What was read must still be there for Hint afterwards.
    alone.Load(dir.str(), nullptr, {});
    EXPECT_FALSE(alone.Hint(o.gimmick).empty()) << o.room << " " << o.gimmick;
  }
}

TEST(RoomTexts, LookUpsOutsideTheTextsGiveNothing) {
  RoomTexts texts;
  ASSERT_TRUE(texts.Load(ContentDir(), nullptr));
  // The numbers just outside 1 to 21 at both ends, and a negative one.
  for (int i : {0, -1, 22}) {
    EXPECT_EQ(texts.Hint(i), "") << i;
    EXPECT_EQ(texts.Answer(i), "") << i;
  }
  EXPECT_TRUE(texts.Entry("RoomMoon").empty());
  EXPECT_TRUE(texts.Entry("").empty());
  // Shows that the two empty results above come from the names asked for and not from texts that
  // hold no entries.
  EXPECT_FALSE(texts.Entry("RoomClover").empty());
  // An unknown key in a known room, then an unknown room. Both give a null pointer, where Hint and
  // Answer give an empty string.
  EXPECT_EQ(texts.Remark("moon", "NoSuchRemark"), nullptr);
  EXPECT_EQ(texts.Remark("attic", "DoorLocked"), nullptr);
  ASSERT_NE(texts.Remark("moon", "DoorLocked"), nullptr);
}

TEST(RoomTexts, ABrokenFileIsRefusedAtItsLine) {
  struct Case {
    const char* what;
    std::string text;   // content/rooms/moon/texts.yaml
    std::string error;  // expected in one error line
  };
  const Case cases[] = {
      {"unknown gimmick number", AllGimmicks() + "  22: {hint: x, answer: y}\n",
       "texts.yaml:23: unknown gimmick number \"22\""},
      {"gimmick zero", AllGimmicks() + "  0: {hint: x, answer: y}\n",
       "texts.yaml:23: unknown gimmick number \"0\""},
      {"not a number", AllGimmicks() + "  seven: {hint: x, answer: y}\n",
       "texts.yaml:23: unknown gimmick number \"seven\""},
      {"a gimmick twice", AllGimmicks() + "  4: {hint: x, answer: y}\n",
       "texts.yaml:23: gimmick 4 has texts already at"},
      {"no walkthrough", AllGimmicks(9) + "  9: {hint: x}\n",
       "texts.yaml:22: gimmick 9 has no answer"},
      {"no hint", AllGimmicks(9) + "  9: {answer: y}\n", "texts.yaml:22: gimmick 9 has no hint"},
      {"a misspelt key", AllGimmicks(9) + "  9: {hint: x, answr: y}\n",
       "texts.yaml:22: unknown key \"answr\" in gimmick 9"},
      {"a gimmick left out", AllGimmicks(12),
       "rooms: no texts.yaml has the hint and walkthrough of gimmick 12"},
      {"a misspelt section", "remark:\n  A: [x]\n" + AllGimmicks(),
       "texts.yaml:1: unknown key \"remark\""},
      {"a remark that is no list", "remarks:\n  A: x\n" + AllGimmicks(),
       "texts.yaml:2: expected a list of one or more lines"},
      {"an empty remark", "remarks:\n  A: []\n" + AllGimmicks(),
       "texts.yaml:2: expected a list of one or more lines"},
      {"a line that is no text", "remarks:\n  A: [[x]]\n" + AllGimmicks(),
       "texts.yaml:2: expected a text"},
      {"an undeclared speech flag", "entry:\n  speech: RoomClovr\n  lines: [x]\n" + AllGimmicks(),
       "texts.yaml:2: \"RoomClovr\" is not a declared speech flag"},
      {"an entry without lines", "entry:\n  speech: RoomClover\n" + AllGimmicks(),
       "texts.yaml:2: entry needs its speech flag and its lines"},
      {"bad YAML", "remarks: [\n", "texts.yaml:2:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nwtest::ScratchDir dir("roomtexts-broken");
    dir.Write("rooms/moon/texts.yaml", c.text);
    RoomTexts texts;
    std::vector<std::string> errors;
    // The empty list asks for no remarks, so the errors concern the file alone.
    EXPECT_FALSE(texts.Load(dir.str(), &errors, {}));
    bool found = false;
    // Any error line may match, since one mistake can bring several: with "answr" misspelt,
    // gimmick 9 also lacks its answer.
    for (const std::string& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.error << "\" in:\n" << Joined(errors);
  }
}

TEST(RoomTexts, TheSameEntryInTwoRoomsIsRefusedAtTheSecond) {
  nwtest::ScratchDir dir("roomtexts-twice");
  dir.Write("rooms/a/texts.yaml", "entry:\n  speech: RoomSun\n  lines: [x]\n" + AllGimmicks());
  // Room b leaves the gimmicks out because a has them all; giving them again would add errors to
  // the single one expected.
  dir.Write("rooms/b/texts.yaml", "entry:\n  speech: RoomSun\n  lines: [y]\n");
  RoomTexts texts;
  std::vector<std::string> errors;
  EXPECT_FALSE(texts.Load(dir.str(), &errors, {}));
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_NE(errors[0].find("b/texts.yaml:2: the remark of \"RoomSun\" is also at"),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("a/texts.yaml:2"), std::string::npos) << errors[0];
}

TEST(RoomTexts, ARemarkTheCodeAsksForAndTheFileLacksNamesThePlaceThatAsks) {
  nwtest::ScratchDir dir("roomtexts-asked");
  dir.Write("rooms/moon/texts.yaml", "remarks:\n  DoorLocked: [\"閉まってる\"]\n" + AllGimmicks());
  const RoomRemark there{"moon", "DoorLocked"};
  // The remark reports the line it is constructed on, so its declaration must stay directly below
  // this one. Even a comment put between them would make the expected number wrong.
  const int line = __LINE__ + 1;
  const RoomRemark lacking{"moon", "DoorLockd"};
  const RoomRemark otherRoom{"leaf", "DoorLocked"};
  RoomTexts texts;
  std::vector<std::string> errors;
  // Only the two lacking remarks give errors, in the order they are listed here.
  EXPECT_FALSE(texts.Load(dir.str(), &errors, {&there, &lacking, &otherRoom}));
  ASSERT_EQ(errors.size(), 2u) << Joined(errors);
  EXPECT_NE(errors[0].find("RoomTextsTest.cpp:" + std::to_string(line) +
                           ": no remark \"DoorLockd\" in " + dir.str() + "/rooms/moon/texts.yaml"),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("/rooms/leaf/texts.yaml"), std::string::npos) << errors[1];
  // The remark that is present can be read although Load returned false.
  ASSERT_NE(texts.Remark("moon", "DoorLocked"), nullptr);
  EXPECT_EQ(*texts.Remark("moon", "DoorLocked"), std::vector<std::string>{"閉まってる"});

  // Said in play, a remark the game's texts lack is a fault of the code, told at its place.
  std::vector<std::string> told;
  // The hook in place before is kept and put back below, since this one writes to a local vector.
  // The inner parentheses make a std::string first; two plain literals can't be added.
  nw::MissingHook failing = nw::SetMissingHook([&told](const char* what, const char*, int at) {
    told.push_back(what + (":" + std::to_string(at)));
  });
  nw::LogCapture log;
  EXPECT_TRUE(lacking.Lines().empty());
  nw::SetMissingHook(std::move(failing));
  EXPECT_EQ(told, std::vector<std::string>{"remark moon/DoorLockd:" + std::to_string(line)});
}

}  // namespace
