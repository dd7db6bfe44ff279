// The patch page of a bay on a Ke5k's shipped trees, started by the test,
// over the real root (types, pools, console patches), a bay made from the
// shipped templates, a local microphone card and the screens' double; where
// a case needs ports of its own (140 of them, stage boxes, sorted names) it
// adds types of its own to the root. The selection service is played by the
// recording double answering the gang queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ConfigPatch.h"
#include "PatchImpl.h"
#include "PatchPointTypesImpl.h"
#include "PortOrder.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "io/IO.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/AttributeImpl.h"
#include "zelk/Exception.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_selection.h"
#include "zelktest/started_host.h"
#include "zelktest/test_host.h"

namespace {

using zelk::LongArray;
using zelk::StringArray;

// The strips ganged together: the channels the test puts in it.
class GangMode final : public selection::SelectionMediator {
 public:
  const selection::SelectedChannels& selectedItems() const override { return channels; }
  void clear(mixer::Channel*) override { channels.clear(); }
  bool select(mixer::Channel& channel) override {
    channels.insert(&channel);
    return true;
  }
  bool deselect(mixer::Channel&) override { return false; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  selection::SelectedChannels channels;
};

zelk::ItemReference ref(const zelk::GenericItem& item) { return item.getReference(); }
zelk::ItemReference ref(const patch::PatchPoint& point) {
  return static_cast<const zelk::GenericItem&>(point).getReference();
}

class PatchPage : public testing::Test {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(folder_.mainDirectory(), L"Ke5k", folder_.appDataFolder());
    mixer_ = mixer::findMixer(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    treefactory::TreeFactory* factory = treefactory::findTreeFactory(host_->plugins());
    io::IO* io = io::findIO(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(io, nullptr);
    patch::PatchImpl::instance().start(host_->plugins());
    root_ = &patch::PatchImpl::instance();
    factory->createVirtualBay(L"Rovudivado 1", L"Rovudivado");
    bay_ = &desk_->bays().find("Rovudivado 1");
    // A microphone card in the first local slot: ports IP:LOC:MIC:A01 to A08.
    std::vector<zelk::Attribute*> coreIds;
    for (std::int32_t i = 0; i < 8; ++i)
      coreIds.push_back(&attributes_.add("Core Id", std::int32_t{40 + i}));
    ASSERT_NE(io->addCard("HQ MIC", 0, 0, coreIds, {}, {}, 0, false), nullptr);
    makePage(host_->plugins());
  }
  void TearDown() override {
    page_.reset();
    if (patch::PatchImpl* root = patch::PatchImpl::existing()) root->stop();
    host_->stop([] { zelktest::pumpMessages(); });
  }

  void makePage(zelk::Plugins& plugins) {
    page_.reset();
    page_ = std::make_unique<patch::ConfigPatch>(*root_->pools(), root_->patchPointTypes(), root_->consolePatches(),
                                                 mixer_->channels(), *bay_, screens_.bays().getAt(0), "Ke5k", plugins);
  }

  patch::PatchPointsImpl& points(const std::string& type) {
    return patch::patchPointsOf(root_->patchPointTypes(), type);
  }
  patch::PatchPoint& point(const std::string& type, const std::string& name) { return points(type).get(name); }
  patch::TargetPatchPoint& input1(const std::string& channel) {
    return dynamic_cast<patch::TargetPatchPoint&>(point("Input1", channel));
  }
  patch::PatchPoint& localPort(int n) { return point("Input Local", "IP:LOC:MIC:A0" + std::to_string(n)); }
  mixer::Channel& channel(const std::string& name) { return mixer_->channels().find(name); }

  zelk::Attribute& screen(const char* name) { return screens_.screenAttribute(0, "Patch", name); }
  zelk::Attribute& message() { return screens_.screenAttribute(0, "ConfirmPatchOverride", "Confirmation Message"); }
  zelk::Attribute& bayAttribute(const char* name) { return bay_->getAttributes().find(name); }
  StringArray names() { return screen("Patch Names").getValueAsStringArray(); }
  LongArray longs(const char* name) { return screen(name).getValueAsLongArray(); }
  std::int32_t value(const char* name) { return screen(name).getValueAsLong(); }
  const zelk::GenericItem* selected(const char* side) { return bayAttribute(side).getValueAsItemReference().getItem(); }
  void press(const std::string& name) {
    zelk::Attribute& pressed = bay_->buttons().find(name).getAttributes().find("Value");
    pressed.setValue(1);
    pressed.setValue(0);
  }
  void pressSlot(std::size_t slot) { press("K" + std::to_string(slot + 1) + " 80"); }
  // The slot that lists the text, or -1.
  int slotOf(const std::wstring& text) {
    const StringArray listed = names();
    const auto found = std::find(listed.begin(), listed.end(), text);
    return found != listed.end() ? static_cast<int>(found - listed.begin()) : -1;
  }
  void mode(const std::wstring& text) { bayAttribute("CurrentPatchMode").setValue(text); }
  void selectStrip(const std::string& name) { bayAttribute("SelectedVirtualStrip").setValue(ref(channel(name))); }
  void generic(patch::PatchPoint& left, patch::PatchPoint* right = nullptr) {
    mode(L"Generic");
    bayAttribute("SelectedPatchPoint R").setValue(zelk::ItemReference());
    bayAttribute("SelectedPatchPoint L").setValue(ref(left));
    if (right != nullptr) bayAttribute("SelectedPatchPoint R").setValue(ref(*right));
  }
  void answer(const std::wstring& text) {
    bayAttribute("ConfirmedAction").setValue(std::wstring());
    bayAttribute("ConfirmedAction").setValue(text);
  }
  // Links two neighbouring channels as a stereo pair of that width.
  void link(const std::string& left, const std::string& right, std::int32_t width) {
    channel(left).getAttributes().find("Width").setValue(width);
    channel(left).getAttributes().find("Next Attached Channel").setValue(ref(channel(right)));
    channel(right).getAttributes().find("Last Attached Channel").setValue(ref(channel(left)));
  }

  // Ports and sinks of the test's own types, bound to attributes of the test.
  patch::SourcePatchPoint& port(const std::string& type, const std::string& name, const std::string& label = {}) {
    auto made = std::make_unique<patch::SourcePatchPoint>(type, name, "Device");
    made->bindSource(&attributes_.add("AudioValue", std::int32_t{1}), &text(), &text(), &text());
    made->setLabel(label.empty() ? name : label);
    patch::SourcePatchPoint& added = *made;
    points(type).add(made.release());
    return added;
  }
  patch::TargetPatchPoint& sink(const std::string& type, const std::string& name, const std::string& label = {}) {
    auto made = std::make_unique<patch::TargetPatchPoint>(type, name, "Channel");
    made->bindTarget(&attributes_.add("AutoMode", std::int32_t{0}), &attributes_.add("Value", zelk::ItemReference()),
                     &attributes_.add("AudioValue", std::int32_t{-1}), &text(), &text(), &text());
    made->setLabel(label.empty() ? name : label);
    patch::TargetPatchPoint& added = *made;
    points(type).add(made.release());
    return added;
  }
  zelk::Attribute& text() { return attributes_.add("Text", std::wstring()); }
  void possible(const std::string& type, std::initializer_list<const wchar_t*> others) {
    for (const wchar_t* other : others)
      points(type).addPossibleConnection(other);
  }

  zelktest::ProgramFolder folder_;
  AttributesImpl<1> attributes_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  virtualdesk::Bay* bay_ = nullptr;
  patch::PatchImpl* root_ = nullptr;
  zelktest::GraphicalUIDouble screens_{1};
  std::unique_ptr<patch::ConfigPatch> page_;
};

TEST(PortOrder, KeysAndNaturalOrderOfPortNames) {
  const std::pair<const char*, const char*> keys[] = {
      {"IP:LOC:LINE:A01", "IP:LOC:A01:LINE"}, {"OP:R05:LINE:I01", "OP:R05:I01:LINE"},
      {"IP:LOC+:MIC:B02", "IP:LOC+:B02:MIC"}, {"IP:LOC:MIC", "IP:LOC:MIC"},
      {"IP:LOC:A:B:C", "IP:LOC:A:B:C"},       {"3 Bus", "3 Bus"}};
  for (const auto& [name, key] : keys)
    EXPECT_EQ(patch::portSortKey(name), key) << name;
  EXPECT_EQ(patch::splitAtColon("::IP::LOC:"), (std::vector<std::string>{"IP", "LOC"}));
  // Local keys compare by the port alone, others whole, digit runs by value.
  EXPECT_FALSE(patch::portNameLess("IP:LOC:A01:MIC", "IP:LOC:A01:LINE"));
  EXPECT_FALSE(patch::portNameLess("IP:LOC:A01:LINE", "IP:LOC:A01:MIC"));
  EXPECT_TRUE(patch::portNameLess("IP:LOC:A2:MIC", "IP:LOC:a10:MIC"));
  EXPECT_TRUE(patch::portNameLess("9 Bus", "10 Bus"));
  EXPECT_TRUE(patch::portNameLess("OP:R01:E01:AES", "OP:R05:A01:AES"));
}

TEST_F(PatchPage, StripModeEditsTheSelectedChannelsPointAndBothHalvesOfAPair) {
  // A mono input: one entry, no pair; its menus are the input port types.
  mode(L"Input1");
  selectStrip("1");
  EXPECT_EQ(value("Active LR Patch"), -1);
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(input1("1")));
  EXPECT_EQ(selected("SelectedPatchPoint R"), nullptr);
  EXPECT_EQ(screen("Menu Names").getValueAsStringArray(), (StringArray{L"Local", L"StageBox", L"MADI"}));
  EXPECT_EQ(value("Patch Direction"), 0);
  EXPECT_EQ(value("Current Menu"), 0);
  ASSERT_GE(slotOf(L"MIC|1"), 0);

