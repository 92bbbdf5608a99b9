#pragma once
// Entry points shared by the fuzz targets (fuzz/studio_fuzz.cpp,
// fuzz/particle_fuzz.cpp) and the bounded fuzz run of the tests: read
// arbitrary bytes, build what they describe, step it a few frames.
#include <cstddef>
#include <cstdint>

namespace eng {

void fuzzStudioInput(const uint8_t* data, size_t size);
void fuzzParticleInput(const uint8_t* data, size_t size);

}  // namespace eng
