// Meter calculations, the registry by (block, element) and meter frames.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Meters.h"

namespace {

// The regular meter multiplies its raw value by this before taking 20*log10, so a raw 2^31 becomes
// 1.0 and shows 0 dB, and 2^30 becomes 0.5.
const double reference = std::ldexp(1.0, -31);
// This is about -6.0206, not -6: the cases are compared to within 1e-9, which a rounded -6 would
// fail.
const double minus6 = 20.0 * std::log10(0.5);

TEST(MeterCalculation, EachTypeConvertsAsItsMeterShows) {
  struct Case {
    std::string type;
    double raw, shown;
  };
  // The values fit four rules. Regular and zAzo show 20*log10 of the scaled or the plain raw
  // value, with -180 in place of the logarithm of zero or a negative number. Grm shows 20*log10(1
  // - raw) with raw held between 0 and 1, so 0.5 gives -6.02, 7.0 gives -180 and -3.0 gives 0.
  // Gate and DynamicEQExp pass the value through. The Comp types subtract 30 and Rel subtracts
  // 144, so 20 shows -10 and 150 shows 6.
  const std::vector<Case> cases = {
      {"RegularMeterParameter", std::ldexp(1.0, 31), 0.0},
      {"RegularMeterParameter", std::ldexp(1.0, 30), minus6},
      {"RegularMeterParameter", 0.0, -180.0},
      {"RegularMeterParameter", -5.0, -180.0},
      {"GrmMeterParameter", 0.0, 0.0},
      {"GrmMeterParameter", 0.5, minus6},
      {"GrmMeterParameter", 1.0, -180.0},
      {"GrmMeterParameter", 7.0, -180.0},
      {"GrmMeterParameter", -3.0, 0.0},
      {"GateMeterParameter", -12.5, -12.5},
      {"DynamicEQExpMeterParameter", 3.25, 3.25},
      {"DynamicEQCompMeterParameter", 30.0, 0.0},
      {"DynamicEQCompMeterParameter", 20.0, -10.0},
      {"DynamicEQCompExpMeterParameter", 30.0, 0.0},
      {"DynamicEQRelMeterParameter", 144.0, 0.0},
      {"DynamicEQRelMeterParameter", 150.0, 6.0},
      {"zAzoMeterParameter", 1.0, 0.0},
      {"zAzoMeterParameter", 0.5, minus6},
      {"zAzoMeterParameter", 0.0, -180.0},
  };
  for (const Case& c : cases) {
    const auto calculation = core::makeMeterCalculation(c.type, reference);
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_NE(calculation, nullptr) << c.type;
    EXPECT_NEAR(calculation->compute(c.raw), c.shown, 1e-9) << c.type << " " << c.raw;
  }
}

TEST(MeterCalculation, UnknownTypeNamesNoneAndOnlyTheRegularReadsTheReference) {
  // Type names are matched exactly: a lower-case first letter or a trailing space already yields a
  // null result instead of a fallback calculation.
  for (const char* type : {"", "regularMeterParameter", "RegularMeterParameter ", "Meter"})
    EXPECT_EQ(core::makeMeterCalculation(type, reference), nullptr) << type;
  EXPECT_TRUE(core::meterTypeNeedsLogReference("RegularMeterParameter"));
  EXPECT_FALSE(core::meterTypeNeedsLogReference("GrmMeterParameter"));
  // The reference scales the regular calculation.
  EXPECT_NEAR(core::makeMeterCalculation("RegularMeterParameter", 1.0)->compute(10.0), 20.0, 1e-9);
}

// Stores the raw numbers in order of arrival, without conversion, so a test sees both which meter
// was reached and how often.
struct Meter : core::MeterTarget {
  void showRaw(double raw) override { received.push_back(raw); }
  std::vector<double> received;
};

TEST(MeterRegistry, BlocksStartWhereTheirElementZeroRegistered) {
  core::MeterRegistry registry;
  Meter m[5];
  registry.add(&m[0], 0, 0);
  registry.add(&m[1], 0, 1);
  registry.add(&m[2], 0, 2);
  // Three meters are registered by now, so element 0 of block 1 fixes that block's start at 3. A
  // later (1, 1) then lands at 3 + 1 = 4.
  registry.add(&m[3], 1, 0);
  registry.add(&m[4], 1, 1);
  EXPECT_EQ(std::vector<std::int32_t>(registry.blockStarts().begin(), registry.blockStarts().end()),
            (std::vector<std::int32_t>{0, 3}));
  ASSERT_EQ(registry.meters().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(registry.meters()[i], &m[i]);

  EXPECT_TRUE(registry.deliver(1, 1, 2.5));
  EXPECT_EQ(m[4].received, std::vector<double>{2.5});
  // Refused in turn: position 3 + 2 = 5 past the last meter, a block that was not registered, a
  // negative block and a negative element.
  for (auto [block, element] : {std::pair{1, 2}, std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, -1}})
    EXPECT_FALSE(registry.deliver(block, element, 1.0)) << block << "," << element;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m[i].received.empty());
}

