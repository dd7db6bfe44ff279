// The generated configuration content as the tree factory's reader sees it:
// the mixer descriptions of all twelve models with their channel and effect
// counts and names, the desks' bay templates and the control mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "treefactory/DescriptionReader.h"

using namespace treefactory;

namespace {

// std::getenv gives null for an unset variable, and a string can't be built from null, so the null
// is replaced before the conversion.
std::wstring systemFolder() {
  const char* folder = std::getenv("ZELK_CONTENT_SYSTEM");
  return plat::fromUtf8(folder ? folder : "");
}

// Each call parses its file anew for a single reader. Nothing is returned, so a file whose content
// is not as expected shows up in the lookups that follow, not here.
void readInto(const std::wstring& area, const std::wstring& file, XMLElement& reader) {
  XMLFileRead read;
  read.read(systemFolder() + L"/" + area + L"/" + file, reader);
}

// Keeps the order and any duplicates of the entries, so comparing the result with a list checks
// the sequence as well as the members.
std::vector<std::wstring> names(const Entries& entries) {
  std::vector<std::wstring> out;
  for (const auto& entry : entries) out.push_back(entry->getName());
  return out;
}

// A missing name is recorded as a failure that names it, but the lookup still goes ahead, because
// ASSERT cannot be used in a function that returns a value. The message copies character by
// character, which suits the ASCII names used here. The result is a reference, so the Types object
// must outlive it.
const Entries& childrenOf(const Types& types, const std::wstring& name) {
  EXPECT_TRUE(types.contains(name)) << std::string(name.begin(), name.end());
  return types.getChildren(name);
}

// The first attribute of that name wins, and null means the template has none. The entry keeps
// ownership of the returned object, so the pointer is good only as long as the Types object.
const TypeFactory* attribute(const Types& types, const std::wstring& templateName, const std::wstring& name) {
  for (const auto& entry : types.getAttributes(templateName))
    if (entry->getName() == name) return entry.get();
  return nullptr;
}

// One row of kModels. The model is the key looked up in Mixers.xml, so it must be spelled exactly
// like the mixer's name there.
struct ModelCounts {
  std::wstring model;
  std::size_t channels;
  std::size_t effects;
};

// The sizes of every model's mixer: channels and effects.
const ModelCounts kModels[] = {
    {L"Ke7k", 230, 95}, {L"Ta6r", 198, 75}, {L"Di6", 198, 75},  {L"Ke5k", 230, 95},
    {L"Ze4v", 198, 75}, {L"Zo4", 198, 75},  {L"Ke3k", 198, 81}, {L"De2d", 198, 81},
    {L"Ke1k", 198, 81}, {L"Ru2r", 198, 75}, {L"Ta2", 198, 75},  {L"Ke1", 110, 39},
};

// The readers are filled once and shared by all tests of the suite. The tests only read them, so
// they can run in any order or alone.
class MixerContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The first two words name the outer list and its templates, the last two the children wanted
    // from each template. So channels_ is asked for a model and answers with that mixer's
    // channels.
    channels_ = new Types(L"Mixers", L"Mixer", L"Channels", L"Channel");
    effects_ = new Types(L"Mixers", L"Mixer", L"Effects", L"Effect");
    modules_ = new Types(L"Mixers", L"Mixer", L"SystemModules", L"SystemModule");
    channelTypes_ = new Types(L"Channels", L"Channel", L"Functions", L"Function");
    functionTypes_ = new Types(L"Functions", L"Function", L"Parameters", L"Parameter");
    // No child words are given, because the tests look only at the parameters' count, attributes
    // and type words.
    parameterTypes_ = new Types(L"Parameters", L"Parameter");
    effectTypes_ = new Types(L"Effects", L"Effect", L"Functions", L"Function");
    // The same file is read three times, since each reader collects one kind of child from a
    // mixer.
    readInto(L"Mixer", L"Mixers.xml", *channels_);
    readInto(L"Mixer", L"Mixers.xml", *effects_);
    readInto(L"Mixer", L"Mixers.xml", *modules_);
    readInto(L"Mixer", L"Channels.xml", *channelTypes_);
    readInto(L"Mixer", L"Functions.xml", *functionTypes_);
    readInto(L"Mixer", L"Parameters.xml", *parameterTypes_);
    readInto(L"Mixer", L"Effects.xml", *effectTypes_);
  }
  // The pointers are not reset: if the suite is repeated in one process, the set-up assigns new
  // objects before a test uses them.
  static void TearDownTestSuite() {
    for (Types* types : {channels_, effects_, modules_, channelTypes_, functionTypes_, parameterTypes_, effectTypes_})
      delete types;
  }
  // Static because GoogleTest makes a new fixture object for each test, while the suite's set-up
  // and tear-down run without one.
  static inline Types* channels_ = nullptr;
  static inline Types* effects_ = nullptr;
  static inline Types* modules_ = nullptr;
  static inline Types* channelTypes_ = nullptr;
  static inline Types* functionTypes_ = nullptr;
  static inline Types* parameterTypes_ = nullptr;
  static inline Types* effectTypes_ = nullptr;
};

