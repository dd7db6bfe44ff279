// The plug-in "TreeFactory" as the host loads it, started by the test host on
// the fixture program folder beside the four tree plug-ins and a stand-in
// message log: the trees it fills and in which order, its service, its stop,
// and a start that fails with the reason in the message log.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZelkTreeFactoryImpl.h"
#include "controlmapping/ControlMapping.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "tree_test_support.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

using namespace treefactorytest;
using Names = std::vector<std::string>;

namespace {

// Every test in this file gets the library through here. The module hands out one plug-in object
// until that object is released, so a test that takes it must release it or leave that to the
// fixture.
zelktest::PluginModule& treeFactoryModule() {
  return zelktest::moduleAt(zelktest::declared("ZELK_TREEFACTORY_PLUGIN"));
}

// Keeps what is posted; nothing else of the log is used.
class RecordingLog final : public zelk::PluginWithoutTree<RecordingLog, messagelog::ZelkMessageLog>,
                           public messagelog::MessageLog {
 public:
  // Owns copies of the text, since postMessage receives references that need not outlive the call.
  struct Message {
    std::int32_t type;
    std::wstring category;
    std::wstring text;
  };
  // In posting order. Tests of a failed start expect exactly one entry, so a second message for
  // the same fault fails them.
  std::vector<Message> messages;

  void release() override {}  // the test owns it
  messagelog::MessageLog& messageLog() override { return *this; }

  std::vector<events::LogmessageData> getLogmessages(const messagelog::LogmessageFilter&) override { return {}; }
  // Hands out no subscription, so no sink is ever called. Tests read `messages` directly instead.
  std::unique_ptr<messagelog::MessageLogSubscription> subscribe(messagelog::LogmessageSink*,
                                                                const messagelog::LogmessageFilter&) override {
    return nullptr;
  }
  void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) override {
    messages.push_back({type, category, text});
  }
  void clear() override { messages.clear(); }
};

// The tests share one host set up for product "Ke1" on the fixture folder. A test that needs other
// descriptions changes host_.mainDirectory before startWith or startAll, because the trees are
// filled during the start.
class TreeFactoryPlugin : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(treeFactoryModule().isLoaded());
    host_.product = L"Ke1";
    host_.mainDirectory = fixtureFolder();
    host_.add(log_);
  }
  // Runs before the members are destroyed, so log_ still exists while the host releases its
  // plug-ins. Tests that take the plug-in without startWith leave factory_ null and release the
  // object themselves.
  void TearDown() override {
    host_.releaseAll();
    // The test host keeps only what started; a failed start is released here.
    if (factory_ != nullptr && !started_) factory_->release();
  }

  // Starts the tree plug-ins named, then the tree factory; its start's result.
  bool startWith(const std::vector<const char*>& trees) {
    // A tree plug-in that does not start is reported, but the loop goes on. The trees come before
    // the factory because its start fills the ones it finds.
    for (const char* path : trees) EXPECT_TRUE(host_.start(zelktest::moduleAt(path).plugin()));
    // Stored before the start is tried, so that TearDown can still release the object when the
    // start fails.
    factory_ = dynamic_cast<treefactory::ZelkTreeFactory*>(treeFactoryModule().plugin());
    started_ = host_.start(factory_);
    return started_;
  }
  // The plug-in "Core" is left out although the tree factory extends it too. That dependency is
  // weak, so the start must succeed without it.
  bool startAll() {
    return startWith({zelktest::declared("ZELK_MIXER_PLUGIN"), zelktest::declared("ZELK_VIRTUALDESK_PLUGIN"),
                      zelktest::declared("ZELK_PHYSICALDESK_PLUGIN"),
                      zelktest::declared("ZELK_CONTROLMAPPING_PLUGIN")});
  }
  // Usable only for a plug-in that host_ has started, because the pointer is dereferenced
  // directly. If the plug-in has another type, the reference cast throws std::bad_cast, which
  // fails the test.
  template <class Plugin>
  Plugin& tree(const wchar_t* name) {
    return dynamic_cast<Plugin&>(*host_.getPlugin(name));
  }
  mixer::Mixer& mixerTree() { return tree<mixer::ZelkMixer>(L"Mixer").mixer(); }
  virtualdesk::VirtualDesk& virtualTree() { return tree<virtualdesk::ZelkVirtualDesk>(L"VirtualDesk").virtualDesk(); }
  physicaldesk::PhysicalDesk& physicalTree() {
    return tree<physicaldesk::ZelkPhysicalDesk>(L"PhysicalDesk").physicalDesk();
  }
  controlmapping::ControlMapping& mappingTree() {
    return tree<controlmapping::ZelkControlMapping>(L"ControlMapping").controlMapping();
  }

  zelktest::TestHost host_;
  RecordingLog log_;
  // Null until startWith runs. Once started, the object is released by host_; before that, by
  // TearDown.
  treefactory::ZelkTreeFactory* factory_ = nullptr;
  bool started_ = false;
};

