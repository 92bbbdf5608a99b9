/*
 * Decodes RIFF/WAVE bytes into interleaved float samples and writes float WAV files. decodeWav
 * walks the chunks, has readFormat check the format and notes where the data lies; samples are
 * converted only after the walk, so the chunks may come in either order. WavWriter puts a header
 * down first, appends frames behind it and rewrites the header after each block. Integers are
 * assembled byte by byte as little-endian, whatever the host's own order.
 */
#include "engine/audio/Wav.h"

#include <cmath>
#include <cstring>

#include "engine/audio/AudioTypes.h"

namespace eng::audio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Counted in frames, not seconds: 48000 * 600 = 28,800,000. It bounds the memory a single sound
// can ask for.
constexpr size_t kMaxFrames = kMaxSoundFrames;

uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift; a top byte of 128 or more shifted as an int
// would run into the sign bit.
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct Format {
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
};

float decodeOne(const unsigned char* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    uint32_t bits = u32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // NaN and infinity become silence, and other values are clamped to [-1, 1].
    return std::isfinite(v) ? std::fmax(-1.f, std::fmin(1.f, v)) : 0.f;
  }
  switch (f.bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
    case 8: return (int(p[0]) - 128) / 128.f;
    case 16: return int16_t(u16(p)) / 32768.f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down spreads the sign:
      // FF FF FF becomes FFFFFF00, then -1.
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      return float(v / 8388608.0);
    }
    default: return float(int32_t(u32(p)) / 2147483648.0);
  }
}

// Returns false so that a check can report and leave in one statement; why may be null.
bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool readFormat(const unsigned char* p, uint32_t size, Format* f, std::string* why) {
  if (size < 16) return fail(why, "format chunk too short");
  f->tag = u16(p);
  f->channels = u16(p + 2);
  f->rate = u32(p + 4);
  f->bits = u16(p + 14);
  if (f->tag == kFormatExtensible) {
    if (size < 40) return fail(why, "extensible format chunk too short");
    f->tag = u16(p + 24);  // first two bytes of the sub-format GUID
  }
  if (f->tag != kFormatPcm && f->tag != kFormatFloat) return fail(why, "not PCM or float samples");
  if (f->channels != 1 && f->channels != 2) return fail(why, "only mono and stereo are supported");
  if (f->rate < 8000 || f->rate > 192000) return fail(why, "sample rate out of range");
  // Besides choosing the decoder, this keeps bits / 8 at 1 or more, which decodeWav relies on when
  // it divides by the frame size.
  const bool pcmOk = f->tag == kFormatPcm && (f->bits == 8 || f->bits == 16 || f->bits == 24 || f->bits == 32);
  if (!pcmOk && !(f->tag == kFormatFloat && f->bits == 32)) return fail(why, "unsupported sample size");
  return true;
}

}  // namespace

std::optional<Sample> decodeWav(const unsigned char* bytes, size_t size, std::string* why) {
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    fail(why, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  Format fmt;
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const unsigned char* chunk = bytes + at;
    const uint32_t declared = u32(chunk + 4);
    // Cannot wrap, because the loop condition leaves at least the 8 header bytes.
    const size_t room = size - at - 8;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (declared > room) {
        fail(why, "format chunk cut off");
        return std::nullopt;
      }
      if (!readFormat(chunk + 8, declared, &fmt, why)) return std::nullopt;
      haveFormat = true;
    } else if (isData && !data) {
      // The first data chunk counts; later ones are stepped over.
      data = chunk + 8;
      dataSize = declared > room ? room : declared;  // a cut-off file keeps what it has
    }
    if (declared > room) break;
    // Chunks are padded to an even length, so a chunk declaring 5 bytes moves on by 8 + 5 + 1 =
    // 14.
    at += 8 + size_t(declared) + (declared & 1u);
  }
  if (!haveFormat) {
    fail(why, "no format chunk");
    return std::nullopt;
  }
  const size_t frameBytes = size_t(fmt.channels) * (fmt.bits / 8);
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames. A
  // missing data chunk and an empty one both end up as 0.
  const size_t frames = data ? dataSize / frameBytes : 0;
  if (frames == 0) {
    fail(why, "no audio data");
    return std::nullopt;
  }
  if (frames > kMaxFrames) {
    fail(why, "sound longer than ten minutes");
    return std::nullopt;
  }
  Sample s;
  s.rate = int(fmt.rate);
  s.channels = fmt.channels;
  s.data.resize(frames * fmt.channels);
  const size_t step = fmt.bits / 8;
  for (size_t i = 0; i < s.data.size(); ++i) s.data[i] = decodeOne(data + i * step, fmt);
  return s;
}

// ---------------------------------------------------------------------------

namespace {
void put16(unsigned char* p, uint16_t v) { p[0] = v & 0xff; p[1] = v >> 8; }
void put32(unsigned char* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xff; }
}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  frames_ = 0;
  if (!file_) return false;
  // Writes a header for zero frames, so the file is well formed before any sound arrives.
  patchHeader();
  return true;
}

void WavWriter::write(const float* stereo, size_t frames) {
  if (!file_ || frames == 0) return;
  // patchHeader leaves the position just behind the header; without this seek the next block would
  // overwrite the first samples.
  std::fseek(file_, 0, SEEK_END);
  // Little-endian float32 on every platform we build for; keep it explicit anyway.
  std::vector<unsigned char> buf(frames * kChannels * 4);
  for (size_t i = 0; i < frames * kChannels; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &stereo[i], 4);
    put32(&buf[i * 4], bits);
  }
  std::fwrite(buf.data(), 1, buf.size(), file_);
  frames_ += frames;
  patchHeader();
}

void WavWriter::patchHeader() {
  const uint64_t dataBytes64 = frames_ * kChannels * 4;
  const uint32_t dataBytes = dataBytes64 > 0xFFFFFFF0u ? 0xFFFFFFF0u : uint32_t(dataBytes64);
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. Ten stereo
  // frames are 80 data bytes, so the two size fields hold 116 and 80.
  put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, kFormatFloat);
  put16(h + 22, kChannels);
  put32(h + 24, kSampleRate);
  put32(h + 28, kSampleRate * kChannels * 4);
  put16(h + 32, kChannels * 4);
  put16(h + 34, 32);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, dataBytes);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  std::fflush(file_);
}

void WavWriter::close() {
  if (!file_) return;
  std::fclose(file_);
  // Clearing the pointer lets close run again, as it does from open and from the destructor.
  file_ = nullptr;
}

}  // namespace eng::audio
