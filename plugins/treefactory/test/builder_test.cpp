// Each builder on the hand-written fixture tree: what it builds, in which
// order, and what it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "controlmapping/ControlMapping.h"
#include "physicaldesk/PhysicalDesk.h"
#include "tree_test_support.h"
#include "treefactory/ControlMappingTreeBuilder.h"
#include "treefactory/DeskFactory.h"
#include "treefactory/MixerTreeBuilder.h"
#include "treefactory/VirtualDeskFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"

using namespace treefactory;
using namespace treefactorytest;
using Names = std::vector<std::string>;

namespace {

// --- mixer --------------------------------------------------------------------

class MixerBuilder : public testing::Test {
 protected:
  // Each call parses the description afresh, while every builder of one test writes into the same
  // root_.
  std::unique_ptr<MixerTreeBuilder> builder(const std::wstring& folder = fixtureFolder()) {
    return std::make_unique<MixerTreeBuilder>(folder, root_, std::make_shared<MixerDescription>(folder));
  }
  // Has to be declared before root_: members are initialised in declaration order, and root_
  // refers into the plug-in.
  Fresh<mixer::ZelkMixer> plugin_{zelktest::declared("ZELK_MIXER_PLUGIN")};
  mixer::Mixer& root_ = plugin_->mixer();
};

TEST_F(MixerBuilder, BuildsChannelsThenSystemModulesThenEffectsOfTheProduct) {
  builder()->build(L"Ke1");
  // The names are compared as ordered lists, so this checks the order of creation as well as the
  // content.
  EXPECT_EQ(names(root_.channels()), (Names{"1", "2", "Bus 1"}));
  EXPECT_EQ(names(root_.systemModules()), (Names{"Talkback"}));
  EXPECT_EQ(names(root_.effects()), (Names{"FX 1"}));
  // The root itself takes no attributes from the product's template.
  EXPECT_EQ(root_.getAttributes().size(), 0u);

  const mixer::Channel& input = root_.channels().getAt(0);
  EXPECT_EQ(names(input.functions()), (Names{"Labels", "Fader"}));
  EXPECT_EQ(attributeNames(input), (Names{"Type", "Width"}));
  EXPECT_EQ(text(input, "Type"), L"Input");  // channels take their Values
  EXPECT_EQ(number(input, "Width"), 1);
  const mixer::Function& fader = input.functions().getAt(1);
  EXPECT_EQ(names(fader.parameters()), (Names{"Level", "On"}));
  EXPECT_EQ(text(fader, "Kind"), L"Fader");
  const mixer::Parameter& level = fader.parameters().getAt(0);
  // Exact comparison is sound here because -10.5 has an exact binary form.
  EXPECT_EQ(attribute(level, "AudioValue").getValueAsDouble(), -10.5);
  EXPECT_EQ(text(level, "Name"), L"Level");  // no Value: the parameter's own name
  EXPECT_EQ(number(fader.parameters().getAt(1), "Link"), 1);
  EXPECT_EQ(attribute(input.functions().getAt(0).parameters().getAt(0), "Colours").getValueAsLongArray(),
            (zelk::LongArray{1, 0, 3}));

  // System modules take their types' defaults; effects their Values.
  const mixer::SystemModule& talkback = root_.systemModules().getAt(0);
  EXPECT_EQ(names(talkback.parameters()), (Names{"On"}));
  EXPECT_EQ(text(talkback, "Name"), L"Talkback");
  EXPECT_EQ(number(talkback, "Mode"), 0);
  EXPECT_EQ(number(talkback.parameters().getAt(0), "AudioValue"), 1);
  const mixer::Effect& effect = root_.effects().getAt(0);
  EXPECT_EQ(text(effect, "Name"), L"FX 1");
  EXPECT_EQ(names(effect.functions()), (Names{"Reverb"}));
}

// The same files give Ke1 three channels and a system module, but Ta2 one channel and none; a
// product without modules is accepted, not refused.
TEST_F(MixerBuilder, AnotherProductGetsItsOwnTemplateWhateverProductNameAttributesSay) {
  builder()->build(L"Ta2");
  EXPECT_EQ(names(root_.channels()), (Names{"1"}));
  EXPECT_EQ(root_.systemModules().size(), 0u);
  EXPECT_EQ(names(root_.effects()), (Names{"FX 1"}));
}

// A parameter made at run time starts from defaults, unlike one made by build: the built "Level"
// of the first test reads -10.5, while "Send Level", made here from the template "Level", reads
// 0.0.
TEST_F(MixerBuilder, CreateParameterGivesDefaultsAndTheNameAndRefusesAnUnknownTemplate) {
  auto mixer = builder();
  mixer->build(L"Ke1");
  mixer::Parameters& parameters = root_.channels().getAt(0).functions().getAt(1).parameters();
  mixer->createParameter("Send", L"Switch", parameters);
  mixer->createParameter("Send Level", L"Level", parameters);
  ASSERT_EQ(names(parameters), (Names{"Level", "On", "Send", "Send Level"}));
  EXPECT_EQ(number(parameters.getAt(2), "Link"), 0);
  EXPECT_EQ(number(parameters.getAt(2), "AudioValue"), 0);
  EXPECT_EQ(text(parameters.getAt(3), "Name"), L"Send Level");
  EXPECT_EQ(attribute(parameters.getAt(3), "AudioValue").getValueAsDouble(), 0.0);

  EXPECT_THROW(mixer->createParameter("X", L"NoSuchTemplate", parameters), DescriptionError);
  // Two built and two created parameters make four; the refused call has not added a fifth,
  // half-made one.
  EXPECT_EQ(parameters.size(), 4u);
}

TEST_F(MixerBuilder, AProductWithoutAMixerTemplateIsRefusedWithTheFile) {
  auto mixer = builder();
  // A plain try block instead of EXPECT_THROW, because the error's file is examined too. FAIL
  // returns from the test, so a missing error is reported once.
  try {
    mixer->build(L"Ke9");
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_NE(error.file().find(L"Mixers.xml"), std::wstring::npos) << error.what();
  }
  EXPECT_EQ(root_.channels().size(), 0u);
}

// --- virtual desk ---------------------------------------------------------------

class VirtualDeskBuilder : public testing::Test {
 protected:
  // The mixer description comes straight from the files, so these tests need no mixer plug-in. The
  // factory gets its own copy of it and may release it after createEffects.
  std::unique_ptr<VirtualDeskFactory> factory(const std::wstring& product = L"Ke1") {
    return std::make_unique<VirtualDeskFactory>(fixtureFolder(), product, root_,
                                                std::make_shared<MixerDescription>(fixtureFolder()));
  }
  Fresh<virtualdesk::ZelkVirtualDesk> plugin_{zelktest::declared("ZELK_VIRTUALDESK_PLUGIN")};
  virtualdesk::VirtualDesk& root_ = plugin_->virtualDesk();
};

// Uses the call order of TreeFactoryImpl::build: check, then strips, then effects.
TEST_F(VirtualDeskBuilder, StripsAndEffectsFollowTheMixerDescription) {
  auto desk = factory();
  desk->checkPasses();
  desk->createStrips();
  desk->createEffects();
  // These are the same three names the mixer test finds among the channels for Ke1, one virtual
  // strip for each channel.
  EXPECT_EQ(names(root_.strips()), (Names{"1", "2", "Bus 1"}));
  EXPECT_EQ(names(root_.effects()), (Names{"FX 1"}));
  // The two passes leave the bays alone; those come from addBay.
  EXPECT_EQ(root_.bays().size(), 0u);

  const virtualdesk::Strip& input = root_.strips().getAt(0);
  EXPECT_EQ(attributeNames(input), (Names{"Type", "VirtualStripType", "TouchMappingMode"}));
  EXPECT_EQ(text(input, "Type"), L"Input");
  EXPECT_EQ(text(input, "TouchMappingMode"), L"");
  EXPECT_EQ(names(input.buttons()), (Names{"On", "Dyn"}));
  // Buttons come with the strip itself, whereas knobs are added by a later walk, so this also
  // shows that the later walks reach strips that already exist.
  EXPECT_EQ(names(input.knobs()), (Names{"Gain"}));
  // Buttons, displays and fader halos take their Values, the other kinds
  // their types' defaults.
  EXPECT_EQ(number(input.buttons().getAt(0), "Value"), 3);
  EXPECT_EQ(attribute(input.buttons().getAt(1), "Value").getValueAsLongArray(), (zelk::LongArray{0, 0, 0, 0, 0}));
  EXPECT_TRUE(attribute(input.buttons().getAt(1), "Destination").getValueAsStringArray().empty());
  EXPECT_TRUE(attribute(input.leds().getAt(0), "Value").getValueAsLongArray().empty());
  EXPECT_EQ(number(input.knobs().getAt(0), "Value"), 0);
  EXPECT_EQ(text(input.displays().getAt(0), "Value"), L"315");

  const virtualdesk::Effect& effect = root_.effects().getAt(0);
  // The effect's controls come from strip templates as well, though the item sits under effects().
  EXPECT_EQ(names(effect.knobs()), (Names{"Time"}));
  EXPECT_EQ(names(effect.touches()), (Names{"Time"}));
  EXPECT_EQ(text(effect, "Type"), L"Effect");
}

// No strips or effects are created first, which shows that addBay works without those passes.
TEST_F(VirtualDeskBuilder, AddBayBuildsOwnControlsAttributesAndStripsAndRefusesARepeatedName) {
  auto desk = factory();
  desk->addBay(L"Dazedazo 1", L"Dazedazo");
  ASSERT_EQ(names(root_.bays()), (Names{"Dazedazo 1"}));
  const virtualdesk::Bay& bay = root_.bays().getAt(0);
  EXPECT_EQ(attributeNames(bay), (Names{"Name", "Bay Type", "SelectedStripIndex"}));
  // The bay's own name reaches its "Name" attribute, although the template is shared by all bays
  // of that kind.
  EXPECT_EQ(text(bay, "Name"), L"Dazedazo 1");
  EXPECT_EQ(number(bay, "SelectedStripIndex"), -1);
  EXPECT_EQ(names(bay.buttons()), (Names{"Page"}));
  EXPECT_EQ(names(bay.knobs()), (Names{"Gain"}));
  // The strips are made by a walk of their own after the bay's controls, and their further
  // controls by the walks after that.
  EXPECT_EQ(names(bay.strips()), (Names{"Strip 1", "Strip 2"}));
  const virtualdesk::Strip& strip = bay.strips().getAt(1);
  EXPECT_EQ(names(strip.buttons()), (Names{"Sel"}));
  EXPECT_EQ(names(strip.leds()), (Names{"Sel"}));
  // Fader halos are the last kind in the bay-strip order, so finding one here shows that the list
  // ran to its end. The 6 is a template Value, as halos do not start at defaults.
  EXPECT_EQ(number(strip.faderHalos().getAt(0), "Value"), 6);
  EXPECT_EQ(text(strip, "Type"), L"VirtualStrip");

  // A second bay of one name would put its later parts into the first.
  EXPECT_THROW(desk->addBay(L"Dazedazo 1", L"Dazedazo"), std::invalid_argument);
  // The name is new here, so the refusal comes from the template; the list below shows that no
  // empty "Other 1" was left behind.
  EXPECT_THROW(desk->addBay(L"Other 1", L"NoSuchBay"), DescriptionError);
  EXPECT_EQ(names(root_.bays()), (Names{"Dazedazo 1"}));
  // A repeat that got through could have added a second set of controls to the existing bay; one
  // button shows it did not.
  EXPECT_EQ(bay.buttons().size(), 1u);
  // The factory stays usable after refusals. The first bay left the shared strip table linked to
  // the last control kind, so a complete second bay shows that each walk sets its links anew.
  desk->addBay(L"Dazedazo 2", L"Dazedazo");
  EXPECT_EQ(names(root_.bays().getAt(1).strips()), (Names{"Strip 1", "Strip 2"}));
}

// --- physical desk --------------------------------------------------------------

class PhysicalDeskBuilder : public testing::Test {
 protected:
  Fresh<physicaldesk::ZelkPhysicalDesk> plugin_{zelktest::declared("ZELK_PHYSICALDESK_PLUGIN")};
  physicaldesk::PhysicalDesk& root_ = plugin_->physicalDesk();
};

TEST_F(PhysicalDeskBuilder, AddBayBuildsStripsTheirControlsTheBayAndItsSettings) {
  // The physical desk takes no mixer description: its strips come from the bay's template alone.
  DeskFactory desk(fixtureFolder(), L"Ke1", root_);
  EXPECT_EQ(root_.bays().size(), 0u);  // construction adds nothing
  desk.addBay(L"Dazedazo 1", L"Dazedazo");
  ASSERT_EQ(names(root_.bays()), (Names{"Dazedazo 1"}));
  const physicaldesk::Bay& bay = root_.bays().getAt(0);
  EXPECT_EQ(names(bay.strips()), (Names{"Strip 1", "Strip 2"}));
  const physicaldesk::Strip& strip = bay.strips().getAt(0);
  EXPECT_EQ(names(strip.buttons()), (Names{"Sel", "On"}));
  EXPECT_EQ(names(strip.leds()), (Names{"Peak"}));
  EXPECT_EQ(names(strip.motors()), (Names{"Motor"}));
  EXPECT_EQ(names(strip.displays()), (Names{"Name"}));
  // Controls start at their types' defaults, whatever the template's Value.
  EXPECT_EQ(number(strip.buttons().getAt(0), "Value"), 0);
  // The default of an item reference is a null reference, so a new button is assigned to no
  // virtual strip.
  EXPECT_TRUE(attribute(strip.buttons().getAt(1), "AssignedVirtualStrip").getValueAsItemReference().isNull());
  EXPECT_EQ(text(strip.displays().getAt(0), "Value"), L"");
  // Strips take their Values.
  EXPECT_EQ(text(strip, "Type"), L"DazedazoChannelStrip");
  // The list is compared in order, as the template gives it.
  EXPECT_EQ(attribute(strip, "AssignableStripTypes").getValueAsStringArray(),
            (zelk::StringArray{L"Input", L"Bus", L"VCA", L"VirtualRovudivadoStrip"}));
  // The bay's attributes are at their defaults; settings take their Values.
  EXPECT_EQ(attributeNames(bay), (Names{"Bay Type", "Dazedazo Index", "AssignedVirtualBay"}));
  // Empty even though the bay was made from a named template, because the attribute rule for
  // physical bays is defaults. Virtual bays differ: theirs carry the bay's name.
  EXPECT_EQ(text(bay, "Bay Type"), L"");
  EXPECT_EQ(number(bay, "Dazedazo Index"), 0);
  EXPECT_EQ(names(bay.buttons()), (Names{"Page"}));
  EXPECT_EQ(names(bay.knobs()), (Names{"Gain"}));
  ASSERT_EQ(names(bay.settings()), (Names{"Configuration", "Pressed Time"}));
  EXPECT_EQ(number(bay.settings().getAt(0), "Value"), -1);
  EXPECT_EQ(number(bay.settings().getAt(1), "Value"), 50);
}

// Covers both refusals after two good bays, so that the checks at the end can show what the
// failures left alone.
TEST_F(PhysicalDeskBuilder, BaysOfOneTemplateAreSeparateAndARepeatedNameOrUnknownTemplateIsRefused) {
  DeskFactory desk(fixtureFolder(), L"Ke1", root_);
  desk.addBay(L"Dazedazo 1", L"Dazedazo");
  desk.addBay(L"Dazedazo 2", L"Dazedazo");
  EXPECT_THROW(desk.addBay(L"Dazedazo 1", L"Dazedazo"), std::invalid_argument);
  try {
    desk.addBay(L"Rovudivado 1", L"Rovudivado");
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_NE(error.file().find(L"Bays.xml"), std::wstring::npos) << error.what();
  }
  ASSERT_EQ(names(root_.bays()), (Names{"Dazedazo 1", "Dazedazo 2"}));
  const physicaldesk::Bay& first = root_.bays().getAt(0);
  const physicaldesk::Bay& second = root_.bays().getAt(1);
  // Different addresses prove that the second bay has strips of its own and does not share those
  // of the first.
  EXPECT_NE(&first.strips().getAt(0), &second.strips().getAt(0));
  EXPECT_EQ(names(second.strips().getAt(1).buttons()), (Names{"Sel", "On"}));
  // The refused repeat added nothing to the first bay.
  EXPECT_EQ(first.settings().size(), 2u);
  EXPECT_EQ(first.strips().getAt(0).leds().size(), 1u);
}

// --- control mapping --------------------------------------------------------------

class ControlMappingBuilder : public testing::Test {
 protected:
  Fresh<controlmapping::ZelkControlMapping> plugin_{zelktest::declared("ZELK_CONTROLMAPPING_PLUGIN")};
  controlmapping::ControlMapping& root_ = plugin_->controlMapping();
};

TEST_F(ControlMappingBuilder, BuildsBaysStripsGroupsControlsMappingsAndModes) {
  // The builder is a temporary that is gone after this statement; the tree must stand without it,
  // as it does in TreeFactoryImpl::build.
  ControlMappingTreeBuilder(fixtureFolder(), root_).build(L"Ke1");
  ASSERT_EQ(names(root_.bays()), (Names{"Dazedazo", "Rovudivado"}));
  const controlmapping::Bay& dazedazo = root_.bays().getAt(0);
  EXPECT_EQ(names(dazedazo.strips()), (Names{"Strip 1", "Strip 2"}));
  EXPECT_EQ(dazedazo.mappingGroups().size(), 0u);  // the bay template lists none

  // Two strips of one template get the same content.
  for (std::size_t s = 0; s < 2; ++s) {
    // Run for both strips, so content that reached only the first one, or the first one twice,
    // would be noticed.
    const controlmapping::Strip& strip = dazedazo.strips().getAt(s);
    ASSERT_EQ(names(strip.mappingGroups()), (Names{"Channel"}));
    const controlmapping::MappingGroup& group = strip.mappingGroups().getAt(0);
    EXPECT_EQ(names(group.buttons()), (Names{"Sel"}));
    EXPECT_EQ(names(group.faders()), (Names{"Fader"}));
    EXPECT_EQ(text(group.faders().getAt(0).mappings().getAt(0), "To"), L"Fader");
    ASSERT_EQ(names(group.mappingModes()), (Names{"Isolate"}));
    EXPECT_EQ(text(group.mappingModes().getAt(0), "ControlAttribute"), L"Value");
  }

  const controlmapping::Bay& rovudivado = root_.bays().getAt(1);
  ASSERT_EQ(names(rovudivado.mappingGroups()), (Names{"Isolate"}));
  const controlmapping::MappingGroup& isolate = rovudivado.mappingGroups().getAt(0);
  // The group's modes come in the order of the description; "ModesToSet" below names the same two.
  EXPECT_EQ(names(isolate.mappingModes()), (Names{"Isolate", "Empty"}));
  EXPECT_EQ(attribute(isolate.mappingModes().getAt(0), "ModesToSet").getValueAsStringArray(),
            (zelk::StringArray{L"Isolate", L"Empty"}));
  EXPECT_EQ(names(isolate.buttons()), (Names{"ISO"}));
  EXPECT_EQ(names(isolate.leds()), (Names{"ISO"}));
  EXPECT_EQ(text(isolate, "InitialMappingMode"), L"Isolate");
  EXPECT_EQ(text(isolate, "ModeControl"), L"IsolateMappingMode");
  const controlmapping::Control& iso = isolate.buttons().getAt(0);
  // One control carries a "Static" mapping and one named after each mode of the group. In "Empty"
  // its target is the empty text, while the other two lead to "Iso".
  ASSERT_EQ(names(iso.mappings()), (Names{"Static", "Isolate", "Empty"}));
  EXPECT_EQ(text(iso.mappings().getAt(0), "To"), L"Iso");
  EXPECT_EQ(text(iso.mappings().getAt(1), "To"), L"Iso");
  EXPECT_EQ(text(iso.mappings().getAt(2), "To"), L"");
  EXPECT_EQ(names(rovudivado.strips()), (Names{"Strip 1"}));
}

// Ke1 has two bays in the same files, so a single one here shows that the product selects its own
// template.
TEST_F(ControlMappingBuilder, AnotherProductGetsOnlyItsBays) {
  ControlMappingTreeBuilder(fixtureFolder(), root_).build(L"Ta2");
  EXPECT_EQ(names(root_.bays()), (Names{"Dazedazo"}));
}

// --- broken descriptions ------------------------------------------------------------

// One fault in one file of a copy of the fixture; the builder refuses it with
// the file, the line and the template, and leaves its tree as it was.
struct FaultCase {
  const char* what;
  // Relative to the copy's system folder. The part before the slash also chooses the builder that
  // is run.
  const char* file;
  const char* find;     // the text replaced ...
  const char* replace;  // ... by this; empty find: the file is cut in half
  // Can differ from the file that was changed: a template renamed in one file is missed where
  // another file refers to it.
  const char* reported;  // the file the error names
  int line;              // 0: not checked
  // The template in which the fault was met, which for a missing template is the one that refers
  // to it.
  const wchar_t* templateName;
};

class BrokenDescription : public testing::TestWithParam<FaultCase> {
 protected:
  // Each case works on its own copy, so the shared fixture stays whole and a fault cannot leak
  // into another case.
  void SetUp() override {
    const FaultCase& c = GetParam();
    folder_ = copyFixture(scratch_.path() / "program");
    const auto path = scratch_.path() / "program" / "system" / c.file;
    std::string content = readText(path);
    if (std::string(c.find).empty()) {
      // Cutting the text in half leaves elements open, which gives a file that ends too early.
      content.resize(content.size() / 2);
    } else {
      // Only the first occurrence is replaced. If the text is not found, the assertion ends the
      // set-up and the test body is skipped, so a changed fixture cannot make a case pass with no
      // fault in it.
      const auto at = content.find(c.find);
      ASSERT_NE(at, std::string::npos) << c.find;
      content.replace(at, std::string(c.find).size(), c.replace);
    }
    writeText(path, content);
  }
  zelktest::ScratchFolder scratch_{"treefactory-broken"};
  std::wstring folder_;
};

void expectFault(const FaultCase& c, const DescriptionError& error) {
  // The path keeps its own form ("\system\Mixer\Channels.xml").
  std::wstring file = plat::asciiLower(error.file());
  // With lower case and one kind of separator, "\system\Mixer\Channels.xml" becomes
  // "/system/mixer/channels.xml", which contains "/system/" followed by the reported
  // "mixer/channels.xml".
  for (wchar_t& ch : file) {
    if (ch == L'\\') ch = L'/';
  }
  EXPECT_NE(file.find(L"/system/" + plat::fromUtf8(c.reported)), std::wstring::npos) << c.what << ": " << error.what();
  // The truncated file uses 0, so its line is left out of the comparison.
  if (c.line > 0) {
    EXPECT_EQ(error.line(), c.line) << c.what << ": " << error.what();
  }
  EXPECT_EQ(error.templateName(), c.templateName) << c.what << ": " << error.what();
}

TEST_P(BrokenDescription, IsRefusedWithFileLineAndTemplateAndTheTreeIsUntouched) {
  const FaultCase& c = GetParam();
  // "mixer/channels.xml" gives "mixer"; an area not named below falls to the control-mapping
  // branch.
  const std::string area = std::string(c.file).substr(0, std::string(c.file).find('/'));
  try {
    if (area == "mixer") {
      Fresh<mixer::ZelkMixer> plugin(zelktest::declared("ZELK_MIXER_PLUGIN"));
      // The inner block looks at the tree while the plug-in still exists, then rethrows. The outer
      // handler sees the error only after the plug-in has been destroyed.
      try {
        MixerTreeBuilder(folder_, plugin->mixer(), std::make_shared<MixerDescription>(folder_)).build(L"Ke1");
      } catch (...) {
        EXPECT_EQ(plugin->mixer().channels().size(), 0u);
        throw;
      }
    } else if (area == "virtualdesk") {
      Fresh<virtualdesk::ZelkVirtualDesk> plugin(zelktest::declared("ZELK_VIRTUALDESK_PLUGIN"));
      try {
        // Construction belongs inside the block, since a fault may be raised on reading a file, on
        // checking the passes or on adding the bay, depending on the case.
        VirtualDeskFactory desk(folder_, L"Ke1", plugin->virtualDesk(), std::make_shared<MixerDescription>(folder_));
        desk.checkPasses();
        desk.addBay(L"Dazedazo 1", L"Dazedazo");
      } catch (...) {
        // createStrips is not called, so this shows that checkPasses adds nothing while it looks
        // for faults.
        EXPECT_EQ(plugin->virtualDesk().strips().size(), 0u);
        EXPECT_EQ(plugin->virtualDesk().bays().size(), 0u);
        throw;
      }
    } else if (area == "physicaldesk") {
      Fresh<physicaldesk::ZelkPhysicalDesk> plugin(zelktest::declared("ZELK_PHYSICALDESK_PLUGIN"));
      try {
        DeskFactory(folder_, L"Ke1", plugin->physicalDesk()).addBay(L"Dazedazo 1", L"Dazedazo");
      } catch (...) {
        EXPECT_EQ(plugin->physicalDesk().bays().size(), 0u);
        throw;
      }
    } else {
      Fresh<controlmapping::ZelkControlMapping> plugin(zelktest::declared("ZELK_CONTROLMAPPING_PLUGIN"));
      try {
        ControlMappingTreeBuilder(folder_, plugin->controlMapping()).build(L"Ke1");
      } catch (...) {
        EXPECT_EQ(plugin->controlMapping().bays().size(), 0u);
        throw;
      }
    }
    // Reached when a builder accepted the broken description; an exception of another type is not
    // caught here and fails the test by itself.
    FAIL() << c.what << ": no error";
  } catch (const DescriptionError& error) {
    expectFault(c, error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDescription,
    testing::Values(
        FaultCase{"truncated mixer file", "mixer/channels.xml", "", "", "mixer/channels.xml", 0, L"Input"},
        FaultCase{"unknown type word", "mixer/parameters.xml", "<Type>Long</Type>", "<Type>float</Type>",
                  "mixer/parameters.xml", 4, L"Switch"},
        FaultCase{"missing function template", "mixer/channels.xml", "<Type>Labels</Type>", "<Type>Missing</Type>",
                  "mixer/channels.xml", 3, L"Input"},
        FaultCase{"missing channel template", "mixer/mixers.xml", "<Type>Bus</Type>", "<Type>Busses</Type>",
                  "mixer/mixers.xml", 3, L"Ke1"},
        FaultCase{"missing virtual strip template", "virtualdesk/strips.xml", "<Name>Bus</Name>",
                  "<Name>Buss</Name>", "mixer/mixers.xml", 3, L"Ke1"},
        FaultCase{"missing virtual control template", "virtualdesk/bays.xml", "<Type>Knob</Type>",
                  "<Type>NoKnob</Type>", "virtualdesk/bays.xml", 3, L"Dazedazo"},
        FaultCase{"not well formed", "physicaldesk/strips.xml", "</Strip>", "</Strips>", "physicaldesk/strips.xml", 3,
                  L"DazedazoChannelStrip"},
        FaultCase{"missing setting template", "physicaldesk/settings.xml", "<Name>SettingDefaultValue50</Name>",
                  "<Name>SettingDefaultValue5</Name>", "physicaldesk/bays.xml", 3, L"Dazedazo"},
        FaultCase{"missing mapping template", "controlmapping/buttonmappings.xml", "<Name>IsoEmpty</Name>",
                  "<Name>Other</Name>", "controlmapping/buttons.xml", 3, L"IsoButton"},
        FaultCase{"missing mapping-mode template", "controlmapping/mappingmodes.xml", "<Name>Empty</Name>",
                  "<Name>Vide</Name>", "controlmapping/mappinggroups.xml", 3, L"Isolate"},
        FaultCase{"unknown type word in a mapping group", "controlmapping/mappinggroups.xml",
                  "<Type>string</Type><Value>Isolate</Value>", "<Type>text</Type><Value>Isolate</Value>",
                  "controlmapping/mappinggroups.xml", 3, L"Isolate"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
