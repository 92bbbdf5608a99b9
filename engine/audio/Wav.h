#pragma once
// WAV files: a tolerant decoder for the sounds the banks name, and a
// streaming writer for the capture device.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::audio {

// A sound ready to play: interleaved float frames in [-1, 1], one or two
// channels, decoded at load; or, for a long compressed sound, the file's
// bytes, decoded while it plays (each voice has its own decoder).
struct Sample {
  int rate = 0;
  int channels = 0;
  std::vector<float> data;
  std::shared_ptr<const std::vector<unsigned char>> encoded;  // streamed (Ogg Vorbis) when set
  size_t streamFrames = 0;                                    // length of a streamed sound
  bool streamed() const { return encoded != nullptr; }
  size_t frames() const { return streamed() ? streamFrames : channels ? data.size() / size_t(channels) : 0; }
};

// The longest sound a file may hold: ten minutes at the mixer rate.
constexpr size_t kMaxSoundFrames = size_t(48000) * 600;

// Accepts RIFF/WAVE with PCM 8/16/24/32-bit or 32-bit float (plain or
// extensible header), mono or stereo, 8-192 kHz. A data chunk that claims more
// than the file holds is cut to what is there. On failure returns nullopt and
// puts the reason in *why.
std::optional<Sample> decodeWav(const unsigned char* bytes, size_t size, std::string* why);

// Writes 32-bit float stereo at kSampleRate. The header is kept current after
// every write, so the file is valid even if the program stops abruptly.
class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  bool open(const std::string& path);
  void write(const float* stereo, size_t frames);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  uint64_t framesWritten() const { return frames_; }

 private:
  void patchHeader();
  std::FILE* file_ = nullptr;
  uint64_t frames_ = 0;
};

}  // namespace eng::audio