// The size of 12 and the twelve different rows of kModels work together: a missing mixer fails its
// lookup, and an extra one fails the size.
TEST_F(MixerContent, EveryModelHasItsChannelAndEffectCountsAndTheFourSystemModules) {
  EXPECT_EQ(channels_->size(), 12u);
  for (const auto& model : kModels) {
    SCOPED_TRACE(std::string(model.model.begin(), model.model.end()));
    EXPECT_EQ(childrenOf(*channels_, model.model).size(), model.channels);
    EXPECT_EQ(childrenOf(*effects_, model.model).size(), model.effects);
    EXPECT_EQ(names(childrenOf(*modules_, model.model)),
              (std::vector<std::wstring>{L"Generator", L"Mute Groups", L"Talkback", L"Cascade"}));
  }
}

TEST_F(MixerContent, ChannelOrderRunsInputsMastersBusesMatricesVCAsSoloAndMonitor) {
  const Entries& ke7k = childrenOf(*channels_, L"Ke7k");
  // The size is asserted first because the indexes below, up to 229, are not checked. The
  // boundaries add up to it: 128 inputs, 3 masters, 64 buses (131 to 194), 16 matrices (195 to
  // 210), 16 VCAs (211 to 226), 2 solos and the monitor make 230.
  ASSERT_EQ(ke7k.size(), 230u);
  EXPECT_EQ(ke7k[0]->getName(), L"1");
  EXPECT_EQ(ke7k[0]->getType(), L"Input");
  EXPECT_EQ(ke7k[127]->getName(), L"128");
  EXPECT_EQ(ke7k[128]->getName(), L"Mix L");
  EXPECT_EQ(ke7k[130]->getName(), L"Mix C");
  EXPECT_EQ(ke7k[131]->getName(), L"1 Bus");
  EXPECT_EQ(ke7k[131]->getType(), L"BusKex000");
  EXPECT_EQ(ke7k[195]->getName(), L"1 Matrix");
  EXPECT_EQ(ke7k[211]->getName(), L"1 VCA");
  EXPECT_EQ(ke7k[226]->getName(), L"16 VCA");
  EXPECT_EQ(ke7k[227]->getName(), L"Solo L");
  EXPECT_EQ(ke7k[228]->getName(), L"Solo R");
  EXPECT_EQ(ke7k[229]->getName(), L"Monitor");
  EXPECT_EQ(ke7k[229]->getType(), L"Monitor");

  // The smaller mixer keeps the same order with shorter runs: 64 inputs, 3 masters, 24 buses (67
  // to 90), 8 matrices (91 to 98), then the VCAs. Its inputs and matrices use types of their own.
  const Entries& ke1 = childrenOf(*channels_, L"Ke1");
  ASSERT_EQ(ke1.size(), 110u);
  EXPECT_EQ(ke1[63]->getName(), L"64");
  EXPECT_EQ(ke1[63]->getType(), L"InputKe1");
  EXPECT_EQ(ke1[67]->getName(), L"1 Bus");
  EXPECT_EQ(ke1[90]->getName(), L"24 Bus");
  EXPECT_EQ(ke1[91]->getType(), L"MatrixKe1");
  EXPECT_EQ(ke1[99]->getName(), L"1 VCA");
}

