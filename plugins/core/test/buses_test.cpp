// Buses: the kind and leg by name, the behaviours' input-field sizes and
// wiring order, the mono wiring operations with their dummies, the
// processor's input field, and the collect buses' targets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus_mixer.h"
#include "buses/BusKinds.h"
#include "buses/StereoMatrixBuses.h"

namespace {

using coretest::addBusChannel;
using core::BusKind;

// A mixer with input channels "Ch 1".., the masters "Mix L", "Mix R",
// "Mix C", bus channels "1 Bus".. and the modules "Generator" and
// "Talkback"; every channel carries the assign parameters of `buses`.
struct Buses : ::testing::Test {
  // Declared ahead of the context and the buses, so the tree is destroyed after them and the
  // pointer to the mixer held in the context does not outlive it.
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  coretest::PanTables tables;
  core::CoreContext context;
  core::BusesImpl buses;
  std::vector<std::wstring> log;

  Buses() {
    context.tables = &tables;
    // Keeps just the text of each message and drops the other two arguments.
    context.log = [this](std::int32_t, const std::wstring&, const std::wstring& text) { log.push_back(text); };
    context.mixerMapping.mixer = &mixer;
    // Handed over once the tables, the log and the mixer are set. Channels may still be added to
    // the mixer afterwards, as the tests do through build.
    buses.setContext(context);
    // 7 here and 9 for the talkback differ on purpose of the checks: a feed entry's CoreValue then
    // tells which of the two modules it was taken from.
    mixer.systemModules().add("Generator").parameters().add("Generator L").getAttributes().add("AudioValue", std::int32_t{7});
    mixer.systemModules().add("Talkback").parameters().add("Talkback Out").getAttributes().add("AudioValue", std::int32_t{9});
  }

  // Numbers start at 1, and the channels are added as inputs, masters, then buses. The masters
  // argument must lie between 0 and 3, the length of masterNames.
  void build(int inputs, int masters, int busChannels, std::initializer_list<std::string> assigned) {
    for (int i = 1; i <= inputs; ++i) addBusChannel(mixer.channels(), "Ch " + std::to_string(i), assigned);
    const char* masterNames[] = {"Mix L", "Mix R", "Mix C"};
    for (int i = 0; i < masters; ++i) addBusChannel(mixer.channels(), masterNames[i], assigned, "Master");
    for (int i = 1; i <= busChannels; ++i) addBusChannel(mixer.channels(), std::to_string(i) + " Bus", assigned, "Bus");
  }

  // Goes through add, so the name decides the class, and sets the type afterwards; the behaviour
  // can therefore be chosen only later, by chooseBehaviour or during a pass. The cast to a
  // reference throws std::bad_cast if the item is no BusImpl.
  core::BusImpl& bus(const std::string& name, const std::wstring& type) {
    core::Bus& added = buses.add(name);
    added.getAttributes().add("Type", type);
    return dynamic_cast<core::BusImpl&>(added);
  }
  // Adds to what the bus already has, so it can be called again for further names, and an empty
  // list changes nothing.
  static void counts(core::BusImpl& bus, std::initializer_list<std::pair<const char*, std::int32_t>> values) {
    for (const auto& [name, value] : values) bus.getAttributes().add(name, value);
  }
  // Reads by index, so the result shows the wiring order, which is also the order of the words.
  static std::vector<std::string> names(core::ParametersImpl& parameters) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < parameters.count(); ++i) result.push_back(parameters.item(i).getName());
    return result;
  }
  // A separate overload because the input field has a collection type of its own.
  static std::vector<std::string> names(core::InputFieldParameters& parameters) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < parameters.count(); ++i) result.push_back(parameters.item(i).getName());
    return result;
  }
  // The word number the allocation pass gave the parameter, so it is meaningful after
  // allocateParameterWords.
  static std::int32_t offset(core::ParameterImpl& p) { return p.getAttributes().find("Offset").getValueAsLong(); }
};