  // Changing "SelectedPatchPoint L" in a strip mode changes nothing here.
  const StringArray before = names();
  bayAttribute("SelectedPatchPoint L").setValue(ref(localPort(1)));
  EXPECT_EQ(value("Patch Direction"), 0);
  EXPECT_EQ(names(), before);

  // The left channel of a linked pair: L its point, R its partner's, both
  // grouped; L and R show each half.
  input1("3").connect(ref(localPort(1)));
  input1("4").connect(ref(localPort(2)));
  link("3", "4", 2);
  selectStrip("3");
  EXPECT_EQ(value("Active LR Patch"), 0);
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(input1("3")));
  EXPECT_EQ(selected("SelectedPatchPoint R"), &static_cast<zelk::GenericItem&>(input1("4")));
  EXPECT_EQ(input1("3").groupMembers(), std::vector<patch::PatchPoint*>{&input1("4")});
  EXPECT_EQ(input1("4").groupMembers(), std::vector<patch::PatchPoint*>{&input1("3")});
  EXPECT_EQ(longs("Selected Patches"), LongArray{slotOf(L"MIC|1")});
  press("Menu5_R");
  EXPECT_EQ(value("Active LR Patch"), 1);
  EXPECT_EQ(longs("Selected Patches"), LongArray{slotOf(L"MIC|2")});

