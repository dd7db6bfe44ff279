// The two writers, the sizes they fill, and the file's reader and writer.

#include "snapshots/SnapshotDataBuffer.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "RecordLayout.h"
#include "platform/fs.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotRecords.h"

namespace snapshots {
namespace {

using detail::Layout;

template <class Table>
constexpr Layout layoutOf() {
  return std::is_same_v<Table, automation::LongAutomationAttributeTable> ? detail::kLong : detail::kShort;
}

// A table's key type.
template <class Table>
using KeyOf =
    std::conditional_t<std::is_same_v<Table, automation::LongAutomationAttributeTable>, std::uint64_t, std::uint32_t>;

// The record length of the attribute's current value by its code; 0 for an
// attribute without one.
std::size_t recordLength(const automation::AutomationAttribute& attribute, const Layout& layout) {
  const zelk::Attribute& value = *attribute.attribute();
  switch (attribute.state()) {
    case kRecordLong:
      return layout.longRecord;
    case kRecordDouble:
      return layout.doubleRecord;
    case kRecordString:
      return layout.stringRecord + 2 * detail::utf16Units(value.getValueAsString());
    case kRecordItemReference:
      return layout.referenceRecord;
    case kRecordLongArray:
      return layout.fixed + 8 + 4 * value.getValueAsLongArray().size();
    case kRecordDoubleArray:
      return layout.fixed + 16 + 8 * value.getValueAsDoubleArray().size();
    case kRecordStringArray: {
      std::size_t length = layout.fixed + 8;
      for (const std::wstring& element : value.getValueAsStringArray())
        length += 2 * detail::utf16Units(element) + 2;
      return length;
    }
    default:
      return 0;
  }
}

template <class Table>
std::size_t sizeOf(const Table& table) {
  std::size_t size = 0;
  for (const automation::AutomationAttribute* attribute : table.entries()) {
    size += recordLength(*attribute, layoutOf<Table>());
  }
  return size;
}

// Writes one record at out (zero-filled, length bytes) and answers its length.
template <class Key, class Lookup>
void writeRecord(std::uint8_t* out, std::size_t length, const automation::AutomationAttribute& attribute, Key key,
                 const Lookup& lookup, const Layout& layout) {
  const zelk::Attribute& value = *attribute.attribute();
  const std::int32_t code = attribute.state();
  detail::put<std::int32_t>(out, code);
  detail::put<std::int32_t>(out + 4, static_cast<std::int32_t>(length));
  detail::put<Key>(out + layout.keyAt, key);
  std::uint8_t* at = out + layout.fixed;
  switch (code) {
    case kRecordLong:
      detail::put<std::int32_t>(at, value.getValueAsLong());
      break;
    case kRecordDouble:
      detail::put<double>(at, value.getValueAsDouble());
      break;
    case kRecordString:
      detail::putUtf16(at, value.getValueAsString());
      break;
    case kRecordItemReference: {
      const zelk::ItemReference& reference = value.getValueAsItemReference();
      detail::put<Key>(at, lookup.containsReference(reference) ? lookup.getHash(reference) : Key{0});
      break;
    }
    case kRecordLongArray: {
      const zelk::LongArray& elements = value.getValueAsLongArray();
      detail::put<std::int32_t>(at, static_cast<std::int32_t>(elements.size()));
      if (!elements.empty()) std::memcpy(at + 4, elements.data(), 4 * elements.size());  // little-endian like the file
      break;
    }
    case kRecordDoubleArray: {
      const zelk::DoubleArray& elements = value.getValueAsDoubleArray();
      detail::put<std::int32_t>(at, static_cast<std::int32_t>(elements.size()));
      if (!elements.empty()) std::memcpy(at + 8, elements.data(), 8 * elements.size());
      break;
    }
    case kRecordStringArray: {
      const zelk::StringArray& elements = value.getValueAsStringArray();
      detail::put<std::int32_t>(at, static_cast<std::int32_t>(elements.size()));
      at += 4;
      for (const std::wstring& element : elements)
        at += 2 * detail::putUtf16(at, element) + 2;
      break;
    }
    default:
      break;
  }
}

[[noreturn]] void refuse(const wchar_t* why) { throw ReadException(why); }

// The lock of the path, taken as Part of opening it: a holder elsewhere is a
// sharing violation, waited for and tried again; any other failure is final.
template <class Failure>
plat::fs::FileLock openExclusively(std::wstring_view path, bool create, const SnapshotFileAccess& access) {
  for (std::int32_t attempt = 0; attempt < access.trialCount; ++attempt) {
    if (attempt > 0) {
      const std::chrono::milliseconds wait(access.waitTime > 0 ? access.waitTime : 0);
      if (access.sleep) {
        access.sleep(wait);
      } else {
        std::this_thread::sleep_for(wait);
      }
    }
    auto lock = plat::fs::tryLockFile(path, create);
    if (lock) return std::move(*lock);
    if (lock.error() != EWOULDBLOCK) break;
  }
  throw Failure(L"Opening file failed.");
}

}  // namespace

std::int32_t snapshotTypeCode(zelk::AttributeType type) {
  return type >= zelk::kTypeLong && type <= zelk::kTypeStringArray ? 2 * type - 1 : 0;
}

SnapshotDataBuffer::SnapshotDataBuffer() : image_(kHeaderSize, '\0') {
  detail::put<std::int32_t>(reinterpret_cast<std::uint8_t*>(image_.data()), kLongLayout);
  detail::put<std::int32_t>(reinterpret_cast<std::uint8_t*>(image_.data()) + 4, kLongLayoutMark);
}

std::size_t SnapshotDataBuffer::getSnapshotSize(const automation::LongAutomationAttributeTable& table) {
  return sizeOf(table);
}

std::size_t SnapshotDataBuffer::getSnapshotSize(const automation::ShortAutomationAttributeTable& table) {
  return sizeOf(table);
}

template <class Table, class Lookup>
void SnapshotDataBuffer::fillFrom(const Table& table, const Lookup& lookup, std::int32_t layout, std::int32_t mark) {
  constexpr Layout shape = layoutOf<Table>();
  // Each record's length, the values read some ahead of their use (a table
  // larger than the caches costs a memory read an attribute otherwise), then
  // the keys of the attributes with a record, in one pass over the lookup.
  constexpr std::size_t kAhead = 8;
  const std::vector<const automation::AutomationAttribute*> entries(table.entries().begin(), table.entries().end());
  std::vector<const automation::AutomationAttribute*> attributes;
  std::vector<std::size_t> lengths;
  attributes.reserve(entries.size());
  lengths.reserve(entries.size());
  std::size_t size = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + kAhead < entries.size()) __builtin_prefetch(entries[i + kAhead]->attribute());
    const std::size_t length = recordLength(*entries[i], shape);
    if (length == 0) continue;
    attributes.push_back(entries[i]);
    lengths.push_back(length);
    size += length;
  }
  std::vector<KeyOf<Table>> keys(attributes.size());
  table.keysOf(attributes.data(), attributes.size(), keys.data());
  // Zero-filled whole, so every byte a record leaves out is 0.
  std::string image(kHeaderSize + size, '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(image.data());
  detail::put<std::int32_t>(out, layout);
  detail::put<std::int32_t>(out + 4, mark);
  out += kHeaderSize;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    writeRecord(out, lengths[i], *attributes[i], keys[i], lookup, shape);
    out += lengths[i];
  }
  image_ = std::move(image);
  version_ = layout;
}

