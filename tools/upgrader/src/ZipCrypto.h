#pragma once

// Traditional zip encryption (the one zip readers everywhere know): three
// keys driven by the password and the plain text. The system's zip library
// is built without it, so the package writer brings its own (the reader
// decrypts through libarchive).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

class ZipCrypto {
 public:
  // The encrypted header in front of every encrypted entry.
  static constexpr std::size_t headerSize = 12;

  explicit ZipCrypto(const std::string& password) : table_(get_crc_table()) {
    for (const char c : password) {
      update(static_cast<unsigned char>(c));
    }
  }
  unsigned char decrypt(unsigned char cipher) {
    const auto plain = static_cast<unsigned char>(cipher ^ streamByte());
    update(plain);
    return plain;
  }
  unsigned char encrypt(unsigned char plain) {
    const auto cipher = static_cast<unsigned char>(plain ^ streamByte());
    update(plain);
    return cipher;
  }

 private:
  unsigned char streamByte() const {
    const std::uint32_t temp = (keys_[2] & 0xffff) | 2;
    return static_cast<unsigned char>(((temp * (temp ^ 1)) >> 8) & 0xff);
  }
  std::uint32_t crc(std::uint32_t value, unsigned char byte) const {
    return static_cast<std::uint32_t>(table_[(value ^ byte) & 0xff]) ^ (value >> 8);
  }
  void update(unsigned char byte) {
    keys_[0] = crc(keys_[0], byte);
    keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813U + 1;
    keys_[2] = crc(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
  }

  const z_crc_t* table_;
  std::uint32_t keys_[3] = {305419896U, 591751049U, 878082192U};
};
