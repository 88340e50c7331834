// Debug log. Lines go to stderr and to an optional sink so tests can read them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace nw {

enum class LogLevel { Info, Warning, Error };

void Log(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

// Replaces where log lines go (nullptr restores stderr). Used by tests and the app.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink);

// While one is alive, the lines its thread logs are kept in `into` instead of going out: work
// done on a worker holds its lines so, and the thread that owns the sink (tests read the lines
// there) sends them out with SendOut once the work is done.
struct HeldLine {
  LogLevel level;
  std::string line;
};
class HoldLog {
 public:
  explicit HoldLog(std::vector<HeldLine>& into);
  ~HoldLog();
  HoldLog(const HoldLog&) = delete;
  HoldLog& operator=(const HoldLog&) = delete;

 private:
  std::vector<HeldLine>* previous_;
};
void SendOut(const std::vector<HeldLine>& lines);

// A manager, hub or object the code needs is missing: a fault of the code or the content, never
// a state to carry on in quietly. NW_NEED(p) returns from the function when p is null (NW_NEED(p,
// value) returns value), after an error line naming it with its file and line, once per place:
//   NW_NEED(M_Audio::instance);
//   M_Audio::instance->SoundSE(clip);
// Where an absence is normal (a test scene without a banner, say), test for it plainly and say
// so there.
#define NW_NEED(ptr, ...)                            \
  do {                                               \
    if (!(ptr)) {                                    \
      ::nw::ReportMissing(#ptr, __FILE__, __LINE__); \
      return __VA_ARGS__;                            \
    }                                                \
  } while (0)

// The same inside a coroutine (nw::Co), which ends with co_return.
#define NW_CO_NEED(ptr)                              \
  do {                                               \
    if (!(ptr)) {                                    \
      ::nw::ReportMissing(#ptr, __FILE__, __LINE__); \
      co_return;                                     \
    }                                                \
  } while (0)

void ReportMissing(const char* what, const char* file, int line);
// Told of every report, logged or not (the tests fail on each); returns the hook it replaces.
using MissingHook = std::function<void(const char* what, const char* file, int line)>;
MissingHook SetMissingHook(MissingHook hook);

// Captures every log line while alive; restores the previous sink when destroyed.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& part) const;

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace nw
