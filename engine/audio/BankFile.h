#pragma once
// The text bank format (docs/audio.md): buses, and events by path with their
// sounds, loop flags, volumes, fade-out, parameters and which sound plays for
// which parameter range. parseBank only reads text; it never touches files,
// so the fuzz target and the tests can feed it anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::audio {

struct BusDef {
  std::string path;
  std::string parent;  // empty: the master bus
  float volume = 1;
};

struct ParameterDef {
  std::string name;
  float minimum = 0, maximum = 1, initial = 0;
};

// A sound plays while every condition holds: minimum <= value < maximum.
struct Condition {
  int parameter = 0;  // index into EventDef::parameters
  float minimum = 0, maximum = 0;
};

struct SoundDef {
  std::string file;  // asset path of a WAV file
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  std::vector<Condition> when;
};

// What a playing instance does when a parameter changes the chosen sounds.
enum class OnChange { HOLD, CUT, CROSSFADE };

struct EventDef {
  std::string path;
  std::string bus;  // empty: the master bus
  float volume = 1;
  float fadeOut = 0;  // seconds of a stop that allows fade-out
  OnChange onChange = OnChange::HOLD;
  float crossfade = 0;
  std::vector<ParameterDef> parameters;
  std::vector<SoundDef> sounds;
  bool loops() const;
};

struct BankDef {
  std::vector<BusDef> buses;
  std::vector<EventDef> events;
};

struct BankError {
  int line = 0;
  std::string message;
};

// Limits that keep a hostile file from costing much.
constexpr size_t kMaxBankBytes = 1u << 20;
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kMaxEventsPerBank = 4096;
constexpr size_t kMaxBusesPerBank = 64;
constexpr size_t kMaxSoundsPerEvent = 64;
constexpr size_t kMaxParametersPerEvent = 8;
constexpr size_t kMaxConditionsPerSound = 8;
constexpr size_t kMaxPathBytes = 256;

std::optional<BankDef> parseBank(const std::string& text, BankError* error);

// Paths are looked up without regard to letter case ("bus:/" and "Bus:/FX").
std::string pathKey(const std::string& path);
// The same key written into `out` (its memory reused).
void pathKeyInto(std::string_view path, std::string& out);

}  // namespace eng::audio