TEST(MeterRegistry, PairedChannelsInterleaveOnOneBase) {
  core::MeterRegistry registry;
  Meter left[3], right[3];
  // The channel's lowest bit picks the side: 4 & 1 is 0 and gives elements 0, 2, 4, while 5 & 1 is
  // 1 and gives 1, 3, 5. The first loop leaves gaps that the second one fills.
  for (int i = 0; i < 3; ++i) registry.add(&left[i], 0, 2 * i + (4 & 1));
  for (int i = 0; i < 3; ++i) registry.add(&right[i], 0, 2 * i + (5 & 1));
  ASSERT_EQ(registry.meters().size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(registry.meters()[2 * i], &left[i]);
    EXPECT_EQ(registry.meters()[2 * i + 1], &right[i]);
  }
}

TEST(MeterRegistry, HolesAreIgnoredAndBadPositionsRefused) {
  core::MeterRegistry registry;
  Meter a, b;
  registry.add(&a, 2, 0);  // blocks 0 and 1 start at 0 but hold nothing
  // Element 3 stretches the list to four places, with 1 and 2 left empty. Delivering to such a gap
  // returns false, as for a position out of range.
  registry.add(&b, 2, 3);
  EXPECT_EQ(registry.meters().size(), 4u);
  EXPECT_FALSE(registry.deliver(2, 1, 1.0));
  EXPECT_TRUE(registry.deliver(2, 3, 1.0));
  EXPECT_TRUE(registry.deliver(0, 0, 1.0));  // block 0's start is 0, where block 2's element 0 sits
  EXPECT_EQ(a.received.size(), 1u);
  EXPECT_THROW(registry.add(&a, -1, 0), std::out_of_range);
  EXPECT_THROW(registry.add(&a, 0, -2), std::out_of_range);
}

TEST(MeterRegistry, ClearedRegistryReachesNoMeter) {
  auto registry = std::make_unique<core::MeterRegistry>();
  auto meter = std::make_unique<Meter>();
  // The registry gets a plain pointer and ownership stays with the test, so whoever frees a meter
  // has to clear the registry first.
  registry->add(meter.get(), 0, 0);
  registry->clear();
  meter.reset();  // a freed meter must not be reached
  EXPECT_FALSE(registry->deliver(0, 0, 1.0));
  EXPECT_TRUE(registry->meters().empty());
  Meter again;
  registry->add(&again, 0, 0);  // registration starts over
  EXPECT_TRUE(registry->deliver(0, 0, 1.0));
}

TEST(MeterFrame, UsbAndNetworkFramesReachTheirMeters) {
  core::MeterRegistry registry;
  Meter m[4];
  registry.add(&m[0], 0, 0);
  registry.add(&m[1], 0, 1);
  registry.add(&m[2], 1, 0);
  registry.add(&m[3], 1, 1);
  // Frames are made of 32-bit integers, so a float travels as its bit pattern and not as a
  // converted number.
  const auto bits = [](float f) { return std::bit_cast<std::int32_t>(f); };

  // A USB frame has no addresses: the word's index is the meter's position. The fifth word has no
  // meter and is dropped without an error.
  const std::vector<std::int32_t> usb = {bits(0.5f), bits(-2.0f), bits(9.0f), bits(1.0f), bits(3.0f)};
  core::deliverMeterFrame(registry, usb, true);
  EXPECT_EQ(m[0].received, std::vector<double>{0.5});
  EXPECT_EQ(m[1].received, std::vector<double>{-2.0});
  EXPECT_EQ(m[2].received, std::vector<double>{9.0});  // block 0 element 2 is block 1's first position
  EXPECT_EQ(m[3].received, std::vector<double>{1.0});

  for (auto& meter : m) meter.received.clear();
  // A network frame holds triples of block, element and value. (1, 1) goes to position 2 + 1 = 3,
  // and the triple for the unknown block 7 is skipped without stopping the ones around it.
  const std::vector<std::int32_t> network = {1, 1, bits(0.25f), 0, 0, bits(-1.5f), 7, 0, bits(1.0f), 0, 1};
  core::deliverMeterFrame(registry, network, false);
  EXPECT_EQ(m[3].received, std::vector<double>{0.25});
  EXPECT_EQ(m[0].received, std::vector<double>{-1.5});
  EXPECT_TRUE(m[1].received.empty());  // the incomplete triple at the end is dropped
  EXPECT_TRUE(m[2].received.empty());
}

}  // namespace