  // The right channel: R its own point, L the first channel's; R shows its
  // own point (entry 0), L the partner.
  selectStrip("4");
  EXPECT_EQ(input1("3").groupMembers(), std::vector<patch::PatchPoint*>{&input1("4")});
  EXPECT_EQ(value("Active LR Patch"), 1);
  EXPECT_EQ(selected("SelectedPatchPoint R"), &static_cast<zelk::GenericItem&>(input1("4")));
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(input1("3")));
  press("Menu5_R");
  EXPECT_EQ(longs("Selected Patches"), LongArray{slotOf(L"MIC|2")});
  press("Menu5_L");
  EXPECT_EQ(value("Active LR Patch"), 0);
  EXPECT_EQ(longs("Selected Patches"), LongArray{slotOf(L"MIC|1")});

  // A stereo channel of another width sets both sides but links nothing.
  link("5", "6", 3);
  selectStrip("5");
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(input1("5")));
  EXPECT_EQ(selected("SelectedPatchPoint R"), &static_cast<zelk::GenericItem&>(input1("6")));
  EXPECT_TRUE(input1("5").groupMembers().empty());
  EXPECT_TRUE(input1("6").groupMembers().empty());

  // "Mix L": the master's halves pair with "Mix R".
  mode(L"Bus Out");
  selectStrip("Mix L");
  patch::PatchPoint& left = point("Bus Out", "Mix L");
  patch::PatchPoint& right = point("Bus Out", "Mix R");
  EXPECT_EQ(value("Active LR Patch"), 0);
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(left));
  EXPECT_EQ(selected("SelectedPatchPoint R"), &static_cast<zelk::GenericItem&>(right));
  EXPECT_EQ(left.groupMembers(), std::vector<patch::PatchPoint*>{&right});
  EXPECT_EQ(value("Patch Direction"), 1);

  // An empty mode clears the selection when an entry stood, else nothing.
  mode(L"");
  EXPECT_EQ(value("Active LR Patch"), -1);
  EXPECT_EQ(selected("SelectedPatchPoint L"), nullptr);
  EXPECT_EQ(selected("SelectedPatchPoint R"), nullptr);
  EXPECT_TRUE(left.groupMembers().empty());
  EXPECT_TRUE(input1("3").groupMembers().empty());
  bayAttribute("SelectedPatchPoint L").setValue(ref(left));
  mode(L"Input2");
  mode(L"");
  EXPECT_EQ(selected("SelectedPatchPoint L"), &static_cast<zelk::GenericItem&>(left));
}

