// The simulation's rules without a host: which console takes which file, the
// channel allocation of a module's cards and a slot's status bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Q47ModuleSimulator.h"
#include "Q47SimulationEngine.h"
#include "q47simulation_hex.h"

namespace q47simulation {
namespace {

TEST(Q47SimulationRules, AFileFitsTheConsolesOfItsFamily) {
  const struct {
    const wchar_t* console;
    const wchar_t* file;
    bool fits;
  } cases[] = {
      {L"Ke1", L"Ke1", true},   {L"Ke1", L"", false},     {L"Ke1", L"Ke1k", false}, {L"Ke1k", L"Ke1k", true},
      {L"Ke1k", L"Ke1", false}, {L"Ke3k", L"De2d", true}, {L"De2d", L"Ke3k", true}, {L"Ke3k", L"", false},
      {L"Ke5k", L"", true},     {L"Ke5k", L"Ke7k", true}, {L"Di6", L"Ke1k", false}, {L"Ke7k", L"De2d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(q47ProductCompatible(c.console, c.file), c.fits) << c.console << " " << c.file;
}

TEST(Q47SimulationRules, TheAllocationGivesEachDoubleSlotItsGroups) {
  const Q47CardDescriptions described{{0x18, {0x18, true, 1, 6}}, {0x69, {0x69, true, 0, 0}}};
  const struct {
    Q47SimulatedCard left, right;
    const char* inputs;  // the input word
  } cases[] = {
      {{0x02, 0, 0}, {}, "0000000000000000"},   // no channels: nothing
      {{0x02, 1, 0}, {}, "8000000000000000"},   // any channel: the left flag
      {{0x02, 16, 0}, {}, "C000000000000000"},  // more than eight: the right flag too
      {{}, {0x02, 4, 0}, "0000000000000000"},   // a right card of four: nothing
      {{}, {0x02, 6, 0}, "4000000000000000"},   // any other count: the right flag
      {{0x18, 24, 0}, {}, "1C00000000000000"},  // eights: bits of the left unit mask
      {{0x18, 48, 0}, {}, "3CC0000000000000"},  // beyond 32: the rest in the right mask
      {{}, {0x69, 16, 0}, "00C0000000000000"},  // an eight-channel right card
  };
  for (const auto& c : cases) {
    std::array<Q47SimulatedCard, 12> cards{};
    cards[0] = c.left;
    cards[1] = c.right;
    EXPECT_EQ(q47SimHex(q47ChannelAllocation(cards, described)), std::string(c.inputs) + std::string(16, '0'))
        << int(c.left.type) << "/" << c.left.inputs << " " << int(c.right.type) << "/" << c.right.inputs;
  }
  // The last double slot sits in bits 13..4 of the word.
  std::array<Q47SimulatedCard, 12> last{};
  last[10] = {0x02, 0, 2};
  EXPECT_EQ(q47SimHex(q47ChannelAllocation(last, described)), std::string(16, '0') + "0000000000002000");
}

TEST(Q47SimulationRules, AStatusCarriesTypeUnitsAndLengths) {
  // Types beyond 0x3F keep their two high bits in byte 3; an undescribed
  // type counts pairs and has no fields.
  EXPECT_EQ(q47SimHex(q47SlotStatus({0x79, 16, 2}, {})), "79810020");
  EXPECT_EQ(q47SimHex(q47SlotStatus({0x48, 8, 8}, {})), "48440020");
  EXPECT_EQ(q47SimHex(q47SlotStatus({0x18, 64, 8}, {0x18, true, 1, 6})), "D8810106000000000000");
  EXPECT_EQ(q47SimHex(q47SlotStatus({}, {})), "40000000");
  // The fumble reply of slot 0 of module 0, whole.
  EXPECT_EQ(q47SimHex(q47ReplyFrame(0, std::vector<std::uint8_t>{84, 0x30})), "805430FB");
}

}  // namespace
}  // namespace q47simulation