// Several names fit more than one kind, so the order of the checks matters: "12 NoCollect Stereo
// Matrix" also contains "Stereo Matrix", and the collect names also contain "Matrix". A bare
// "Matrix" stays mono, while "3 Matrix" does not.
TEST(BusKinds, ByNameFirstMatchWins) {
  const std::pair<const char*, BusKind> cases[] = {
      {"12 NoCollect Stereo Matrix", BusKind::StereoMatrixNoCollect},
      {"Stereo Matrix Solo", BusKind::StereoMatrix},
      {"1 Distributed Matrix Bus Collect", BusKind::Collect},
      {"Distributed Matrix Bus Collect Master LR", BusKind::Collect},
      {"3 Matrix", BusKind::StereoMatrixMatrixKe1},
      {"Matrix", BusKind::Mono},
      {"Mix L", BusKind::Mono},
      {"24 Bus", BusKind::Mono},
      {"Solo R", BusKind::Mono},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(core::busKindOf(name), kind) << name;
}

// Left legs give -2, right legs 2 and the centre 0. Numbered buses give -1 when odd and 1 when
// even, but 42 is even and still gives -1, the fallback for names not known. The comparison is
// exact: another case ("mix L"), a leading zero ("01 Bus") or a missing leg ("Solo") also ends in
// the fallback.
TEST(BusKinds, PositionsByExactName) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"Mix L", -2}, {"Mix R", 2},  {"Mix C", 0},  {"1 Bus", -1}, {"7 Bus", -1},  {"8 Bus", 1},
      {"40 Bus", 1}, {"41 Bus", -1}, {"42 Bus", -1}, {"Solo L", -2}, {"Solo R", 2}, {"mix L", -1},
      {"01 Bus", -1}, {"Solo", -1},
  };
  for (const auto& [name, position] : cases) EXPECT_EQ(core::busPosition(name), position) << name;
}

TEST_F(Buses, AddMakesTheKindTheNameGives) {
  EXPECT_NE(dynamic_cast<core::MonoBusImpl*>(&buses.add("Mix L")), nullptr);
  EXPECT_NE(dynamic_cast<core::CollectBusImpl*>(&buses.add("1 Distributed Matrix Bus Collect")), nullptr);
  EXPECT_NE(dynamic_cast<core::StereoMatrixMatrixKe1BusImpl*>(&buses.add("3 Matrix")), nullptr);
  EXPECT_EQ(buses.count(), 3U);
  // Items keep the order of adding, so index 0 is "Mix L", whose position is already known from
  // its name without any pass.
  EXPECT_EQ(dynamic_cast<core::MonoBusImpl&>(buses.item(0)).position(), -2);
}

// The type alone does not settle the behaviour: "Mix C" and "1 Bus" are both mono buses of type
// Mix, yet the position 0 of the first leads to the master behaviour and the -1 of the second to
// the mix behaviour.
TEST_F(Buses, BehaviourByTypeAndLeg) {
  auto& centre = dynamic_cast<core::MonoBusImpl&>(bus("Mix C", L"Mix"));
  auto& aux = dynamic_cast<core::MonoBusImpl&>(bus("1 Bus", L"Mix"));
  auto& matrix = dynamic_cast<core::MonoBusImpl&>(bus("Matrix", L"Matrix"));
  auto& solo = dynamic_cast<core::MonoBusImpl&>(bus("Solo L", L"Solo"));
  auto& odd = dynamic_cast<core::MonoBusImpl&>(bus("Odd", L"Monitor"));
  // Called by hand here, since no pass runs in this test. The comparisons below are by address, as
  // each accessor returns a reference to one shared object.
  for (auto* b : {&centre, &aux, &matrix, &solo, &odd}) b->chooseBehaviour();
  EXPECT_EQ(centre.behaviour(), &core::masterBusBehaviour());
  EXPECT_EQ(aux.behaviour(), &core::mixBusBehaviour());
  EXPECT_EQ(matrix.behaviour(), &core::matrixBusBehaviour());
  EXPECT_EQ(solo.behaviour(), &core::soloBusBehaviour());
  // An unknown type is not an error when the behaviour is chosen; it leaves null, and the
  // exception comes when the bus is asked to allocate its input field.
  EXPECT_EQ(odd.behaviour(), nullptr);
  EXPECT_THROW(odd.allocateInputField(0), zelk::NotFoundException);
}

// Holds the accessor rather than the behaviour itself, so a table row can name the function and
// the loop calls it.
struct SizeCase {
  const core::BusBehaviour& (*behaviour)();
  std::vector<std::pair<const char*, std::int32_t>> counts;
  std::int32_t size;
};

