// The reader: files of both layouts read back record by record, the file
// checks with their messages, and the cursor's checks of every record
// before it is used, on hostile records that end their payload's exact
// allocation (AddressSanitizer sees any byte read outside).

#include <memory>

#include "snapshot_fixture.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotRecords.h"

namespace snapshotstest {
namespace {

// Checks the reader in two stages. Whole files go through SnapshotDataBuffer, which judges size
// and header and leaves its version at 0 when it refuses; single records go through RecordCursor,
// mostly placed straight on raw bytes with the layout given as 3 for long or 1 for short. The
// cursor checks a record on landing there, in its constructor or in advance(), so whoever holds
// one may read its current record without further checks. The fixed part of a record takes 24
// bytes in the long layout and 16 in the short one, and the lengths in the cases build on that.
class ReaderTest : public SnapshotTest {
 protected:
  // The message of the ReadException that reading the file gives, or "".
  std::wstring refusal(const Bytes& file) {
    writeBytes(at("f.snp_v3"), file);
    snapshots::SnapshotDataBuffer buffer;
    try {
      buffer.read(wide("f.snp_v3"), {});
    } catch (const snapshots::ReadException& refused) {
      // A refused file must leave the buffer without a version, so that nobody takes it for a
      // loaded snapshot.
      EXPECT_EQ(buffer.version(), 0);
      return refused.getMessage();
    }
    // Reached only when the file was accepted, so an empty message in a case means that reading
    // succeeds.
    return L"";
  }
};

TEST_F(ReaderTest, BothLayoutsReadBackRecordByRecord) {
  // The same item has a different hash in each lookup, 77 for the long layout and 78 for the short
  // one, so a snapshot filled through the wrong lookup is noticed.
  lookups.b.addItem(other.getReference(), 77, L"Other");
  lookups.a.addItem(other.getReference(), 78, L"Other");
  zelk::Attributes& a = item.getAttributes();
  // One attribute of each type, with values that are easy to lose: negative numbers, a character
  // that takes two UTF-16 units, an empty array and an empty string as the first element.
  zelk::Attribute* attributes[] = {
      &a.add("Long", std::int32_t{-5}),
      &a.add("Double", -0.125),
      &a.add("String", std::wstring(L"B\u00fchne \U0001F3B5")),
      &a.add("Reference", other.getReference()),
      &a.add("LongArray", zelk::LongArray{3, -4}),
      &a.add("DoubleArray", zelk::DoubleArray{}),
      &a.add("StringArray", zelk::StringArray{L"", L"x", L"yz"}),
  };
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    // Keys follow the index, 1000 and up in the long table and 2000 and up in the short one. The
    // walk below can thus check both the order of the records and the table they came from.
    longTable.add(*attributes[i], 1000 + i);
    shortTable.add(*attributes[i], static_cast<std::uint32_t>(2000 + i));
  }
  for (const bool isLong : {true, false}) {
    SCOPED_TRACE(isLong ? "long layout" : "short layout");
    snapshots::SnapshotDataBuffer written;
    if (isLong) {
      written.fill(longTable, lookups.b);
    } else {
      written.fill(shortTable, lookups.a);
    }
    written.write(wide("f"), {});
    snapshots::SnapshotDataBuffer read;
    read.read(wide("f"), {});
    EXPECT_EQ(read.version(), isLong ? 3 : 1);
    EXPECT_EQ(read.image(), written.image());

    snapshots::RecordCursor cursor(read);
    std::size_t index = 0;
    for (; !cursor.atEnd(); cursor.advance(), ++index) {
      // Has to stop the test, not just report, because the index is used on the array right after;
      // a surplus record would otherwise read past its end.
      ASSERT_LT(index, std::size(attributes));
      const snapshots::SnapshotRecord& record = cursor.record();
      const zelk::Attribute& attribute = *attributes[index];
      EXPECT_EQ(record.key(), (isLong ? 1000u : 2000u) + index);
      EXPECT_EQ(record.code(), snapshots::snapshotTypeCode(attribute.getType()));
      EXPECT_TRUE(record.holdsValue());
      switch (record.code()) {
        case snapshots::kRecordLong:
          EXPECT_EQ(record.longValue(), attribute.getValueAsLong());
          break;
        case snapshots::kRecordDouble:
          EXPECT_EQ(record.doubleValue(), attribute.getValueAsDouble());
          break;
        case snapshots::kRecordString:
          EXPECT_EQ(record.stringValue(), attribute.getValueAsString());
          break;
        case snapshots::kRecordItemReference:
          // A record holds only the item's hash, so this is compared with the registered number
          // and not with the attribute's reference.
          EXPECT_EQ(record.itemHash(), isLong ? 77u : 78u);
          break;
        case snapshots::kRecordLongArray:
          EXPECT_EQ(record.longArray(), attribute.getValueAsLongArray());
          break;
        case snapshots::kRecordDoubleArray:
          EXPECT_EQ(record.doubleArray(), attribute.getValueAsDoubleArray());
          break;
        default:
          EXPECT_EQ(record.stringArray(), attribute.getValueAsStringArray());
      }
    }
    EXPECT_EQ(index, std::size(attributes));
    // The lengths of the records must add up to the payload exactly. Together with the count
    // above, this shows that no bytes are left over and no record was skipped.
    EXPECT_EQ(cursor.position(), read.length());
  }
}

TEST_F(ReaderTest, FilesRefusedWithTheirMessages) {
  // One sound long record of 32 bytes: 24 fixed, 4 for the value and 4 of padding. With it in
  // place, only the header can be the reason for a refusal.
  const Bytes body = join({longHead(1, 32, 5), le32(1), zeros(4)});
  struct Case {
    const char* what;
    Bytes file;
    const wchar_t* message;
  };
  // The version decides alone: 1 and 3 pass whatever the second word of the header is, 2 has a
  // message of its own, and 0 and 4 are invalid. A file that ends inside the header is reported as
  // not fully read, one that ends right after it as having an invalid length.
  const Case cases[] = {
      {"a header alone", longHeader(), L"Invalid snapshot file length"},
      {"a short header alone", shortHeader(), L"Invalid snapshot file length"},
      {"four bytes", le32(3), L"Not all data read."},
      {"nothing", {}, L"Not all data read."},
      {"version 2 over a good body", join({le32(2), le32(0x31F0), body}),
       L"Development snapshot version. Please delete."},
      {"version 4", join({le32(4), le32(0x31F0), body}), L"Invalid Header"},
      {"version 0", join({le32(0), le32(0x31F0), body}), L"Invalid Header"},
      {"version 3 of any mark", join({le32(3), le32(0xDEADBEEF), body}), L""},
      {"version 1 of the long mark", join({le32(1), le32(0x31F0), body}), L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(narrow(refusal(c.file)), narrow(c.message));
  }
}

TEST_F(ReaderTest, AFileAboveTheCapIsRefusedUnread) {
  writeBytes(at("huge"), longHeader());
  // The header is a good one and the file is a single byte over the limit, so the size is what
  // gets it refused.
  std::filesystem::resize_file(at("huge"), snapshots::kMaximumFileSize + 1);  // sparse
  snapshots::SnapshotDataBuffer buffer;
  try {
    buffer.read(wide("huge"), {});
    FAIL() << "read";
  } catch (const snapshots::ReadException& refused) {
    EXPECT_EQ(narrow(refused.getMessage()), "Invalid snapshot file length");
  }
  EXPECT_EQ(buffer.version(), 0);
}

// The payload in an allocation of exactly its size.
std::unique_ptr<std::uint8_t[]> exactly(const Bytes& payload) {
  // A vector may own spare memory behind its last element, where a stray read could go unnoticed.
  // Here the first byte past the payload is already outside the allocation.
  auto held = std::make_unique<std::uint8_t[]>(payload.size());
  std::copy(payload.begin(), payload.end(), held.get());
  return held;
}

// Invalid means that a record contradicts itself: its length is below the fixed part, or its value
// does not fit into that length. Overrun means that the record, or its header, reaches past the
// end of the payload.
enum class Refused { invalid, overrun };

// Which exception the cursor gives on landing at the last record of the
// payload, after the good first one.
template <class Step>
void expectRefused(const Bytes& payload, std::int32_t layout, Refused expected, Step&& step) {
  const auto held = exactly(payload);
  try {
    // The step builds the cursor and may move it. The cursor works on the bytes through a plain
    // pointer, so the copy has to live until the step is over.
    step(held.get(), payload.size(), layout);
    ADD_FAILURE() << "accepted: " << hex(payload);
  } catch (const snapshots::InvalidException& refused) {
    EXPECT_EQ(expected, Refused::invalid) << hex(payload);
    EXPECT_EQ(narrow(refused.getMessage()), "Invalid Snapshot Data");
    EXPECT_NE(refused.getExceptionHandler(), nullptr) << "made with its call stack";
  } catch (const snapshots::OverrunException& refused) {
    EXPECT_EQ(expected, Refused::overrun) << hex(payload);
    EXPECT_EQ(narrow(refused.getMessage()), "Snapshot Overrun");
  }
}

TEST_F(ReaderTest, HostileRecordsAreRefusedBeforeTheyAreUsed) {
  const Bytes goodLong = join({longHead(1, 32, 1), le32(9), zeros(4)});
  const Bytes goodShort = join({shortHead(1, 20, 1), le32(9)});
  struct Case {
    const char* what;
    std::int32_t layout;
    Bytes record;
    Refused refused;
  };
  // Counts are set just above what fits. A long array of 36 bytes has 12 after the fixed part, 4
  // for the count and room for two elements, but claims three. The double array has 4 bytes of
  // padding after its count and also room for two. The count 0x7FFFFFFF guards the arithmetic:
  // times 4 it wraps to -4 in 32 bits and would pass a simple upper limit. The short string of 19
  // bytes has 3 for its text, one and a half UTF-16 units.
  const Case cases[] = {
      {"zero length", 3, join({le32(1), le32(0), zeros(24)}), Refused::invalid},
      {"negative length", 3, join({le32(1), le32(0xFFFFFFE0u), zeros(24)}), Refused::invalid},
      {"length below the fixed part", 3, join({le32(1), le32(20), zeros(12)}), Refused::invalid},
      {"short length below the fixed part", 1, join({le32(1), le32(12), zeros(4)}), Refused::invalid},
      {"no room for a long", 3, join({longHead(1, 26, 1), zeros(2)}), Refused::invalid},
      {"no room for a double", 1, join({shortHead(3, 20, 1), zeros(4)}), Refused::invalid},
      {"no room for a long hash", 3, join({longHead(7, 28, 1), zeros(4)}), Refused::invalid},
      {"no room for an array count", 3, join({longHead(9, 26, 1), zeros(2)}), Refused::invalid},
      {"long array count too large", 3, join({longHead(9, 36, 1), le32(3), le32(1), zeros(4)}), Refused::invalid},
      {"long array count negative", 1, join({shortHead(9, 24, 1), le32(0xFFFFFFFFu), zeros(4)}), Refused::invalid},
      {"long array count huge", 3, join({longHead(9, 32, 1), le32(0x7FFFFFFFu), zeros(4)}), Refused::invalid},
      {"double array count too large", 3, join({longHead(11, 48, 1), le32(3), zeros(4), leDouble(1), zeros(8)}),
       Refused::invalid},
      {"string without its terminator", 3, join({longHead(5, 30, 1), bytesOf("abcdef")}), Refused::invalid},
      {"string cut in a unit", 1, join({shortHead(5, 19, 1), bytesOf("a"), zeros(2)}), Refused::invalid},
      {"string array element without its terminator", 3,
       join({longHead(13, 34, 1), le32(2), terminated(L"a"), bytesOf("bc")}), Refused::invalid},
      {"string array count too large", 1, join({shortHead(13, 24, 1), le32(3), zeros(4)}), Refused::invalid},
      {"string array count negative", 3, join({longHead(13, 32, 1), le32(0x80000000u), zeros(4)}), Refused::invalid},
      {"a length one byte past the payload", 3, join({longHead(1, 33, 1), le32(1), zeros(4)}), Refused::overrun},
      {"a short length one byte past the payload", 1, join({shortHead(1, 21, 1), le32(1)}), Refused::overrun},
      {"a record cut in its header", 3, join({le32(1), zeros(2)}), Refused::overrun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes& good = c.layout == 3 ? goodLong : goodShort;
    // Met first, and met by the step from a good record, which stays.
    expectRefused(c.record, c.layout, c.refused,
                  [](const std::uint8_t* payload, std::size_t length, std::int32_t layout) {
                    snapshots::RecordCursor cursor(payload, length, layout);
                  });
    // The bad record now comes second, so advance() has to find it and not the constructor.
    expectRefused(join({good, c.record}), c.layout, c.refused,
                  [&](const std::uint8_t* payload, std::size_t length, std::int32_t layout) {
                    snapshots::RecordCursor cursor(payload, length, layout);
                    EXPECT_EQ(cursor.record().longValue(), 9);
                    try {
                      cursor.advance();
                    } catch (...) {
                      // A failed step changes nothing: the cursor still stands on the good record
                      // at 0 and its value can be read. That holds only if the next record is
                      // checked before the position moves.
                      EXPECT_EQ(cursor.position(), 0u);
                      EXPECT_EQ(cursor.record().longValue(), 9);
                      // Passed on so that expectRefused can check the type and the message;
                      // swallowed here, the record would count as accepted.
                      throw;
                    }
                  });
  }
}

TEST_F(ReaderTest, PathRecordsAndUnknownCodesAreWalkedOver) {
  // The walk goes by the length of each record and needs to know nothing about its code. The
  // fourth is 25 bytes long, so the fifth starts at the odd offset 113 and must be read without
  // relying on alignment.
  const Bytes payload = join({longHead(2, 24, 1), longHead(14, 40, 2), zeros(16), longHead(99, 24, 3),
                              longHead(-1, 25, 4), zeros(1), longHead(1, 32, 5), le32(6), zeros(4)});
  const auto held = exactly(payload);
  std::vector<std::int32_t> codes;
  for (snapshots::RecordCursor cursor(held.get(), payload.size(), 3); !cursor.atEnd(); cursor.advance()) {
    codes.push_back(cursor.record().code());
    // Of these codes only 1 carries a value. A caller has to ask holdsValue() before reading one,
    // since the cursor lets the others through without an error.
    EXPECT_EQ(cursor.record().holdsValue(), cursor.record().code() == 1);
  }
  EXPECT_EQ(codes, (std::vector<std::int32_t>{2, 14, 99, -1, 1}));
  // A position the walk stood at is a start of its own.
  snapshots::RecordCursor resumed(held.get(), payload.size(), 3, 24 + 40 + 24 + 25);
  // 24 + 40 + 24 + 25 is 113, where the last record begins, so the cursor can start there without
  // walking the four before it.
  EXPECT_EQ(resumed.record().longValue(), 6);
  // The payload is 145 bytes long, so 146 lies outside it and is refused in the constructor,
  // before any byte is read.
  EXPECT_THROW(snapshots::RecordCursor(held.get(), payload.size(), 3, payload.size() + 1), snapshots::OverrunException);
}

}  // namespace
}  // namespace snapshotstest
