// The texts players read in a room live with the room's content, in
// content/rooms/<room>/texts.yaml:
//
//   entry:                    # the boy's remark the first time he walks in, and its speech flag
//     speech: RoomClover
//     lines: ["やっぱり誰もいない\n外出中なのかな？", "勝手に入ったと\n思われたらどうしよう"]
//   remarks:                  # what the room's code says, by the name the code asks for
//     DoorLocked: ["このドアはカギが掛かってるみたい", "どうしよう、\nどこかにカギはないかな"]
//   gimmicks:                 # hint and walkthrough of each gimmick solved in this room
//     1:
//       hint: "木箱のボタンの記号はどこにある？\n順番にも注意して"
//       answer: |-
//         壁に貼られたメモには3つの記号がかいてある。
//         ...
//
// Loading checks the files: an unknown key, a gimmick number outside 1 to 21 or given twice, a
// gimmick without its hint or walkthrough, a speech flag that is not declared, and a remark the
// code asks for that its room's file lacks are errors with file and line. Content names a remark
// as "room/Name" in a field called Remark or WrongItemRemark (the remarks on tap,
// Game_TapObject_Word and Game_TapObject_ItemWord); loading a scene refuses a name its room's file
// lacks, at the field's line.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class RoomRemark;

class RoomTexts {
 public:
  static constexpr int kGimmicks = 21;

  // Reads every content/rooms/<room>/texts.yaml under `contentDir` and checks that each remark in
  // `asked` is there. False when anything is wrong, with "file:line: message" in `errors`.
  bool Load(const std::string& contentDir, std::vector<std::string>* errors);
  bool Load(const std::string& contentDir, std::vector<std::string>* errors,
            const std::vector<const RoomRemark*>& asked);

  // Hint and walkthrough of gimmick 1 to 21; any other number gives the empty text.
  const std::string& Hint(int gimmick) const;
  const std::string& Answer(int gimmick) const;
  // The first-entry remark of the room with this speech flag; empty for any other value.
  const std::vector<std::string>& Entry(std::string_view speech) const;
  // A room's remark by name, or nullptr.
  const std::vector<std::string>* Remark(std::string_view room, std::string_view key) const;
  // The same, named as content names it: "room/Name" ("moon/Window"); nullptr for anything else.
  const std::vector<std::string>* Remark(std::string_view roomAndKey) const;

  // The texts of the running game's content folder (without a game, the default folder), read
  // at first use; their errors are logged.
  static const RoomTexts& Game();

 private:
  struct Gimmick {
    std::string hint, answer;
  };
  std::array<Gimmick, kGimmicks> gimmicks_;
  std::map<std::string, std::vector<std::string>, std::less<>> entries_;  // by speech flag
  std::map<std::string, std::map<std::string, std::vector<std::string>, std::less<>>, std::less<>>
      remarks_;  // room -> name -> lines
};

// A remark the code says, declared once where the code lives (a namespace-scope or static
// member constant), so that loading checks its room's file has it and names the place that asks:
//   const RoomRemark kLocked{"moon", "DoorLocked"};
//   Say(kLocked.Lines());
class RoomRemark {
 public:
  RoomRemark(const char* room, const char* key, const char* file = __builtin_FILE(),
             int line = __builtin_LINE());
  ~RoomRemark();
  RoomRemark(const RoomRemark&) = delete;
  RoomRemark& operator=(const RoomRemark&) = delete;

  // Its lines in the game's texts; a remark the texts lack is reported as missing (the tests
  // fail on it) and gives no lines.
  const std::vector<std::string>& Lines() const;

  const char* room() const { return room_; }
  const char* key() const { return key_; }
  const char* file() const { return file_; }
  int line() const { return line_; }

  // Every remark the code declares.
  static std::vector<const RoomRemark*> All();

 private:
  const char* room_;
  const char* key_;
  const char* file_;
  int line_;
};