TEST_F(MixerContent, EffectsStartWithTheUnitsThenGraphicEqualisersDynamicEqualisersAndZazoGroups) {
  // Four units (0 to 3) come first; "32 Bus" at 35 and "Mix C" at 38 then close the list. The
  // equalisers run to bus 32 although this model's channels stop at "24 Bus", so one count can't
  // be derived from the other.
  const Entries& ke1 = childrenOf(*effects_, L"Ke1");
  ASSERT_EQ(ke1.size(), 39u);
  EXPECT_EQ(ke1[0]->getName(), L"1");
  EXPECT_EQ(ke1[3]->getType(), L"Quorvane");
  EXPECT_EQ(ke1[35]->getName(), L"32 Bus Graphic Equalizer");
  EXPECT_EQ(ke1[38]->getName(), L"Mix C Graphic Equalizer");

  // Dynamic equalisers take 71 to 78 and the two groups 79 and 80. Di6, with 75 effects, has
  // neither and ends with a graphic equaliser.
  const Entries& ke3k = childrenOf(*effects_, L"Ke3k");
  ASSERT_EQ(ke3k.size(), 81u);
  EXPECT_EQ(ke3k[71]->getName(), L"1 DynamicEQ");
  EXPECT_EQ(ke3k[79]->getName(), L"1 ZAZO Group");
  EXPECT_EQ(ke3k[80]->getType(), L"ZAZO Group");
  EXPECT_EQ(names(childrenOf(*effects_, L"Di6")).back(), L"Mix C Graphic Equalizer");
}

TEST_F(MixerContent, ChannelTypesCarryTheirFunctionsAndStartValues) {
  const Entries& input = childrenOf(*channelTypes_, L"Input");
  ASSERT_FALSE(input.empty());
  EXPECT_EQ(input.front()->getName(), L"Labels");
  EXPECT_EQ(input[6]->getType(), L"CompressorWithKey/Limiter");
  std::vector<std::wstring> ke1 = names(childrenOf(*channelTypes_, L"InputKe1"));
  EXPECT_EQ(std::count(ke1.begin(), ke1.end(), L"ZAZO"), 0);
  EXPECT_EQ(childrenOf(*channelTypes_, L"BusKex000")[5]->getType(), L"Dynamics Gate");
  // A channel's type word and the "Type" attribute of its template differ: buses of Ke7k refer to
  // the template BusKex000, yet both bus templates carry the plain value "Bus".
  for (const wchar_t* type : {L"Bus", L"BusKex000"})
    EXPECT_EQ(attribute(*channelTypes_, type, L"Type")->getValue(), L"Bus");
  EXPECT_EQ(attribute(*channelTypes_, L"Input", L"Width")->getValue(), L"1");
  EXPECT_EQ(attribute(*channelTypes_, L"Input", L"Link Type")->getValue(), L"0");

  EXPECT_EQ(childrenOf(*functionTypes_, L"Input").size(), 41u);
  EXPECT_EQ(functionTypes_->size(), 64u);
  EXPECT_EQ(parameterTypes_->size(), 72u);
  // Values are compared as the text in the file, so "-130" would not match "-130.0".
  EXPECT_EQ(attribute(*parameterTypes_, L"Meter", L"AudioValue")->getValue(), L"-130.0");
  EXPECT_EQ(attribute(*parameterTypes_, L"Patch", L"AudioValue")->getValue(), L"-1");
  EXPECT_EQ(attribute(*effectTypes_, L"Quorvane", L"Algorithm")->getValue(), L"Small Hall");
  EXPECT_EQ(childrenOf(*effectTypes_, L"Quorvane").size(), 32u);
}

