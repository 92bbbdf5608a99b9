/*
 * Formats printf-style messages and hands each to the installed sink or, without one, to stderr.
 * The macro-made log functions pass their arguments to vlog, which formats them and calls
 * Log::write. Level and sink are process-wide.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
LogLevel g_level = LogLevel::Info;
std::function<void(LogLevel, const std::string&)> g_sink;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
    default: return "";
  }
}

void vlog(LogLevel l, const char* fmt, va_list ap) {
  // Tested before formatting so a dropped message costs little; write tests again because it can
  // be called directly.
  if (l < g_level) return;
  va_list copy;
  // Measuring uses up an argument list, so it works on a copy. "ab" measures 2 and gets a buffer
  // of 3; a formatting error yields an empty message.
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::vector<char> buf(n > 0 ? n + 1 : 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, ap);
  Log::write(l, std::string(buf.data()));
}
}  // namespace

void Log::setLevel(LogLevel l) { g_level = l; }
LogLevel Log::level() { return g_level; }
void Log::setSink(std::function<void(LogLevel, const std::string&)> sink) { g_sink = std::move(sink); }

void Log::write(LogLevel l, const std::string& msg) {
  if (l < g_level) return;
  if (g_sink) {
    g_sink(l, msg);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", levelName(l), msg.c_str());
}

#define VEL_LOG_FN(name, lvl)            \
  void name(const char* fmt, ...) {      \
    va_list ap;                          \
    va_start(ap, fmt);                   \
    vlog(lvl, fmt, ap);                  \
    va_end(ap);                          \
  }
VEL_LOG_FN(logDebug, LogLevel::Debug)
VEL_LOG_FN(logInfo, LogLevel::Info)
VEL_LOG_FN(logWarn, LogLevel::Warn)
VEL_LOG_FN(logError, LogLevel::Error)

std::string printable(const std::string& text) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up pass through instead of comparing as negative. A
  // newline becomes \x0a.
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += char(c);
      continue;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
  }
  return out;
}

}  // namespace eng
