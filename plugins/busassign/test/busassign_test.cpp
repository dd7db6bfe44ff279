// "BusAssign"'s rule of which bus type may feed which (its parameters on
// every model: busassign_models_test.cpp).

#include <gtest/gtest.h>

#include <cstdint>

#include "AssignableChannels.h"

namespace {

// The rule of which bus type may feed which: a type outside the table's
// range is never assignable, on either side.
TEST(BusToBusRule, AnswersByTheTableAndRefusesUnknownTypes) {
  EXPECT_TRUE(busassign::busToBusAllowed(1, 0));
  EXPECT_FALSE(busassign::busToBusAllowed(0, 0));
  EXPECT_TRUE(busassign::busToBusAllowed(2, 5));
  EXPECT_FALSE(busassign::busToBusAllowed(4, 2));
  for (std::int32_t type : {-1, 6, 1000}) {
    EXPECT_FALSE(busassign::busToBusAllowed(type, 2)) << type;
    EXPECT_FALSE(busassign::busToBusAllowed(1, type)) << type;
  }
}

}  // namespace
