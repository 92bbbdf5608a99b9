/*
 * Collects the options as name and value pairs in the order given and answers lookups by scanning
 * that list. Values set by code are appended to the same list, so they override parsed ones in get
 * and getInt.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

CommandLine& CommandLine::instance() {
  static CommandLine c;
  return c;
}

bool CommandLine::parse(int argc, const char* const* argv, const std::vector<std::string>& flags, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      if (error) *error = "unexpected argument '" + a + "'";
      return false;
    }
    std::string name = a.substr(2);
    auto eq = name.find('=');
    if (eq != std::string::npos) {
      // Splits at the first '=', so "--a=b=c" stores "b=c" under "a". This form is tried before
      // the flag list, so even a flag can carry a value.
      options_.emplace_back(name.substr(0, eq), name.substr(eq + 1));
      continue;
    }
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      options_.emplace_back(name, "");
      continue;
    }
    if (i + 1 >= argc) {
      if (error) *error = "option --" + name + " needs a value";
      return false;
    }
    // The next argument is taken as it stands, which lets "--level -3" work.
    options_.emplace_back(name, argv[++i]);
  }
  return true;
}

bool CommandLine::has(const std::string& name) const {
  return std::any_of(options_.begin(), options_.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> CommandLine::get(const std::string& name) const {
  // Searched from the back: after "--level 2 --level 3" the answer is "3".
  for (auto it = options_.rbegin(); it != options_.rend(); ++it)
    if (it->first == name) return it->second;
  return std::nullopt;
}

std::vector<std::string> CommandLine::getAll(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& o : options_)
    if (o.first == name) out.push_back(o.second);
  return out;
}

std::optional<long> CommandLine::getInt(const std::string& name) const {
  auto v = get(name);
  // An empty value, as flags have, would otherwise pass the end check below and count as 0.
  if (!v || v->empty()) return std::nullopt;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  // "12x" stops at the 'x' and is refused whole.
  if (!end || *end != '\0') return std::nullopt;
  return n;
}

std::optional<std::string> CommandLine::unknownOption(const std::vector<std::string>& known) const {
  for (const auto& o : options_)
    if (std::find(known.begin(), known.end(), o.first) == known.end()) return o.first;
  return std::nullopt;
}

void CommandLine::set(const std::string& name, const std::string& value) { options_.emplace_back(name, value); }

}  // namespace eng
