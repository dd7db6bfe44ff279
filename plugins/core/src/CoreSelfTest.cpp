/*
 * Checks the packing of bit fields and the conversion of values, and reports the results to the
 * given self test. Both tests build their parameters on a scratch context, so the running tree's
 * words are left alone; the live context is only asked whether its mapping is read. A caught
 * exception skips the checks still to come and is reported as a failure.
 */
#include <bit>
#include <string>

#include "CoreTree.h"
#include "ZelkCoreImpl.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/SelfTest.h"

namespace core {
namespace {

// Eleven 3-bit fields from word 4: ten fill word 4, the eleventh opens word 5.
void testPacking(zelk::SelfTest& output) {
  output.startTest(L"Testing blah");
  CoreContext scratch;
  FunctionImpl function("SelfTest", scratch);
  auto& parameters = function.parameterItems();
  for (int i = 0; i < 11; ++i) {
    auto& parameter = parameters.add("Field " + std::to_string(i));
    parameter.getAttributes().add("AudioValue", std::int32_t{i});
    parameter.getAttributes().add("Resolution", std::int32_t{3});
  }
  // Field i takes three bits from bit 3 * i, so field 9 sits at bits 27 to 29 of word 4. Field 10
  // would need bits 30 to 32 and a word ends at bit 31, so it moves whole to bit 0 of word 5,
  // which makes 6 the next free word.
  const std::int32_t next = function.allocateParameterWords(4);
  std::size_t n = 0;
  for (std::size_t i = 0; i < parameters.count(); ++i) {
    if (parameters.item(i).getAttributes().lookup("Offset") != nullptr) ++n;
  }
  output.check(n == 11, L"n should be 11");
  output.check(parameters.item(9).field() == makeBitField(4, 27, 3), L"the tenth field should end word 4");
  output.check(parameters.item(10).field() == makeBitField(5, 0, 3), L"the eleventh field should open word 5");
  output.check(next == 6, L"the next free word should be 6");
  output.stopTest();
}

// A long and a double value through a bound parameter; the live mappings.
void testConversion(zelk::SelfTest& output, const CoreContext& live) {
  output.startTest(L"second test");
  CoreContext scratch;
  ParametersImpl parameters;
  parameters.setContext(scratch);
  auto& gain = parameters.add("Long");
  gain.getAttributes().add("AudioValue", std::int32_t{12});
  gain.getAttributes().add("Resolution", std::int32_t{10});
  auto& delay = parameters.add("Double");
  delay.getAttributes().add("AudioValue", -6.0);
  delay.getAttributes().add("Resolution", std::int32_t{32});
  parameters.assignOffsets(0);
  parameters.updateCoreValues();
  output.check(gain.getAttributes().find("CoreValue").getValueAsLong() == 12, L"a long 12 should give core value 12");
  // -6.0 can be held exactly as a float, so the expected pattern can be compared bit for bit.
  output.check(delay.getAttributes().find("CoreValue").getValueAsLong() == std::bit_cast<std::int32_t>(-6.0f),
               L"a double -6 should give the bit pattern of -6.0f");
  output.check(live.mixerMapping.isRead(), L"the core-to-mixer mapping should be read");
  output.stopTest();
}

}  // namespace

void runSelfTest(zelk::SelfTest& output, const CoreContext& live) {
  try {
    testPacking(output);
    testConversion(output, live);
  } catch (const zelk::Exception& error) {
    output.failed(error.getMessage());
  } catch (const std::exception& error) {
    output.failed(L"self test stopped: " + plat::fromUtf8(error.what()));
  }
}

}  // namespace core
