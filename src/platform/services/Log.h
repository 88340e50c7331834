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
