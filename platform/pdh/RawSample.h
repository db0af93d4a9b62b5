#pragma once
// The file form of a raw sample: 40 bytes, little-endian.
//   0   status              u32
//   4   padding             4 bytes, 0
//   8   time stamp          u64  file time (low 32 bits first)
//   16  first value         i64
//   24  second value        i64
//   32  multi count         u32
//   36  padding             4 bytes, 0
// Pure; thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pdh/PdhApi.h"

namespace tw::pdh {

inline constexpr std::size_t kRawSampleSize = 40;

std::string EncodeRawSample(const RawCounter& sample);
// `bytes` holds at least kRawSampleSize bytes.
RawCounter DecodeRawSample(std::string_view bytes);

} // namespace tw::pdh
