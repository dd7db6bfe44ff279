// The core tree: the root and its collections, the three passes of
// initialise over a small tree (words, tasks, patch-source identifiers, first
// core values), the meter feed, functions with their meters and links to the
// mixer, and the numbering of patch sources with their copies into the mixer.

#include <bit>
#include <stdexcept>

#include "CoreTree.h"
#include "core_fixture.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/test_host.h"

namespace {

using coretest::longOf;

// The tree holds pointers to the fixture's tables and mixer. Members of a derived class are
// destroyed before those of its base, so the tree goes first and its pointers stay valid until
// then.
class TreeTest : public coretest::CoreFixture {
 protected:
  // A parameter with its configured attributes.
  static core::Parameter& addParameter(core::Parameters& parameters, const std::string& name, std::int32_t width,
                                       std::int32_t value = 0) {
    auto& p = parameters.add(name);
    p.getAttributes().add("AudioValue", value);
    // The resolution is the width in bits of the parameter's field: two parameters of 16 share one
    // 32-bit word, and whatever follows them starts the next word.
    p.getAttributes().add("Resolution", width);
    return p;
  }
  static core::MeterParameter& addMeter(core::MeterParameters& meters, const std::string& name,
                                        const wchar_t* type = L"GateMeterParameter") {
    // With the default type a delivered value shows unchanged (7.0 stays 7.0), so tests can
    // compare it exactly; other types may convert it or show nothing.
    auto& m = meters.add(name);
    m.getAttributes().add("AudioValue", 0.0);
    m.getAttributes().add("Type", std::wstring(type));
    m.getAttributes().add("LogReference", 1.0 / 2147483648.0);
    return m;
  }
  static core::PatchSource& addSource(core::PatchSources& sources, const std::string& name) {
    auto& s = sources.add(name);
    // USB models number from 0, so -1 marks a source the numbering has not reached without looking
    // like a valid identifier.
    s.getAttributes().add("Core Id", std::int32_t{-1});
    return s;
  }
  static std::int32_t idOf(core::PatchSources& sources, std::size_t k) { return longOf(sources.getAt(k), "Core Id"); }

  // The root of a tree of its own that shares this fixture's tables and
  // mixer; the mapping tables are read into it by readMapping.
  core::CoreImpl& root() {
    // Must run before initialise, because the tree reads tables and mixer through its own context
    // and not through the fixture's context_. Only pointers are stored, so mixer items added later
    // are still found.
    root_.context().tables = &tables_;
    root_.context().log = context_.log;
    root_.context().mixerMapping.mixer = &mixerRoot();
    return root_;
  }

