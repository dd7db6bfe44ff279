// The card type table against the rules that name its codes elsewhere: the
// lists of codes each slot operation creates, the types without class, and
// the GPIO cards' contact counts.

#include <gtest/gtest.h>

#include <set>

#include "Q47CardTypes.h"

namespace {

// Both ends are included: range(4, 6) gives 4, 5 and 6.
std::set<int> range(int from, int to) {
  std::set<int> codes;
  for (int code = from; code <= to; ++code)
    codes.insert(code);
  return codes;
}

std::set<int> join(std::initializer_list<std::set<int>> parts) {
  std::set<int> all;
  for (const auto& part : parts)
    all.insert(part.begin(), part.end());
  return all;
}

// The five sets do not overlap and hold 27 + 21 + 3 + 4 + 3 = 58 codes; with 0, 80 and 81, which
// have no class, that makes 61. A new card type has to be entered in its set and in both totals.
TEST(Q47CardTable, EveryCodeHasTheSlotKindItsCreatorExpects) {
  const std::set<int> single =
      join({{1, 2, 9, 10, 13, 18, 19}, range(25, 31), range(33, 35), {44, 52, 56, 69, 72, 73, 105, 106, 110, 121}});
  const std::set<int> dual =
      join({range(4, 6), {11, 12, 14, 24, 32, 36}, range(40, 43), range(46, 49), {57, 59, 62, 67}});
  const std::set<int> gpio = {7, 8, 15};
  const std::set<int> evenHalf = {16, 20, 22, 39};
  const std::set<int> oddHalf = {17, 21, 23};
  std::set<int> seen;
  // Counts rows, while seen counts different codes: a row with a class entered twice would raise
  // this to 59 and leave seen at 61.
  int withClass = 0;
  for (const q47::Q47CardType& row : q47::q47CardTypes()) {
    seen.insert(row.code);
    const bool hasClass = row.behaviour != q47::Q47Behaviour::None;
    // A row has a class name exactly when it has a behaviour. The code is turned into an int so
    // that a failure prints a number.
    EXPECT_EQ(hasClass, row.className[0] != '\0') << int{row.code};
    if (!hasClass) {
      EXPECT_TRUE(row.code == 0 || row.code == 80 || row.code == 81) << int{row.code};
      continue;
    }
    ++withClass;
    const int code = row.code;
    // The slot kind selects the set that must contain the code. For the two half kinds and the
    // GPIO cards the width is not compared below.
    switch (row.slot) {
      case q47::Q47SlotKind::Any:
        EXPECT_TRUE(single.count(code)) << code;
        break;
      case q47::Q47SlotKind::Even:
        EXPECT_TRUE(dual.count(code)) << code;
        break;
      case q47::Q47SlotKind::Gpio:
        EXPECT_TRUE(gpio.count(code)) << code;
        break;
      case q47::Q47SlotKind::EvenHalf:
        EXPECT_TRUE(evenHalf.count(code)) << code;
        break;
      case q47::Q47SlotKind::OddHalf:
        EXPECT_TRUE(oddHalf.count(code)) << code;
        break;
      default:
        ADD_FAILURE() << code;
    }
    // A double card covers two slots, except the GPIO cards whose width is their own.
    if (row.slot == q47::Q47SlotKind::Even) {
      EXPECT_EQ(row.width, 2) << code;
    } else if (row.slot == q47::Q47SlotKind::Any) {
      EXPECT_EQ(row.width, 1) << code;
    }
  }
  EXPECT_EQ(withClass, 58);
  EXPECT_EQ(seen.size(), 61U);
  EXPECT_EQ(seen, join({single, dual, gpio, evenHalf, oddHalf, {0, 80, 81}}));
  // Code 3 is in none of the sets, and an unknown code gives null. The lookups below are
  // dereferenced directly because their codes are known to be in the table.
  EXPECT_EQ(q47::findQ47CardType(3), nullptr);
  EXPECT_STREQ(q47::findQ47CardType(72)->typeName, "PLKX ABB");
  EXPECT_EQ(q47::findQ47CardType(8)->gpioInputs, 32);
  EXPECT_EQ(q47::findQ47CardType(15)->gpioOutputs, 8);
  EXPECT_EQ(q47::findQ47CardType(57)->commandLength, 16);
  EXPECT_EQ(q47::findQ47CardType(59)->statusLength, 2);
}

}  // namespace
