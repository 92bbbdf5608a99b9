#pragma once
// Shared vocabulary of the audio layer: result codes, stop modes and the
// mixer's fixed output format.

namespace eng::audio {

// Every call of the studio-audio API reports one of these; nothing throws.
enum class Result {
  OK = 0,
  ERR_INVALID_HANDLE,     // the object was released or never existed
  ERR_INVALID_PARAM,      // bad argument (unknown parameter index, negative volume, ...)
  ERR_NOT_INITIALIZED,    // the system has not been initialised
  ERR_INITIALIZED,        // initialise called twice
  ERR_HEADER_MISMATCH,    // create() with a header version we do not speak
  ERR_FILE_NOTFOUND,      // a bank file is missing
  ERR_FILE_BAD,           // a bank file is malformed
  ERR_BANK_ALREADY_LOADED,
  ERR_EVENT_NOTFOUND,
  ERR_BUS_NOTFOUND,
  ERR_OUTPUT_INIT,        // no output device could be opened
};

const char* resultName(Result r);

enum class StopMode { ALLOWFADEOUT, IMMEDIATE };

enum class PlaybackState { PLAYING, STOPPING, STOPPED };

// The mixer always runs at this rate, in interleaved stereo float.
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
// Frames a pulled device (null, capture) renders per System::update: one 1/60 s frame.
constexpr int kFramesPerUpdate = kSampleRate / 60;

// The header version the game passes to System::create.
constexpr unsigned kHeaderVersion = 0x10903;

}  // namespace eng::audio
