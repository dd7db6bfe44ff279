// Mode selection of a mapping group: the mode control, the strip mode
// control, unknown names, the selection attributes and the keys per strip.

#include "MappingGroup.h"
#include "client_fixture.h"
#include "platform/text.h"

namespace clienttest {
namespace {

using controlmappingclient::MappingGroup;
using controlmappingclient::MappingMode;

// Exercises mode selection of a mapping group: build() assembles a bay, a strip and four modes,
// creates the MappingGroup and attaches the recorder declared here. The tests then write the mode
// attributes and compare currentMode() with the announcements, kept in call order. The recorder
// stores a null mode as an empty string and joins mode name and text, as in "A=Aux 3". The last
// test uses a MappingMode without a MappingGroup.
class Announcements final : public controlmappingclient::MappingGroupEvents {
 public:
  void modeChanged(MappingGroup&, MappingMode* mode) override { modes.push_back(mode != nullptr ? mode->name() : ""); }
  void sourceDestinationChanged(MappingGroup&, MappingMode& mode, const std::wstring& text) override {
    texts.push_back(plat::fromUtf8(mode.name()) + L"=" + text);
  }
  std::vector<std::string> modes;
  std::vector<std::wstring> texts;
};

class MappingGroupTest : public ClientFixture {
 protected:
  // A group of modes "Initial", "A", "B" (B valid only with A) and "Strip"
  // (valid only with B), with the mode control "Mode" of the bay and the
  // strip mode control "StripMode" of a virtual strip.
  void build(Attrs extra = {}) {
    bay = &virtualBay(
        {{"Mode", L""}, {"Selected", zelk::ItemReference()}, {"Source A", L"Aux 1"}, {"Source B", L"Aux 2"}});
    strip = &channelStrip("Input 1", L"Input", {{"StripMode", L""}});
    controlmapping::Bay& mapped = mappingBay("Fader");
    cm = &group(mapped.mappingGroups(), "Group", {{"InitialMappingMode", L"Initial"}});
    // The extra attributes go in before the MappingGroup is constructed, because its constructor
    // already judges the configuration and may throw.
    add(cm->getAttributes(), extra);
    mode(*cm, "Initial");
    mode(*cm, "A", {{"SourceDestination", L"Source A"}});
    mode(*cm, "B", {{"ValidWithBayModes", zelk::StringArray{L"A"}}, {"SourceDestination", L"Source B"}});
    mode(*cm, "Strip", {{"ValidWithBayModes", zelk::StringArray{L"B"}}});
    made = std::make_unique<MappingGroup>(*cm, bay->getAttributes());
    // Attached after construction, so the choice of the initial mode is not in the log and a
    // test's first entry comes from its own writes.
    made->addSink(&heard);
  }
  void TearDown() override {
    // The group goes first: it was built on the fixture's objects and holds a pointer to heard,
    // which as the later member would otherwise be destroyed before it.
    made.reset();
    ClientFixture::TearDown();
  }
  std::string current() const { return made->currentMode() != nullptr ? made->currentMode()->name() : ""; }
  void setMode(const wchar_t* name) { bay->getAttributes().find("Mode").setValue(std::wstring(name)); }
  void setStripMode(const wchar_t* name) { strip->getAttributes().find("StripMode").setValue(std::wstring(name)); }

