#pragma once
// Decoding of a tile layer's <data> text: CSV, or base64 of little-endian
// 32-bit GIDs, optionally zlib- or gzip-compressed. Each decoder produces
// exactly `count` GIDs or says what is wrong; output never grows past `count`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// "" on success, otherwise a short description of the fault.
std::string decodeTMXCsv(std::string_view text, size_t count, std::vector<uint32_t>& out);
// compression: "" (none), "zlib" or "gzip".
std::string decodeTMXBase64(std::string_view text, std::string_view compression, size_t count,
                            std::vector<uint32_t>& out);

}  // namespace eng