  core::CoreImpl root_;
  zelktest::TestHost host_;
};

TEST_F(TreeTest, NewRootIsEmptyAndItsMeterStatusIsOutsideTheSearch) {
  core::CoreImpl& core = root();
  EXPECT_EQ(core.getName(), "Core");
  EXPECT_EQ(core.boards().getCount(), 0u);
  EXPECT_FALSE(core.isInitialised());
  EXPECT_EQ(core.meterStatus().getName(), "MeterStatus");
  EXPECT_EQ(core.meterStatus().getAttributes().getCount(), 0u);

  // Duplicate names are kept: both boards count, and a lookup by name gives the one added first.
  auto& first = core.boards().add("Board");
  core.boards().add("Board");
  EXPECT_EQ(core.boards().getCount(), 2u);
  EXPECT_EQ(&core.boards().find("Board"), &first);

  // The attribute has to exist here; otherwise the empty results below would only show that there
  // was nothing to find.
  core.meterStatus().getAttributes().add("MeterValue", zelk::LongArray{});
  for (const char* path : {"Core\\MeterStatus\\Attributes\\MeterValue", "Core\\*\\Attributes\\MeterValue",
                           "Core\\*\\*\\Attributes\\MeterValue"}) {
    ConstSearchImpl search(path);
    static_cast<const zelk::GenericItem&>(core).search(search);
    EXPECT_EQ(search.getResults().size(), 0u) << path;
  }
}

TEST_F(TreeTest, EffectSearchVisitsEnginesThenPatchSourcesThenFunctions) {
  auto& effect = root().boards().add("B").processors().add("P").effects().add("FX");
  // Children are added in the reverse of the expected order, so the result can only come from the
  // order in which the effect visits its collections. Each attribute name tells which collection
  // it was found in.
  effect.functions().add("Fn").getAttributes().add("FunctionMark", std::int32_t{1});
  addSource(effect.patchSources(), "Out");
  effect.effectEngines().add("Engine").getAttributes().add("EngineMark", std::int32_t{1});
  ConstSearchImpl search("FX\\*\\*\\Attributes\\*");
  static_cast<const zelk::GenericItem&>(effect).search(search);
  std::vector<std::string> order;
  for (const auto* attribute : search.getResults()) order.push_back(attribute->getName());
  EXPECT_EQ(order, (std::vector<std::string>{"EngineMark", "Core Id", "FunctionMark"}));
}

TEST_F(TreeTest, FunctionWordsAndMeterNumbersByChannelIndex) {
  core::FunctionImpl empty("Empty", context_);
  // A function without parameters takes no word: the next free word comes back as it went in, with
  // or without linking.
  EXPECT_EQ(empty.allocateParameterWords(10), 10);
  EXPECT_EQ(empty.allocateAndLinkParameterWords(10, nullptr, 0, nullptr, 5), 10);

  // With a channel index, meter i sits at element 2 * i, plus 1 for an odd index, so the two
  // channels of a pair interleave within one block. Index 5 gives 1, 3, 5 and index 4 gives 0, 2,
  // 4. An index of -1 stands for no channel, and the meters are numbered without gaps. Each case
  // has its own block, so no two cases claim the same place.
  const struct {
    std::int32_t channelIndex;
    std::int32_t block;
    std::int32_t elements[3];
  } cases[] = {{5, 1, {1, 3, 5}}, {4, 2, {0, 2, 4}}, {-1, 3, {0, 1, 2}}};
  for (const auto& c : cases) {
    core::FunctionImpl function("Dynamics", context_);
    for (const char* name : {"A", "B", "C"}) addMeter(function.meterParameters(), name);
    function.allocateAndLinkParameterWords(0, nullptr, c.block, nullptr, c.channelIndex);
    for (std::size_t i = 0; i < 3; ++i) {
      // deliver tells whether a meter is registered at that block and element. The values differ
      // per meter, so two swapped meters would fail the comparison.
      EXPECT_TRUE(context_.meters.deliver(c.block, c.elements[i], 7.0 + i)) << c.channelIndex << " " << i;
      EXPECT_EQ(function.meterParameters().getAt(i).getAttributes().find("AudioValue").getValueAsDouble(), 7.0 + i);
    }
  }
}

TEST_F(TreeTest, AMeterOfUnknownTypeIsRegisteredButShowsNothing) {
  core::FunctionImpl function("Meters", context_);
  auto& known = addMeter(function.meterParameters(), "Known");
  auto& unknown = addMeter(function.meterParameters(), "Unknown", L"SpectrumMeterParameter");
  function.allocateAndLinkParameterWords(0, nullptr, 0, nullptr, -1);
  EXPECT_TRUE(context_.meters.deliver(0, 0, 3.0));
  // Delivery succeeds although nothing is shown: the unknown meter still occupies element 1, which
  // is why its type cannot shift the numbering of its neighbours.
  EXPECT_TRUE(context_.meters.deliver(0, 1, 3.0));
  EXPECT_EQ(known.getAttributes().find("AudioValue").getValueAsDouble(), 3.0);
  EXPECT_EQ(unknown.getAttributes().find("AudioValue").getValueAsDouble(), 0.0);
  EXPECT_EQ(context_.meters.meters().size(), 2u);
}

TEST_F(TreeTest, LinkToMixerMovesListedParametersAndMetersOnly) {
  // The mixer parameter carries two attributes, "Mute" and "AudioValue", so the checks below can
  // tell which of them a link picked.
  auto& mute = mixerParameter("Ch 2", "Mute", "On").getAttributes().add("Mute", std::int32_t{1});
  mixerParameter("Ch 2", "Mute", "On").getAttributes().add("AudioValue", 0.0);
  auto& gain = mixerParameter("Ch 2", "Fader", "Level").getAttributes().add("AudioValue", std::int32_t{0});
  core::FunctionImpl function("Channel", context_);
  auto& on = addParameter(function.parameters(), "On", 1);
  auto& level = addParameter(function.parameters(), "Level", 10);
  // The meter shares the name "On" with a parameter, so the single table entry below applies to
  // both.
  auto& meter = addMeter(function.meterParameters(), "On");
  function.allocateAndLinkParameterWords(0, nullptr, 0, nullptr, -1);

  // Without a table nothing moves: the parameter keeps following its own "AudioValue", as the word
  // pass left it.
  function.linkToMixer(&mixerRoot().channels().find("Ch 2").functions(), nullptr);
  EXPECT_EQ(dynamic_cast<core::ParameterImpl&>(on).source(), &on.getAttributes().find("AudioValue"));

  // An entry maps a core name to a mixer function, a mixer parameter and the attribute to follow.
  // The attribute counts for parameters only.
  const core::ParameterMapping table{{"On", {"Mute", "On", "Mute"}}};
  function.linkToMixer(&mixerRoot().channels().find("Ch 2").functions(), &table);
  EXPECT_EQ(dynamic_cast<core::ParameterImpl&>(on).source(), &mute);
  EXPECT_EQ(dynamic_cast<core::MeterParameterImpl&>(meter).valueAttribute(),
            &mixerParameter("Ch 2", "Mute", "On").getAttributes().find("AudioValue"))
      << "a meter always shows in AudioValue";
  EXPECT_EQ(dynamic_cast<core::ParameterImpl&>(level).source(), &level.getAttributes().find("AudioValue"));
  // "Level" exists on both sides but is not in the table. Had it been linked by name alone, the 5
  // would arrive as its core value.
  gain.setValue(std::int32_t{5});
  EXPECT_EQ(longOf(level, "CoreValue"), 0);
}

TEST_F(TreeTest, MeterLinkToAMissingMixerParameterNamesTheEntry) {
  // The mixer function exists but holds only "Gate", so the lookup gets as far as the parameter
  // before it fails.
  mixerParameter("Ch 1", "Dynamics", "Gate").getAttributes().add("AudioValue", 0.0);
  core::FunctionImpl function("Dynamics", context_);
  addMeter(function.meterParameters(), "GateMeter");
  const core::ParameterMapping table{{"GateMeter", {"Dynamics", "Gate Meter", "AudioValue"}}};
  // The message is checked as well as the type: it has to name both the core entry and the mixer
  // parameter that was looked for.
  try {
    function.allocateAndLinkParameterWords(0, &mixerRoot().channels().find("Ch 1").functions(), 0, &table, -1);
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"'GateMeter'"), std::wstring::npos);
    EXPECT_NE(error.getMessage().find(L"mixer parameter 'Gate Meter'"), std::wstring::npos);
  }
}

