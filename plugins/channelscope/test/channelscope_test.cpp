// The channel scope on the shipped configuration of Ta2, Ke7k and Ke1: the
// desks, mixer, strip logic and isolation tree started by the test host as
// StartZelk starts them, the named doubles of the selection service and of
// the cue list in place of those plug-ins. Each model's host is started once
// for its suite; each test makes its own selection object (and buttons or
// snapshot-scope page) on it and sets the switches it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChannelScopeButtons.h"
#include "ChannelScopeCollectors.h"
#include "ChannelScopeSelection.h"
#include "SnapshotScope.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_cue_list.h"
#include "zelktest/recording_selection.h"
#include "zelktest/test_host.h"

namespace {

using channelscope::ChannelScopeButtons;
using channelscope::ChannelScopeSelectionImpl;
using channelscope::SnapshotScopeSelection;

// ---------------------------------------------------------------- the host of a model

struct StartedModel {
  // The product, the main directory and the two doubles are set before startTestPlugins, so the
  // plug-ins find the model's configuration and the doubles of the services they ask for. The host
  // gets the doubles by reference to members, so a StartedModel stays in one place while it runs.
  explicit StartedModel(const wchar_t* model) {
    host.product = model;
    host.mainDirectory = folder.mainDirectory();
    host.add(selection);
    host.add(cueList);
    host.startTestPlugins();
    // The test host orders by name and dependency only, so the isolation
    // tree is built before the tree factory fills the mixer; StartZelk
    // starts the tree factory with the mixer it extends. Built again here
    // over the filled mixer.
    if (zelk::Plugin* isolation = host.getPlugin(L"Isolation")) {
      // Stopped before it is started, so that the tree is built anew and picks up the channels the
      // mixer holds by now; SetUp checks that the tree "Snapshot" has scope channels.
      isolation->stop();
      isolation->start(host);
    }
  }
  // A destructor's body runs before any member goes, so the doubles and the program folder still
  // exist while the host releases its plug-ins. Left to the members alone, the doubles, declared
  // after the host, would be destroyed ahead of it.
  ~StartedModel() { host.releaseAll(); }

  zelktest::ProgramFolder folder;
  zelktest::TestHost host;
  zelktest::RecordingSelection selection;
  zelktest::RecordingCueList cueList;
};

// Base of the suites, one per model. The started model is static and outlives the single test, so
// attributes keep what an earlier test wrote; the selection, buttons, page and fault list belong
// to the test object and begin empty each time.
class ChannelScopeTest : public testing::Test {
 protected:
  // Called from a derived suite's SetUpTestSuite. All suites share the one static pointer, which
  // TearDownTestSuite empties, so the next model begins with a host and a program folder of its
  // own.
  static void start(const wchar_t* model) { started_ = std::make_unique<StartedModel>(model); }
  static void TearDownTestSuite() { started_.reset(); }

  // Puts the switches and recall scopes of the shared host back to 0. The records of the doubles
  // are cleared last, so nothing the resets cause is left in the lists a test compares. The
  // switches of "Snapshot Scope" are not among the resets: tests that depend on them set them
  // first.
  void SetUp() override {
    ASSERT_NE(started_, nullptr);
    ASSERT_NE(isolation::findIsolation(host()), nullptr) << "the isolation plug-in did not start";
    ASSERT_GT(snapshot().scopeChannels().getCount(), 0u);
    for (const char* name : {"ConfigActive", "SelectedBay", "SelectedBaySubPage"})
      scope(name).setValue(std::int32_t{0});
    showScope().setValue(std::int32_t{0});
    for (std::size_t i = 0; i < snapshot().scopeChannels().getCount(); ++i)
      snapshot().scopeChannels().getAt(i).getAttributes().find("Scope").setValue(std::int32_t{0});
    started_->cueList.told.clear();
    started_->selection.journal.clear();
  }
  // The buttons hold on to the selection object they were built with, so they go before it. The
  // host is still running here, since TearDownTestSuite comes after the last test.
  void TearDown() override {
    page.reset();
    buttons.reset();
    selection.reset();
  }

  zelktest::TestHost& host() { return started_->host; }
  std::vector<std::string>& told() { return started_->cueList.told; }
  // The fault callback writes into this fixture, so the object must not outlive the test. If the
  // constructor throws, selection keeps its former value and the texts reported up to then stay in
  // faults. A second call builds the new object before the old one goes, so a test that changes
  // the bay files resets selection first.
  void make() {
    selection = std::make_unique<ChannelScopeSelectionImpl>(
        host(), [this](const std::wstring& text) { faults.push_back(text); });
  }
  // Needs make() first, because it dereferences selection.
  void makeButtons() { buttons = std::make_unique<ChannelScopeButtons>(host(), *selection); }

