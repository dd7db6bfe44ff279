#pragma once

// A snapshot file from outside (a show from a USB stick or another
// console): the reader takes the bytes, a cursor walks every record and
// reads its value, and the cached-snapshot copy is made of what was read.
// Only the reader's, the cursor's and the copy's own refusals may stop it;
// anything else thrown, and any byte read outside the input, is a finding.
// Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SnapshotDoubles.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotFile.h"
#include "snapshots/SnapshotRecords.h"
#include "snapshots/SnapshotText.h"

namespace snapshotsfuzz {

class ReaderHarness {
 public:
  ReaderHarness() {
    // A few names and references the copy can look up, of both widths.
    lookups_.b.addPath(1, L"Mixer\\Gain");
    lookups_.b.addGoneItem(2);
    lookups_.a.addPath(1, L"Mixer\\Gain");
    lookups_.a.addGoneItem(2);
  }

  void run(const std::uint8_t* data, std::size_t size) {
    snapshots::SnapshotFile file("Snapshot", L"D:\\Shows\\Fuzz\\Snapshots\\Cue.snp_v3");
    try {
      file.buffer.readImage(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const snapshots::ReadException&) {
      return;
    }
    std::size_t walked = 0;
    try {
      for (snapshots::RecordCursor cursor(file.buffer); !cursor.atEnd(); cursor.advance()) {
        walked += valueSize(cursor.record());
        if (cursor.record().length() <= 0) std::abort();
      }
    } catch (const snapshots::InvalidException&) {
    } catch (const snapshots::OverrunException&) {
    }
    // Every value read lies inside the payload.
    if (walked > file.buffer.length()) std::abort();
    const std::wstring copy = snapshots::cachedSnapshotText(file, lookups_);
    if (copy.empty()) std::abort();
  }

 private:
  // Reads the record's value and answers the bytes it took.
  static std::size_t valueSize(const snapshots::SnapshotRecord& record) {
    switch (record.code()) {
      case snapshots::kRecordLong:
        static_cast<void>(record.longValue());
        return 4;
      case snapshots::kRecordDouble:
        static_cast<void>(record.doubleValue());
        return 8;
      case snapshots::kRecordString:
        return 2 * record.stringValue().size();
      case snapshots::kRecordItemReference:
        static_cast<void>(record.itemHash());
        return 4;
      case snapshots::kRecordLongArray:
        return 4 * record.longArray().size();
      case snapshots::kRecordDoubleArray:
        return 8 * record.doubleArray().size();
      case snapshots::kRecordStringArray: {
        std::size_t units = 0;
        for (const std::wstring& element : record.stringArray())
          units += element.size() + 1;
        return 2 * units;
      }
      default:
        return 0;
    }
  }

  snapshotstest::HashLookupDouble lookups_;
};

}  // namespace snapshotsfuzz