TEST_F(TreeFactoryPlugin, IsOneObjectPerLibraryUntilReleased) {
  zelk::Plugin* first = treeFactoryModule().plugin();
  EXPECT_EQ(treeFactoryModule().plugin(), first);
  EXPECT_EQ(first->name(), L"TreeFactory");
  first->release();
  // After the release the library must make a new object. Its address is not compared with
  // `first`, because a new object may be given the same memory again.
  zelk::Plugin* second = treeFactoryModule().plugin();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getRoot(), nullptr);
  second->release();
}

TEST_F(TreeFactoryPlugin, DeclaresItselfAnExtensionOfTheFiveTreesAndHasNoTreeToSearch) {
  zelk::Plugin* plugin = treeFactoryModule().plugin();
  const PluginDependencies description = plugin->dependencies();
  std::vector<std::wstring> extended;
  for (const PluginDependency& entry : description.extendedPlugins) {
    extended.push_back(entry.name);
    // Weak means the tree factory can start when the tree's plug-in is absent, which the test with
    // the physical desk alone relies on.
    EXPECT_EQ(entry.kind, PluginDependency::kWeak);
    EXPECT_TRUE(entry.productFilter.empty());
  }
  // The vectors are compared element by element, so the order of the names counts as well as their
  // presence.
  EXPECT_EQ(extended, (std::vector<std::wstring>{L"ControlMapping", L"Core", L"Mixer", L"PhysicalDesk", L"VirtualDesk"}));
  std::vector<std::wstring> needed;
  for (const PluginDependency& entry : description.dependencies) {
    needed.push_back(entry.name);
    EXPECT_EQ(entry.kind, PluginDependency::kWeak);
  }
  // The five trees again, plus "MessageLog", which the plug-in uses but does not extend.
  EXPECT_EQ(needed, (std::vector<std::wstring>{L"ControlMapping", L"Core", L"MessageLog", L"Mixer", L"PhysicalDesk",
                                               L"VirtualDesk"}));
  EXPECT_TRUE(description.products.empty());

  // A search for exactly the plug-in's own name is valid and ends with no result. One more path
  // element has nothing to match, so it must throw and name that element, "Bays".
  SearchImpl alone("TreeFactory");
  plugin->search(alone);
  EXPECT_TRUE(alone.getResults().empty());
  ConstSearchImpl further("TreeFactory\\Bays");
  try {
    // The cast to const selects the search overload that takes a ConstSearchImpl.
    static_cast<const zelk::Plugin&>(*plugin).search(further);
    FAIL() << "a path below the plug-in's name went through";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Bays");
  }
  plugin->release();
}