  virtualdesk::Bay* bay = nullptr;
  virtualdesk::Strip* strip = nullptr;
  controlmapping::MappingGroup* cm = nullptr;
  std::unique_ptr<MappingGroup> made;
  Announcements heard;
};

TEST_F(MappingGroupTest, WithoutModeControlTheInitialModeStays) {
  build();
  made->bindStrip(strip);
  setStripMode(L"A");
  setMode(L"A");
  EXPECT_EQ(current(), "Initial");
  EXPECT_TRUE(heard.modes.empty());
}

// A strip mode control needs a mode control beside it.
TEST_F(MappingGroupTest, AStripModeControlAloneIsRefused) {
  EXPECT_ANY_THROW(build({{"StripModeControl", L"StripMode"}}));
}

TEST_F(MappingGroupTest, TheModeControlChoosesAndTheStripModeRefinesWhereValid) {
  build({{"ModeControl", L"Mode"}, {"StripModeControl", L"StripMode"}});
  EXPECT_EQ(current(), "Initial");
  made->bindStrip(strip);
  setMode(L"A");
  EXPECT_EQ(heard.modes, (std::vector<std::string>{"A"}));
  setStripMode(L"B");
  EXPECT_EQ(current(), "B") << "B is valid with A";
  // The mode changes from the strip's B to the bay's B, so the name stays the same but is
  // announced again, giving the second "B" in the list below.
  setMode(L"B");
  EXPECT_EQ(current(), "B") << "the strip's B is not valid with the bay's B: the bay's B";
  setStripMode(L"Strip");
  EXPECT_EQ(current(), "Strip");
  setMode(L"");
  EXPECT_EQ(current(), "Initial") << "an empty mode control: the initial mode";
  EXPECT_EQ(heard.modes, (std::vector<std::string>{"A", "B", "B", "Strip", "Initial"}));
}

// An unknown name keeps the selection (announced again, the text changed)
// or, with "DefaultMappingModeIfUnknown", clears it.
TEST_F(MappingGroupTest, AnUnknownModeName) {
  for (bool clears : {false, true}) {
    SCOPED_TRACE(clears);
    TearDown();
    SetUp();
    // TearDown() does not empty the log, so the first round's entries would otherwise count in the
    // second.
    heard = Announcements();
    if (clears)
      build({{"ModeControl", L"Mode"}, {"DefaultMappingModeIfUnknown", L""}});
    else
      build({{"ModeControl", L"Mode"}});
    setMode(L"A");
    setMode(L"Nonsense");
    EXPECT_EQ(current(), clears ? "Initial" : "A");
    EXPECT_EQ(heard.modes, (std::vector<std::string>{"A", clears ? "Initial" : "A"}));
    setMode(L"A");
    EXPECT_EQ(heard.modes.size(), 3u) << "the text changed back, so announced";
  }
}

TEST_F(MappingGroupTest, ASelectionChangeWaitsForTheNextModeControlWrite) {
  build({{"ModeControl", L"Mode"}, {"VirtualStripControl", L"Selected"}});
  setMode(L"A");
  // The new selection can be read at once through selectedStrip(), but it is announced only by the
  // next write of the mode control, even one with the unchanged text "A".
  bay->getAttributes().find("Selected").setValue(zelk::ItemReference(strip));
  EXPECT_EQ(heard.modes.size(), 1u);
  EXPECT_EQ(&made->selectedStrip(), static_cast<zelk::GenericItem*>(strip));
  setMode(L"A");
  EXPECT_EQ(heard.modes, (std::vector<std::string>{"A", "A"}));
  setMode(L"A");
  EXPECT_EQ(heard.modes.size(), 2u) << "same text, same mode, nothing new";
}

TEST_F(MappingGroupTest, OnlyTheCurrentModesSourceDestinationIsAnnounced) {
  build({{"ModeControl", L"Mode"}});
  setMode(L"A");
  // Source B belongs to mode B while A is current, so this write must leave no entry in the log.
  bay->getAttributes().find("Source B").setValue(std::wstring(L"Aux 9"));
  bay->getAttributes().find("Source A").setValue(std::wstring(L"Aux 3"));
  EXPECT_EQ(heard.texts, (std::vector<std::wstring>{L"A=Aux 3"}));
}

TEST_F(MappingGroupTest, MappingKeysPerStrip) {
  zelk::StringArray keys;
  // Keys count from 1 and strips from 0, so strip 14 takes "Key 15" and strip 15 the last one.
  // Strip 16 has no key: mappingKey() falls back to the mode's name and coversStrip() is false.
  for (int i = 1; i <= 16; ++i)
    keys.push_back(L"Key " + std::to_wstring(i));
  virtualdesk::Bay& owner = virtualBay({});
  controlmapping::MappingGroup& g = group(mappingBay("Fader").mappingGroups(), "Group");
  controlmapping::MappingMode& m = mode(g, "Sixteen", {{"ModesToSet", keys}});
  MappingMode sixteen(m, owner.getAttributes());
  EXPECT_EQ(sixteen.mappingKey(14), "Key 15");
  EXPECT_EQ(sixteen.mappingKey(16), "Sixteen");
  EXPECT_TRUE(sixteen.coversStrip(15));
  EXPECT_FALSE(sixteen.coversStrip(16));
}

}  // namespace
}  // namespace clienttest
