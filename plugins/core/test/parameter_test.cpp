// Core parameters: the three bind forms, the conversions as they reach
// "CoreValue" and "AudioValue", setSource, unbind and writeBack, and the
// packing of a parameter collection in its three forms.

#include <bit>
#include <stdexcept>

#include "ParameterImpl.h"
#include "core_fixture.h"

namespace {

using core::ParameterImpl;
using core::ParametersImpl;
using coretest::longOf;

// Builds parameters inside one collection, so a test can bind them singly or pack them together.
class ParameterTest : public coretest::CoreFixture {
 protected:
  ParameterImpl& parameter(const std::string& name, std::int32_t resolution = 10) {
    // The collection owns the parameter, and the returned reference is valid as long as
    // parameters_ keeps it.
    auto& made = parameters_.appendOwned(std::make_unique<ParameterImpl>(name, context_));
    // Packing takes a field's width from this attribute, while bind is told the width by its
    // caller.
    made.getAttributes().add("Resolution", resolution);
    return made;
  }
  ParametersImpl& collection() {
    // The packing forms are called on a collection that knows its context. Tests that bind a
    // single parameter do not need this step.
    parameters_.setContext(context_);
    return parameters_;
  }

  // As a member of the derived class it is destroyed before the members of the base fixture, so
  // the parameters go before what the fixture holds for them.
  ParametersImpl parameters_;
};

TEST_F(ParameterTest, LongSourceWithoutTableIsItsOwnCoreValueAndAnEqualSetTellsNobody) {
  auto& p = parameter("Mute", 1);
  p.getAttributes().add("AudioValue", std::int32_t{0});
  auto& source = mixerParameter("Ch 1", "Mute", "Mute").getAttributes().add("AudioValue", std::int32_t{0});
  p.bind(3, 7, 1, &source);
  EXPECT_EQ(p.field(), core::makeBitField(3, 7, 1));
  EXPECT_EQ(longOf(p, "Offset"), 3);

  coretest::ChangeCounter counter;
  p.getAttributes().find("CoreValue").addEventSink(&counter);
  // 12 does not fit the one-bit field, yet it arrives whole: "CoreValue" holds the converted
  // number and is not masked to the width.
  source.setValue(std::int32_t{12});
  EXPECT_EQ(longOf(p, "CoreValue"), 12);
  EXPECT_EQ(longOf(p, "AudioValue"), 12);
  // The second, equal set must not raise another change, so the count stays at 1.
  source.setValue(std::int32_t{12});
  EXPECT_EQ(counter.changes, 1);
  // The counter is a local object and the parameter outlives it, so it has to be taken off the
  // attribute before it goes out of scope.
  p.getAttributes().find("CoreValue").removeEventSink(&counter);
}

TEST_F(ParameterTest, DoubleSourceWithoutTableSendsTheFloatPattern) {
  auto& p = parameter("Delay", 32);
  p.getAttributes().add("AudioValue", 0.0);
  auto& source = mixerParameter("Ch 1", "Delay", "Time").getAttributes().add("AudioValue", 0.0);
  p.bind(0, 0, 32, &source);
  source.setValue(-6.0);
  // The double is narrowed to float and its bits are sent: -6.0 becomes 0xC0C00000, not the
  // integer -6.
  EXPECT_EQ(longOf(p, "CoreValue"), std::bit_cast<std::int32_t>(-6.0f));
  EXPECT_EQ(p.getAttributes().find("AudioValue").getValueAsDouble(), -6.0);
  EXPECT_EQ(p.field().mask, 0xFFFFFFFFu);
}

TEST_F(ParameterTest, DoubleSourceThroughATableGivesTheNearestIndexClampedAtTheEnds) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{0});
  p.getAttributes().add("Table", std::wstring(L"Level"));
  auto& source = mixerParameter("Ch 1", "Fader", "Level").getAttributes().add("AudioValue", 0.0);
  p.bind(1, 20, 10, &source);
  // Ten bits from bit 20 up: 0x3FF shifted left by 20 is 0x3FF00000.
  EXPECT_EQ(p.field().mask, 0x3FF00000u);
  // Values outside the table take its first or last index, values in between the nearest one. 6.0
  // goes to index 3, whose value is 10.0, rather than to index 2, which both -4.0 and 4.0 reach.
  const struct {
    double audio;
    std::int32_t index;
  } cases[] = {{-200.0, 0}, {-90.0, 0}, {-12.0, 1}, {-4.0, 2}, {4.0, 2}, {6.0, 3}, {500.0, 3}};
  for (const auto& c : cases) {
    source.setValue(c.audio);
    EXPECT_EQ(longOf(p, "CoreValue"), c.index) << c.audio;
    // The parameter's own value is the table index too, not the decibels of the source.
    EXPECT_EQ(longOf(p, "AudioValue"), c.index) << c.audio;
  }
}

