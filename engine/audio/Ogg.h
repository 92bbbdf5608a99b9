#pragma once
// Ogg Vorbis sounds (libvorbisfile), read from bytes in memory: decoded whole
// for short sounds, or left compressed and decoded as they play for long ones
// (music, ambience beds). decodeSound picks the reader by the file's content.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace eng::audio {

// Sounds longer than this (in seconds) stay compressed and stream.
constexpr double kStreamAboveSeconds = 8.0;

bool isOgg(const unsigned char* bytes, size_t size);

// A WAV or an Ogg Vorbis file; Ogg files longer than kStreamAboveSeconds come
// back streamed (Sample::encoded holds the bytes). Mono or stereo, 8-192 kHz,
// at most ten minutes. A stream that breaks off part-way is cut there. On
// failure returns nullopt and puts the reason in *why.
std::optional<Sample> decodeSound(std::vector<unsigned char> bytes, std::string* why);

// Decodes a whole Ogg Vorbis file.
std::optional<Sample> decodeOgg(const unsigned char* bytes, size_t size, std::string* why);

// One voice's decoder over a streamed sample. Frames are numbered on from
// the start of the sound; a looping stream goes on past the end with the
// sound's first frame again, so frame n is frame n % length of the sound.
class OggStream {
 public:
  OggStream(std::shared_ptr<const std::vector<unsigned char>> bytes, bool loop);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  bool ok() const { return file_ != nullptr; }
  // Makes frames [from, to) readable through frame(); frames before `from`
  // are dropped. Returns the end of what is available (less than `to` only at
  // the end of a sound that does not loop, or when the stream breaks).
  // Runs on the mixing thread: the buffer was sized at construction and
  // does not grow for spans up to kMaxSpan.
  size_t fill(size_t from, size_t to);
  // One sample of a frame made readable by the last fill.
  float at(size_t frame, int channel) const { return buf_[(frame - start_) * size_t(channels_) + size_t(channel)]; }

  static constexpr size_t kMaxSpan = 4096;

 private:
  bool decodeMore();
  std::shared_ptr<const std::vector<unsigned char>> bytes_;
  struct Reader;
  std::unique_ptr<Reader> reader_;
  void* file_ = nullptr;  // OggVorbis_File
  int channels_ = 1;
  bool loop_ = false, ended_ = false;
  std::vector<float> buf_;  // frames [start_, start_ + buf_.size() / channels_)
  size_t start_ = 0;
};

}  // namespace eng::audio
