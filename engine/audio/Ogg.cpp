/*
 * Reads Ogg Vorbis data from memory through libvorbisfile, either whole or piece by piece. Both
 * ways start with open, which refuses files the mixer can't play, and pass each sample through
 * clean. decodeSound compares the length with the streaming limit and returns either decoded
 * samples or the compressed bytes. For the latter, an OggStream keeps a sliding buffer of decoded
 * frames: fill drops old frames at the front and calls decodeMore to append new ones.
 */
#include "engine/audio/Ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::audio {

namespace {

constexpr long kChunk = 1024;  // frames asked of the decoder at a time

// libvorbisfile reads through these callbacks from bytes in memory.
struct Memory {
  // Not owned: the bytes must outlive the decoder that reads them. pos never goes past size, which
  // keeps the subtraction in readMem from wrapping.
  const unsigned char* data = nullptr;
  size_t size = 0, pos = 0;
};

size_t readMem(void* out, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  if (size == 0) return 0;
  // Whole items only, as with fread: with 10 bytes left and items of 4, a request for 3 returns 2
  // and moves pos by 8.
  const size_t n = std::min(count, (m->size - m->pos) / size);
  std::memcpy(out, m->data + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int seekMem(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->size);
  const ogg_int64_t to = base + offset;
  // A position equal to size is allowed, since the library seeks to the end to find the length. A
  // refused seek leaves pos where it was.
  if (to < 0 || to > ogg_int64_t(m->size)) return -1;
  m->pos = size_t(to);
  return 0;
}

long tellMem(void* src) { return long(static_cast<Memory*>(src)->pos); }

// The null entry is the close callback: the library has nothing to close, as the bytes belong to
// the caller.
const ov_callbacks kCallbacks = {readMem, seekMem, nullptr, tellMem};

bool fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

float clean(float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; }

// Opens a file and checks what the mixer can play. The caller clears `vf` on success.
bool open(OggVorbis_File* vf, Memory* m, int* channels, int* rate, size_t* frames, std::string* why) {
  if (ov_open_callbacks(m, vf, nullptr, 0, kCallbacks) != 0) return fail(why, "not an Ogg Vorbis stream");
  const vorbis_info* info = ov_info(vf, -1);
  const ogg_int64_t total = ov_pcm_total(vf, -1);
  std::string bad;
  if (!info) bad = "no stream information";
  else if (info->channels != 1 && info->channels != 2) bad = "only mono and stereo are supported";
  else if (info->rate < 8000 || info->rate > 192000) bad = "sample rate out of range";
  else if (total < 0) bad = "length unknown";
  else if (size_t(total) > kMaxSoundFrames) bad = "longer than ten minutes";
  // The file is already open here, so it must be cleared before failing; callers do not clear
  // after a false return.
  if (!bad.empty()) {
    ov_clear(vf);
    return fail(why, bad);
  }
  *channels = info->channels;
  *rate = int(info->rate);
  *frames = size_t(total);
  return true;
}

}  // namespace

bool isOgg(const unsigned char* bytes, size_t size) { return size >= 4 && std::memcmp(bytes, "OggS", 4) == 0; }

std::optional<Sample> decodeOgg(const unsigned char* bytes, size_t size, std::string* why) {
  Memory m{bytes, size, 0};
  OggVorbis_File vf;
  Sample s;
  size_t total = 0;
  if (!open(&vf, &m, &s.channels, &s.rate, &total, why)) return std::nullopt;
  // Reserves the stated length at once, so that appending need not reallocate along the way.
  s.data.reserve(total * size_t(s.channels));
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, kChunk, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (n <= 0) break;           // the end, or a break: keep what came before
    if (s.data.size() / size_t(s.channels) + size_t(n) > kMaxSoundFrames) break;
    // The decoder gives one array per channel; the samples are stored interleaved, left before
    // right.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < s.channels; ++c) s.data.push_back(clean(pcm[c][i]));
  }
  ov_clear(&vf);
  if (s.data.empty()) {
    fail(why, "no audio in the stream");
    return std::nullopt;
  }
  return s;
}

std::optional<Sample> decodeSound(std::vector<unsigned char> bytes, std::string* why) {
  if (!isOgg(bytes.data(), bytes.size())) return decodeWav(bytes.data(), bytes.size(), why);
  Memory m{bytes.data(), bytes.size(), 0};
  OggVorbis_File vf;
  Sample s;
  size_t total = 0;
  if (!open(&vf, &m, &s.channels, &s.rate, &total, why)) return std::nullopt;
  ov_clear(&vf);
  // At 44100 Hz the limit is 352800 frames: a sound of exactly that length is decoded whole, one
  // frame more is streamed.
  if (double(total) <= kStreamAboveSeconds * s.rate) return decodeOgg(bytes.data(), bytes.size(), why);
  if (total == 0) {
    fail(why, "no audio in the stream");
    return std::nullopt;
  }
  s.streamFrames = total;
  s.encoded = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
  return s;
}

// --- OggStream ---------------------------------------------------------------

struct OggStream::Reader {
  Memory memory;
  OggVorbis_File vf;
};

OggStream::OggStream(std::shared_ptr<const std::vector<unsigned char>> bytes, bool loop)
    : bytes_(std::move(bytes)), reader_(std::make_unique<Reader>()), loop_(loop) {
  if (!bytes_) return;
  reader_->memory = Memory{bytes_->data(), bytes_->size(), 0};
  int rate = 0;
  size_t total = 0;
  // On failure file_ stays null, which makes ok() false and tells the destructor that there is
  // nothing to clear.
  if (!open(&reader_->vf, &reader_->memory, &channels_, &rate, &total, nullptr)) return;
  file_ = &reader_->vf;
  buf_.reserve((kMaxSpan + 2 * kChunk) * size_t(channels_));
}

OggStream::~OggStream() {
  if (file_) ov_clear(&reader_->vf);
}

bool OggStream::decodeMore() {
  if (!file_ || ended_) return false;
  const size_t room = buf_.capacity() / size_t(channels_) - buf_.size() / size_t(channels_);
  // Never asks for more than fits in the reserved capacity, so push_back does not allocate. A full
  // buffer returns false without setting ended_, so decoding can go on once fill has dropped
  // frames.
  const long want = long(std::min<size_t>(size_t(kChunk), room));
  if (want <= 0) return false;
  // The limit on attempts keeps a loop that yields no frames from spinning forever.
  for (int attempt = 0; attempt < 4; ++attempt) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&reader_->vf, &pcm, int(want), &section);
    if (n == OV_HOLE) continue;
    if (n > 0) {
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels_; ++c) buf_.push_back(clean(pcm[c][i]));
      return true;
    }
    // The end of the sound (or a break in it): a loop starts over, anything else ends.
    if (!loop_ || ov_pcm_seek(&reader_->vf, 0) != 0) break;
  }
  ended_ = true;
  return false;
}

size_t OggStream::fill(size_t from, size_t to) {
  const size_t have = start_ + buf_.size() / size_t(channels_);
  if (from > start_) {
    // Drops at most what is buffered. With frames 100 to 500 held and from = 300, 200 frames go
    // and start_ becomes 300. Erasing keeps the capacity.
    const size_t drop = std::min(from, have) - start_;
    buf_.erase(buf_.begin(), buf_.begin() + std::ptrdiff_t(drop * size_t(channels_)));
    start_ += drop;
  }
  while (start_ + buf_.size() / size_t(channels_) < to && decodeMore()) {
  }
  return start_ + buf_.size() / size_t(channels_);
}

}  // namespace eng::audio