// Most node groups count twice because the field holds two entries for each. The mono mix case
// gives 2 * (64 + 24 + 1 + 1) = 180, and the mono solo case 2 * 64 + 28 = 156, its master channels
// counting once.
TEST_F(Buses, InputFieldSizes) {
  const std::vector<std::pair<const char*, std::int32_t>> mono = {
      {"Input Channel Nodes", 64}, {"Bus Feed Nodes", 24}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 1}};
  // The stereo matrix rows give ranges with both ends included, so a range holds To - From + 1
  // nodes. Master: 2 * (96 + 24 + 24 + 1 + 1) = 292. Solo: 2 * (128 + 64 + 64) + 4 = 516, which
  // the 16 DynamicEQ nodes do not raise. Mix: 9 to 16 is 8 nodes, so 2 * (8 + 1 + 2) = 22. Matrix:
  // 2 * (10 + 1 + 1) = 24.
  const SizeCase cases[] = {
      {core::masterBusBehaviour, mono, 180},
      {core::mixBusBehaviour, mono, 180},
      {core::soloBusBehaviour, {{"Input Channel Nodes", 64}, {"Master Channel Nodes", 28}}, 156},
      {core::stereoMatrixMasterBusBehaviour,
       {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 96}, {"Bus Feed Nodes From", 1},
        {"Bus Feed Nodes To", 24}, {"Bus Feed Nodes From 2", 33}, {"Bus Feed Nodes To 2", 56},
        {"Talkback Nodes", 1}, {"Oscillator Nodes", 1}},
       292},
      {core::stereoMatrixSoloBusBehaviour,
       {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 128}, {"Bus Feed Nodes From", 1},
        {"Bus Feed Nodes To", 64}, {"Bus Gate SideChain Nodes From", 1}, {"Bus Gate SideChain Nodes To", 64},
        {"DynamicEQ SideChain Nodes", 16}, {"Master Channel Nodes", 4}},
       516},
      {core::stereoMatrixMixBusBehaviour,
       {{"Input Channel Nodes From", 9}, {"Input Channel Nodes To", 16}, {"Talkback Nodes", 1},
        {"Oscillator Nodes", 2}},
       22},
      {core::stereoMatrixMatrixBusKe1Behaviour,
       {{"Matrix Source Nodes", 10}, {"Talkback Nodes", 1}, {"Oscillator Nodes", 1}},
       24},
  };
  int n = 0;
  for (const SizeCase& c : cases) {
    // A new bus for each row, because a recorded InputFieldSize is not overwritten and would carry
    // over from one row to the next.
    core::BusImpl& b = bus("Bus " + std::to_string(++n), L"Mix");
    counts(b, {});
    for (const auto& [name, value] : c.counts) b.getAttributes().add(name, value);
    EXPECT_EQ(c.behaviour().inputFieldSize(b.getAttributes()), c.size) << n;
    // Asking for the size also records it on the bus, so this attribute exists only after the call
    // above.
    EXPECT_EQ(b.getAttributes().find("InputFieldSize").getValueAsLong(), c.size) << n;
  }
}

TEST_F(Buses, RecordedSizeStaysAndMatrixRecordsNothing) {
  core::BusImpl& b = bus("1 Bus", L"Mix");
  counts(b, {{"Input Channel Nodes", 64}, {"Bus Feed Nodes", 24}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 1},
             {"InputFieldSize", 7}});
  // The return value is computed afresh from the counts, 2 * (64 + 24 + 1 + 1), even though the
  // bus already carries a recorded 7. Recording fills a gap and never replaces a value.
  EXPECT_EQ(core::mixBusBehaviour().inputFieldSize(b.getAttributes()), 180);
  EXPECT_EQ(b.getAttributes().find("InputFieldSize").getValueAsLong(), 7);
  core::BusImpl& m = bus("Matrix", L"Matrix");
  // The matrix behaviour needs no node counts: this bus has none, and the call still returns 0.
  EXPECT_EQ(core::matrixBusBehaviour().inputFieldSize(m.getAttributes()), 0);
  EXPECT_EQ(m.getAttributes().lookup("InputFieldSize"), nullptr);
  // The same bus fails with the solo behaviour, which requires its counts and does not take a
  // missing one as zero.
  EXPECT_THROW(core::soloBusBehaviour().inputFieldSize(m.getAttributes()), zelk::NotFoundException);
}