TEST_F(MixerContent, EveryTypeWordIsOneTheReaderKnows) {
  // An exception from one reader becomes a failure and the loop goes on, so one run reports every
  // reader that has an unknown word.
  for (const Types* types : {channelTypes_, functionTypes_, parameterTypes_, effectTypes_})
    EXPECT_NO_THROW(types->checkTypeWords());
}

// The desks: bay templates named like the bay types, the strips the Parts
// count, and the bay attributes other subsystems start from.
TEST(DeskContent, BayTemplatesHoldTheirStripsInOrder) {
  // Both desks use a file called Bays.xml, but the element names differ, so each needs its own
  // reader.
  Types physical(L"Bays", L"Bay", L"Strips", L"Strip");
  Types virtualBays(L"VirtualBays", L"VirtualBay", L"Strips", L"Strip");
  readInto(L"PhysicalDesk", L"Bays.xml", physical);
  readInto(L"VirtualDesk", L"Bays.xml", virtualBays);
  const std::map<std::wstring, std::size_t> strips = {
      {L"Dazedazo", 8}, {L"Rovudivado", 12}, {L"DazedazoKe1", 16}, {L"RovudivadoKe1", 20}};
  for (const auto& [bay, count] : strips) {
    EXPECT_EQ(childrenOf(physical, bay).size(), count);
    EXPECT_EQ(childrenOf(virtualBays, bay).size(), count);
  }
  // Eight strips precede the master strip, and of the twelve the last, at index 11, is the
  // monitor.
  EXPECT_EQ(childrenOf(physical, L"Rovudivado")[8]->getType(), L"MasterStrip");
  EXPECT_EQ(childrenOf(physical, L"Rovudivado").back()->getName(), L"Monitor");
  EXPECT_EQ(childrenOf(virtualBays, L"RovudivadoKe1").back()->getType(), L"VirtualMonitorStrip");
  EXPECT_EQ(attribute(virtualBays, L"Dazedazo", L"SelectedStripIndex")->getValue(), L"-1");
  EXPECT_EQ(attribute(virtualBays, L"Dazedazo", L"TactronixElementsMode")->getValue(), L"Default");
  EXPECT_NO_THROW(physical.checkTypeWords());
  EXPECT_NO_THROW(virtualBays.checkTypeWords());

  // The physical file is read again, this time for the settings. DazedazoKe1 must exist but have
  // none, which ModelTrees::checkSurfaceBays expects of the started Ke1 too.
  Types settings(L"Bays", L"Bay", L"Settings", L"Setting");
  readInto(L"PhysicalDesk", L"Bays.xml", settings);
  EXPECT_EQ(childrenOf(settings, L"Dazedazo").size(), 19u);
  EXPECT_EQ(childrenOf(settings, L"RovudivadoKe1").size(), 19u);
  EXPECT_TRUE(childrenOf(settings, L"DazedazoKe1").empty());
}

TEST(DeskContent, StripTemplatesCarryTheirTypes) {
  Types physical(L"Strips", L"Strip", L"Buttons", L"Button");
  Types virtualStrips(L"VirtualStrips", L"VirtualStrip", L"Buttons", L"Button");
  readInto(L"PhysicalDesk", L"Strips.xml", physical);
  readInto(L"VirtualDesk", L"Strips.xml", virtualStrips);
  EXPECT_EQ(attribute(physical, L"RovudivadoChannelStripKe1", L"AssignableStripTypes")->getValue(),
            L"{Bus|VCA|VirtualRovudivadoStrip}");
  // The Ke1 variant keeps the common "Type", so a started strip shows the same type in every
  // model.
  EXPECT_EQ(attribute(physical, L"DazedazoChannelStripKe1", L"Type")->getValue(), L"DazedazoChannelStrip");
  EXPECT_EQ(attribute(virtualStrips, L"Master", L"VirtualStripType")->getValue(), L"Bus");
  EXPECT_EQ(attribute(virtualStrips, L"Quorvane", L"Type")->getValue(), L"Reverix");
  EXPECT_TRUE(childrenOf(virtualStrips, L"VirtualMasterStrip").empty());
  std::vector<std::wstring> strip = names(childrenOf(virtualStrips, L"VirtualStrip"));
  EXPECT_NE(std::find(strip.begin(), strip.end(), L"StripLock"), strip.end());
}

