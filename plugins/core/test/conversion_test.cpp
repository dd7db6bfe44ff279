// Parameter arithmetic: field masks, the conversions by source type, float
// bits, table rounding and clamping, and the three packing forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Conversion.h"

namespace {

// A value table in rising order; the nearest entry wins, ties go to the lower
// index, values beyond either end clamp to it.
class VectorTable : public core::ValueTable {
 public:
  // The values must already be in rising order, since nearest searches them by bisection. With an
  // empty list nearest gives 0, and reading that entry then throws std::out_of_range.
  explicit VectorTable(std::vector<double> values) : values_(std::move(values)) {}
  std::int32_t getIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getIndex(const double& value) const override { return nearest(value); }
  // The cast cuts toward zero, so an entry of -30.5 reads as -30; an index past the end throws
  // through at().
  std::int32_t getValueAsLong(std::uint32_t index) const override {
    return static_cast<std::int32_t>(values_.at(index));
  }
  // The reference points into the table and is valid only as long as the table lives.
  const double& getValueAsDouble(std::uint32_t index) const override { return values_.at(index); }
  // Mutable because the lookups are const; it lets a test prove how often the table was consulted.
  mutable int lookups = 0;

 private:
  std::int32_t nearest(double value) const {
    ++lookups;
    const auto upper = std::lower_bound(values_.begin(), values_.end(), value);
    // Both end checks must come before the neighbours are read: at begin() there is no lower
    // entry, and end() cannot be dereferenced.
    if (upper == values_.begin()) return 0;
    if (upper == values_.end()) return static_cast<std::int32_t>(values_.size() - 1);
    const auto lower = upper - 1;
    // The <= sends ties down: -85 lies 45 from both -130 and -40 and gives index 0.
    const auto index = (value - *lower <= *upper - value) ? lower : upper;
    return static_cast<std::int32_t>(index - values_.begin());
  }
  std::vector<double> values_;
};

TEST(FieldMask, WidthAndShiftGiveTheFieldBits) {
  struct Case {
    std::int32_t shift, width;
    std::uint32_t mask;
  };
  // A mask is width ones moved up by shift: ten ones at 20 give 0x3FF00000. Width 32 is its own
  // edge, because shifting a 32-bit value by 32 is undefined in C++. Widths 0 and 33 yield an
  // empty mask rather than an error.
  for (const Case& c : {Case{0, 32, 0xFFFFFFFFu}, Case{20, 10, 0x3FF00000u}, Case{0, 1, 0x1u}, Case{31, 1, 0x80000000u},
                        Case{10, 10, 0x000FFC00u}, Case{0, 7, 0x7Fu}, Case{0, 0, 0u}, Case{0, 33, 0u}}) {
    EXPECT_EQ(core::fieldMask(c.shift, c.width), c.mask) << "shift " << c.shift << " width " << c.width;
  }
  EXPECT_EQ(core::makeBitField(5, 20, 10), (core::BitField{5, 20, 10, 0x3FF00000u}));
}

TEST(FloatBits, SinglePrecisionPatternAsLong) {
  struct Case {
    double value;
    std::uint32_t bits;
  };
  // -6.0 is -1.5 times 2 to the power 2, which gives 0xC0C00000. Negative zero keeps its sign bit,
  // and 1e39 is beyond single precision and becomes the infinity pattern.
  for (const Case& c : {Case{-6.0, 0xC0C00000u}, Case{0.0, 0u}, Case{-0.0, 0x80000000u}, Case{1.0, 0x3F800000u},
                        Case{0.1, 0x3DCCCCCDu},  // rounded to nearest, not truncated (0x3DCCCCCC)
                        Case{1e39, 0x7F800000u}}) {
    EXPECT_EQ(static_cast<std::uint32_t>(core::floatBits(c.value)), c.bits) << c.value;
  }
}

TEST(Conversion, LongWithoutTableKeepsTheValue) {
  for (std::int32_t v : {12, 0, -1, 901, INT32_MAX, INT32_MIN}) {
    const core::Converted r = core::convertLong(v, nullptr);
    EXPECT_EQ(r.coreValue, v);
    // std::get throws if the variant holds another type, so this also checks that a long source
    // stays a long.
    EXPECT_EQ(std::get<std::int32_t>(r.audioValue), v);
    EXPECT_FALSE(r.audioFirst);  // "CoreValue" is written first for long sources
  }
}

TEST(Conversion, DoubleWithoutTableKeepsTheValueAndSendsFloatBits) {
  const core::Converted r = core::convertDouble(-6.0, nullptr);
  // Without a table the two results differ in form: the core gets the single-precision bits, while
  // the audio side keeps the double. The write order is also the reverse of the long case.
  EXPECT_EQ(static_cast<std::uint32_t>(r.coreValue), 0xC0C00000u);
  EXPECT_EQ(std::get<double>(r.audioValue), -6.0);
  EXPECT_TRUE(r.audioFirst);
}

TEST(Conversion, TableGivesTheNearestIndexClampedAtBothEnds) {
  const VectorTable table({-130.0, -40.0, -30.5, -30.0, -29.5, 10.0});
  struct Case {
    double value;
    std::int32_t index;
  };
  // The pairs straddle midpoints: -86 is 44 from -130 and 46 from -40, giving 0, while -84 is 46
  // and 44 away, giving 1. Likewise -30.3 is nearer to -30.5, and -30.2 nearer to -30.0.
  for (const Case& c : {Case{-1000.0, 0}, Case{-130.0, 0}, Case{-86.0, 0}, Case{-84.0, 1}, Case{-30.3, 2},
                        Case{-30.2, 3}, Case{-29.6, 4}, Case{10.0, 5}, Case{1e9, 5}}) {
    const core::Converted d = core::convertDouble(c.value, &table);
    EXPECT_EQ(d.coreValue, c.index) << c.value;
    EXPECT_EQ(std::get<std::int32_t>(d.audioValue), c.index) << c.value;  // the index, as a long
  }
  // Every value here is whole and fits a double exactly, INT32_MAX included, so the cast back to
  // long loses nothing. -35 is 5 from -40 but 4.5 from -30.5, hence index 2.
  for (const Case& c : {Case{-1000.0, 0}, Case{-35.0, 2}, Case{-30.0, 3}, Case{11.0, 5}, Case{INT32_MAX, 5}}) {
    const core::Converted l = core::convertLong(static_cast<std::int32_t>(c.value), &table);
    EXPECT_EQ(l.coreValue, c.index) << c.value;
    EXPECT_EQ(std::get<std::int32_t>(l.audioValue), c.index) << c.value;
  }
}

TEST(Conversion, BySourceTypeReadsOnlyTheSourceItNeeds) {
  const VectorTable table({0.0, 10.0, 20.0});
  int longReads = 0, doubleReads = 0;
  auto readLong = [&] {
    ++longReads;
    return std::int32_t{14};
  };
  auto readDouble = [&] {
    ++doubleReads;
    return 14.0;
  };
  // The inner catch checks the text and must rethrow, or EXPECT_THROW would see no exception and
  // could not check the type.
  EXPECT_THROW(
      {
        try {
          core::convert(0, &table, readLong, readDouble);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Core Parameter not initialized");
          throw;
        }
      },
      core::NotInitialized);
  // Type code 0 has to fail before either source is read.
  EXPECT_EQ(longReads + doubleReads, 0);

  // 14 is 4 from 10 and 6 from 20, so the long source gives index 1. The next call has code 2 and
  // no table, which is why lookups stays at 1.
  EXPECT_EQ(core::convert(1, &table, readLong, readDouble)->coreValue, 1);
  EXPECT_EQ(core::convert(2, nullptr, readLong, readDouble)->coreValue, core::floatBits(14.0));
  EXPECT_EQ(longReads, 1);
  EXPECT_EQ(doubleReads, 1);
  EXPECT_EQ(table.lookups, 1);

  // Other type codes are kept at binding but convert nothing.
  for (std::int32_t code : {3, 4, -1}) EXPECT_FALSE(core::convert(code, &table, readLong, readDouble).has_value());
  // Still one read of each kind: the unsupported codes return an empty result without touching a
  // source, even with a table given.
  EXPECT_EQ(longReads + doubleReads, 2);
}

struct Placed {
  std::size_t index;
  core::BitField field;
};

// Runs packWords with widths taken from a list and appends each reported field to placed. The
// result is the next free word. Because placed belongs to the caller, fields reported before an
// exception remain visible.
std::int32_t pack(std::int32_t first, const std::vector<std::uint32_t>& widths, core::PackingForm form,
                  std::vector<Placed>& placed) {
  return core::packWords(
      first, widths.size(), form, [&](std::size_t i) { return widths[i]; },
      [&](std::size_t i, const core::BitField& f) { placed.push_back({i, f}); });
}

TEST(Packing, FieldsFillWordsInIndexOrderInEveryForm) {
  struct Case {
    std::int32_t first;
    std::vector<std::uint32_t> widths;
    std::vector<core::BitField> fields;
    std::int32_t next;
  };
  // A field never crosses a word. In the first case three tens fill bits 0 to 29 of word 5, the 7
  // does not fit in the two bits left and opens word 6, and the 32 needs word 7, so 8 is next. In
  // the last, 1 and 31 fill a word exactly, and 18 + 18 exceeds 32, so each 18 has its own.
  const std::vector<Case> cases = {
      {5, {10, 10, 10, 7, 32},
       {core::makeBitField(5, 0, 10), core::makeBitField(5, 10, 10), core::makeBitField(5, 20, 10),
        core::makeBitField(6, 0, 7), core::makeBitField(7, 0, 32)},
       8},
      {0, {32, 1}, {core::makeBitField(0, 0, 32), core::makeBitField(1, 0, 1)}, 2},
      {3, {16, 16, 1}, {core::makeBitField(3, 0, 16), core::makeBitField(3, 16, 16), core::makeBitField(4, 0, 1)}, 5},
      {0, {1, 31, 18, 18}, {core::makeBitField(0, 0, 1), core::makeBitField(0, 1, 31), core::makeBitField(1, 0, 18),
                            core::makeBitField(2, 0, 18)}, 3},
  };
  for (core::PackingForm form : {core::PackingForm::Plain, core::PackingForm::Mapping, core::PackingForm::SystemModule,
                                 core::PackingForm::Link}) {
    for (const Case& c : cases) {
      std::vector<Placed> placed;
      EXPECT_EQ(pack(c.first, c.widths, form, placed), c.next);
      // Has to be an ASSERT: the loop below indexes c.fields by the number of placed fields.
      ASSERT_EQ(placed.size(), c.fields.size());
      for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].index, i);
        EXPECT_EQ(placed[i].field, c.fields[i]) << "field " << i << " from word " << c.first;
      }
    }
  }
}