TEST_F(ParameterTest, UpdateBeforeBindingFails) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{901});
  try {
    p.update();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Core Parameter not initialized");
  }
}

TEST_F(ParameterTest, UnbindResetsTheOwnValueAndKeepsTheCoreValue) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{901});
  // Without a source argument the parameter is driven by its own "AudioValue", here 901.
  p.bind(0, 0, 10);
  p.update();
  EXPECT_EQ(longOf(p, "CoreValue"), 901);
  p.unbind();
  EXPECT_EQ(longOf(p, "AudioValue"), 0);
  EXPECT_EQ(longOf(p, "CoreValue"), 901);
  EXPECT_EQ(p.source(), nullptr);
  // An unbound parameter no longer follows its own value: the 5 stays out of "CoreValue", which
  // keeps 901.
  p.getAttributes().find("AudioValue").setValue(std::int32_t{5});
  p.unbind();
  EXPECT_EQ(longOf(p, "AudioValue"), 5) << "a second unbind changes nothing";
  EXPECT_EQ(longOf(p, "CoreValue"), 901);
}

TEST_F(ParameterTest, SetSourceFollowsTheNewAttributeOnly) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{0});
  auto& left = mixerParameter("Ch 1", "Fader", "Level").getAttributes().add("AudioValue", std::int32_t{0});
  auto& right = mixerParameter("Ch 2", "Fader", "Level").getAttributes().add("AudioValue", std::int32_t{0});
  p.bind(0, 0, 10, &left);
  // The old source is dropped in the same step. If it were still followed, the 7 set on the left
  // would show up in "CoreValue".
  p.setSource(right);
  left.setValue(std::int32_t{7});
  EXPECT_EQ(longOf(p, "CoreValue"), 0);
  right.setValue(std::int32_t{9});
  EXPECT_EQ(longOf(p, "CoreValue"), 9);
}

TEST_F(ParameterTest, WriteBackCarriesTheTableValueToTheSource) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{0});
  p.getAttributes().add("Table", std::wstring(L"Level"));
  auto& source = mixerParameter("Ch 1", "Fader", "Level").getAttributes().add("AudioValue", -90.0);
  p.bind(0, 0, 10, &source);
  p.getAttributes().find("AudioValue").setValue(std::int32_t{3});
  // Index 3 is looked up in the table as 10.0 and written to the source. That change runs forward
  // again, finds index 3 as the nearest and so sets "CoreValue".
  p.writeBack();
  EXPECT_EQ(source.getValueAsDouble(), 10.0);
  EXPECT_EQ(longOf(p, "CoreValue"), 3) << "the source's change came back through the conversion";
}

TEST_F(ParameterTest, MappingBindFollowsTheNamedMixerAttribute) {
  auto& mute = mixerParameter("Ch 1", "Mute", "On").getAttributes().add("Mute", std::int32_t{1});
  auto& p = parameter("ChannelMute", 1);
  p.getAttributes().add("AudioValue", std::int32_t{0});
  // An entry leads from the core parameter's name to the mixer function, the parameter in it and
  // the attribute on that, looked up in the functions passed to bind.
  const core::ParameterMapping table{{"ChannelMute", {"Mute", "On", "Mute"}}};
  p.bind(2, 0, 1, &mixerRoot().channels().find("Ch 1").functions(), &table);
  EXPECT_EQ(p.source(), &mute);
  EXPECT_EQ(longOf(p, "CoreValue"), 0) << "the own AudioValue until the first update";
  p.update();
  EXPECT_EQ(longOf(p, "CoreValue"), 1);
  mute.setValue(std::int32_t{0});
  EXPECT_EQ(longOf(p, "CoreValue"), 0);
}

TEST_F(ParameterTest, MappingEntryNamingAMissingMixerItemIsLoggedAndTheOwnValueDrives) {
  mixerParameter("Ch 1", "Fader", "Level").getAttributes().add("AudioValue", std::int32_t{0});
  // Each entry breaks the path at a different level: the function, the parameter, then the
  // attribute. The log has to name the level that failed.
  const core::ParameterMapping table{{"A", {"Compressor", "Level", "AudioValue"}},
                                     {"B", {"Fader", "Lvl", "AudioValue"}},
                                     {"C", {"Fader", "Level", "Mute"}}};
  const struct {
    const char* name;
    const wchar_t* missing;
  } cases[] = {{"A", L"mixer function 'Compressor'"}, {"B", L"mixer parameter 'Lvl'"}, {"C", L"attribute 'Mute'"}};
  for (const auto& c : cases) {
    auto& p = parameter(c.name);
    p.getAttributes().add("AudioValue", std::int32_t{4});
    p.bind(0, 0, 10, &mixerRoot().channels().find("Ch 1").functions(), &table);
    // The binding does not fail: the parameter falls back to its own value, as if no mapping had
    // named it.
    EXPECT_EQ(p.source(), &p.getAttributes().find("AudioValue"));
    // The wide name is built from one character, which suffices because the names here are one
    // letter long.
    EXPECT_TRUE(logged({L"core parameter '" + std::wstring(c.name, c.name + 1) + L"'", c.missing})) << c.name;
  }
}