TEST_F(Buses, MasterInputsWithDummiesBeyondTheList) {
  build(48, 3, 0, {"Mix L"});
  auto& b = dynamic_cast<core::MonoBusImpl&>(bus("Mix L", L"Mix"));
  // The range is 1-based with both ends included. Channels 1 to 48 exist, so 49 to 64 become
  // dummies and every position of the range still gets a node.
  b.addMasterInputs(context.mixerMapping.inputChannels(), 1, 64);
  // This range lies wholly beyond the channels and adds 32 dummies.
  b.addMasterInputs(context.mixerMapping.inputChannels(), 65, 96);
  const auto list = names(b.parameterItems());
  ASSERT_EQ(list.size(), 96U);
  EXPECT_EQ(list[0], "Channel Ch 1");
  EXPECT_EQ(list[47], "Channel Ch 48");
  EXPECT_EQ(list[48], "Dummy Master Assign 48");
  EXPECT_EQ(list[63], "Dummy Master Assign 63");
  // A dummy's number is its zero-based place within the call, not its channel or its index in the
  // list, so the second call starts again at 0 and names may repeat across calls.
  EXPECT_EQ(list[64], "Dummy Master Assign 0");
  EXPECT_EQ(list[95], "Dummy Master Assign 31");
  for (int i = 0; i < 48; ++i) {
    auto& node = dynamic_cast<core::BusAssignNodeInputMaster&>(b.parameterItems().item(static_cast<std::size_t>(i)));
    // Channels pair up as left and right: index 0, channel 1, is on side -1, and index 1, channel
    // 2, on side 1.
    EXPECT_EQ(node.side(), i % 2 == 0 ? -1 : 1) << i;
    EXPECT_EQ(node.busName(), "Mix L");
  }
}

TEST_F(Buses, MixInputsWithoutAMappedChannelAreAllDummies) {
  build(4, 0, 1, {"1 Bus"});
  auto& b = dynamic_cast<core::MonoBusImpl&>(bus("1 Bus", L"Mix"));
  // Four input channels exist, yet all six positions become dummies, since no parameter mapping
  // was read in this test. Compare the master inputs, which take existing channels without one.
  b.addMixInputs(context.mixerMapping.inputChannels(), 1, 6);
  // Feed nodes are appended behind the inputs and numbered from 0 again, so "Bus Feed 0" sits at
  // index 6 and "Bus Feed 23" at 29.
  b.addFeedNodes(24);
  const auto list = names(b.parameterItems());
  ASSERT_EQ(list.size(), 30U);
  EXPECT_EQ(list[0], "Dummy Input Assign 0");
  EXPECT_EQ(list[5], "Dummy Input Assign 5");
  EXPECT_EQ(list[6], "Bus Feed 0");
  EXPECT_EQ(list[29], "Bus Feed 23");
}

TEST_F(Buses, MasterSolosTakeTheLegsThenStereoSides) {
  build(0, 3, 24, {"Solo L"});
  auto& b = dynamic_cast<core::MonoBusImpl&>(bus("Solo L", L"Solo"));
  // Three masters and 24 bus channels fill 27 of the 28 places, and the last one is a dummy. Here
  // the dummy's number 27 equals its index, as the single call starts with an empty list.
  b.addMasterSolos(context.mixerMapping.masterAndBusChannels(), 28);
  const auto list = names(b.parameterItems());
  ASSERT_EQ(list.size(), 28U);
  const std::vector<std::string> head{"Mix L", "Mix R", "Mix C", "Channel 1 Bus", "Channel 2 Bus"};
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 5), head);
  EXPECT_EQ(list[26], "Channel 24 Bus");
  EXPECT_EQ(list[27], "Dummy Master Solo Assign 27");
  const std::int32_t sides[] = {-2, 0, 2, -1, 1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(dynamic_cast<core::BusAssignNodeMasterSolo&>(b.parameterItems().item(i)).side(), sides[i]) << i;
  }
  // After the three masters the bus channels alternate from -1, so index 3, "1 Bus", is left and
  // index 26, "24 Bus", is right.
  EXPECT_EQ(dynamic_cast<core::BusAssignNodeMasterSolo&>(b.parameterItems().item(26)).side(), 1);
}

