/*
 * Loads the texts.yaml of the room folders into three lookups (gimmicks by number, entry remarks
 * by speech flag, other remarks by room and name) and answers queries from them. Load resets the
 * object, reads the folders in name order through a Reader that gathers errors, then makes the two
 * checks that need the whole set: no gimmick without texts, no declared remark without lines.
 * RoomRemark constants enter themselves in the Asked list when constructed, which is how Load
 * learns of them. Game keeps one loaded RoomTexts per content folder, and RoomRemark::Lines looks
 * its lines up there.
 */
#include "game/RoomTexts.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/Names.h"
#include "platform/App.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;

namespace {

// Hint, Answer and Entry return references, so a failed lookup needs lasting empty objects to
// refer to.
const std::string kEmpty;
const std::vector<std::string> kNoLines;

// Reads one texts.yaml. An error clears ok for good but does not stop the reading, so one load can
// report several errors of the same file.
struct Reader {
  std::string file;
  std::vector<std::string>* errors;
  bool ok = true;

  void Error(const YAML::Node& at, const std::string& message) {
    ok = false;
    if (errors) errors->push_back(Where(at) + ": " + message);
  }
  std::string Where(const YAML::Node& at) const {
    // yaml-cpp counts lines from 0, editors from 1.
    return file + ":" + std::to_string(at.Mark().line + 1);
  }

  bool Text(const YAML::Node& n, std::string& out) {
    if (!n.IsScalar()) {
      Error(n, "expected a text");
      return false;
    }
    out = n.Scalar();
    return true;
  }

  // A remark: a list of one or more lines, each a bubble of its own.
  bool Lines(const YAML::Node& n, std::vector<std::string>& out) {
    if (!n.IsSequence() || n.size() == 0) {
      Error(n, "expected a list of one or more lines");
      return false;
    }
    // After a bad line, out is left partly filled, so callers use it only when the result is true.
    out.clear();
    for (const YAML::Node& line : n) {
      std::string text;
      if (!Text(line, text)) return false;
      out.push_back(std::move(text));
    }
    return true;
  }

  void UnknownKeys(const YAML::Node& map, std::initializer_list<std::string_view> known,
                   const std::string& what) {
    for (const auto& kv : map)
      if (std::find(known.begin(), known.end(), kv.first.Scalar()) == known.end())
        Error(kv.first, "unknown key \"" + kv.first.Scalar() + "\" in " + what);
  }
};

// 1 to 21 written as a plain number, else 0.
int GimmickNumber(const std::string& s) {
  int n = 0;
  const char* end = s.data() + s.size();
  // "12" gives 12; "12a" stops at the a, so ptr is not end and the result is 0; "" fails in ec,
  // and "22" is above kGimmicks.
  auto [ptr, ec] = std::from_chars(s.data(), end, n);
  if (ec != std::errc() || ptr != end || n < 1 || n > RoomTexts::kGimmicks) return 0;
  return n;
}

bool DeclareRemarkField(const char* field) {
  return nw::DeclareNamedField(
      field, {"room remark", [](std::string_view s) { return RoomTexts::Game().Remark(s); }});
}
// Initialising this constant is what registers the two field names; its value is not used.
[[maybe_unused]] const bool declared =
    DeclareRemarkField("Remark") && DeclareRemarkField("WrongItemRemark");

// A function-local static is built at first use, so a RoomRemark constant in another file can
// register before this file's globals are initialised. It also outlives those constants, whose
// destructors still use it.
std::vector<const RoomRemark*>& Asked() {
  static std::vector<const RoomRemark*> asked;
  return asked;
}

}  // namespace

bool RoomTexts::Load(const std::string& contentDir, std::vector<std::string>* errors) {
  return Load(contentDir, errors, RoomRemark::All());
}