// The control mapping: one control mapping per model and the isolation group.
TEST(ControlMappingContent, EveryModelMapsItsBayTypesAndTheIsolateGroupMapsIso) {
  Types mappings(L"ControlMappings", L"ControlMapping", L"Bays", L"Bay");
  readInto(L"ControlMapping", L"controlmappings.xml", mappings);
  EXPECT_EQ(mappings.size(), 12u);
  EXPECT_EQ(names(childrenOf(mappings, L"Di6")), (std::vector<std::wstring>{L"Dazedazo", L"Rovudivado"}));
  EXPECT_EQ(names(childrenOf(mappings, L"Ke1")), (std::vector<std::wstring>{L"DazedazoKe1", L"RovudivadoKe1"}));

  Types groups(L"MappingGroups", L"MappingGroup", L"MappingModes", L"MappingMode");
  Types groupButtons(L"MappingGroups", L"MappingGroup", L"Buttons", L"Button");
  // One pass over the file feeds both readers, unlike readInto, which takes one reader per parse.
  XMLFileRead read;
  read.setReaders({&groups, &groupButtons});
  read.read(systemFolder() + L"/ControlMapping/mappinggroups.xml");
  const std::wstring isolate = L"Isolate";
  EXPECT_EQ(names(childrenOf(groups, isolate)), (std::vector<std::wstring>{L"Isolate", L"Empty"}));
  ASSERT_EQ(childrenOf(groupButtons, isolate).size(), 1u);
  EXPECT_EQ(childrenOf(groupButtons, isolate)[0]->getName(), L"ISO");
  EXPECT_EQ(attribute(groups, isolate, L"InitialMappingMode")->getValue(), L"Isolate");
  EXPECT_EQ(attribute(groups, isolate, L"ModeControl")->getValue(), L"IsolateMappingMode");

  // Follows the button through three files: the group's button names a type, that type is a
  // template in buttons.xml, and the type of each of its mappings is a template in
  // buttonmappings.xml that holds the target in "To".
  Types buttons(L"Buttons", L"Button", L"ButtonMappings", L"ButtonMapping");
  Types buttonMappings(L"ButtonMappings", L"ButtonMapping");
  readInto(L"ControlMapping", L"buttons.xml", buttons);
  readInto(L"ControlMapping", L"buttonmappings.xml", buttonMappings);
  // The template is found by the button's type; its name, "ISO", is only what the group calls it.
  const std::wstring iso = childrenOf(groupButtons, isolate)[0]->getType();
  std::vector<std::wstring> targets;
  for (const auto& mapping : childrenOf(buttons, iso))
    targets.push_back(attribute(buttonMappings, mapping->getType(), L"To")->getValue());
  EXPECT_EQ(names(childrenOf(buttons, iso)), (std::vector<std::wstring>{L"Isolate", L"Empty"}));
  EXPECT_EQ(targets, (std::vector<std::wstring>{L"Iso", L""}));

  // Dazedazo must be listed although it has no groups of its own; Rovudivado's six are named in
  // ModelTrees::checkControlMapping.
  Types bayGroups(L"Bays", L"Bay", L"MappingGroups", L"MappingGroup");
  readInto(L"ControlMapping", L"bays.xml", bayGroups);
  EXPECT_TRUE(childrenOf(bayGroups, L"Dazedazo").empty());
  EXPECT_EQ(childrenOf(bayGroups, L"Rovudivado").size(), 6u);
}

}  // namespace