TEST_F(PatchPage, MenuButtonsChooseTheListedTypeAndTheHalves) {
  patch::TargetPatchPoint& five = sink("Test Five", "Five 1");
  patch::TargetPatchPoint& partner = sink("Test Five", "Five 2");
  possible("Test Five", {L"Test A", L"Test B", L"Test C", L"Test D", L"Test E"});
  for (const char* type : {"Test A", "Test B", "Test C", "Test D", "Test E"})
    port(type, std::string(type) + " port");
  generic(five);
  EXPECT_EQ(screen("Menu Names").getValueAsStringArray().size(), 5u);
  EXPECT_EQ(names(), StringArray{L"Test A port"});
  // A fifth menu answers on both "Menu5_L" and "Menu5_R".
  press("Menu5_R");
  EXPECT_EQ(value("Current Menu"), 4);
  EXPECT_EQ(names(), StringArray{L"Test E port"});
  press("Menu2");
  EXPECT_EQ(value("Current Menu"), 1);
  press("Menu5_L");
  EXPECT_EQ(value("Current Menu"), 4);

  // With both halves selected the two keep the menu's id 5.
  generic(five, &partner);
  EXPECT_EQ(value("Active LR Patch"), 0);
  press("Menu5_R");
  EXPECT_EQ(value("Active LR Patch"), 0);
  EXPECT_EQ(value("Current Menu"), 4);

  // With fewer menus they choose the halves: ids 6 (left) and 7 (right).
  patch::TargetPatchPoint& two = sink("Test Two", "Two 1");
  patch::TargetPatchPoint& twoRight = sink("Test Two", "Two 2");
  possible("Test Two", {L"Test A", L"Test B"});
  generic(two, &twoRight);
  press("Menu5_R");
  EXPECT_EQ(value("Active LR Patch"), 1);
  press("Menu5_L");
  EXPECT_EQ(value("Active LR Patch"), 0);

  // Ids 0 and 14 and above do nothing.
  const StringArray listed = names();
  for (std::int32_t id : {0, 14, 99}) {
    page_->buttonPressed(id);
    EXPECT_EQ(value("Active LR Patch"), 0) << id;
    EXPECT_EQ(value("Current Menu"), 0) << id;
    EXPECT_EQ(names(), listed) << id;
  }

  // A type without possible connections shows no type and lists nothing.
  patch::TargetPatchPoint& lone = sink("Test Lone", "Lone");
  generic(lone);
  EXPECT_TRUE(screen("Menu Names").getValueAsStringArray().empty());
  EXPECT_TRUE(names().empty());
}