TEST_F(TreeFactoryPlugin, StartFillsTheTreesAndTheServiceAddsBaysAndParametersUntilStop) {
  ASSERT_TRUE(startAll());
  EXPECT_TRUE(log_.messages.empty());
  EXPECT_EQ(names(mixerTree().channels()), (Names{"1", "2", "Bus 1"}));
  EXPECT_EQ(names(virtualTree().strips()), (Names{"1", "2", "Bus 1"}));
  EXPECT_EQ(names(virtualTree().effects()), (Names{"FX 1"}));
  // The start adds no physical bays. They come only from createPhysicalBay, so an empty list here
  // is a good start, not a failed one.
  EXPECT_EQ(physicalTree().bays().size(), 0u);
  EXPECT_EQ(names(mappingTree().bays()), (Names{"Dazedazo", "Rovudivado"}));

  treefactory::TreeFactory& service = factory_->treeFactory();
  service.createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
  service.createVirtualBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_EQ(names(physicalTree().bays()), (Names{"Dazedazo 1"}));
  EXPECT_EQ(names(virtualTree().bays()), (Names{"Dazedazo 1"}));
  // Index 2 is the channel "Bus 1". The reference stays valid after factory_->stop() below,
  // because the mixer plug-in owns the list and keeps running.
  mixer::Parameters& parameters = mixerTree().channels().getAt(2).functions().getAt(0).parameters();
  service.createParameter("Send", L"Switch", parameters);
  EXPECT_EQ(names(parameters), (Names{"Level", "On", "Send"}));

  // Refusals reach the caller as the system's exceptions.
  try {
    service.createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
    FAIL() << "a second bay of one name was built";
  } catch (const zelk::Exception& error) {
    EXPECT_NE(error.getMessage().find(L"Dazedazo 1"), std::wstring::npos);
  }
  // "Rovudivado" is among the control mapping's bays, yet it is refused as a virtual bay: being
  // known to one tree does not make a type known to another.
  EXPECT_THROW(service.createVirtualBay(L"Rovudivado 1", L"Rovudivado"), zelk::Exception);

  // After the stop, the same service reference must still accept calls, but each one returns
  // without an exception and without a change. The counts therefore stay at 1, 1 and 3.
  factory_->stop();
  service.createPhysicalBay(L"Dazedazo 2", L"Dazedazo");
  service.createVirtualBay(L"Dazedazo 2", L"Dazedazo");
  service.createParameter("Send 2", L"Switch", parameters);
  EXPECT_EQ(physicalTree().bays().size(), 1u);
  EXPECT_EQ(virtualTree().bays().size(), 1u);
  EXPECT_EQ(parameters.size(), 3u);
}

TEST_F(TreeFactoryPlugin, ATreeWhosePluginIsNotLoadedIsSkippedAndItsServiceDoesNothing) {
  ASSERT_TRUE(startWith({zelktest::declared("ZELK_PHYSICALDESK_PLUGIN")}));
  EXPECT_TRUE(log_.messages.empty());
  // This mixer object is never given to host_, so the factory finds no "Mixer" there. It only
  // supplies a real parameter list to pass in, which must stay empty.
  Fresh<mixer::ZelkMixer> unloaded(zelktest::declared("ZELK_MIXER_PLUGIN"));
  mixer::Parameters& parameters = unloaded->mixer().channels().add("1").functions().add("F").parameters();
  factory_->treeFactory().createParameter("Send", L"Switch", parameters);
  factory_->treeFactory().createVirtualBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_EQ(parameters.size(), 0u);
  // The one tree that is loaded still gets its bay, so a missing tree switches off its own service
  // calls and no others.
  factory_->treeFactory().createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_EQ(physicalTree().bays().size(), 1u);
}

TEST_F(TreeFactoryPlugin, AnotherStartKeepsNothingOfTheFirst) {
  ASSERT_TRUE(startAll());
  // This list belongs to the mixer in host_, which stays loaded throughout. A builder left over
  // from the first start would add "Send" to it, and the size would show that.
  mixer::Parameters& parameters = mixerTree().channels().getAt(0).functions().getAt(0).parameters();
  const std::size_t before = parameters.size();
  // Started again by a host without the tree plug-ins: no builder of the first
  // start may answer any more.
  zelktest::TestHost bare;
  bare.product = L"Ke1";
  bare.mainDirectory = fixtureFolder();
  // Called on the plug-in directly and with no stop in between, so the second start itself has to
  // drop what the first one set up.
  ASSERT_TRUE(factory_->start(bare));
  factory_->treeFactory().createParameter("Send", L"Switch", parameters);
  factory_->treeFactory().createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_EQ(parameters.size(), before);
  EXPECT_EQ(physicalTree().bays().size(), 0u);
}

