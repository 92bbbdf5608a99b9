#pragma once
// Ogg Vorbis files made in the test (libvorbisenc), so the tests need no
// encoder tool and can shape exactly the sound they check.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {

// Encodes interleaved float frames (channels 1 or 2) at quality 0.4.
inline std::string encodeOgg(const std::vector<float>& frames, int channels, int rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::string out;
  auto flush = [&](bool all) {
    ogg_page og;
    while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
      out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    }
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  flush(true);
  const size_t total = frames.size() / size_t(channels);
  for (size_t done = 0;;) {
    const size_t n = std::min<size_t>(1024, total - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = frames[(done + i) * size_t(channels) + size_t(c)];
    }
    vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end
    done += n;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        flush(false);
      }
    }
    if (n == 0) break;
  }
  flush(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A sine of `hz` for `seconds`; on two channels the right one is `rightGain` times the left.
inline std::vector<float> sine(double hz, double seconds, int rate, int channels = 1, float rightGain = 1) {
  std::vector<float> out;
  const size_t n = size_t(seconds * rate);
  for (size_t i = 0; i < n; ++i) {
    const float v = 0.5f * float(std::sin(2 * M_PI * hz * double(i) / rate));
    out.push_back(v);
    if (channels == 2) out.push_back(v * rightGain);
  }
  return out;
}

}  // namespace audiotest