TEST_F(TreeTest, InitialiseLaysOutWordsTasksIdsAndFirstValues) {
  core::CoreImpl& core = root();
  auto& boardA = core.boards().add("DSP A");
  boardA.getAttributes().add("TaskCount", std::int32_t{2});
  auto& boardB = core.boards().add("DSP B");
  boardB.getAttributes().add("TaskCount", std::int32_t{1});
  // Seven processors are the fewest that cross the limit of six per task: processor 6 moves to the
  // board's second task and its identifiers skip 4.
  for (int i = 0; i < 7; ++i) {
    auto& processor = boardA.processors().add("P" + std::to_string(i));
    auto& io = processor.ioInterfaces().add("IO");
    addMeter(io.meterParameters(), "Level");
    addSource(io.patchSources(), "In");
    // The value equals the processor's index, and each processor takes one word, so "Offset" and
    // "CoreValue" must both read i.
    addParameter(processor.functions().add("Delay").parameters(), "Time", 16, i);
  }
  auto& last = boardB.processors().add("Q");
  addParameter(last.ioInterfaces().add("IO").parameters(), "Trim", 8, 42);
  addSource(last.ioInterfaces().find("IO").patchSources(), "In");

  // The product name selects the numbering and the meter frame format, so it must be set before
  // initialise.
  host_.product = L"Di6";
  // Processor i of board A: its empty I/O interface takes no word, its
  // function word i; board B's one processor word 7.
  EXPECT_EQ(core.initialise(host_), 8);
  EXPECT_TRUE(core.isInitialised());
  EXPECT_EQ(longOf(boardA.processors().getAt(3).functions().getAt(0).parameters().getAt(0), "Offset"), 3);
  EXPECT_EQ(longOf(boardA.processors().getAt(3).functions().getAt(0).parameters().getAt(0), "CoreValue"), 3);
  EXPECT_EQ(longOf(last.ioInterfaces().getAt(0).parameters().getAt(0), "CoreValue"), 42);

  // Network model: 128, processor 0 at +4, processor 6 another 4 on.
  EXPECT_EQ(idOf(boardA.processors().getAt(0).ioInterfaces().getAt(0).patchSources(), 0), 132);
  EXPECT_EQ(idOf(boardA.processors().getAt(5).ioInterfaces().getAt(0).patchSources(), 0), 137);
  EXPECT_EQ(idOf(boardA.processors().getAt(6).ioInterfaces().getAt(0).patchSources(), 0), 142);
  // Board A's last source has 142, so numbering resumes at 143. Q is processor 0 of its own board,
  // which adds 4 again: 147.
  EXPECT_EQ(idOf(last.ioInterfaces().getAt(0).patchSources(), 0), 147);

  // Tasks: processors 0-5 of board A task 0, processor 6 task 1; meters at
  // odd elements of their I/O interface's task.
  const auto& value = core.meterStatus().getAttributes().find("MeterValue");
  EXPECT_TRUE(value.getValueAsLongArray().empty());
  // A tree is laid out once; a second call is refused rather than numbering everything anew.
  EXPECT_THROW(core.initialise(host_), std::logic_error);
}