  zelk::Attributes& parameter(const std::string& category, const std::string& name) {
    return status::findStatus(host())->categories().find(category).parameters().find(name).getAttributes();
  }
  // Reads and writes the status side, the lists and switches shown on the screen. The recall scope
  // itself stands in the isolation tree and is reached through recall(); tests compare the two to
  // see that a change passes from one to the other.
  zelk::Attribute& scope(const std::string& name) { return parameter("Snapshot", "ChannelScope").find(name); }
  zelk::Attribute& snapScope(const std::string& name) { return parameter("Snapshot", "Snapshot Scope").find(name); }
  zelk::Attribute& showScope() { return parameter("Snapshot", "Cue Global Controls").find("Show Scope"); }
  isolation::Tree& snapshot() { return isolation::findIsolation(host())->trees().find("Snapshot"); }
  zelk::Attribute& recall(const std::string& channel) {
    return snapshot().scopeChannels().find(channel).getAttributes().find("Scope");
  }
  mixer::Channel& channel(const std::string& name) { return mixer::findMixer(host())->channels().find(name); }
  zelk::Attribute& button(const std::string& name) {
    return virtualdesk::findVirtualDesk(host())
        ->bays()
        .find("Rovudivado 1")
        .buttons()
        .find(name)
        .getAttributes()
        .find("Value");
  }
  // Key state 1 followed by 0. Tests read the outcome straight afterwards without pumping
  // messages, so they rely on the reaction happening inside setValue.
  void press(const std::string& name) {
    button(name).setValue(std::int32_t{1});
    button(name).setValue(std::int32_t{0});
  }
  std::vector<std::int32_t> recalls(const std::vector<std::string>& channels) {
    std::vector<std::int32_t> values;
    for (const std::string& name : channels)
      values.push_back(recall(name).getValueAsLong());
    return values;
  }
  // Both ends are included: inputs(9, 16) gives the eight names "9" to "16". A first above last
  // gives an empty list.
  static std::vector<std::string> inputs(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
      names.push_back(std::to_string(i));
    return names;
  }
  // The file lands in the folder shared by the whole suite and is read by the next make(). A test
  // that writes here puts the shipped files back with restoreScopeFiles, or later tests would
  // build their bays from its text.
  void writeScopeFile(const std::string& file, const std::string& text) {
    started_->folder.write(std::filesystem::path("system") / "scope" / file, text);
  }
  // The shipped bay files back in the program folder.
  void restoreScopeFiles() {
    // Copies the plain and the Ke1 files whichever model runs, so both suites can use it. Without
    // overwrite_existing, copy_file would fail on the files already there.
    for (const char* file : {"bays.xml", "baytypes.xml", "bays_Ke1.xml", "baytypes_Ke1.xml"})
      std::filesystem::copy_file(zelktest::builtSystemArea("scope") / file, started_->folder.system("scope") / file,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  static inline std::unique_ptr<StartedModel> started_;
  std::unique_ptr<ChannelScopeSelectionImpl> selection;
  std::unique_ptr<ChannelScopeButtons> buttons;
  std::unique_ptr<SnapshotScopeSelection> page;
  std::vector<std::wstring> faults;
};

// ---------------------------------------------------------------- the collectors

class RecordingSinks final : public channelscope::ChannelScopeChannelAttributeEventSink,
                             public channelscope::ChannelScopeChannelGlobalAttributeEventSink {
 public:
  void channelScopesChanged() override { calls.push_back("channelScopes"); }
  void busScopesChanged() override { calls.push_back("busScopes"); }
  void channelLinksChanged() override { calls.push_back("channelLinks"); }
  void busLinksChanged() override { calls.push_back("busLinks"); }
  void busTypesChanged() override { calls.push_back("busTypes"); }
  void busNamesChanged() override { calls.push_back("busNames"); }
  void channelNamesChanged() override { calls.push_back("channelNames"); }
  void vcaNamesChanged() override { calls.push_back("vcaNames"); }
  void bayChannelScopesChanged() override { calls.push_back("bayChannelScopes"); }
  void bayBusScopesChanged() override { calls.push_back("bayBusScopes"); }
  void bayBusTypesChanged() override { calls.push_back("bayBusTypes"); }
  // One list for both interfaces: when the same object is set as listener and as global listener,
  // the list shows the order in which the two were told.
  std::vector<std::string> calls;
};

TEST(ChannelScopeCollectors, LinkTypesShowAsTheScreensCodes) {
  // Pairs of link type and code. Types 0 and 1 move up by one, 3 and 4 keep their number, and 2
  // shares code 0 with the values outside the range, here 5 to 8 and -1.
  const std::pair<std::int32_t, std::int32_t> rows[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}, {4, 4},
                                                        {5, 0}, {6, 0}, {7, 0}, {8, 0}, {-1, 0}};
  for (const auto& [linkType, code] : rows)
    EXPECT_EQ(channelscope::ChannelLinkAttributes::code(linkType), code) << "link type " << linkType;

  // Attributes that stand alone, outside any host, so the collector is checked without a plug-in.
  AttributesImpl<1> attributes;
  zelk::Attribute& channel = attributes.add("Channel", std::int32_t{0});
  zelk::Attribute& bus = attributes.add("Bus", std::int32_t{1});
  RecordingSinks sinks;
  channelscope::ChannelLinkAttributes links;
  links.addChannel(channel);
  links.addBus(bus);
  links.setListener(sinks);
  EXPECT_EQ(links.channelCodes(), (zelk::LongArray{1}));
  EXPECT_EQ(links.busCodes(), (zelk::LongArray{2}));
  bus.setValue(std::int32_t{3});
  EXPECT_EQ(links.busCodes(), (zelk::LongArray{3}));
  // The channel's attribute was not changed and reading the codes tells nobody, so the single
  // write to the bus is the single call.
  EXPECT_EQ(sinks.calls, (std::vector<std::string>{"busLinks"}));
}

TEST(ChannelScopeCollectors, NamesFollowTheirAttributesAndTellOfEveryChange) {
  AttributesImpl<1> attributes;
  zelk::Attribute& first = attributes.add("First", std::wstring(L"Kick"));
  zelk::Attribute& other = attributes.add("Other", std::wstring(L"Snare"));
  RecordingSinks sinks;
  // The collector is given the sink method to call, so one class can serve the names of channels,
  // buses and VCAs; here it reports as bus names.
  channelscope::NameAttributes names(&channelscope::ChannelScopeChannelAttributeEventSink::busNamesChanged);
  names.add(first);
  names.add(first);
  names.setListener(sinks);
  first.setValue(std::wstring(L"Bass"));
  // The same attribute twice is found at its first place only.
  EXPECT_EQ(names.texts(), (zelk::StringArray{L"Bass", L"Kick"}));
  // Each add subscribes, so the change is heard twice; an attribute the
  // collector does not watch still reaches the listener.
  names.attributeChanged(other, other);
  // Two calls come from the one change to "First", which was added twice, and the third from the
  // direct call with the unwatched attribute.
  EXPECT_EQ(sinks.calls, (std::vector<std::string>{"busNames", "busNames", "busNames"}));
  names.clearListener();
  // The attribute still changes, but with the listener gone the count stays at three.
  first.setValue(std::wstring(L"Tom"));
  EXPECT_EQ(sinks.calls.size(), 3u);
}

TEST(ChannelScopeCollectors, BusTypesTellBothListeners) {
  AttributesImpl<1> attributes;
  zelk::Attribute& type = attributes.add("Type", std::int32_t{0});
  RecordingSinks sinks;
  channelscope::BusTypeAttributes types;
  types.add(type);
  types.setListener(sinks);
  types.setGlobalListener(sinks);
  // One change reaches the plain listener first and the global one second; the expected list
  // depends on that order.
  type.setValue(std::int32_t{2});
  EXPECT_EQ(types.values(), (zelk::LongArray{2}));
  EXPECT_EQ(sinks.calls, (std::vector<std::string>{"busTypes", "bayBusTypes"}));
}

class ChannelScopeTa2 : public ChannelScopeTest {
 protected:
  static void SetUpTestSuite() { start(L"Ta2"); }
};

TEST_F(ChannelScopeTa2, ScopeCollectorKeepsTheScopeSetForOneAndZeroOnly) {
  AttributesImpl<1> attributes;
  zelk::Attribute& channelScope = attributes.add("Channel", std::int32_t{0});
  zelk::Attribute& busScope = attributes.add("Bus", std::int32_t{0});
  // The set lives outside the collector, which changes it in place. It is declared first and so
  // outlives the collector that refers to it.
  channelscope::ScopeSet set;
  RecordingSinks sinks;
  channelscope::ChannelScopeAttributes scopes(set);
  scopes.addChannel(channelScope, channel("1"));
  scopes.addBus(busScope, channel("1 Bus"));
  scopes.setListener(sinks);
  scopes.setGlobalListener(sinks);
  // A value other than 0 and 1 is kept and told to both listeners but leaves the set alone. After
  // that, 1 puts the channel in and 0 takes it out. The four writes of this test with two
  // listeners each make the eight calls expected at the end.
  channelScope.setValue(std::int32_t{2});
  EXPECT_EQ(scopes.channelValues(), (zelk::LongArray{2}));
  EXPECT_TRUE(set.empty());
  channelScope.setValue(std::int32_t{1});
  busScope.setValue(std::int32_t{1});
  EXPECT_EQ(set, (channelscope::ScopeSet{&channel("1"), &channel("1 Bus")}));
  channelScope.setValue(std::int32_t{0});
  EXPECT_EQ(set, (channelscope::ScopeSet{&channel("1 Bus")}));
  EXPECT_EQ(sinks.calls,
            (std::vector<std::string>{"channelScopes", "bayChannelScopes", "channelScopes", "bayChannelScopes",
                                      "busScopes", "bayBusScopes", "channelScopes", "bayChannelScopes"}));
}

// ---------------------------------------------------------------- the selection object and the bays

TEST_F(ChannelScopeTa2, PublishesEveryBayAndShowsTheFirst) {
  make();
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(selection->bayCount(), 5);
  ASSERT_EQ(selection->baySelections().size(), 5u);
  EXPECT_EQ(selection->layerCount(), 3);
  // Fader bay 2 shows inputs 9 to 16, 41 to 48 and 73 to 80, and buses 9 to 16.
  std::vector<std::string> shown;
  // baySelections counts from 0 while selectBay and the attribute names count from 1, so index 1
  // is the bay behind "Bay2ChannelSelections".
  for (mixer::Channel* c : selection->baySelections()[1]->channels())
    shown.push_back(c->getName());
  std::vector<std::string> expected = inputs(9, 16);
  // Four fader bays of eight strips make a layer 32 inputs wide, so layer 1 with i 9 is input 41
  // and layer 2 with i 16 is input 80. The order matters, because the lists are compared position
  // by position.
  for (int layer : {1, 2})
    for (int i = 9; i <= 16; ++i)
      expected.push_back(std::to_string(layer * 32 + i));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(selection->baySelections()[1]->buses().front()->getName(), "9 Bus");
  // Three layers of eight strips make 24 entries, all 0 because SetUp cleared the recall scopes.
  EXPECT_EQ(scope("Bay2ChannelSelections").getValueAsLongArray(), zelk::LongArray(24, 0));
  EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 1);
  EXPECT_EQ(scope("SelectedBayType").getValueAsString(), L"Dazedazo");
  EXPECT_EQ(scope("ChannelNames").getValueAsStringArray().size(), 24u);
  // The control bay, the fourth between the fader bays 3 and 4, shows the
  // VCAs and stands for the masters with "Mix L"; the fifth is fader bay 4.
  EXPECT_EQ(selection->selectBay(4), 4);
  EXPECT_EQ(scope("SelectedBayType").getValueAsString(), L"Rovudivado");
  EXPECT_EQ(scope("VCANames").getValueAsStringArray().size(), 8u);
  EXPECT_EQ(selection->selectBay(5), 5);
  EXPECT_EQ(scope("SelectedBayType").getValueAsString(), L"Dazedazo");
  // A bay beyond the list changes nothing and answers the number of bays.
  EXPECT_EQ(selection->selectBay(6), 5);
  EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 5);
}