TEST_F(Buses, MasterSolosNeedThreeMasters) {
  build(0, 2, 0, {"Solo L"});
  auto& b = dynamic_cast<core::MonoBusImpl&>(bus("Solo L", L"Solo"));
  try {
    b.addMasterSolos(context.mixerMapping.masterAndBusChannels(), 4);
    // FAIL returns from the test, so the count check at the end is reached only after the
    // exception was caught.
    FAIL() << "two masters were taken";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"Solo L"), std::wstring::npos);
  }
  // The number of masters is checked before the first node is made, so a refused call leaves the
  // bus without a half-built list.
  EXPECT_EQ(b.parameterItems().count(), 0U);
}

TEST_F(Buses, WiringOrderOfMasterAndMixBehaviours) {
  // The mixer gets "1 Bus" and "2 Bus" but no "5 Bus", which leaves the third bus below without a
  // channel of its own.
  build(2, 3, 2, {"Mix L", "1 Bus"});
  auto& master = bus("Mix L", L"Mix");
  counts(master, {{"Input Channel Nodes", 3}, {"Bus Feed Nodes", 2}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 1}});
  auto& aux = bus("1 Bus", L"Mix");
  counts(aux, {{"Input Channel Nodes", 3}, {"Bus Feed Nodes", 2}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 1}});
  auto& lost = bus("5 Bus", L"Mix");
  counts(lost, {{"Input Channel Nodes", 0}, {"Bus Feed Nodes", 0}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 0}});
  // No bus carries the input field attribute, so all words go to the buses' own nodes: 3 + 2 + 1 +
  // 1 = 7 for each of the first two and one oscillator switch for the last, giving 25.
  EXPECT_EQ(buses.allocateParameterWords(10), 10 + 7 + 7 + 1);
  // The order is inputs, bus feeds, oscillators, talkbacks. With two input channels for three
  // nodes, the third is a dummy; a master names its feeds after the bus channels.
  EXPECT_EQ(names(master.parameterItems()),
            (std::vector<std::string>{"Channel Ch 1", "Channel Ch 2", "Dummy Master Assign 2", "1 Bus Feed", "2 Bus Feed",
                                      "Oscillator 0", "Talkback 0"}));
  EXPECT_EQ(names(aux.parameterItems()),
            (std::vector<std::string>{"Dummy Input Assign 0", "Dummy Input Assign 1", "Dummy Input Assign 2",
                                      "Bus Feed 0", "Bus Feed 1", "Oscillator 0", "Talkback 0"}));
  // Without its own mixer channel the oscillator switch is a dummy.
  EXPECT_EQ(names(lost.parameterItems()),
            std::vector<std::string>{"Oscillator 0 Talkback/Osc Osc On/Off Dummy"});
  // The words follow the order of the buses: the first starts at the 10 passed in, and the second
  // behind its seven words at 17.
  EXPECT_EQ(offset(master.parameterItems().item(0)), 10);
  EXPECT_EQ(offset(aux.parameterItems().item(0)), 17);
  buses.updateCoreValues();
  EXPECT_EQ(master.parameterItems().item(0).getAttributes().find("CoreValue").getValueAsLong(), 1060453359);
}