TEST_F(PatchPage, ListsAreCutIntoSubmenusAndKeptInPortOrder) {
  possible("Test Sink", {L"Test Ports", L"Test Few"});
  patch::TargetPatchPoint& edited = sink("Test Sink", "Sink");
  for (int n = 1; n <= 140; ++n)
    port("Test Ports", "Port " + std::to_string(n));
  for (int n = 1; n <= 66; ++n)
    port("Test Few", "Few " + std::to_string(n));
  generic(edited);
  EXPECT_EQ(screen("Submenu Names").getValueAsStringArray(), (StringArray{L"1-66", L"67-132", L"133-140"}));
  EXPECT_EQ(names().size(), 66u);
  // The third submenu (no button on this bay) lists positions 132 to 139 on
  // slots 0 to 7, which press as any other.
  page_->buttonPressed(10);
  EXPECT_EQ(value("Current Submenu"), 2);
  ASSERT_EQ(names().size(), 8u);
  EXPECT_EQ(names().front(), L"Port 133");
  EXPECT_EQ(names().back(), L"Port 140");
  pressSlot(0);
  ASSERT_NE(edited.source(), nullptr);
  EXPECT_EQ(edited.source()->getName(), "Port 133");
  EXPECT_EQ(longs("Selected Patches"), LongArray{0});

  // 66 points: one submenu, so no names and no buttons; all are listed.
  press("Menu2");
  EXPECT_TRUE(screen("Submenu Names").getValueAsStringArray().empty());
  EXPECT_EQ(names().size(), 66u);
  EXPECT_EQ(value("Current Submenu"), 0);
  press("Submenu2");
  EXPECT_EQ(value("Current Submenu"), 0);

  // A sorted type keys local ports by port: a microphone and a line port
  // of the same port collide unless the local unit has an AES/LINE card.
  possible("Test Local", {L"Test Sorted"});
  patch::TargetPatchPoint& local = sink("Test Local", "Local");
  points("Test Sorted").setSorted(true);
  port("Test Sorted", "IP:LOC:MIC:A01");
  port("Test Sorted", "IP:LOC:LINE:A02");
  port("Test Sorted", "IP:LOC:LINE:A01");
  generic(local);
  const StringArray colliding = names();
  ASSERT_EQ(colliding.size(), 2u);
  EXPECT_EQ(colliding[1], L"LINE|A02");
  EXPECT_TRUE(colliding[0] == L"MIC|A01" || colliding[0] == L"LINE|A01");
  zelk::Attribute& cards = status::findStatus(host_->plugins())
                               ->categories()
                               .find("System Information")
                               .parameters()
                               .find("Local I/O")
                               .getAttributes()
                               .find("Card Types");
  cards.setValue(StringArray{L"HQ MIC", L"AES/LINE I/O"});
  page_->refresh();
  EXPECT_EQ(names(), (StringArray{L"MIC|A01", L"LINE|A01", L"LINE|A02"}));

  // Stage-box ports: a submenu per box, "R01" before "R05", numbered slots.
  port("Input StageBox", "IP:R05:LINE:I01");
  port("Input StageBox", "IP:R01:AES:E01");
  port("Input StageBox", "IP:R01:AES:E02");
  mode(L"Input1");
  selectStrip("1");
  press("Menu2");
  EXPECT_EQ(screen("Submenu Names").getValueAsStringArray(), (StringArray{L"R01", L"R05"}));
  EXPECT_EQ(names(), (StringArray{L"E01:AES", L"E02:AES"}));
  EXPECT_EQ(longs("Patch Numbers"), (LongArray{1, 2}));
  press("Submenu2");
  EXPECT_EQ(names(), StringArray{L"I01:LINE"});
  EXPECT_EQ(longs("Patch Numbers"), LongArray{1});
}

