/*
 * Sends every log line through Emit, which picks one of three places in turn: the calling thread's
 * hold list, the sink, or stderr. The hold list belongs to one thread, while the sink and the
 * missing hook are shared by the whole process. HoldLog and LogCapture each swap their target in
 * and put the former one back when destroyed, so nested ones must end in reverse order.
 */
#include "platform/services/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace nw {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
thread_local std::vector<HeldLine>* t_held = nullptr;
void Emit(LogLevel level, const std::string& line) {
  if (t_held) {
    t_held->push_back({level, line});
    return;
  }
  if (Sink()) {
    Sink()(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error     ? "[error] "
                       : level == LogLevel::Warning ? "[warn] "
                                                    : "";
  std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}
MissingHook& MissingHookSlot() {
  static MissingHook hook;
  return hook;
}
}  // namespace

void Log(const std::string& line) {
  Emit(LogLevel::Info, line);
}
void LogWarning(const std::string& line) {
  Emit(LogLevel::Warning, line);
}
void LogError(const std::string& line) {
  Emit(LogLevel::Error, line);
}
void SetLogSink(LogSink sink) {
  Sink() = std::move(sink);
}

HoldLog::HoldLog(std::vector<HeldLine>& into) : previous_(std::exchange(t_held, &into)) {}
HoldLog::~HoldLog() {
  t_held = previous_;
}
void SendOut(const std::vector<HeldLine>& lines) {
  // Goes through Emit, so under an outer HoldLog on this thread the lines move to that list.
  for (const HeldLine& l : lines) Emit(l.level, l.line);
}

void ReportMissing(const char* what, const char* file, int line) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, int>> reported;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(mutex);
    first = reported.emplace(file, line).second;
  }
  // Logged after the lock is released, so a sink that itself reports something missing does not
  // block on it.
  if (first) LogError(std::string(file) + ":" + std::to_string(line) + ": missing " + what);
  if (MissingHookSlot()) MissingHookSlot()(what, file, line);
}

MissingHook SetMissingHook(MissingHook hook) {
  return std::exchange(MissingHookSlot(), std::move(hook));
}

LogCapture::LogCapture() : previous_(Sink()) {
  Sink() = [this](LogLevel, const std::string& line) { lines_.push_back(line); };
}
LogCapture::~LogCapture() {
  Sink() = previous_;
}
bool LogCapture::Contains(const std::string& part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace nw