// All four buses ask for the input field, but one processor has a single field. It goes to the
// first that asks, and the others must neither reserve words nor get entries.
TEST_F(Buses, TheFirstInputFieldBusReservesItInFrontOfItsWords) {
  build(2, 3, 1, {"Mix L", "Mix R", "Mix C", "1 Bus"});
  for (const char* name : {"Mix L", "Mix R", "Mix C", "1 Bus"}) {
    auto& b = bus(name, L"Mix");
    // Master Channel Nodes is set too, but it enters neither the size of a mix field nor the five
    // words of each bus.
    counts(b, {{"Input Channel Nodes", 2}, {"Bus Feed Nodes", 1}, {"Oscillator Nodes", 1}, {"Talkback Nodes", 1},
               {"Master Channel Nodes", 3}});
    b.getAttributes().add("Bus Input Field", std::int32_t{1});
  }
  const std::int32_t end = buses.allocateParameterWords(100);
  EXPECT_EQ(buses.inputFieldStart(), 100);
  EXPECT_EQ(buses.inputFieldType(), "Mix");
  EXPECT_EQ(offset(buses.item(0).parameterItems().item(0)), 110);  // 2 * (2 + 1 + 1 + 1) words before
  // Even the size is not worked out for the second bus, or it would have been recorded here.
  EXPECT_EQ(buses.item(1).getAttributes().lookup("InputFieldSize"), nullptr);
  // The field takes 100 to 109, then each of the four buses takes 2 + 1 + 1 + 1 = 5 words, so the
  // next free word is 130.
  EXPECT_EQ(end, 110 + 4 * 5);
  buses.updateCoreValues();
  // The field is two halves of five entries in the same order. The first half takes the channels'
  // Pre Fader sources and the second their Pre Processing sources; the other entries return with
  // "second" in their names.
  EXPECT_EQ(names(buses.item(0).inputFieldItems()),
            (std::vector<std::string>{"Ch 1 Channel Sources:Pre Fader", "Ch 2 Channel Sources:Pre Fader",
                                      "1 Bus Bus Out:Bus Out", "Oscillator Feed", "Talkback Feed",
                                      "Ch 1 Channel Sources:Pre Processing", "Ch 2 Channel Sources:Pre Processing",
                                      "1 Bus second Bus Out:Bus Out", "Oscillator Feed second",
                                      "Talkback Feed second"}));
  const std::int32_t words[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  // The entries lie without gaps from the field's start, so index and word differ by exactly 100.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(offset(buses.item(0).inputFieldItems().item(i)), words[i]) << i;
  EXPECT_EQ(buses.item(1).inputFieldItems().count(), 0U);
  // The feed entries carry the oscillator's and the talkback's sources.
  EXPECT_EQ(buses.item(0).inputFieldItems().item(3).getAttributes().find("CoreValue").getValueAsLong(), 7);
  // Index 9 is the talkback entry of the second half, which shows that the second set of feeds is
  // bound to its source as well.
  EXPECT_EQ(buses.item(0).inputFieldItems().item(9).getAttributes().find("CoreValue").getValueAsLong(), 9);
}

TEST_F(Buses, SoloInputFieldWithDummies) {
  build(4, 3, 0, {"Solo L"});
  auto& solo = bus("Solo L", L"Solo");
  // The field needs 2 * 6 + 3 = 15 words. With four input channels, two places in each group of
  // six have no channel.
  counts(solo, {{"Input Channel Nodes", 6}, {"Bus Feed Nodes", 0}, {"Master Channel Nodes", 3},
                {"Oscillator Nodes", 0}, {"Talkback Nodes", 0}});
  solo.getAttributes().add("Bus Input Field", std::int32_t{1});
  buses.allocateParameterWords(0);
  // The solo field is already filled after the allocation, before any values are updated.
  const auto list = names(solo.inputFieldItems());
  ASSERT_EQ(list.size(), 15U);
  EXPECT_EQ(list[0], "Ch 1 Solo:Patch Source");
  // Dummies in the field are numbered by their index in the whole field, so the last one of the
  // second group is 11, not 5.
  EXPECT_EQ(list[4], "4 Solo Patch Source  Dummy");
  EXPECT_EQ(list[5], "5 Solo Patch Source  Dummy");
  EXPECT_EQ(list[6], "Ch 1 Channel Sources:Gate/Deesser");
  EXPECT_EQ(list[11], "11 Channel Sources Gate/Deesser  Dummy");
  // The three masters follow the two input groups and appear once each, at 12 to 14.
  EXPECT_EQ(list[12], "Mix LSoloPatch Source");
  EXPECT_EQ(list[14], "Mix CSoloPatch Source");
  // The bus's own first node comes right behind the 15 words of the field, which starts at 0.
  EXPECT_EQ(offset(solo.parameterItems().item(0)), 15);
  buses.updateCoreValues();
  // An entry without a mixer channel gets -1 as its value, but as the next check shows it still
  // occupies a word, so the entries behind it keep their places.
  EXPECT_EQ(solo.inputFieldItems().item(4).getAttributes().find("CoreValue").getValueAsLong(), -1);
  EXPECT_EQ(offset(solo.inputFieldItems().item(11)), 11);
}

// The attribute asks for an input field, but a matrix type has size 0 and no entries. The counts
// are given all the same, to show that they are not turned into words.
TEST_F(Buses, NoMixFieldForAnotherInputFieldType) {
  build(2, 3, 0, {"Matrix"});
  auto& matrix = bus("Matrix", L"Matrix");
  counts(matrix, {{"Input Channel Nodes", 2}, {"Bus Feed Nodes", 0}, {"Master Channel Nodes", 3},
                  {"Oscillator Nodes", 0}, {"Talkback Nodes", 0}});
  matrix.getAttributes().add("Bus Input Field", std::int32_t{1});
  // Neither the field nor the bus takes a word, so the start of 5 comes back unchanged.
  EXPECT_EQ(buses.allocateParameterWords(5), 5);
  buses.updateCoreValues();
  EXPECT_EQ(matrix.inputFieldItems().count(), 0U);
}

// A collect bus is tied to mixer bus channels by the number at the front of its name. The two
// master collects have no number, and of these the centre one is told apart by its name.
TEST_F(Buses, CollectBusNumbersAndTargets) {
  build(0, 0, 64, {});
  auto& one = dynamic_cast<core::CollectBusImpl&>(buses.add("1 Distributed Matrix Bus Collect"));
  auto& two = dynamic_cast<core::CollectBusImpl&>(buses.add("2 Distributed Matrix Bus Collect"));
  auto& three = dynamic_cast<core::CollectBusImpl&>(buses.add("3 Distributed Matrix Bus Collect"));
  auto& centre = dynamic_cast<core::CollectBusImpl&>(buses.add("Distributed Matrix Bus Collect Master C"));
  auto& lr = dynamic_cast<core::CollectBusImpl&>(buses.add("Distributed Matrix Bus Collect Master LR"));
  EXPECT_EQ(three.collectNumber(), 3U);
  EXPECT_FALSE(centre.numbered());
  EXPECT_TRUE(centre.centreCollect());
  EXPECT_FALSE(lr.centreCollect());
  for (auto* b : {&one, &two, &three, &centre, &lr}) {
    // Two sources on each of five buses make ten ids, which is why the pass from 40 ends at 50. In
    // order of adding, collect 1 gets 40 and 41, collect 2 gets 42 and 43, and collect 3 gets 44
    // and 45.
    for (const char* name : {"Bus Out L", "Bus Out R"}) b->patchSources().add(name).getAttributes().add("Core Id", 0);
  }
  try {
    buses.allocateParameterWords(0);
    EXPECT_EQ(buses.assignPatchSourceIds(40), 50);
  } catch (const zelk::Exception& e) {
    // The message is a wide string, so it is copied character by character into a narrow one to be
    // shown in the test's output.
    FAIL() << std::string(e.getMessage().begin(), e.getMessage().end());
  }
  // The lower channel is the collect number rounded up to an even one, the upper is the number
  // plus 32: 1 gives 2 and 33, 2 gives 2 and 34, 3 gives 4 and 35. Collects 1 and 2 thus share a
  // lower channel.
  EXPECT_EQ(one.watchedChannels(), (std::vector<std::string>{"2 Bus", "33 Bus"}));
  EXPECT_EQ(two.watchedChannels(), (std::vector<std::string>{"2 Bus", "34 Bus"}));
  EXPECT_EQ(three.watchedChannels(), (std::vector<std::string>{"4 Bus", "35 Bus"}));
  EXPECT_TRUE(centre.watchedChannels().empty());

  mixer::Channel& upper = *mixer.channels().lookup("35 Bus");
  // Held as a reference across both changes below, so each check reads the live value of the same
  // attribute.
  zelk::Attribute& out = upper.functions().find("Bus").parameters().find("Out").getAttributes().find("AudioValue");
  // Setting the attribute is enough to trigger the update: the collect bus watches this channel,
  // and no pass is called in between.
  upper.getAttributes().find("Last Attached Channel").setValue(zelk::ItemReference(&upper));
  EXPECT_EQ(out.getValueAsLong(), 45);  // "Bus Out R" of collect 3
  // An empty reference means nothing is attached, and the channel's output goes back to -1 instead
  // of keeping the last id.
  upper.getAttributes().find("Last Attached Channel").setValue(zelk::ItemReference());
  EXPECT_EQ(out.getValueAsLong(), -1);
}

}  // namespace