TEST_F(PatchPage, UsedAndSelectedMarksFollowTheConnections) {
  // A source entry: its own target is selected, another source's is used.
  possible("Test Out", {L"Test In"});
  possible("Test In", {L"Test Out"});
  patch::SourcePatchPoint& edited = port("Test Out", "Out 1");
  patch::SourcePatchPoint& other = port("Test Out", "Out 2");
  patch::TargetPatchPoint& mine = sink("Test In", "In 1");
  patch::TargetPatchPoint& theirs = sink("Test In", "In 2");
  patch::TargetPatchPoint& free = sink("Test In", "In 3");
  mine.connect(ref(edited));
  theirs.connect(ref(other));
  generic(edited);
  EXPECT_EQ(value("Patch Direction"), 1);
  EXPECT_EQ(names(), (StringArray{L"In 1", L"In 2", L"In 3"}));
  EXPECT_EQ(longs("Used Patches"), (LongArray{0, 1, 0}));
  EXPECT_EQ(longs("Selected Patches"), LongArray{0});
  // A slot press disconnects the own target and connects it again.
  pressSlot(0);
  EXPECT_EQ(mine.source(), nullptr);
  EXPECT_TRUE(longs("Selected Patches").empty());
  pressSlot(0);
  EXPECT_EQ(mine.source(), &edited);
  pressSlot(2);
  EXPECT_EQ(free.source(), &edited);
  EXPECT_EQ(longs("Selected Patches"), (LongArray{0, 2}));
  // A change made elsewhere reaches the marks.
  free.connect(ref(other));
  EXPECT_EQ(longs("Used Patches"), (LongArray{0, 1, 1}));

  // A plain target entry: a source that feeds one target of an exclusive
  // type is used, whichever target that is.
  edited.setExclusiveConnections({"Test In"});
  free.disconnect();
  theirs.disconnect();
  generic(theirs);
  EXPECT_EQ(value("Patch Direction"), 0);
  EXPECT_EQ(names(), (StringArray{L"Out 1", L"Out 2"}));
  EXPECT_EQ(longs("Used Patches"), (LongArray{1, 0}));
  EXPECT_TRUE(longs("Selected Patches").empty());
  generic(mine);
  EXPECT_EQ(longs("Used Patches"), (LongArray{1, 0}));
  EXPECT_EQ(longs("Selected Patches"), LongArray{0});

  // A one-to-one entry: only another target of its own type makes a source
  // used.
  possible("Test One", {L"Test Out"});
  auto oneToOne = [this](const std::string& name) -> patch::One2OneTargetPatchPoint& {
    auto made = std::make_unique<patch::One2OneTargetPatchPoint>("Test One", name);
    patch::One2OneTargetPatchPoint& added = *made;
    points("Test One").add(made.release());
    return added;
  };
  patch::One2OneTargetPatchPoint& held = oneToOne("One 1");
  patch::One2OneTargetPatchPoint& shown = oneToOne("One 2");
  held.connect(ref(other));
  ASSERT_EQ(held.source(), &other);
  generic(shown);
  EXPECT_EQ(longs("Used Patches"), (LongArray{0, 1}));
  generic(held);
  EXPECT_EQ(longs("Used Patches"), (LongArray{0, 0}));
  EXPECT_EQ(longs("Selected Patches"), LongArray{1});

  // "Input Same as Selected": the other inputs fed by the edited input's
  // source, not the selected one.
  input1("1").connect(ref(localPort(3)));
  input1("2").connect(ref(localPort(3)));
  input1("7").connect(ref(localPort(4)));
  mode(L"Input1");
  selectStrip("1");
  auto same = [this](const char* name) {
    return channel(name).getAttributes().find("Input Same as Selected").getValueAsLong();
  };
  EXPECT_EQ(same("1"), 0);
  EXPECT_EQ(same("2"), 1);
  EXPECT_EQ(same("7"), 0);
  mode(L"Direct Out");
  EXPECT_EQ(same("2"), 0);
}