bool RoomTexts::Load(const std::string& contentDir, std::vector<std::string>* errors,
                     const std::vector<const RoomRemark*>& asked) {
  *this = RoomTexts();
  bool ok = true;
  std::array<std::string, kGimmicks> givenAt;  // where each gimmick's texts are, for a repeat
  std::map<std::string, std::string> entryAt;

  std::vector<fs::path> rooms;
  std::error_code ec;
  // A folder without texts.yaml may leave an error in ec, but increment sets ec anew before the
  // loop tests it, so the search goes on. A missing rooms folder gives an empty list, and the
  // gimmick check below then fails.
  for (auto it = fs::directory_iterator(contentDir + "/rooms", ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (fs::is_regular_file(it->path() / "texts.yaml", ec)) rooms.push_back(it->path());
  // Directory order is unspecified; sorting fixes the order of the errors and which of two repeats
  // counts as the first.
  std::sort(rooms.begin(), rooms.end());

  for (const fs::path& folder : rooms) {
    const std::string room = folder.filename().string();
    Reader r{(folder / "texts.yaml").generic_string(), errors};
    YAML::Node root;
    try {
      root = YAML::LoadFile(r.file);
    } catch (const YAML::Exception& e) {
      if (errors) errors->push_back(r.file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
      ok = false;
      continue;
    }
    if (!root.IsMap()) {
      r.Error(root, "expected a map of entry, remarks and gimmicks");
      ok = false;
      continue;
    }
    r.UnknownKeys(root, {"entry", "remarks", "gimmicks"}, "a room's texts");
    auto& roomRemarks = remarks_[room];

    if (const YAML::Node entry = root["entry"]) {
      std::string speech;
      std::vector<std::string> lines;
      if (!entry.IsMap()) {
        r.Error(entry, "expected speech and lines");
      } else {
        r.UnknownKeys(entry, {"speech", "lines"}, "entry");
        const YAML::Node s = entry["speech"];
        const YAML::Node l = entry["lines"];
        if (!s || !l) r.Error(entry, "entry needs its speech flag and its lines");
        if (s && r.Text(s, speech) && !names::IsDeclared<names::kSpeechFlags>(speech))
          r.Error(s, "\"" + speech + "\" is not a declared speech flag");
        // r.ok also covers earlier errors of this file, so an entry with an undeclared flag is not
        // stored, and r.Where(s) below never meets a missing speech.
        if (l && r.Lines(l, lines) && r.ok) {
          // emplace leaves an existing place untouched, so a repeat is reported with the first
          // one's place, and the first one's lines stay.
          if (auto [at, added] = entryAt.emplace(speech, r.Where(s)); !added)
            r.Error(s, "the remark of \"" + speech + "\" is also at " + at->second);
          else
            entries_[speech] = std::move(lines);
        }
      }
    }

    if (const YAML::Node remarks = root["remarks"]) {
      if (!remarks.IsMap()) r.Error(remarks, "expected remarks by name");
      for (const auto& kv : remarks.IsMap() ? remarks : YAML::Node()) {
        std::vector<std::string> lines;
        if (r.Lines(kv.second, lines)) roomRemarks[kv.first.Scalar()] = std::move(lines);
      }
    }

    if (const YAML::Node gimmicks = root["gimmicks"]) {
      if (!gimmicks.IsMap()) r.Error(gimmicks, "expected gimmicks by number");
      for (const auto& kv : gimmicks.IsMap() ? gimmicks : YAML::Node()) {
        const int n = GimmickNumber(kv.first.Scalar());
        if (n == 0) {
          r.Error(kv.first, "unknown gimmick number \"" + kv.first.Scalar() + "\" (1 to " +
                                std::to_string(kGimmicks) + ")");
          continue;
        }
        std::string& at = givenAt[static_cast<size_t>(n - 1)];
        if (!at.empty()) {
          r.Error(kv.first, "gimmick " + kv.first.Scalar() + " has texts already at " + at);
          continue;
        }
        // Noted before the texts are checked, so a gimmick with faulty texts is not also reported
        // below as missing from all files.
        at = r.Where(kv.first);
        const YAML::Node g = kv.second;
        if (!g.IsMap()) {
          r.Error(g, "expected hint and answer");
          continue;
        }
        r.UnknownKeys(g, {"hint", "answer"}, "gimmick " + kv.first.Scalar());
        Gimmick& texts = gimmicks_[static_cast<size_t>(n - 1)];
        for (auto [key, out] : {std::pair{"hint", &texts.hint}, {"answer", &texts.answer}}) {
          if (const YAML::Node t = g[key])
            r.Text(t, *out);
          else
            r.Error(kv.first, "gimmick " + kv.first.Scalar() + " has no " + key);
        }
      }
    }
    // The early continues above skip this line, so they clear ok themselves.
    ok = ok && r.ok;
  }

  // The gimmicks are spread over the rooms, so a gap can be told only after the last file.
  for (int i = 1; i <= kGimmicks; ++i) {
    if (!givenAt[static_cast<size_t>(i - 1)].empty()) continue;
    ok = false;
    if (errors)
      errors->push_back(contentDir +
                        "/rooms: no texts.yaml has the hint and walkthrough of gimmick " +
                        std::to_string(i));
  }
  for (const RoomRemark* remark : asked) {
    // A remark whose lines failed to read was not stored, so it is reported here too, at the place
    // where the code declares it.
    if (Remark(remark->room(), remark->key())) continue;
    ok = false;
    if (errors)
      errors->push_back(std::string(remark->file()) + ":" + std::to_string(remark->line()) +
                        ": no remark \"" + remark->key() + "\" in " + contentDir + "/rooms/" +
                        remark->room() + "/texts.yaml");
  }
  return ok;
}

const std::string& RoomTexts::Hint(int gimmick) const {
  if (gimmick < 1 || gimmick > kGimmicks) return kEmpty;
  return gimmicks_[static_cast<size_t>(gimmick - 1)].hint;
}

const std::string& RoomTexts::Answer(int gimmick) const {
  if (gimmick < 1 || gimmick > kGimmicks) return kEmpty;
  return gimmicks_[static_cast<size_t>(gimmick - 1)].answer;
}

const std::vector<std::string>& RoomTexts::Entry(std::string_view speech) const {
  auto it = entries_.find(speech);
  return it == entries_.end() ? kNoLines : it->second;
}

const std::vector<std::string>* RoomTexts::Remark(std::string_view room,
                                                  std::string_view key) const {
  auto r = remarks_.find(room);
  if (r == remarks_.end()) return nullptr;
  auto k = r->second.find(key);
  return k == r->second.end() ? nullptr : &k->second;
}

const std::vector<std::string>* RoomTexts::Remark(std::string_view roomAndKey) const {
  // Splits at the first slash: "moon/Window" gives "moon" and "Window", while "a/b/c" asks room
  // "a" for "b/c".
  const size_t slash = roomAndKey.find('/');
  if (slash == std::string_view::npos) return nullptr;
  return Remark(roomAndKey.substr(0, slash), roomAndKey.substr(slash + 1));
}

const RoomTexts& RoomTexts::Game() {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RoomTexts>> loaded;  // by content folder
  nw::App* app = nw::App::Current();
  const std::string dir = app ? app->world().resources().contentDir() : nw::DefaultContentDir();
  // Held through the load as well, so callers arriving together load a folder once. The mutex is
  // not recursive: Load must not call Game.
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<RoomTexts>& texts = loaded[dir];
  if (!texts) {
    texts = std::make_unique<RoomTexts>();
    std::vector<std::string> errors;
    // A failed load is kept too: its errors are logged once, and the texts that could be read are
    // served from then on.
    if (!texts->Load(dir, &errors))
      for (const std::string& e : errors) nw::LogError(e);
  }
  return *texts;
}

RoomRemark::RoomRemark(const char* room, const char* key, const char* file, int line)
    : room_(room), key_(key), file_(file), line_(line) {
  Asked().push_back(this);
}

// Leaves the list, so that a later Load does not follow a pointer to a destroyed remark.
RoomRemark::~RoomRemark() {
  auto& asked = Asked();
  asked.erase(std::remove(asked.begin(), asked.end(), this), asked.end());
}

const std::vector<std::string>& RoomRemark::Lines() const {
  // Looked up anew on each call, because Game may answer for another content folder than before.
  if (const auto* lines = RoomTexts::Game().Remark(room_, key_)) return *lines;
  const std::string what = std::string("remark ") + room_ + "/" + key_;
  nw::ReportMissing(what.c_str(), file_, line_);
  return kNoLines;
}

std::vector<const RoomRemark*> RoomRemark::All() {
  return Asked();
}
