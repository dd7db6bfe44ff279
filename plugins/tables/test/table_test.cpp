// Value tables: index lookups in both table orders, generated ranges,
// display data and the errors of a malformed table.

#include <limits>
#include <stdexcept>

#include "tables_fixture.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"

namespace {

// The uneven gaps put the first two midpoints at -85 and -35.25, values the lookup cases hit
// exactly to show how a tie is settled.
const std::string unitDouble =
    "<Table Name='UnitTestsDouble'>" + entries("ValueDouble", {"-130.0", "-40.0", "-30.5", "-30.0", "-29.5"}) + "</Table>";
const std::string unitLong = "<Table Name='UnitTestsLong'>" + entries("ValueLong", {"-130", "-70", "-69", "-67"}) + "</Table>";

// Expected indexes for one looked-up value. In a rising table lower is the last entry not above
// the value and upper the first not below it; a value outside the table gets the end entry for
// both, as -200 gets 0 and 0.
struct DoubleCase {
  double value;
  std::int32_t lower, upper, nearest;
};

TEST_F(TablesFixture, DoubleLookupsFollowTheEntries) {
  const auto t = table(unitDouble);
  // The nearest index compares the two distances, and a tie goes to the upper index: -35.25 lies
  // 4.75 from both -40 and -30.5 and gives 2. At -85.1 the distances are 44.9 and 45.1, so the
  // answer stays at 0.
  const DoubleCase cases[] = {
      {-80.0, 0, 1, 1},  {-30.0, 3, 3, 3},  {-29.7, 3, 4, 4},   {-30.5, 2, 2, 2},
      {-29.0, 4, 4, 4},  {-200.0, 0, 0, 0}, {-35.25, 1, 2, 2},  {-35.0, 1, 2, 2},
      {-85.0, 0, 1, 1},  {-85.1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(t->getLowerIndex(c.value), c.lower);
    EXPECT_EQ(t->getUpperIndex(c.value), c.upper);
    EXPECT_EQ(t->getIndex(c.value), c.nearest);
  }
  EXPECT_FALSE(t->isDescending());
}

TEST_F(TablesFixture, LongLookupsCompareAsLongs) {
  const auto t = table(unitLong);
  // The array holds std::int32_t, so the lookups below take the integer overloads. Ties go up here
  // as well: -68 is 1 away from both -69 and -67 and gives 3, while -101 is 29 from -130 and 31
  // from -70 and gives 0.
  const std::int32_t cases[][4] = {
      // value, lower, upper, nearest
      {-80, 0, 1, 1}, {-68, 2, 3, 3}, {-67, 3, 3, 3}, {-100, 0, 1, 1}, {-101, 0, 1, 0}, {0, 3, 3, 3}, {-131, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(t->getLowerIndex(c[0]), c[1]);
    EXPECT_EQ(t->getUpperIndex(c[0]), c[2]);
    EXPECT_EQ(t->getIndex(c[0]), c[3]);
  }
}

// Lower and upper follow the entry order, not the size of the values, so lower is the entry with
// the greater value here. A tie still goes to the later index: 2.5 lies midway between 5 and 0 and
// gives 2, whereas 2.6 is nearer to 5 and gives 1.
TEST_F(TablesFixture, DescendingTableSearchesInFallingOrder) {
  const auto t = table("<Table Name='Down'>" + entries("ValueDouble", {"10", "5", "0", "-5"}) + "</Table>");
  ASSERT_TRUE(t->isDescending());
  const DoubleCase cases[] = {
      // lower: last entry not below the value; upper: first entry not above it.
      {7.0, 0, 1, 1}, {5.0, 1, 1, 1}, {20.0, 0, 0, 0}, {-20.0, 3, 3, 3}, {2.5, 1, 2, 2}, {2.6, 1, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(t->getLowerIndex(c.value), c.lower);
    EXPECT_EQ(t->getUpperIndex(c.value), c.upper);
    EXPECT_EQ(t->getIndex(c.value), c.nearest);
  }
  // Equal first values leave a table ascending.
  EXPECT_FALSE(table("<Table Name='Flat'>" + entries("ValueLong", {"3", "3", "4"}) + "</Table>")->isDescending());
}

TEST_F(TablesFixture, LongDistancesDoNotOverflowAtTheRangeEnds) {
  const auto t = table("<Table Name='Wide'>" + entries("ValueLong", {"-2147483648", "2147483647"}) + "</Table>");
  // The distance to the first entry is 2147483647 and to the second 2147483648, which no longer
  // fits a signed 32-bit integer. Distances therefore need a wider type.
  EXPECT_EQ(t->getIndex(std::int32_t{-1}), 0);
  EXPECT_EQ(t->getIndex(std::int32_t{0}), 1);
  // The far distance is 4294967248. Cut to 32 bits it would read as -48 and beat the true near
  // distance of 47, giving index 0.
  EXPECT_EQ(t->getIndex(std::int32_t{2147483600}), 1);
}

TEST_F(TablesFixture, EmptyTableAnswersZeroAndItsOwnText) {
  const auto t = table("<Table Name='Empty'/>");
  // Lookups answer 0 although there is no entry 0, so a returned index may be read only after the
  // table is known to have entries; reading entry 0 throws, as the last check shows.
  EXPECT_EQ(t->getIndex(5.0), 0);
  EXPECT_EQ(t->getLowerIndex(5.0), 0);
  EXPECT_EQ(t->getUpperIndex(std::int32_t{5}), 0);
  EXPECT_EQ(t->getMaxIndex(), -1);
  EXPECT_EQ(t->getStringValue(2.5), "2.5");
  EXPECT_EQ(t->getMappedValueDouble(2.5), 0.0);
  EXPECT_THROW(t->getValueAsDouble(0), zelk::NotFoundException);
}

TEST_F(TablesFixture, DisplayDataPerEntry) {
  const auto t = table(
      "<Table Name='Gain' minIndex='2' maxIndex='7'><Increment>Update</Increment>"
      "<Entry><ValueDouble>-90</ValueDouble><StringValue>Mute</StringValue><ImageIndex>4</ImageIndex>"
      "<LedRingBitmap>100000000000000000000</LedRingBitmap><MappedValueDouble>0.5</MappedValueDouble></Entry>"
      "<Entry><ValueDouble>-40</ValueDouble><ImageIndex>5</ImageIndex><LedRingBitmap>2047</LedRingBitmap>"
      "<MappedValueDouble>1.5</MappedValueDouble></Entry>"
      "<Entry><ValueDouble>-10</ValueDouble><StringValue>Low</StringValue></Entry></Table>");
  EXPECT_EQ(t->getName(), "Gain");
  // The two attributes override what the entries would give: with three entries and no maxIndex
  // the answer would be 2, as the generated tables show with size minus 1.
  EXPECT_EQ(t->getMinIndex(), 2);
  EXPECT_EQ(t->getMaxIndex(), 7);
  EXPECT_TRUE(t->isIncrementUpdate());
  EXPECT_FALSE(t->isIncrementIndex());
  EXPECT_EQ(t->getStringValue(-90.0), "Mute");
  EXPECT_EQ(t->getStringValue(-95.0), "Mute");        // below the first entry falls on it
  EXPECT_EQ(t->getStringValue(-40.0), "-40");          // no display string: the value's own text
  EXPECT_EQ(t->getStringValue(1.0 / 3.0), "Low");      // above the last entry falls on the last
  EXPECT_EQ(t->getStringValueAt(0), "Mute");
  EXPECT_EQ(t->getIndexOfStringValue("Low"), 1);       // counts display strings, not entries
  EXPECT_EQ(t->getIndexOfStringValue("None"), 2);
  EXPECT_EQ(t->getImageIndex(1), 5);
  // A text of 21 binary digits is read as bits, first digit highest, so a 1 followed by 20 zeros
  // is 2 to the power 20. The shorter 2047 of the next entry is read as a decimal number.
  EXPECT_EQ(t->getLedRingBitmap(0), 1048576);
  EXPECT_EQ(t->getLedRingBitmap(1), 2047);
  // -50 is 10 away from -40 and 40 away from -90, so entry 1 supplies the value. The next check
  // lands on entry 2, which has no mapped value, and that throws a standard exception rather than
  // the zelk one.
  EXPECT_EQ(t->getMappedValueDouble(-50.0), 1.5);
  EXPECT_THROW(t->getMappedValueDouble(-10.0), std::out_of_range);
  try {
    // This index counts entries, unlike the result of getIndexOfStringValue: "Low" was found at 1
    // there, yet entry 1 has no display string. The two numberings must not be mixed.
    t->getStringValueAt(1);
    FAIL() << "an entry without a display string";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"index out of bounds");
  }
  // Entry 2 exists but has no image index or bitmap, and that fails with the same exception type
  // as index 3, which lies past the end.
  EXPECT_THROW(t->getImageIndex(2), zelk::NotFoundException);
  EXPECT_THROW(t->getLedRingBitmap(2), zelk::NotFoundException);
  EXPECT_THROW(t->getValueAsLong(3), zelk::NotFoundException);
}

TEST_F(TablesFixture, LongTableKeepsIntegersAndReadsAsDouble) {
  const auto t = table("<Table Name='Pan'>" + entries("ValueLong", {"-10", "0", "10"}) + "</Table>");
  EXPECT_EQ(t->getValueAsLong(0), -10);
  EXPECT_EQ(t->getValueAsDouble(2), 10.0);
  // The nearest entry is 0, but it has no display string, so the text comes from the value asked
  // for and not from the entry.
  EXPECT_EQ(t->getStringValue(std::int32_t{3}), "3");
  // Without an Increment element the table counts as incrementing by index.
  EXPECT_TRUE(t->isIncrementIndex());
}

TEST_F(TablesFixture, MalformedTablesFailTheBuild) {
  try {
    // The fixture constructs the TableImpl inside table(), so a malformed element throws right
    // here, before a table exists.
    table("<Table Name='Op'><Operation>Reverse</Operation></Table>");
    FAIL() << "unknown operation";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"Unknown operation in tables");
  }
  // The first entry has a ValueLong and the second has no value at all; the missing element
  // surfaces as the XML library's own exception.
  EXPECT_THROW(table("<Table Name='Gap'><Entry><ValueLong>1</ValueLong></Entry><Entry><ImageIndex>1</ImageIndex></Entry></Table>"),
               xml::NotFoundException);
  EXPECT_THROW(table("<Table Name='Text'>" + entries("ValueLong", {"1", "two"}) + "</Table>"), xml::BadTypeException);
  try {
    // The text has 21 characters, but its last is no binary digit, and it is no number either. The
    // entry number in the message counts from 0, so the second entry is reported as 1.
    table("<Table Name='Led'>" + entries("ValueLong", {"0"}) +
          "<Entry><ValueLong>1</ValueLong><LedRingBitmap>10000000000000000000x</LedRingBitmap></Entry></Table>");
    FAIL() << "LED bitmap that is not binary";
  } catch (const zelk::Exception& error) {
    EXPECT_EQ(error.getMessage(),
              L"Table 'Led' entry 1: LedRingBitmap '10000000000000000000x' is neither 21 binary digits nor a number");
  }
}

// ---- Generated tables ---------------------------------------------------------

std::string generated(const char* type, const char* from, const char* fromImage, const char* to, const char* toImage,
                      const char* step) {
  return std::string("<Table Name='G'><ValueType>") + type + "</ValueType><From><Value>" + from + "</Value><ImageIndex>" +
         fromImage + "</ImageIndex></From><To><Value>" + to + "</Value><ImageIndex>" + toImage +
         "</ImageIndex></To><Step>" + step + "</Step></Table>";
}

TEST_F(TablesFixture, GeneratedDoubleRangeSpreadsImages) {
  const auto t = table(generated("Double", "0", "1", "1000", "25", "1"));
  // Both ends are entries: a span of 1000 in steps of 1 gives 1000 / 1 + 1 entries.
  ASSERT_EQ(t->size(), 1001U);
  EXPECT_EQ(t->getMaxIndex(), 1000);
  EXPECT_EQ(t->getValueAsDouble(500), 500.0);
  // The end images 1 and 25 belong to the two end entries alone; the entries between them share 2
  // to 24 without ever falling back.
  EXPECT_EQ(t->getImageIndex(0), 1);
  EXPECT_EQ(t->getImageIndex(1), 2);  // trunc(0 * s + 1 + 1)
  EXPECT_EQ(t->getImageIndex(999), 24);
  EXPECT_EQ(t->getImageIndex(1000), 25);
  for (std::uint32_t i = 1; i < 1001; ++i) {
    ASSERT_LE(t->getImageIndex(i - 1), t->getImageIndex(i)) << i;
  }
}

TEST_F(TablesFixture, GeneratedDoubleValuesAreARunningSum) {
  const auto t = table(generated("Double", "0", "0", "100", "0", "0.02"));
  ASSERT_EQ(t->size(), 5001U);
  // Values come from adding the step repeatedly, so rounding errors pile up. Computing index times
  // step would give about 99.98 and fail both checks.
  EXPECT_DOUBLE_EQ(t->getValueAsDouble(4999), 99.97999999999725);
  EXPECT_NE(t->getValueAsDouble(4999), 99.98);
  // The last entry takes the To value itself, so the accumulated error does not reach it.
  EXPECT_EQ(t->getValueAsDouble(5000), 100.0);
}

TEST_F(TablesFixture, GeneratedLongRangeAndItsShortForms) {
  const auto t = table(generated("Long", "-10", "0", "10", "4", "5"));
  ASSERT_EQ(t->size(), 5U);
  EXPECT_EQ(t->getValueAsLong(1), -5);
  EXPECT_EQ(t->getValueAsLong(4), 10);
  EXPECT_EQ(t->getImageIndex(1), 1);
  EXPECT_EQ(t->getImageIndex(3), 3);
  // One or two entries' worth of range gives the two ends.
  const auto same = table(generated("Long", "0", "0", "0", "0", "1"));
  ASSERT_EQ(same->size(), 2U);
  EXPECT_EQ(same->getValueAsLong(0), 0);
  EXPECT_EQ(same->getValueAsLong(1), 0);
  // An unknown value type yields an empty table instead of an error.
  EXPECT_EQ(table(generated("Text", "0", "0", "9", "0", "1"))->size(), 0U);
}

TEST_F(TablesFixture, GeneratedRangeWithoutEntriesIsRefused) {
  EXPECT_THROW(table(generated("Long", "0", "0", "10", "0", "0")), zelk::Exception);
  // A From above To is refused even with a positive step; a descending table cannot be generated.
  EXPECT_THROW(table(generated("Double", "10", "0", "0", "0", "1")), zelk::Exception);
  EXPECT_THROW(table(generated("Double", "0", "0", "10", "0", "-1")), zelk::Exception);
}

// A few bytes of range must not make the host build gigabytes of table, nor
// turn an infinite count into an integer.
TEST_F(TablesFixture, GeneratedRangeBeyondTheBoundsIsRefusedByName) {
  struct Case {
    std::string element;
    std::wstring message;
  };
  const std::wstring badStep = L"Table 'G' has a generated range whose Step is not a positive finite number";
  const std::wstring tooMany = L"Table 'G' generates more than 1000000 entries";
  // The count has to be checked while still a floating-point number. 10 / 1e-320 is infinite, 1 /
  // 1e-300 is finite but far beyond an integer, and the full Long range has 4294967296 entries,
  // which would wrap to 0 in 32 bits.
  const Case cases[] = {
      {generated("Double", "0", "0", "10", "0", "0"), badStep},
      {generated("Long", "0", "0", "10", "0", "-5"), badStep},
      // The span and the count overflow to infinity.
      {generated("Double", "-1.7e308", "0", "1.7e308", "0", "1"), tooMany},
      {generated("Double", "0", "0", "10", "0", "1e-320"), tooMany},
      {generated("Double", "0", "0", "1e12", "0", "1"), tooMany},
      {generated("Double", "0", "0", "1", "0", "1e-300"), tooMany},
      {generated("Long", "-2147483648", "0", "2147483647", "0", "1"), tooMany},
      {generated("Long", "0", "0", "10", "0", "0"), badStep},
  };
  for (const Case& c : cases) {
    try {
      table(c.element);
      // ADD_FAILURE records the miss and lets the loop go on, where FAIL would leave the test at
      // the first case.
      ADD_FAILURE() << c.element;
    } catch (const zelk::Exception& error) {
      EXPECT_EQ(error.getMessage(), c.message) << c.element;
    }
  }
  // At the bound, and with image indexes at both ends of the 32-bit range.
  EXPECT_EQ(table(generated("Long", "1", "0", "1000000", "0", "1"))->size(), 1000000U);
  // The images span 4294967295, more than a signed 32-bit difference can hold, so the spreading
  // has to be computed in a wider type to keep the five indexes strictly rising.
  const auto wide = table(generated("Long", "0", "-2147483648", "4", "2147483647", "1"));
  ASSERT_EQ(wide->size(), 5U);
  EXPECT_EQ(wide->getImageIndex(0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(wide->getImageIndex(4), std::numeric_limits<std::int32_t>::max());
  for (std::uint32_t i = 1; i < 5; ++i) {
    EXPECT_LT(wide->getImageIndex(i - 1), wide->getImageIndex(i)) << i;
  }
}

}  // namespace