void SnapshotDataBuffer::fill(const automation::LongAutomationAttributeTable& table,
                              const hashlookup::LongLookup& lookup) {
  fillFrom(table, lookup, kLongLayout, kLongLayoutMark);
}

void SnapshotDataBuffer::fill(const automation::ShortAutomationAttributeTable& table,
                              const hashlookup::ShortLookup& lookup) {
  fillFrom(table, lookup, kShortLayout, kShortLayoutMark);
}

std::int32_t SnapshotDataBuffer::headerVersion() const {
  return detail::get<std::int32_t>(reinterpret_cast<const std::uint8_t*>(image_.data()));
}

std::int32_t SnapshotDataBuffer::layoutMark() const {
  return detail::get<std::int32_t>(reinterpret_cast<const std::uint8_t*>(image_.data()) + 4);
}

void SnapshotDataBuffer::write(std::wstring_view path, const SnapshotFileAccess& access) const {
  if (image_.size() == kHeaderSize) {
    removeFile(path, access);
    return;
  }
  const plat::fs::FileLock lock = openExclusively<WriteException>(path, true, access);
  if (!plat::fs::writeFileAtomically(path, image_)) throw WriteException(L"Write failed");
}

// No reader takes a file of a header alone (readImage), so a level with
// nothing to store (the product level of a console without cards) leaves no
// file: a load then finds the level absent and leaves it as it is, instead
// of failing on the file. The file an earlier store left goes, under the
// same lock as a write, so a store of nothing also replaces it.
void SnapshotDataBuffer::removeFile(std::wstring_view path, const SnapshotFileAccess& access) {
  if (!plat::fs::exists(path)) return;
  plat::fs::FileLock lock;
  try {
    lock = openExclusively<WriteException>(path, false, access);
  } catch (const WriteException&) {
    if (!plat::fs::exists(path)) return;  // gone meanwhile
    throw;
  }
  const plat::Status removed = plat::fs::deleteFile(path);
  if (!removed.ok() && removed.error() != ENOENT) throw WriteException(L"Write failed");
}

void SnapshotDataBuffer::read(std::wstring_view path, const SnapshotFileAccess& access) {
  const plat::fs::FileLock lock = openExclusively<ReadException>(path, false, access);
  const auto info = plat::fs::fileInfo(path);
  if (!info || info->isFolder) refuse(L"Opening file failed.");
  if (info->size > kMaximumFileSize) refuse(L"Invalid snapshot file length");
  std::string image;
  image.reserve(static_cast<std::size_t>(info->size));
  bool tooLong = false;
  const plat::Status status = plat::fs::readFileInPieces(path, 4 << 20, [&](std::string_view piece) {
    // The file may have grown since its size was asked: never hold more than the cap.
    tooLong = image.size() + piece.size() > kMaximumFileSize;
    if (!tooLong) image.append(piece);
    return !tooLong;
  });
  if (tooLong) refuse(L"Invalid snapshot file length");
  if (!status) refuse(L"Not all data read.");
  readImage(std::move(image));
}

void SnapshotDataBuffer::readImage(std::string image) {
  if (image.size() < kHeaderSize) refuse(L"Not all data read.");
  const std::int32_t version = detail::get<std::int32_t>(reinterpret_cast<const std::uint8_t*>(image.data()));
  if (version == 2) refuse(L"Development snapshot version. Please delete.");
  if (version != kShortLayout && version != kLongLayout) refuse(L"Invalid Header");
  if (image.size() == kHeaderSize) refuse(L"Invalid snapshot file length");
  if (image.size() > kMaximumFileSize) refuse(L"Invalid snapshot file length");
  image_ = std::move(image);
  version_ = version;
}

}  // namespace snapshots