TEST_F(TreeTest, AFailedLayoutIsLoggedWithItsCauseAndLeavesTheTreeUninitialised) {
  core::CoreImpl& core = root();
  auto& board = core.boards().add("DSP");
  board.getAttributes().add("TaskCount", std::int32_t{1});
  auto& processor = board.processors().add("P");
  // The channel needs a mapping entry to find its mixer channel, and the empty mapping read below
  // has none, so the layout fails in the middle of a pass.
  processor.channels().add("Input 9").functions().add("Fader");
  host_.product = L"Di6";
  root_.context().mixerMapping.read(*coretest::mappingDocument("<ChannelMappings/>"));
  EXPECT_THROW(core.initialise(host_), zelk::NotFoundException);
  EXPECT_FALSE(core.isInitialised());
  EXPECT_TRUE(logged({L"cannot be laid out", L"core channel 'Input 9'"}));
  // A failed layout leaves no partial result for the links to read: no fields and a word count of
  // 0.
  EXPECT_TRUE(core.wordLayout().parameters.empty());
  EXPECT_EQ(core.wordLayout().wordCount, 0);
}

// The layout the links read: every field the core placed, in the order it
// placed them, the number of words, and per processor of the first board
// its words and meters (I/O interfaces' and functions' meters).
TEST_F(TreeTest, TheLayoutRecordsEveryPlacedFieldAndTheFirstBoardsProcessors) {
  core::CoreImpl& core = root();
  auto& boardA = core.boards().add("DSP A");
  boardA.getAttributes().add("TaskCount", std::int32_t{1});
  auto& boardB = core.boards().add("DSP B");
  boardB.getAttributes().add("TaskCount", std::int32_t{1});
  auto& p0 = boardA.processors().add("P0");
  auto& io = p0.ioInterfaces().add("IO");
  auto& trim = addParameter(io.parameters(), "Trim", 8);
  addMeter(io.meterParameters(), "Level");
  // Each owner starts on a fresh word. Trim uses 8 bits of word 0, yet Left starts word 1; Left
  // and Right fill its 32 bits, so On goes to word 2. P1 then starts at word 3 and board B at word
  // 4.
  auto& delay = p0.functions().add("Delay");
  auto& left = addParameter(delay.parameters(), "Left", 16);
  auto& right = addParameter(delay.parameters(), "Right", 16);
  auto& on = addParameter(delay.parameters(), "On", 1);
  addMeter(delay.meterParameters(), "In");
  addMeter(delay.meterParameters(), "Out");
  // An empty function adds neither a word nor a meter, so P0 still ends after word 2.
  p0.functions().add("Empty");
  auto& gain = addParameter(boardA.processors().add("P1").functions().add("Gain").parameters(), "Gain", 32);
  auto& mute = addParameter(boardB.processors().add("Q").functions().add("Mute").parameters(), "Mute", 4);
  EXPECT_TRUE(core.wordLayout().parameters.empty());  // nothing before initialise

  host_.product = L"Di6";
  ASSERT_EQ(core.initialise(host_), 5);
  const core::WordLayout& layout = core.wordLayout();
  EXPECT_EQ(layout.wordCount, 5);
  const std::vector<std::pair<zelk::GenericItem*, core::BitField>> expected = {
      {&trim, core::makeBitField(0, 0, 8)},    {&left, core::makeBitField(1, 0, 16)},
      {&right, core::makeBitField(1, 16, 16)}, {&on, core::makeBitField(2, 0, 1)},
      {&gain, core::makeBitField(3, 0, 32)},   {&mute, core::makeBitField(4, 0, 4)}};
  // Stops the test on a size mismatch, since the loop indexes both lists by the expected count.
  ASSERT_EQ(layout.parameters.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(layout.parameters[i].parameter, expected[i].first) << i;
    EXPECT_EQ(layout.parameters[i].field, expected[i].second) << i;
    EXPECT_EQ(longOf(*layout.parameters[i].parameter, "Offset"), expected[i].second.word) << i;
  }
  // A span holds first word, word count, first meter and meter count. P0 has three words from 0
  // and three meters (Level, In, Out). P1 has one word from 3 and no meter, so its meter start is
  // merely the running count, 3. Board B is left out.
  EXPECT_EQ(layout.firstBoard, (std::vector<core::ProcessorSpan>{{0, 3, 0, 3}, {3, 1, 3, 0}}));
}

