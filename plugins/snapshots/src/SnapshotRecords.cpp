// The record cursor and its checks, and the values of a checked record.

#include "snapshots/SnapshotRecords.h"

#include "RecordLayout.h"
#include "platform/text.h"
#include "snapshots/SnapshotExceptions.h"

namespace snapshots {
namespace {

const detail::Layout& shapeOf(std::int32_t layout) { return layout == kShortLayout ? detail::kShort : detail::kLong; }

// The units of the terminated string at at, when its terminator lies before
// end; -1 when it does not.
std::ptrdiff_t terminatedUnits(const std::uint8_t* at, const std::uint8_t* end) {
  for (const std::uint8_t* unit = at; end - unit >= 2; unit += 2) {
    if (unit[0] == 0 && unit[1] == 0) return (unit - at) / 2;
  }
  return -1;
}

// Whether the value of a record of that code fits the record: its fixed part,
// its array elements and its strings' terminators.
bool valueFits(std::int32_t code, const std::uint8_t* value, const std::uint8_t* end, const detail::Layout& shape) {
  const std::ptrdiff_t room = end - value;
  switch (code) {
    case kRecordLong:
      return room >= 4;
    case kRecordDouble:
      return room >= 8;
    case kRecordString:
      return terminatedUnits(value, end) >= 0;
    case kRecordItemReference:
      return room >= static_cast<std::ptrdiff_t>(shape.keySize);
    case kRecordLongArray:
    case kRecordDoubleArray:
    case kRecordStringArray:
      break;
    default:
      return room >= 0;  // a path record or an unknown code: its value is not ours to read
  }
  if (room < 4) return false;
  const std::int64_t count = detail::get<std::int32_t>(value);
  if (count < 0) return false;
  if (code == kRecordLongArray) return 4 + 4 * count <= room;
  if (code == kRecordDoubleArray) return 8 + 8 * count <= room;
  // Every element takes at least its terminator: a count beyond that fails
  // before a walk of it.
  if (4 + 2 * count > room) return false;
  const std::uint8_t* at = value + 4;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::ptrdiff_t units = terminatedUnits(at, end);
    if (units < 0) return false;
    at += 2 * units + 2;
  }
  return true;
}

// The terminated UTF-16LE string at at (its terminator checked to lie
// before end) into out, as platform/text decodes it: surrogate pairs joined,
// a lone surrogate U+FFFD. Answers where the next string starts.
const std::uint8_t* decodeTerminated(std::wstring& out, const std::uint8_t* at, const std::uint8_t* end) {
  const std::size_t units = static_cast<std::size_t>(terminatedUnits(at, end));
  const auto unit = [at](std::size_t i) -> std::uint32_t { return at[2 * i] | (at[2 * i + 1] << 8); };
  out.clear();
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00)));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u));
    }
  }
  return at + 2 * units + 2;
}

}  // namespace

namespace detail {

std::size_t putUtf16(std::uint8_t* out, std::wstring_view text) {
  const std::u16string units = plat::toUtf16(text);
  if (!units.empty()) std::memcpy(out, units.data(), 2 * units.size());  // little-endian like the file
  return units.size();
}

}  // namespace detail

bool SnapshotRecord::holdsValue() const { return code_ >= 1 && code_ <= 13 && code_ % 2 == 1; }

std::int32_t SnapshotRecord::longValue() const { return detail::get<std::int32_t>(value_); }

double SnapshotRecord::doubleValue() const { return detail::get<double>(value_); }

std::wstring SnapshotRecord::stringValue() const {
  std::wstring value;
  stringValue(value);
  return value;
}

void SnapshotRecord::stringValue(std::wstring& into) const { decodeTerminated(into, value_, start_ + length_); }

std::uint64_t SnapshotRecord::itemHash() const {
  return layout_ == kShortLayout ? detail::get<std::uint32_t>(value_) : detail::get<std::uint64_t>(value_);
}

zelk::LongArray SnapshotRecord::longArray() const {
  zelk::LongArray elements;
  longArray(elements);
  return elements;
}

void SnapshotRecord::longArray(zelk::LongArray& into) const {
  into.resize(static_cast<std::size_t>(detail::get<std::int32_t>(value_)));
  if (!into.empty()) std::memcpy(into.data(), value_ + 4, 4 * into.size());
}

zelk::DoubleArray SnapshotRecord::doubleArray() const {
  zelk::DoubleArray elements;
  doubleArray(elements);
  return elements;
}

void SnapshotRecord::doubleArray(zelk::DoubleArray& into) const {
  into.resize(static_cast<std::size_t>(detail::get<std::int32_t>(value_)));
  if (!into.empty()) std::memcpy(into.data(), value_ + 8, 8 * into.size());
}

zelk::StringArray SnapshotRecord::stringArray() const {
  zelk::StringArray elements;
  stringArray(elements);
  return elements;
}

void SnapshotRecord::stringArray(zelk::StringArray& into) const {
  const std::int32_t count = detail::get<std::int32_t>(value_);
  const std::uint8_t* end = start_ + length_;
  into.resize(static_cast<std::size_t>(count));
  const std::uint8_t* at = value_ + 4;
  for (std::wstring& element : into) {
    at = decodeTerminated(element, at, end);
  }
}

RecordCursor::RecordCursor(const std::uint8_t* payload, std::size_t length, std::int32_t layout, std::size_t position)
    : payload_(payload), length_(length), layout_(layout), position_(position) {
  if (position_ > length_) throw OverrunExceptionImpl();
  if (!atEnd()) check(position_);
}

void RecordCursor::advance() {
  const std::size_t next = position_ + static_cast<std::size_t>(record_.length_);
  if (next < length_) check(next);
  position_ = next;
}

void RecordCursor::check(std::size_t position) {
  const detail::Layout& shape = shapeOf(layout_);
  const std::size_t room = length_ - position;
  // Not even the type code and the length fit.
  if (room < 8) throw OverrunExceptionImpl();
  const std::uint8_t* start = payload_ + position;
  const std::int32_t length = detail::get<std::int32_t>(start + 4);
  if (length == 0 || length < 0) throw InvalidExceptionImpl();
  if (static_cast<std::size_t>(length) > room) throw OverrunExceptionImpl();
  if (static_cast<std::size_t>(length) < shape.fixed) throw InvalidExceptionImpl();
  const std::int32_t code = detail::get<std::int32_t>(start);
  if (!valueFits(code, start + shape.fixed, start + length, shape)) throw InvalidExceptionImpl();
  record_.start_ = start;
  record_.value_ = start + shape.fixed;
  record_.code_ = code;
  record_.length_ = length;
  record_.layout_ = layout_;
  record_.key_ = layout_ == kShortLayout ? detail::get<std::uint32_t>(start + shape.keyAt)
                                         : detail::get<std::uint64_t>(start + shape.keyAt);
}

}  // namespace snapshots