TEST_F(ChannelScopeTa2, TogglesFollowTheScreenAndTheScopeSet) {
  make();
  // Positions count from 1, so position 2 is entry [1] of the lists. Bay 1 is the bay shown, so
  // the change appears both in the current bay's list and in the list of bay 1.
  selection->toggleChannel(2);
  EXPECT_EQ(recall("2").getValueAsLong(), 1);
  EXPECT_EQ(scope("CurrentBaySelectedChannels").getValueAsLongArray()[1], 1);
  EXPECT_EQ(scope("Bay1ChannelSelections").getValueAsLongArray()[1], 1);
  EXPECT_EQ(selection->scopeSet(), (channelscope::ScopeSet{&channel("2")}));
  // A scope switched elsewhere (a show load) reaches the screen too.
  recall("3").setValue(std::int32_t{1});
  EXPECT_EQ(scope("CurrentBaySelectedChannels").getValueAsLongArray()[2], 1);
  // The write straight into the tree for input 3 reached the screen but not the cue list: it heard
  // of input 2, which went through toggleChannel.
  EXPECT_EQ(told(), (std::vector<std::string>{"2"}));
  selection->toggleBus(1);
  EXPECT_EQ(recall("1 Bus").getValueAsLong(), 1);
  EXPECT_EQ(scope("CurrentBaySelectedBusses").getValueAsLongArray()[0], 1);
}

