#pragma once
// The program's options, parsed once in main and readable by start-up code
// ("--area town --level 3"). Options are "--name value" or "--name" flags;
// repeated options keep every value in order.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class CommandLine {
 public:
  static CommandLine& instance();
  // flags: names that take no value. Every other option takes one.
  // Returns false (with an error message) on a missing value.
  bool parse(int argc, const char* const* argv, const std::vector<std::string>& flags, std::string* error);
  bool has(const std::string& name) const;
  std::optional<std::string> get(const std::string& name) const;
  std::vector<std::string> getAll(const std::string& name) const;
  // The option as an integer; nullopt when absent or not a number.
  std::optional<long> getInt(const std::string& name) const;
  void set(const std::string& name, const std::string& value);
  // The first option given that is not in `known`, if any.
  std::optional<std::string> unknownOption(const std::vector<std::string>& known) const;
  void clear() { options_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
};

}  // namespace eng
