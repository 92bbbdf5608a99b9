#pragma once
// One logger for the whole program. Lines go to stderr as
// "[level] message"; tests may capture them with setSink.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

class Log {
 public:
  static void setLevel(LogLevel l);
  static LogLevel level();
  // Replace the output (nullptr restores stderr). The sink gets the level and the bare message.
  static void setSink(std::function<void(LogLevel, const std::string&)> sink);
  static void write(LogLevel l, const std::string& msg);
};

void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Text from outside (files, the command line) as it may be shown in a line:
// control bytes become \xNN, so none reaches the terminal raw.
std::string printable(const std::string& text);

}  // namespace eng
