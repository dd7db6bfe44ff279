#pragma once

// The binary image of one snapshot: an 8-byte header (the layout version and
// its mark, little-endian int32 each) followed by the payload, a run of
// self-sized records, one per stored automated attribute of a table.
//
//   long layout  (version 3, mark 0x31F0): records keyed by the 64-bit hash
//                of a LongAutomationAttributeTable (files ".snp_v3")
//   short layout (version 1, mark 0x6A3C): records keyed by the 32-bit key
//                of a ShortAutomationAttributeTable (files ".snp")
//
// A record (SnapshotRecords.h) starts with its type code and its length; the
// writer zero-fills the whole payload first, so all slack inside a record is
// zero. Item references are stored as the hash of the referenced item in the
// same lookup as the keys, 0 for one the lookup does not know.
//
// A buffer is filled on the main thread (it reads the automated attributes)
// and then belongs to whoever holds it; reading and writing files may run on
// any thread. Files are read and written under an exclusive lock of the path
// (see SnapshotFileAccess); a write replaces the file only once the new one
// is complete, so a crash leaves the old file whole.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "zelk/Attribute.h"

namespace snapshots {

inline constexpr std::int32_t kShortLayout = 1;
inline constexpr std::int32_t kLongLayout = 3;
inline constexpr std::int32_t kShortLayoutMark = 0x6A3C;
inline constexpr std::int32_t kLongLayoutMark = 0x31F0;
inline constexpr std::size_t kHeaderSize = 8;
// A longer file is refused before anything of it is held.
inline constexpr std::uint64_t kMaximumFileSize = 512ull << 20;

// The record type code of a framework attribute type: 2 x type - 1 for long
// (1), double (3), string (5), item reference (7), long array (9), double
// array (11) and string array (13); 0 for the types a snapshot never stores
// (the lists and item-reference arrays). The level gives each automated
// attribute this code as its state when it enters a table.
std::int32_t snapshotTypeCode(zelk::AttributeType type);

// How a file is opened: while another reader or writer of snapshot files
// holds the path, the opener waits waitTime milliseconds and tries again,
// trialCount attempts in all ("AccessViolation" of Snapshots.xml); 0 attempts
// open nothing. Any other failure ends at once. sleep, when given, stands in
// for the calling thread's sleep (tests).
struct SnapshotFileAccess {
  std::int32_t waitTime = 500;
  std::int32_t trialCount = 5;
  std::function<void(std::chrono::milliseconds)> sleep;
};

class SnapshotDataBuffer {
 public:
  // An empty buffer: version 0, the long layout's header, no payload.
  SnapshotDataBuffer();

  // The payload bytes a fill of the table writes: the sum of the record
  // lengths of its stored attributes by their state (the type code); an
  // attribute without a code takes no room.
  static std::size_t getSnapshotSize(const automation::LongAutomationAttributeTable& table);
  static std::size_t getSnapshotSize(const automation::ShortAutomationAttributeTable& table);

  // The version-3 writer: the long layout's header, then one record per
  // stored attribute in the table's order, referenced items hashed by the
  // long lookup. Main thread; a value whose type does not match the
  // attribute's code throws zelk::BadType and leaves the buffer empty.
  void fill(const automation::LongAutomationAttributeTable& table, const hashlookup::LongLookup& lookup);
  // The version-1 writer: the same for the short table and lookup.
  void fill(const automation::ShortAutomationAttributeTable& table, const hashlookup::ShortLookup& lookup);

  // Writes the header and the payload to the file. WriteException "Opening
  // file failed." when the path stays locked or cannot be made, "Write
  // failed" when the write fails (the old file then stays as it was). An
  // empty payload, which no reader takes, writes no file and removes the
  // one of the path, under the same lock and retries.
  void write(std::wstring_view path, const SnapshotFileAccess& access) const;

  // Reads a whole file. ReadException "Opening file failed." when the path
  // stays locked or the file cannot be opened, "Invalid snapshot file
  // length" for a file above kMaximumFileSize, else as readImage.
  void read(std::wstring_view path, const SnapshotFileAccess& access);

  // Takes a whole file's bytes as read. ReadException "Not all data read."
  // for fewer than 8 bytes, "Development snapshot version. Please delete."
  // for version 2, "Invalid Header" for another version than 1 or 3,
  // "Invalid snapshot file length" for an empty payload; the mark is not
  // checked. The records are checked only as a cursor reaches them. On a
  // failure the buffer stays as it was.
  void readImage(std::string image);

  // 0 until filled or read, then 1 or 3.
  std::int32_t version() const { return version_; }
  // The header as it is written or was read.
  std::int32_t headerVersion() const;
  std::int32_t layoutMark() const;
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(image_.data()) + kHeaderSize; }
  std::size_t length() const { return image_.size() - kHeaderSize; }
  // The header and the payload, as in the file.
  std::string_view image() const { return image_; }

 private:
  static void removeFile(std::wstring_view path, const SnapshotFileAccess& access);
  template <class Table, class Lookup>
  void fillFrom(const Table& table, const Lookup& lookup, std::int32_t layout, std::int32_t mark);

  std::string image_;
  std::int32_t version_ = 0;
};

}  // namespace snapshots