TEST_F(PatchPage, TakingAPointFromAnotherUserIsAskedFirst) {
  possible("Test Out", {L"Test In"});
  possible("Test In", {L"Test Out"});
  patch::SourcePatchPoint& edited = port("Test Out", "Out 1");
  patch::SourcePatchPoint& other = port("Test Out", "Out 2", "IP:LOC:MIC:A05");
  patch::TargetPatchPoint& theirs = sink("Test In", "In 1", "OP:LOC:LINE:H01");
  patch::TargetPatchPoint& insertSend = sink("Test In", "In 2", "LINE|2");
  theirs.connect(ref(other));
  generic(edited);

  // Another source's target: the question, and no change until the answer.
  pressSlot(0);
  EXPECT_EQ(message().getValueAsString(),
            L"LINE H01 is already used by LOC:MIC:A05 Test Out.  Are you sure you want to override this connection?");
  EXPECT_EQ(bayAttribute("ConfirmationRequest").getValueAsString(), L"Patch Override");
  EXPECT_EQ(theirs.source(), &other);
  answer(L"Something else");
  EXPECT_EQ(theirs.source(), &other);
  answer(L"Override Patch");
  EXPECT_EQ(theirs.source(), &edited);
  EXPECT_EQ(message().getValueAsString(), L"");
  // Answered once: the same answer again, notified as it is or after an
  // empty text, does nothing.
  theirs.connect(ref(other));
  bayAttribute("ConfirmedAction").setValue(std::wstring(L"Override Patch"));
  EXPECT_EQ(theirs.source(), &other);
  answer(L"Override Patch");
  EXPECT_EQ(theirs.source(), &other);

  // A tie line's target: the tie line is named as its user.
  patch::PatchPoolEntry& tieline = root_->patchPools()->find("Tielines").entries().getAt(0);
  tieline.patchPoints().get("Output").getAttributes().find("PatchPoint").setValue(ref(theirs));
  pressSlot(0);
  EXPECT_EQ(message().getValueAsString(), L"LINE H01 is already used by " + plat::fromUtf8(tieline.getName()) +
                                              L".  Are you sure you want to override this connection?");

  // The send of an unused insert: asked, and on the answer the insert lets
  // it go before the edited source takes it.
  zelk::Attribute& send = root_->patchPools()
                              ->find("Insert Pool")
                              .entries()
                              .getAt(0)
                              .patchPoints()
                              .get("Send")
                              .getAttributes()
                              .find("PatchPoint");
  send.setValue(ref(insertSend));
  pressSlot(1);
  EXPECT_EQ(message().getValueAsString(),
            L"LINE 2 is already used by an unused insert.  Are you sure you want to override this connection?");
  EXPECT_EQ(insertSend.source(), nullptr);
  answer(L"Override Input Patch");
  EXPECT_EQ(send.getValueAsItemReference().getItem(), nullptr);
  EXPECT_EQ(insertSend.source(), &edited);

  // A question whose page was reset before the answer: the answer does
  // nothing at all, the insert keeps its send.
  insertSend.disconnect();
  send.setValue(ref(insertSend));
  pressSlot(1);
  ASSERT_EQ(bayAttribute("ConfirmationRequest").getValueAsString(), L"Patch Override");
  generic(other);
  generic(edited);
  answer(L"Override Patch");
  EXPECT_EQ(send.getValueAsItemReference().getItem(), &static_cast<zelk::GenericItem&>(insertSend));
  EXPECT_EQ(insertSend.source(), nullptr);

  // An edited target and a source feeding one target of an exclusive type:
  // the question names that target as the user.
  patch::TargetPatchPoint& third = sink("Test In", "In 3");
  patch::SourcePatchPoint& exclusive = port("Test Out", "Out 3", "IP:LOC:LINE:A03");
  exclusive.setExclusiveConnections({"Test In"});
  patch::TargetPatchPoint& user = sink("Test In", "In 4", "OP:LOC:LINE:H04");
  user.connect(ref(exclusive));
  generic(third);
  const int pressed = slotOf(L"LINE|A03");
  ASSERT_GE(pressed, 0);
  pressSlot(static_cast<std::size_t>(pressed));
  EXPECT_EQ(message().getValueAsString(),
            L"LINE A03 is already used by LOC:LINE:H04 Test In.  Are you sure you want to override this connection?");
  EXPECT_EQ(third.source(), nullptr);
  answer(L"Override Input Patch");
  EXPECT_EQ(third.source(), &exclusive);

  // Taking the target of a source that a channel's insert returns through
  // switches that insert off.
  patch::SourcePatchPoint& through = port("Test Out", "Out 5");
  patch::TargetPatchPoint& fed = sink("Test In", "In 5", "OP:LOC:LINE:H05");
  fed.connect(ref(through));
  mixer::Parameters& insert = channel("10").functions().find("Insert").parameters();
  zelk::Attribute& extended = insert.find("Config").getAttributes().find("CurrentExtended");
  extended.setValue(std::int32_t{2});
  insert.find("Insert Send").getAttributes().find("AudioValue").setValue(std::int32_t{1});
  insert.find("Insert Return").getAttributes().find("Value").setValue(ref(through));
  ASSERT_EQ(extended.getValueAsLong(), 2);
  generic(edited);
  const int taken = slotOf(L"LINE|H05");
  ASSERT_GE(taken, 0);
  pressSlot(static_cast<std::size_t>(taken));
  answer(L"Override Patch");
  EXPECT_EQ(fed.source(), &edited);
  EXPECT_EQ(extended.getValueAsLong(), 0);
}

