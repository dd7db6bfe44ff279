#pragma once

// Surface bay firmware as it goes down the surface USB driver: the desk
// firmware files "xdos*.H86" (HEX records) turned into download blocks, the
// version number taken from a file's name, and the main bay's files, which
// already consist of download blocks.
//
// A download block is 262 bytes: 0, the version number (low 8 bits), the
// total number of data bytes (16 bits, low byte first), 0, the block number
// (low 8 bits) and 256 data bytes, zero beyond the end of the data.
//
// Threads: no state; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace deskfirmware {

constexpr std::size_t blockSize = 262;
constexpr std::size_t blockDataSize = 256;
using DownloadBlock = std::array<std::uint8_t, blockSize>;

// The line before the first data record of a desk firmware file.
constexpr std::string_view startLine = ":020000022000DC";

enum class ImageStatus {
  ok,          // the data records up to the end record, or no start line at all
  badRecord,   // a line after the start line is not a data or end record with its
               // checksum
  missingEnd,  // the file ends before the end record
  tooLarge,    // more data than the 16-bit count of a block holds
};

struct DeskFirmwareImage {
  ImageStatus status = ImageStatus::ok;
  bool hasStartLine = false;
  std::vector<std::uint8_t> data;  // empty unless status is ok
  std::size_t lineNumber = 0;      // the offending line (from 1) when not ok
};

// Reads a desk firmware file. Lines end with LF, a CR before it is dropped.
// Lines before the start line are passed over; a file without it has no data
// (status ok). After the start line every line is a record ":LLAAAATT..CC"
// in upper- or lower-case hexadecimal whose length matches its count LL and
// whose bytes sum to 0; type 00 gives its LL data bytes in file order (the
// address is not used), type 01 ends the data and what follows is not read.
// Any other line, a missing end record or more than 65535 bytes make the
// image not ok and its data empty: nothing of such a file may be flashed.
DeskFirmwareImage readDeskFirmware(std::string_view text);

// The blocks 0 to size / 256 inclusive, so data whose length is a multiple
// of 256 (none too) end with an all-zero block. The data must hold at most
// 65535 bytes (readDeskFirmware sees to it); more throws std::length_error.
std::vector<DownloadBlock> deskFirmwareBlocks(std::uint8_t version, std::span<const std::uint8_t> data);

// The version number in a firmware file's name: the text of the name (after
// the last "\" or "/") up to its first ".", less its first four characters
// when the bay's fourth revision number is 0 or 1, read as a decimal number;
// 0 when it does not begin with a digit. Saturates at the largest int32.
std::int32_t firmwareVersionFromPath(std::wstring_view path, std::int32_t fourthRevision);

// Whether a bay's 64-byte service report says it waits for desk firmware:
// its first two bytes are 0. A shorter report never does.
bool bayAwaitsFirmware(std::span<const std::uint8_t> serviceReport);

// A main bay's firmware file cut into blocks of 262 bytes as they stand, the
// last one filled with zeros; a file whose length is a multiple of 262
// (empty too) ends with an all-zero block.
std::vector<DownloadBlock> mainBayFirmwareBlocks(std::span<const std::uint8_t> file);

}  // namespace deskfirmware
