// Loading a bank file: parse it, decode its sounds, then register its buses
// and events. Every problem gives one log line naming the bank's file (and
// the event and sound file when there is one); a bad bank or a bad sound
// never stops the rest of the program, the events concerned just stay
// unknown. An unknown bus is named once, and not at all after a bank failed
// to load (its line has said why the buses are missing).
#include <algorithm>

#include "engine/audio/Core.h"
#include "engine/audio/Ogg.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng::audio {

bool Core::loadSounds(EventRec& rec, const std::string& bankName) {
  const char* bank = bankName.c_str();
  const char* event = rec.def.path.c_str();
  for (const SoundDef& s : rec.def.sounds) {
    const std::string full = FileUtils::fullPath(s.file);
    auto cached = sampleCache.find(full);
    if (cached != sampleCache.end()) {
      rec.samples.push_back(cached->second);
      continue;
    }
    if (full.empty() || !FileUtils::exists(s.file)) {
      logError("audio: bank %s: event %s: sound file not found: %s (the event is not loaded)", bank, event, s.file.c_str());
      return false;
    }
    auto bytes = FileUtils::readBytes(s.file);
    if (!bytes) return false;  // FileUtils has said why
    std::string why;
    auto sample = decodeSound(std::move(*bytes), &why);
    if (!sample) {
      logError("audio: bank %s: event %s: cannot decode %s: %s (the event is not loaded)", bank, event, s.file.c_str(),
               why.c_str());
      return false;
    }
    auto shared = std::make_shared<const Sample>(std::move(*sample));
    sampleCache[full] = shared;
    rec.samples.push_back(std::move(shared));
  }
  return true;
}

namespace {
bool reportUnknownBus(Core& core, const std::string& bus) {
  return core.failedBanks.empty() && core.reportedUnknown.insert("bus " + bus).second;
}
}  // namespace

int Core::addBuses(const BankDef& def, const std::string& bankName) {
  int added = 0;
  for (const BusDef& b : def.buses) {
    const std::string key = pathKey(b.path);
    if (busByKey.count(key)) continue;  // declared by an earlier bank
    BusState s;
    s.path = b.path;
    s.volume = b.volume;
    s.parent = 0;
    if (!b.parent.empty()) {
      auto p = busByKey.find(pathKey(b.parent));
      if (p != busByKey.end()) s.parent = p->second;
      else if (reportUnknownBus(*this, b.parent))
        logError("audio: bank %s: bus %s: unknown parent %s (placed under the master bus)", bankName.c_str(),
                 b.path.c_str(), b.parent.c_str());
    }
    busByKey[key] = int(buses.size());
    buses.push_back(std::move(s));
    ++added;
  }
  return added;
}

Result Core::loadBank(const std::string& path, int* bankIndex) {
  std::lock_guard<std::mutex> loading(loadMutex);
  const std::string full = FileUtils::fullPath(path);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (std::find(banks.begin(), banks.end(), full) != banks.end()) return Result::ERR_BANK_ALREADY_LOADED;
  }
  // Lines name the file as it is on disk, not the game's name for it.
  const std::string& shown = full.empty() ? path : full;
  if (full.empty() || !FileUtils::exists(path)) {
    logError("audio: bank not found: %s", shown.c_str());
    failedBanks.push_back(shown);
    return Result::ERR_FILE_NOTFOUND;
  }
  auto text = FileUtils::readText(path);
  if (!text) {
    failedBanks.push_back(shown);
    return Result::ERR_FILE_NOTFOUND;
  }
  BankError error;
  auto def = parseBank(*text, &error);
  if (!def) {
    logError("audio: bad bank %s, line %d: %s (none of its events or buses load)", shown.c_str(), error.line,
             error.message.c_str());
    failedBanks.push_back(shown);
    return Result::ERR_FILE_BAD;
  }

  // Decoding happens without the mixing lock, so a playing device never waits on file reads.
  std::vector<EventRec> ready;
  for (EventDef& e : def->events) {
    EventRec rec;
    rec.def = std::move(e);
    rec.bank = shown;
    if (loadSounds(rec, shown)) ready.push_back(std::move(rec));
  }

  std::lock_guard<std::mutex> lock(mutex);
  addBuses(*def, shown);
  int count = 0;
  for (EventRec& rec : ready) {
    const std::string key = pathKey(rec.def.path);
    if (eventByKey.count(key)) {
      logError("audio: bank %s: event %s is already loaded from %s (kept the first)", shown.c_str(),
               rec.def.path.c_str(), events[eventByKey[key]].bank.c_str());
      continue;
    }
    if (!rec.def.bus.empty()) {
      auto b = busByKey.find(pathKey(rec.def.bus));
      if (b != busByKey.end()) rec.bus = b->second;
      else if (reportUnknownBus(*this, rec.def.bus))
        logError("audio: bank %s: event %s: unknown bus %s (it and any other event on it play on the master bus)",
                 shown.c_str(), rec.def.path.c_str(), rec.def.bus.c_str());
    }
    eventByKey[key] = int(events.size());
    events.push_back(std::move(rec));
    ++count;
  }
  banks.push_back(full);
  bankEventCount.push_back(count);
  *bankIndex = int(banks.size()) - 1;
  return Result::OK;
}

}  // namespace eng::audio