TEST_F(TreeTest, MeterFramesReachTheirMetersByModel) {
  core::CoreImpl& core = root();
  auto& board = core.boards().add("DSP");
  board.getAttributes().add("TaskCount", std::int32_t{1});
  auto& io = board.processors().add("P").ioInterfaces().add("IO");
  auto& meter = addMeter(io.meterParameters(), "Level", L"zAzoMeterParameter");
  host_.product = L"Di6";
  core.initialise(host_);
  // The attribute is created by initialise, so it can only be looked up afterwards.
  auto& frame = core.meterStatus().getAttributes().find("MeterValue");
  // Frames are arrays of longs, so a level travels as the bit pattern of a single-precision float.
  const auto bits = [](float f) { return std::bit_cast<std::int32_t>(f); };
  // Network triples; the meter of I/O interface meter 0 sits at (0, 1).
  frame.setValue(zelk::LongArray{0, 1, bits(10.0f), 0, 7, bits(1.0f), 5});
  // The first triple reaches block 0, element 1, and this type shows decibels: 20 * log10(10) =
  // 20. The second names a place without a meter and the trailing 5 is an incomplete triple;
  // neither disturbs the value.
  EXPECT_NEAR(meter.getAttributes().find("AudioValue").getValueAsDouble(), 20.0, 1e-9);
}

