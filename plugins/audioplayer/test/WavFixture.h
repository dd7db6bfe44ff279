#pragma once

// A WAV file of silence (8 kHz, mono, 16 bit) of the given length, made at
// test time.

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace audiotest {

inline void writeWav(const std::filesystem::path& file, double seconds) {
  const auto samples = static_cast<std::uint32_t>(8000 * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(0);
}

}  // namespace audiotest