// A broken description of one tree: the start fails with the file and line in
// the message log; the trees before it in the build order are whole, the
// broken one and those after it are untouched.
struct StepCase {
  // Path below "system", in lower case with forward slashes. The test brings the message into that
  // form before it searches, so a capital letter here would never match.
  const char* file;
  int step;  // 0 mixer, 1 virtual desk, 2 physical desk, 3 control mapping
};

class BuildOrder : public TreeFactoryPlugin, public testing::WithParamInterface<StepCase> {};

TEST_P(BuildOrder, AFaultStopsTheBuildAtItsTree) {
  const StepCase& c = GetParam();
  zelktest::ScratchFolder scratch("treefactory-order");
  // The fault is written into a copy, which leaves the shared fixture intact for other tests. The
  // host must point at the copy before startAll.
  host_.mainDirectory = copyFixture(scratch.path() / "program");
  const auto path = scratch.path() / "program" / "system" / c.file;
  writeText(path, readText(path) + "<Extra/>\n");  // a second root element: not well formed

  EXPECT_FALSE(startAll());
  ASSERT_EQ(log_.messages.size(), 1u);
  const RecordingLog::Message& message = log_.messages[0];
  EXPECT_EQ(message.type, messagelog::kSysError);
  EXPECT_EQ(message.category, L"TreeFactory");
  // Brings the logged path to the form of c.file: an ending such as "mixer\Effects.xml" becomes
  // "mixer/effects.xml".
  std::wstring text = plat::asciiLower(message.text);
  for (wchar_t& ch : text) {
    if (ch == L'\\') ch = L'/';
  }
  EXPECT_NE(text.find(plat::fromUtf8(c.file)), std::wstring::npos) << plat::toUtf8(message.text);
  EXPECT_NE(text.find(L", line "), std::wstring::npos) << plat::toUtf8(message.text);

  // A tree is filled only if its step lies before the faulty one. With step 2, the mixer has 3
  // channels and the virtual desk 3 strips, while the physical desk and the control mapping stay
  // empty.
  EXPECT_EQ(mixerTree().channels().size(), c.step > 0 ? 3u : 0u);
  EXPECT_EQ(virtualTree().strips().size(), c.step > 1 ? 3u : 0u);
  // Physical bays are empty even after a good start, so their count alone proves nothing. Asking
  // for a bay shows whether the physical desk's builder was set up: only a fault in step 3 leaves
  // it working.
  factory_->treeFactory().createPhysicalBay(L"Dazedazo 1", L"Dazedazo");
  EXPECT_EQ(physicalTree().bays().size(), c.step > 2 ? 1u : 0u);
  // The control mapping is the last step, so it is empty in all four cases.
  EXPECT_EQ(mappingTree().bays().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, BuildOrder,
                         testing::Values(StepCase{"mixer/effects.xml", 0}, StepCase{"virtualdesk/strips.xml", 1},
                                         StepCase{"physicaldesk/bays.xml", 2},
                                         StepCase{"controlmapping/controlmappings.xml", 3}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                           return "Step" + std::to_string(info.param.step);
                         });

// A description that holds the bytes 3C 00 00 00 (a UTF-32 start and no
// document) fails the start with a system error naming the file.
TEST_F(TreeFactoryPlugin, ADescriptionThatIsNoDocumentFailsTheStartNamingIt) {
  zelktest::ScratchFolder scratch("treefactory-bytes");
  host_.mainDirectory = copyFixture(scratch.path() / "program");
  // The length 4 is needed: without it the string would end at the first zero byte and the file
  // would hold "<" alone.
  writeText(scratch.path() / "program" / "system" / "physicaldesk" / "bays.xml", std::string("<\0\0\0", 4));
  EXPECT_FALSE(startAll());
  ASSERT_EQ(log_.messages.size(), 1u);
  EXPECT_EQ(log_.messages[0].type, messagelog::kSysError);
  EXPECT_NE(plat::asciiLower(log_.messages[0].text).find(L"bays.xml"), std::wstring::npos)
      << plat::toUtf8(log_.messages[0].text);
}

// The three faults a description can have, each ending the start with the
// file, line and template in the message log.
struct LogCase {
  // Only shown when an expectation fails; the test names use the index instead.
  const char* what;
  const char* file;
  const char* find;     // replaced by `replace`; empty: the file is cut in half
  const char* replace;
  // Matched with its case as written, unlike in BuildOrder, so the file name appears here as the
  // message spells it and not as in `file`.
  const wchar_t* expected;  // in the message, after the path
};

class FaultInTheLog : public TreeFactoryPlugin, public testing::WithParamInterface<LogCase> {};

TEST_P(FaultInTheLog, NamesFileLineAndTemplate) {
  const LogCase& c = GetParam();
  zelktest::ScratchFolder scratch("treefactory-log");
  host_.mainDirectory = copyFixture(scratch.path() / "program");
  const auto path = scratch.path() / "program" / "system" / c.file;
  std::string content = readText(path);
  if (std::string(c.find).empty()) {
    content.resize(content.size() / 2);
  } else {
    // Changes only the first occurrence. If the fixture no longer contains the text, find gives
    // npos and replace throws std::out_of_range, so the case fails instead of testing an unchanged
    // file.
    content.replace(content.find(c.find), std::string(c.find).size(), c.replace);
  }
  writeText(path, content);

  EXPECT_FALSE(startAll());
  ASSERT_EQ(log_.messages.size(), 1u) << c.what;
  const std::wstring& text = log_.messages[0].text;
  EXPECT_NE(text.find(c.expected), std::wstring::npos) << c.what << ": " << plat::toUtf8(text);
}

// The truncated file yields only a file and line, with no template expected. A missing template is
// reported at the entry that asks for it, in Channels.xml inside "Input", although the template
// sought is a Function.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInTheLog,
    testing::Values(LogCase{"truncated file", "mixer/effects.xml", "", "", L"Effects.xml, line 3"},
                    LogCase{"unknown type word", "mixer/parameters.xml", "<Type>Long</Type>", "<Type>float</Type>",
                            L"Parameters.xml, line 4, template \"Switch\": unknown type word \"float\""},
                    LogCase{"missing template", "mixer/channels.xml", "<Type>Labels</Type>", "<Type>Missing</Type>",
                            L"Channels.xml, line 3, template \"Input\": no Function template \"Missing\""}),
    [](const testing::TestParamInfo<LogCase>& info) { return "Fault" + std::to_string(info.index); });

TEST(CoreSelectionName, IsTheProductAndForKe5kAndKe7kTheDspConfigurationToo) {
  using treefactory::coreSelectionName;
  EXPECT_EQ(coreSelectionName(L"Ke5k", L"64ch96kHz"), L"Ke5k64ch96kHz");
  EXPECT_EQ(coreSelectionName(L"Ke7k", L"128ch48kHz"), L"Ke7k128ch48kHz");
  // With no configuration, nothing is appended and the plain product name remains.
  EXPECT_EQ(coreSelectionName(L"Ke5k", L""), L"Ke5k");
  // The product is compared with its case, so "ke5k" is treated like any other product and its
  // configuration is ignored, as for "Di6".
  EXPECT_EQ(coreSelectionName(L"ke5k", L"64ch96kHz"), L"ke5k");
  EXPECT_EQ(coreSelectionName(L"Di6", L"128ch48kHz"), L"Di6");
}

}  // namespace