TEST(Packing, EmptyCollectionTakesNoWordInAnyForm) {
  // The core drivers give an empty collection no word; the model agrees.
  std::vector<Placed> placed;
  // With no fields the first word comes back unchanged, so whatever follows starts exactly there.
  EXPECT_EQ(pack(0, {}, core::PackingForm::Plain, placed), 0);
  EXPECT_EQ(pack(4, {}, core::PackingForm::SystemModule, placed), 4);
  EXPECT_EQ(pack(0, {}, core::PackingForm::Mapping, placed), 0);
  EXPECT_EQ(pack(9, {}, core::PackingForm::Mapping, placed), 9);
  EXPECT_EQ(pack(7, {}, core::PackingForm::Link, placed), 7);
  EXPECT_TRUE(placed.empty());
}

TEST(Packing, TheLinkFormHoldsWidthsToOneWord) {
  // A width of 0 or a negative one still takes a bit; one above 32 takes the
  // whole word, and the next field starts the word after it.
  std::vector<Placed> placed;
  // Word 1 takes two single bits, for 0 and -3. The 40 is cut to 32 and cannot share, so it fills
  // word 2; the 2 opens word 3, and 4 is next. The -3 arrives as a huge unsigned number and must
  // still count as negative here.
  EXPECT_EQ(pack(1, {0, static_cast<std::uint32_t>(-3), 40, 2}, core::PackingForm::Link, placed), 4);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[0].field, core::makeBitField(1, 0, 1));
  EXPECT_EQ(placed[1].field, core::makeBitField(1, 1, 1));
  EXPECT_EQ(placed[2].field, core::makeBitField(2, 0, 32));
  EXPECT_EQ(placed[3].field, core::makeBitField(3, 0, 2));
}

TEST(Packing, CheckedFormsRefuseAFieldWiderThanAWordAndKeepTheFieldsBeforeIt) {
  for (core::PackingForm form : {core::PackingForm::Mapping, core::PackingForm::SystemModule}) {
    std::vector<Placed> placed;
    try {
      pack(2, {10, 33, 5}, form, placed);
      ADD_FAILURE() << "a width of 33 was packed";
    } catch (const core::FieldTooWide& e) {
      EXPECT_STREQ(e.what(), "core par more than 32 bit");
    }
    // Only the 10 was reported: the 33 threw, and the 5 after it was never reached. A caller that
    // catches FieldTooWide therefore has to expect a partly laid out collection.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].field, core::makeBitField(2, 0, 10));
  }
  // A negative "Resolution" read as unsigned is far above 32.
  std::vector<Placed> placed;
  EXPECT_THROW(pack(0, {static_cast<std::uint32_t>(-1)}, core::PackingForm::Mapping, placed), core::FieldTooWide);
  EXPECT_TRUE(placed.empty());
}

}  // namespace