TEST_F(TreeTest, UsbMeterFramesAreOneValuePerElementOfBlockZero) {
  core::CoreImpl& core = root();
  auto& board = core.boards().add("DSP");
  board.getAttributes().add("TaskCount", std::int32_t{1});
  auto& io = board.processors().add("P").ioInterfaces().add("IO");
  addMeter(io.meterParameters(), "Unused");
  auto& meter = io.meterParameters().getAt(0);
  host_.product = L"De2d";
  core.initialise(host_);
  core.meterStatus().getAttributes().find("MeterValue").setValue(
      zelk::LongArray{std::bit_cast<std::int32_t>(3.0f), std::bit_cast<std::int32_t>(4.5f)});
  // The position in the array is the element. The interface's first meter sits at element 1, so it
  // takes the second value and 3.0 reaches nobody. Both numbers are exact as floats, which permits
  // an exact comparison.
  EXPECT_EQ(meter.getAttributes().find("AudioValue").getValueAsDouble(), 4.5);
}

TEST_F(TreeTest, ChannelPatchSourcesInterleaveWhenPaired) {
  core::PatchSourcesImpl left, right, mono;
  for (auto* sources : {&left, &right, &mono}) {
    sources->setContext(context_);
    for (const char* name : {"Direct", "Insert", "PreFader"}) addSource(*sources, name);
  }
  // The left channel of a pair returns its start unchanged, so that the right one begins from the
  // same number; only the right one moves on, by both channels' sources: 100 + 2 * 3 = 106.
  EXPECT_EQ(left.assignCoreIds(100, true, 0, ""), 100);
  EXPECT_EQ(right.assignCoreIds(100, true, 1, ""), 106);
  EXPECT_EQ((std::vector<std::int32_t>{idOf(left, 0), idOf(left, 1), idOf(left, 2)}),
            (std::vector<std::int32_t>{100, 102, 104}));
  EXPECT_EQ((std::vector<std::int32_t>{idOf(right, 0), idOf(right, 1), idOf(right, 2)}),
            (std::vector<std::int32_t>{101, 103, 105}));
  // Unpaired, the three sources take consecutive numbers 100 to 102 and the next free one is
  // returned.
  EXPECT_EQ(mono.assignCoreIds(100, false, 0, ""), 103);
  EXPECT_EQ(idOf(mono, 2), 102);
  // A name that no source has still uses up its number, so the numbers after it do not depend on
  // which sources exist.
  EXPECT_EQ(mono.assignCoreId(7, "NoSuchSource", ""), 8);
  EXPECT_EQ(mono.assignCoreId(9, "Insert", ""), 10);
  EXPECT_EQ(idOf(mono, 1), 9);
}

TEST_F(TreeTest, EffectGroupsRefuseBadCountsAndMissingEffects) {
  core::PatchSourcesImpl sources;
  sources.setContext(context_);
  for (int k = 0; k < 6; ++k) addSource(sources, "S" + std::to_string(k));
  // The last argument is the number of groups: it must be at least 1 and cannot exceed the six
  // sources, so 0 and 7 are both refused.
  EXPECT_THROW(sources.assignEffectGroupCoreIds("EffectPatchSources", 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(sources.assignEffectGroupCoreIds("EffectPatchSources", 0, 0, 7), std::invalid_argument);
  for (int e = 0; e < 2; ++e) mixerRoot().effects().add("FX " + std::to_string(e));
  EXPECT_THROW(sources.assignEffectGroupCoreIds("EffectPatchSources", 0, 0, 3), std::out_of_range)
      << "the third group would copy into an effect the mixer does not have";
  mixerRoot().effects().add("FX 2");
  // Three groups of two now each have a mixer effect. The six sources take 20 to 25, and 26 is the
  // next free identifier.
  EXPECT_EQ(sources.assignEffectGroupCoreIds("EffectPatchSources", 20, 0, 3), 26);
  EXPECT_EQ(idOf(sources, 5), 25);
}

}  // namespace
