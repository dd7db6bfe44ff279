#pragma once

// A cursor walk over a snapshot's payload that reads every value, the floor
// the snapshot benchmarks set their cases against; texts and arrays are read
// into buffers the walker keeps, as the level's recall reads them.

#include <string>

#include "snapshots/SnapshotRecords.h"
#include "zelk/Attribute.h"

namespace snapshotsbench {

class EveryValue {
 public:
  // Something of every value, so that no read is left out.
  double walk(const snapshots::SnapshotDataBuffer& buffer) {
    double sum = 0;
    for (snapshots::RecordCursor cursor(buffer); !cursor.atEnd(); cursor.advance()) {
      const snapshots::SnapshotRecord& record = cursor.record();
      switch (record.code()) {
        case snapshots::kRecordLong:
          sum += record.longValue();
          break;
        case snapshots::kRecordDouble:
          sum += record.doubleValue();
          break;
        case snapshots::kRecordString:
          record.stringValue(text_);
          sum += static_cast<double>(text_.size());
          break;
        case snapshots::kRecordItemReference:
          sum += static_cast<double>(record.itemHash() & 1);
          break;
        case snapshots::kRecordLongArray:
          record.longArray(longs_);
          sum += static_cast<double>(longs_.size());
          break;
        case snapshots::kRecordDoubleArray:
          record.doubleArray(doubles_);
          sum += static_cast<double>(doubles_.size());
          break;
        case snapshots::kRecordStringArray:
          record.stringArray(texts_);
          sum += static_cast<double>(texts_.size());
          break;
        default:
          break;
      }
    }
    return sum;
  }

 private:
  std::wstring text_;
  zelk::LongArray longs_;
  zelk::DoubleArray doubles_;
  zelk::StringArray texts_;
};

}  // namespace snapshotsbench