TEST_F(ParameterTest, PackingGivesFieldsAndNextWordInEachForm) {
  auto& all = collection();
  for (std::int32_t width : {10, 10, 10, 7, 32}) {
    // The collection's count makes the names of the three equal widths differ: P10_0, P10_1 and
    // P10_2.
    parameter("P" + std::to_string(width) + "_" + std::to_string(all.count()), width)
        .getAttributes()
        .add("AudioValue", std::int32_t{0});
  }
  // A field does not cross a word boundary. Three tens fill 30 bits of word 5, so the 7 moves to
  // word 6, and the 32 does not fit into the 25 bits left there and takes word 7. The next free
  // word is 8.
  const core::BitField expected[] = {core::makeBitField(5, 0, 10), core::makeBitField(5, 10, 10),
                                     core::makeBitField(5, 20, 10), core::makeBitField(6, 0, 7),
                                     core::makeBitField(7, 0, 32)};
  EXPECT_EQ(all.assignOffsets(5), 8);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(all.item(i).field(), expected[i]) << i;
  // The same collection is packed again on purpose: the result depends on the start word and the
  // widths, not on fields from an earlier call.
  EXPECT_EQ(all.allocateAndLinkParameterWords(5, nullptr, nullptr), 8);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(longOf(all.item(i), "Offset"), expected[i].word) << i;
  EXPECT_EQ(all.allocateAndLinkSystemModuleWords(5, nullptr), 8);

  ParametersImpl empty;
  empty.setContext(context_);
  // An empty collection takes no word in any form, as on the link.
  EXPECT_EQ(empty.assignOffsets(0), 0);
  EXPECT_EQ(empty.allocateAndLinkSystemModuleWords(0, nullptr), 0);
  EXPECT_EQ(empty.allocateAndLinkParameterWords(0, nullptr, nullptr), 0);
}

TEST_F(ParameterTest, CheckedFormsRefuseAWidthAbove32AfterBindingTheFieldsBefore) {
  auto& all = collection();
  parameter("Narrow", 8).getAttributes().add("AudioValue", std::int32_t{0});
  parameter("Wide", 33).getAttributes().add("AudioValue", std::int32_t{0});
  try {
    all.allocateAndLinkParameterWords(0, nullptr, nullptr);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "core par more than 32 bit");
  }
  // Nothing is rolled back: the field ahead of the wide one stays bound at word 0, while the wide
  // one has no "Offset".
  EXPECT_EQ(longOf(all.item(0), "Offset"), 0);
  EXPECT_EQ(all.item(1).getAttributes().lookup("Offset"), nullptr);
  EXPECT_THROW(all.allocateAndLinkSystemModuleWords(0, nullptr), core::FieldTooWide);
}

TEST_F(ParameterTest, SystemModuleFormTakesTheMixerSystemModulesAttribute) {
  auto& module = mixerRoot().systemModules().add("Talkback");
  auto& level = module.parameters().add("Level").getAttributes().add("AudioValue", std::int32_t{3});
  auto& all = collection();
  parameter("TB Level").getAttributes().add("AudioValue", std::int32_t{0});
  parameter("TB Missing").getAttributes().add("AudioValue", std::int32_t{6});
  // In this form the first name of an entry is a system module instead of a channel's function.
  const core::ParameterMapping table{{"TB Level", {"Talkback", "Level", "AudioValue"}},
                                     {"TB Missing", {"Oscillator", "Level", "AudioValue"}}};
  // Two fields of ten bits share word 0, so the next free word is 1. The parameter without a mixer
  // partner takes its place all the same.
  EXPECT_EQ(all.allocateAndLinkSystemModuleWords(0, &table), 1);
  all.updateCoreValues();
  EXPECT_EQ(longOf(all.item(0), "CoreValue"), 3);
  level.setValue(std::int32_t{4});
  EXPECT_EQ(longOf(all.item(0), "CoreValue"), 4);
  EXPECT_EQ(longOf(all.item(1), "CoreValue"), 6) << "a missing system module leaves the own value";
  EXPECT_TRUE(logged({L"'TB Missing'", L"system module 'Oscillator'"}));
}

TEST_F(ParameterTest, UnknownTableNameFailsTheBindingWithItsName) {
  auto& p = parameter("Gain");
  p.getAttributes().add("AudioValue", std::int32_t{0});
  p.getAttributes().add("Table", std::wstring(L"NoSuchTable"));
  auto& source = mixerParameter("Ch 1", "Fader", "Level").getAttributes().add("AudioValue", 0.0);
  try {
    // The table is looked up by name while binding, so a wrong name shows here and not at the
    // first change of the source.
    p.bind(0, 0, 10, &source);
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"NoSuchTable"), std::wstring::npos);
  }
}

}  // namespace