TEST_F(PatchPage, GangedStripsArePatchedInSequenceAndClearedTogether) {
  zelktest::TestHost plugins;
  zelktest::RecordingSelection selection;
  GangMode gang;
  plugins.add(selection);
  selection.registerMediator(L"Gang", gang);
  for (const char* name : {"3", "5", "9"})
    gang.channels.insert(&channel(name));
  selection.activate(L"Gang");
  makePage(plugins);

  // Input 5 selected: a port asks, the answer patches 5 and 9 to
  // consecutive ports and leaves 3 alone.
  mode(L"Input1");
  selectStrip("5");
  const int first = slotOf(L"MIC|2");
  ASSERT_GE(first, 0);
  pressSlot(static_cast<std::size_t>(first));
  EXPECT_EQ(message().getValueAsString(), L"Do you want to sequentially patch the selected range of ganged strips?");
  EXPECT_EQ(input1("5").source(), nullptr);
  answer(L"Override Patch");
  EXPECT_EQ(input1("5").source(), &localPort(2));
  EXPECT_EQ(input1("9").source(), &localPort(3));
  EXPECT_EQ(input1("3").source(), nullptr);

  // "None" asks to clear the range; the answer unpatches 5 and 9.
  input1("3").connect(ref(localPort(8)));
  selectStrip("5");
  press("None");
  EXPECT_EQ(message().getValueAsString(), L"Are you sure you want to clear all patching from ganged strips?");
  EXPECT_EQ(input1("5").source(), &localPort(2));
  answer(L"Override Patch");
  EXPECT_EQ(input1("5").source(), nullptr);
  EXPECT_EQ(input1("9").source(), nullptr);
  EXPECT_EQ(input1("3").source(), &localPort(8));

  // Without "Gang" active a press patches the selected strip alone.
  selection.deactivate();
  selectStrip("5");
  pressSlot(static_cast<std::size_t>(first));
  EXPECT_EQ(input1("5").source(), &localPort(2));
  EXPECT_EQ(input1("9").source(), nullptr);
}

}  // namespace