TEST_F(ChannelScopeTa2, WithoutExpandedChannelsTheLastEightPairsStayAsTheyAre) {
  make();
  // The expectation below holds for this mode being off, so the test stops here if the
  // configuration says otherwise.
  ASSERT_EQ(parameter("System Information", "Core").find("Expanded Channel Mode").getValueAsLong(), 0);
  // Asks for all 24 positions. Positions 1 to 8 are inputs 1 to 8, 9 to 16 are 33 to 40, and 17 to
  // 24 are 65 to 72, which stay at 0.
  for (int position = 1; position <= 24; ++position)
    selection->toggleChannel(position);
  // Bay 1's pairs are inputs 1-8, 33-40, 65-72: the last eight do not toggle.
  EXPECT_EQ(recalls({"1", "8", "33", "40"}), (std::vector<std::int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(recalls({"65", "72"}), (std::vector<std::int32_t>{0, 0}));
}

TEST_F(ChannelScopeTa2, OneSubPageCoversEveryPairWhateverThePage) {
  make();
  // Bays count from 1 and sub pages from 0, so this asks for the second page of bay 1. This model
  // has one sub page, so the choice narrows nothing: the command for all channels reaches input 72
  // too, which toggling by position left alone in the test above.
  selection->selectBaySubPage(1, 1);
  selection->selectAllChannels();
  EXPECT_EQ(recalls({"1", "40", "72"}), (std::vector<std::int32_t>{1, 1, 1}));
  selection->selectNoBusses();
  selection->selectAllBusses();
  EXPECT_EQ(recalls({"1 Bus", "8 Bus"}), (std::vector<std::int32_t>{1, 1}));
  selection->selectNoChannels();
  EXPECT_EQ(recalls({"1", "40", "72"}), (std::vector<std::int32_t>{0, 0, 0}));
  // Clearing the channels leaves the buses as they were: the commands for the two kinds are
  // separate.
  EXPECT_TRUE(selection->scopeSet().count(&channel("1 Bus")) == 1);
}

TEST_F(ChannelScopeTa2, StereoChannelTellsTheCueListBothNamesFirstToLast) {
  make();
  // Input 1 names 2 as its next and 2 names 1 as its last, which makes them a pair. Toggling input
  // 2 goes back to the first member and then forward, so the cue list hears "1" and then "2",
  // while the recall scope changes on input 2 alone.
  zelk::Attribute& next = channel("1").getAttributes().find("Next Attached Channel");
  zelk::Attribute& last = channel("2").getAttributes().find("Last Attached Channel");
  next.setValue(zelk::ItemReference(&static_cast<zelk::GenericItem&>(channel("2"))));
  last.setValue(zelk::ItemReference(&static_cast<zelk::GenericItem&>(channel("1"))));
  selection->toggleChannel(2);
  EXPECT_EQ(told(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(recalls({"1", "2"}), (std::vector<std::int32_t>{0, 1}));
  // A chain that comes back on itself ends the walk.
  zelk::Attribute& back = channel("2").getAttributes().find("Next Attached Channel");
  zelk::Attribute& front = channel("1").getAttributes().find("Last Attached Channel");
  back.setValue(zelk::ItemReference(&static_cast<zelk::GenericItem&>(channel("1"))));
  front.setValue(zelk::ItemReference(&static_cast<zelk::GenericItem&>(channel("2"))));
  // Drops the two names of the first toggle, so the size below counts the second walk alone. With
  // 1 and 2 now pointing at each other in both directions, each is still told once.
  told().clear();
  selection->toggleChannel(1);
  EXPECT_EQ(told().size(), 2u);
  EXPECT_EQ(recall("1").getValueAsLong(), 1);
  // The mixer belongs to the suite's host, so the references are emptied again, or later tests
  // would find inputs 1 and 2 still attached.
  for (zelk::Attribute* reference : {&next, &last, &back, &front})
    reference->setValue(zelk::ItemReference());
}

TEST_F(ChannelScopeTa2, GlobalCommandsNeedTheirSwitches) {
  make();
  zelk::Attribute& master = recall("Mix L");
  // SetUp left "ConfigActive" at 0, so this does nothing. The same call after the switch is on
  // sets "Mix L" and tells the cue list of all three masters.
  selection->selectMaster();
  EXPECT_EQ(master.getValueAsLong(), 0);
  scope("ConfigActive").setValue(std::int32_t{1});
  selection->selectMaster();
  EXPECT_EQ(master.getValueAsLong(), 1);
  EXPECT_EQ(told(), (std::vector<std::string>{"Mix L", "Mix R", "Mix C"}));

  // "ConfigActive" is 1 here, yet nothing is switched until "Show Scope" is 1. Input 1 staying at
  // 0 shows it.
  selection->selectAllOnAllBays();
  EXPECT_EQ(recall("1").getValueAsLong(), 0);
  showScope().setValue(std::int32_t{1});
  selection->selectAllOnAllBays();
  EXPECT_EQ(recalls({"1", "72", "96", "32 Bus", "1 VCA"}), (std::vector<std::int32_t>{1, 1, 1, 1, 1}));
  selection->selectNoneOnAllBays();
  // "Mix L" was switched on by selectMaster above, so this also shows that clearing all bays
  // reaches the masters.
  EXPECT_EQ(recalls({"1", "96", "Mix L"}), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(ChannelScopeTa2, AChannelWithoutIsolationChannelIsRefused) {
  make();
  mixer::Channel* matrix = nullptr;
  mixer::Channels& channels = mixer::findMixer(host())->channels();
  // Takes the first mixer channel whose name the tree does not have; lookup answers null for such
  // a name. The assertion after the loop stops the test if the configuration has no such channel.
  for (std::size_t i = 0; i < channels.getCount() && matrix == nullptr; ++i)
    if (snapshot().scopeChannels().lookup(channels.getAt(i).getName()) == nullptr) matrix = &channels.getAt(i);
  ASSERT_NE(matrix, nullptr);
  // The refusal is the returned false, and neither the scope set nor the cue list hears of the
  // channel. Input 5, which has its isolation channel, is then taken in and out as the contrast.
  EXPECT_FALSE(selection->addToScope(*matrix));
  EXPECT_TRUE(selection->scopeSet().empty());
  EXPECT_TRUE(told().empty());
  EXPECT_TRUE(selection->addToScope(channel("5")));
  EXPECT_EQ(selection->scopeSet(), (channelscope::ScopeSet{&channel("5")}));
  EXPECT_TRUE(selection->removeFromScope(channel("5")));
  EXPECT_TRUE(selection->scopeSet().empty());
}

TEST_F(ChannelScopeTa2, ControlBayKeepsOneVcaScopeOn) {
  make();
  selection->selectBay(4);
  zelk::Attribute& label = snapScope("VCA VCA LABEL");
  zelk::Attribute& fader = snapScope("VCA VCA FADER");
  zelk::Attribute& assign = snapScope("VCA VCA ASSIGN");
  // The three switches are set by hand because SetUp does not reset them.
  label.setValue(std::int32_t{1});
  fader.setValue(std::int32_t{0});
  assign.setValue(std::int32_t{0});
  // On the control bay the bus positions stand for these switches: 1 is the label and 2 the fader.
  // The label is the last one on, so toggling it changes nothing. Once the fader is on, the label
  // can go off, which leaves 0 and 1.
  selection->toggleBus(1);
  EXPECT_EQ(label.getValueAsLong(), 1);
  selection->toggleBus(2);
  selection->toggleBus(1);
  EXPECT_EQ((std::vector<std::int32_t>{label.getValueAsLong(), fader.getValueAsLong()}),
            (std::vector<std::int32_t>{0, 1}));
  // The channel positions of the control bay are the VCAs, so position 3 switches "3 VCA".
  selection->toggleChannel(3);
  EXPECT_EQ(recall("3 VCA").getValueAsLong(), 1);
}

TEST_F(ChannelScopeTa2, BaysOfNoTypeAndEmptyStripsOnlyCount) {
  writeScopeFile("baytypes.xml",
                 "<ChannelScope><BayTypes><BayType><Name>Dazedazo</Name><ChannelBanks>"
                 "<ChannelBank>Dazedazo USER 1</ChannelBank><ChannelBank>Dazedazo A</ChannelBank></ChannelBanks>"
                 "</BayType></BayTypes></ChannelScope>");
  // The second bay names a type the other file does not define. It counts in bayCount but gets no
  // bay selection, hence 2 and 1 below.
  writeScopeFile("bays.xml",
                 "<ChannelScope><Bays><Bay><Name>Dazedazo 1</Name><Type>Dazedazo</Type><BayTypeIndex>0</BayTypeIndex>"
                 "<GlobalBayIndex>0</GlobalBayIndex></Bay><Bay><Name>Odd</Name><Type>Nonesuch</Type>"
                 "<BayTypeIndex>0</BayTypeIndex><GlobalBayIndex>1</GlobalBayIndex></Bay></Bays></ChannelScope>");
  make();
  EXPECT_EQ(selection->bayCount(), 2);
  ASSERT_EQ(selection->baySelections().size(), 1u);
  // The user bank's empty strips add no channel.
  EXPECT_EQ(selection->baySelections()[0]->channels().size(), 8u);
  // Layers follow the banks of the type, so the user bank counts although its strips are empty.
  EXPECT_EQ(selection->layerCount(), 2);
  selection.reset();

  writeScopeFile("bays.xml", "<ChannelScope><Bays/></ChannelScope>");
  // The constructor reports through the fault callback before it throws. The list is cleared
  // afterwards so that the next case counts its own two reports.
  EXPECT_ANY_THROW(make());
  EXPECT_FALSE(faults.empty());
  faults.clear();
  writeScopeFile("bays.xml", "<ChannelScope><Bays><Bay><Name>Dazedazo 1</Name></Bay></Bays></ChannelScope>");
  EXPECT_ANY_THROW(make());
  ASSERT_EQ(faults.size(), 2u) << "the broken record and the empty list";
  restoreScopeFiles();
}

TEST_F(ChannelScopeTa2, ACurrentModeChangeWithoutModeSwitchRebuildsNothing) {
  make();
  // The address of the first bay selection serves as its identity: a rebuild would replace the
  // objects, so the same address after the change means they were kept.
  const auto* first = selection->baySelections().front().get();
  zelk::Attribute& mode = striplogic::findStripLogic(host())->getAttributes().find("Current Mode");
  const std::wstring before = mode.getValueAsString();
  mode.setValue(std::wstring(L"Other"));
  EXPECT_EQ(selection->baySelections().front().get(), first);
  mode.setValue(before);
}

// ---------------------------------------------------------------- the buttons and select keys

TEST_F(ChannelScopeTa2, ButtonsCommandTheSelectionAndConfigActiveTheKeys) {
  make();
  makeButtons();
  // Building the buttons registers the select mode but does not activate it; that waits for
  // "ConfigActive".
  EXPECT_EQ(started_->selection.journal, (std::vector<std::string>{"register ChannelScopeSelect"}));
  const std::vector<std::string> names = buttons->buttonNames();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.starts_with("ChannelScope Select Channel "); }),
            24);
  EXPECT_TRUE(buttons->acceptsKeyState(1) && buttons->acceptsKeyState(0) && buttons->acceptsKeyState(-1));
  EXPECT_FALSE(buttons->acceptsKeyState(2));

  press("ChannelScope Select Bay 3");
  EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 3);
  press("ChannelScope Select Channel 1");
  // Bay 3 begins after the sixteen inputs of bays 1 and 2, so its first position is input 17.
  EXPECT_EQ(recall("17").getValueAsLong(), 1);
  button("ChannelScope Select Channel 2").setValue(std::int32_t{2});
  EXPECT_EQ(recall("18").getValueAsLong(), 0) << "only a press acts";

  scope("ConfigActive").setValue(std::int32_t{1});
  // The select key names a channel rather than a position. Input 17 is already on from the button
  // press above, so its select key switches it off.
  started_->selection.pressSelect(channel("20"));
  EXPECT_EQ(recall("20").getValueAsLong(), 1);
  started_->selection.pressSelect(channel("17"));
  EXPECT_EQ(recall("17").getValueAsLong(), 0);
  scope("ConfigActive").setValue(std::int32_t{0});
  EXPECT_EQ(started_->selection.journal,
            (std::vector<std::string>{"register ChannelScopeSelect", "activate ChannelScopeSelect", "press 20",
                                      "press 17", "deactivate ChannelScopeSelect"}));
  // Destroying the buttons takes the mode off the selection service again. They are built anew
  // below with another count of sub pages.
  buttons.reset();
  EXPECT_EQ(started_->selection.journal.back(), "unregister ChannelScopeSelect");

  // A "SubPageCount" of 0 counts as one sub page.
  zelk::Attribute& subPages = scope("SubPageCount");
  const std::int32_t shipped = subPages.getValueAsLong();
  // The count is needed while the buttons are built, so the shipped value goes back right after
  // that and before the names are checked.
  subPages.setValue(std::int32_t{0});
  makeButtons();
  subPages.setValue(shipped);
  const std::vector<std::string> counted = buttons->buttonNames();
  EXPECT_EQ(std::count_if(counted.begin(), counted.end(),
                          [](const std::string& n) { return n.starts_with("ChannelScope Select Channel "); }),
            24);
}

// ---------------------------------------------------------------- the snapshot-scope page

class SnapshotScopeTa2 : public ChannelScopeTa2 {
 protected:
  // Filter mode is put to 0 before the page is built, so the page begins by writing recall scopes.
  // It is built from the host alone and needs no selection object.
  void SetUp() override {
    ChannelScopeTa2::SetUp();
    parameter("Snapshot", "Cue Global Controls").find("Start Filter Mode").setValue(std::int32_t{0});
    page = std::make_unique<SnapshotScopeSelection>(host());
  }
  zelk::Attributes& isolationGroup(const std::string& type, const std::string& group, const std::string& item) {
    return snapshot().scopes().find(type).groups().find(group).parameterGroups().find(item).getAttributes();
  }
  // Sends the press, the held state 2 and then -1 instead of the release 0, so the page sees a
  // hold and not the press and release that toggle a group.
  void hold(const std::string& name) {
    button(name).setValue(std::int32_t{1});
    button(name).setValue(std::int32_t{2});
    button(name).setValue(std::int32_t{-1});
  }
};

TEST_F(SnapshotScopeTa2, PressAndReleaseTogglesTheGroup) {
  EXPECT_EQ(page->controlCount(), 13u);
  // The status switch is written and the page carries it into the isolation tree. The state is 2
  // with the whole group on and 0 with it off; the next test shows 1 for a group partly on.
  snapScope("Input EQ EQ").setValue(std::int32_t{1});
  EXPECT_EQ(isolationGroup("Input", "EQ", "EQ").find("Scope").getValueAsLong(), 1);
  EXPECT_EQ(snapScope("Input EQ ParameterState").getValueAsLong(), 2);
  press("SnapScope - Input EQ");
  EXPECT_EQ(snapScope("Input EQ EQ").getValueAsLong(), 0);
  EXPECT_EQ(isolationGroup("Input", "EQ", "EQ").find("Scope").getValueAsLong(), 0);
  EXPECT_EQ(snapScope("Input EQ ParameterState").getValueAsLong(), 0);
}

TEST_F(SnapshotScopeTa2, AGroupToggleDecidesByItsFirstKey) {
  for (const char* item : {"PAN LCR", "INSERT", "ZAZO", "FADER", "MUTE", "VCA", "MUTE GROUP"})
    snapScope(std::string("Input MISC ") + item).setValue(std::int32_t{0});
  // DIR is the key that decides. It is on while the rest are off, so the press switches the group
  // off. Later it is off while FADER is on, and the press switches the group on. A rule that went
  // by whether any key is on would give the opposite in the second case.
  snapScope("Input MISC DIR").setValue(std::int32_t{1});
  EXPECT_EQ(snapScope("Input MISC ParameterState").getValueAsLong(), 1);
  press("SnapScope - Input MISC");
  EXPECT_EQ(snapScope("Input MISC FADER").getValueAsLong(), 0);
  EXPECT_EQ(snapScope("Input MISC DIR").getValueAsLong(), 0);
  snapScope("Input MISC FADER").setValue(std::int32_t{1});
  press("SnapScope - Input MISC");
  EXPECT_EQ(snapScope("Input MISC DIR").getValueAsLong(), 1);
  EXPECT_EQ(snapScope("Input MISC ParameterState").getValueAsLong(), 2);
}

TEST_F(SnapshotScopeTa2, HoldingOpensOneLampAtATime) {
  // Opens the lamp of Input directly, so that holding FX has something to close. Holding FX a
  // second time closes FX itself.
  snapScope("SnapScope - Input").setValue(std::int32_t{2});
  hold("SnapScope - FX");
  EXPECT_EQ(snapScope("SnapScope - FX").getValueAsLong(), 2);
  EXPECT_EQ(snapScope("SnapScope - Input").getValueAsLong(), 0);
  hold("SnapScope - FX");
  EXPECT_EQ(snapScope("SnapScope - FX").getValueAsLong(), 0);
  // Ta2 has no dynamic EQ: its button is not watched.
  snapScope("SnapScope - DEQ").setValue(std::int32_t{0});
  hold("SnapScope - DEQ");
  EXPECT_EQ(snapScope("SnapScope - DEQ").getValueAsLong(), 0);
}

// A status switch whose key the isolation tree lacks switches nothing there
// but still counts in the group's state.
TEST_F(SnapshotScopeTa2, ASwitchWithoutIsolationSwitchOnlyCounts) {
  AttributesImpl<1> switches;
  zelk::Attribute& state = switches.add("Input EQ ParameterState", std::int32_t{0});
  zelk::Attribute& eq = switches.add("Input EQ EQ", std::int32_t{0});
  zelk::Attribute& extra = switches.add("Input EQ Nonesuch", std::int32_t{0});
  zelk::Attribute& filter = switches.add("Start Filter Mode", std::int32_t{0});
  // The control finds its switches by type, group and key, as in "Input EQ EQ". They are local to
  // this test, so the page built in SetUp does not react to them, but the tree is the shared one,
  // which is why the recall scope is set to 0 before and after.
  channelscope::SnapshotScopeControl control(L"Input", {L"EQ", {L"EQ", L"Nonesuch"}}, {L"None", {}}, switches, filter,
                                             snapshot());
  zelk::Attribute& recallEq = isolationGroup("Input", "EQ", "EQ").find("Scope");
  recallEq.setValue(std::int32_t{0});
  // One of two switches is on, so the state is 1 while the tree stays as it was. With EQ on too
  // the state becomes 2 and the recall scope follows.
  extra.setValue(std::int32_t{1});
  EXPECT_EQ(state.getValueAsLong(), 1);
  EXPECT_EQ(recallEq.getValueAsLong(), 0);
  eq.setValue(std::int32_t{1});
  EXPECT_EQ(state.getValueAsLong(), 2);
  EXPECT_EQ(recallEq.getValueAsLong(), 1);
  filter.setValue(std::int32_t{1});
  EXPECT_EQ(recallEq.getValueAsLong(), 0);
  recallEq.setValue(std::int32_t{0});
}

TEST_F(SnapshotScopeTa2, FilterModeWritesAutoModeAndGivesTheScopesBack) {
  zelk::Attribute& filter = parameter("Snapshot", "Cue Global Controls").find("Start Filter Mode");
  zelk::Attributes& fader = isolationGroup("Bus", "MISC", "FADER");
  snapScope("Bus MISC FADER").setValue(std::int32_t{1});
  EXPECT_EQ(fader.find("Scope").getValueAsLong(), 1);
  filter.setValue(std::int32_t{1});
  EXPECT_EQ(fader.find("Scope").getValueAsLong(), 0);
  // The switch already stands at 1, so it passes through 0 to make a change. In filter mode that
  // change goes to "AutoMode" and leaves "Scope" at 0.
  snapScope("Bus MISC FADER").setValue(std::int32_t{0});
  snapScope("Bus MISC FADER").setValue(std::int32_t{1});
  EXPECT_EQ(fader.find("AutoMode").getValueAsLong(), 1);
  EXPECT_EQ(fader.find("Scope").getValueAsLong(), 0);
  // Leaving filter mode clears "AutoMode" and writes the switch, still at 1, back to "Scope".
  filter.setValue(std::int32_t{0});
  EXPECT_EQ(fader.find("AutoMode").getValueAsLong(), 0);
  EXPECT_EQ(fader.find("Scope").getValueAsLong(), 1);
}

// ---------------------------------------------------------------- a model that switches modes

class ChannelScopeKe7k : public ChannelScopeTest {
 protected:
  static void SetUpTestSuite() { start(L"Ke7k"); }
};

TEST_F(ChannelScopeKe7k, RebuildsOnlyAfterASwitchToAnotherMode) {
  make();
  // One entry per bay. The fourth is the control bay, which has no banks.
  EXPECT_EQ(scope("Enabled Banks Count Per Bay").getValueAsLongArray(), (zelk::LongArray{4, 4, 4, 0, 4}));
  EXPECT_EQ(scope("Highest Bank Count Across All Bays").getValueAsLong(), 4);
  striplogic::StripLogic& logic = *striplogic::findStripLogic(host());
  zelk::Attribute& inProgress = logic.getAttributes().find("Mode Switch In Progress");
  zelk::Attribute& mode = logic.getAttributes().find("Current Mode");
  const std::wstring before = mode.getValueAsString();
  const auto* first = selection->baySelections().front().get();
  // A mode switch that begins and ends with the mode unchanged must not replace the bay
  // selections.
  inProgress.setValue(std::int32_t{1});
  inProgress.setValue(std::int32_t{0});
  EXPECT_EQ(selection->baySelections().front().get(), first);

  // The strip logic switches modes when the core's enabled channel count
  // changes.
  zelk::Attribute& enabled = parameter("System Information", "Core").find("Enabled channels");
  // Moves away from bay 1, so that finding bay 1 selected after the switch shows that the rebuild
  // starts over with the first bay.
  selection->selectBay(2);
  enabled.setValue(std::int32_t{64});
  ASSERT_EQ(mode.getValueAsString(), L"Reduced Channel Count");
  EXPECT_NE(selection->baySelections().front().get(), first);
  EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 1);
  // The reduced layout shows 64 inputs over four bays: two layers each.
  EXPECT_EQ(selection->baySelections().front()->channels().size(), 16u);
  EXPECT_EQ(scope("Enabled Banks Count Per Bay").getValueAsLongArray(), (zelk::LongArray{2, 2, 2, 0, 2}));
  // With 128 inputs over four bays each shows 32, four layers of eight. This also gives the shared
  // host its first mode back.
  enabled.setValue(std::int32_t{128});
  EXPECT_EQ(mode.getValueAsString(), before);
  EXPECT_EQ(selection->baySelections().front()->channels().size(), 32u);
}

// ---------------------------------------------------------------- Ke1: two sub pages

class ChannelScopeKe1 : public ChannelScopeTest {
 protected:
  static void SetUpTestSuite() { start(L"Ke1"); }
};

TEST_F(ChannelScopeKe1, SubPagesHalveTheChannelButtons) {
  make();
  makeButtons();
  EXPECT_EQ(selection->bayCount(), 2);
  EXPECT_EQ(selection->layerCount(), 4);
  std::vector<std::string> channels;
  std::vector<std::string> buses;
  for (const std::string& name : buttons->buttonNames()) {
    // The prefix is 28 characters long and the one for buses 24, so what remains is the position
    // number. back() being "32" also shows that the names come in order of position.
    if (name.starts_with("ChannelScope Select Channel ")) channels.push_back(name.substr(28));
    if (name.starts_with("ChannelScope Select Bus ")) buses.push_back(name.substr(24));
  }
  // Four layers of 16 strips are 64 channels, and two sub pages share the same buttons, which
  // leaves 32.
  EXPECT_EQ(channels.size(), 32u);
  EXPECT_EQ(channels.back(), "32");
  EXPECT_EQ(buses.size(), 16u);
  EXPECT_EQ(buses.back(), "16");

  // Page C-D: position 1 is the third layer's first channel.
  press("ChannelScope Select C-D");
  press("ChannelScope Select Channel 1");
  EXPECT_EQ(recall("33").getValueAsLong(), 1);
  // None on page C-D leaves page A-B alone.
  press("ChannelScope Select A-B");
  press("ChannelScope Select Channel 1");
  press("ChannelScope Select C-D");
  press("ChannelScope Select NoneChannels");
  EXPECT_EQ(recalls({"1", "33"}), (std::vector<std::int32_t>{1, 0}));
  // A bay beyond the two changes nothing.
  press("ChannelScope Select Bay 3");
  EXPECT_EQ(scope("SelectedBay").getValueAsLong(), 1);
  // This button selects the control bay, as the bay type shows.
  press("ChannelScope Select VCA Master");
  EXPECT_EQ(scope("SelectedBayType").getValueAsString(), L"Rovudivado");
}

// A fader bay of one layer (16 channels) with two sub pages: page A-B names
// positions beyond its pairs, page C-D has none.
TEST_F(ChannelScopeKe1, FewerPairsThanASubPageHoldsBoundThePositions) {
  // This model reads the files with its own name at the end, while the Ta2 suite writes the plain
  // ones.
  writeScopeFile("baytypes_Ke1.xml",
                 "<ChannelScope><BayTypes><BayType><Name>DazedazoKe1</Name><ChannelBanks>"
                 "<ChannelBank>Dazedazo A</ChannelBank></ChannelBanks></BayType></BayTypes></ChannelScope>");
  writeScopeFile("bays_Ke1.xml",
                 "<ChannelScope><Bays><Bay><Name>Dazedazo 1</Name><Type>DazedazoKe1</Type><BayTypeIndex>0"
                 "</BayTypeIndex><GlobalBayIndex>0</GlobalBayIndex></Bay></Bays></ChannelScope>");
  make();
  // The bay files are read during make(), so the shipped ones can go back at once, before an
  // assertion can end the test.
  restoreScopeFiles();
  ASSERT_EQ(selection->baySelections().size(), 1u);
  ASSERT_EQ(selection->baySelections()[0]->channels().size(), 16u);
  // Page A-B covers positions 1 to 32, but the bay has 16 pairs, so 17 and 32 hit nothing. Page
  // C-D would begin at pair 33, so neither its first position nor the command for all channels
  // finds a channel.
  selection->toggleChannel(17);
  selection->toggleChannel(32);
  selection->selectBaySubPage(1, 1);
  selection->toggleChannel(1);
  selection->selectAllChannels();
  EXPECT_TRUE(selection->scopeSet().empty()) << "nothing beyond the 16 pairs";
  EXPECT_TRUE(told().empty());
  selection->selectBaySubPage(1, 0);
  selection->selectAllChannels();
  EXPECT_EQ(selection->scopeSet().size(), 16u);
  // Back on page A-B the command for all channels takes the 16 pairs that exist and stops there,
  // so input 17 stays at 0.
  EXPECT_EQ(recalls({"1", "16", "17"}), (std::vector<std::int32_t>{1, 1, 0}));
}

}  // namespace
