#pragma once

// The records of a snapshot payload and the cursor that walks them. Offsets
// from the record's start; all integers little-endian, strings UTF-16LE
// units ended by one 0x0000 unit, packed one after the other in a string
// array:
//
//                 long layout (3)        short layout (1)
//   0  int32      type code              type code
//   4  int32      record length          record length
//   8  byte       reserved, 0            reserved, 0
//   key           uint64 at 16           uint32 at 12
//   value         from 24                from 16
//
//   code  value                          long length     short length
//   1     int32                          32              20
//   3     double                         32              24
//   5     string                         2c + 32         2c + 20
//   7     hash of the referenced item    40 (uint64)     24 (uint32)
//   9     int32 n, n int32               4n + 32         4n + 24
//   11    int32 n, 4 zero, n double      8n + 40         8n + 32
//   13    int32 n, n strings             32 + sum(2c+2)  24 + sum(2c+2)
//
// Even codes 2 to 14 are path records, which no writer makes and only the
// cached-snapshot dump names. The record length is authoritative: the cursor
// moves on by it. A record is used only once the cursor has checked it
// against the payload and against its own layout: a length of 0 or one that
// runs past the payload end (OverrunException), a negative length or one too
// short for its value, an array count that is negative or whose elements do
// not fit, a string without its terminator inside the record
// (InvalidException) stop the walk before a byte of it is read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "snapshots/SnapshotDataBuffer.h"
#include "zelk/Attribute.h"

namespace snapshots {

inline constexpr std::int32_t kRecordLong = 1;
inline constexpr std::int32_t kRecordDouble = 3;
inline constexpr std::int32_t kRecordString = 5;
inline constexpr std::int32_t kRecordItemReference = 7;
inline constexpr std::int32_t kRecordLongArray = 9;
inline constexpr std::int32_t kRecordDoubleArray = 11;
inline constexpr std::int32_t kRecordStringArray = 13;

// One checked record. Valid while the payload it lies in lives.
class SnapshotRecord {
 public:
  std::int32_t code() const { return code_; }
  std::int32_t length() const { return length_; }
  // The 64-bit hash (long layout) or the 32-bit key (short layout).
  std::uint64_t key() const { return key_; }
  // Whether the code is one of the seven value codes.
  bool holdsValue() const;

  // The value, read by the record's code: each getter is for its own code
  // only (a programming error otherwise).
  std::int32_t longValue() const;
  double doubleValue() const;
  std::wstring stringValue() const;
  // The stored hash of the referenced item, 0 for none.
  std::uint64_t itemHash() const;
  zelk::LongArray longArray() const;
  zelk::DoubleArray doubleArray() const;
  zelk::StringArray stringArray() const;
  // The same into the caller's buffers, which keep their room: once they have
  // held as long a value, reading one allocates nothing.
  void stringValue(std::wstring& into) const;
  void longArray(zelk::LongArray& into) const;
  void doubleArray(zelk::DoubleArray& into) const;
  void stringArray(zelk::StringArray& into) const;

 private:
  friend class RecordCursor;
  const std::uint8_t* start_ = nullptr;
  const std::uint8_t* value_ = nullptr;
  std::int32_t code_ = 0;
  std::int32_t length_ = 0;
  std::uint64_t key_ = 0;
  std::int32_t layout_ = kLongLayout;
};

class RecordCursor {
 public:
  // At the record at position (0: the first) of the payload, checked; at the
  // end when position is the payload's length. A position inside the
  // payload must be one the cursor has stood at.
  RecordCursor(const std::uint8_t* payload, std::size_t length, std::int32_t layout, std::size_t position = 0);
  explicit RecordCursor(const SnapshotDataBuffer& buffer, std::size_t position = 0)
      : RecordCursor(buffer.data(), buffer.length(), buffer.version(), position) {}

  bool atEnd() const { return position_ == length_; }
  std::size_t position() const { return position_; }
  // The record at the position; not at the end.
  const SnapshotRecord& record() const { return record_; }
  // On to the next record, which is checked: OverrunException or
  // InvalidException leave the cursor where it was.
  void advance();

 private:
  void check(std::size_t position);

  const std::uint8_t* payload_;
  std::size_t length_;
  std::int32_t layout_;
  std::size_t position_;
  SnapshotRecord record_;
};

}  // namespace snapshots
