// The plug-in: events.xml, the tree, the start and stop, and the test hook
// in the status tree, with a small host object of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "EventsConfiguration.h"
#include "TestSupport.h"
#include "ZelkEventsImpl.h"
#include "xml/Exceptions.h"
#include "zelk/CollectionImpl.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

// The plug-in's exported entry point, declared by hand so that a test can call it the way a host
// would.
ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace events::test {
namespace {

// Must match the path the plug-in puts in front of its attribute names, including the closing
// backslash; otherwise the host below finds nothing and start fails.
const std::string hookPath = "Status\\Categories\\Test\\Parameters\\add/remove directory change event\\Attributes\\";

// The host as the plug-in sees it: a main folder, the plug-in "Xml" and the
// status attributes of the test hook.
class FakeHost : public zelktest::TestHost {
 public:
  explicit FakeHost(std::wstring main) {
    mainDirectory = std::move(main);
    add(xmlPlugin);
    attributes_.add("Path to directory", std::wstring());
    // Zero makes the plug-in create its watches without subdirectories.
    attributes_.add("Watch subdirectories", 0);
    // Starts out non-empty, so a test that later reads an empty result knows that the plug-in
    // wrote it.
    attributes_.add("Result", std::wstring(L"untouched"));
  }
  zelk::Attribute& hook(const std::string& name) { return attributes_.find(name); }

  zelk::Attribute* getAttribute(const std::string& path) override {
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test. Other paths give null, which the plug-in turns into a not-found exception.
    if (path.rfind(hookPath, 0) != 0) {
      return nullptr;
    }
    return attributes_.lookup(path.substr(hookPath.size()));
  }
  const zelk::Attribute* getAttribute(const std::string& path) const override {
    // Shares the lookup of the non-const overload, which changes nothing in the host.
    return const_cast<FakeHost*>(this)->getAttribute(path);
  }

  zelktest::XmlPlugin xmlPlugin;

 private:
  AttributesImpl<1> attributes_;
};

struct PluginDeleter {
  // The plug-in's destructor is private, so a plain unique_ptr could not delete it; release ends
  // its life instead.
  void operator()(ZelkEventsImpl* plugin) const { plugin->release(); }
};
using PluginPtr = std::unique_ptr<ZelkEventsImpl, PluginDeleter>;

class Configuration : public ::testing::Test {
 protected:
  Configuration() : host(plat::widenBytes(folder.text())) {
    std::filesystem::create_directories(folder.path() / "system" / "events");
  }
  void write(const std::string& body) {
    // The XML declaration and the body share the first line, so line numbers in error reports can
    // be counted from the newlines in the body alone.
    std::ofstream(folder.path() / "system" / "events" / "events.xml") << "<?xml version=\"1.0\"?>" << body;
  }
  bool load() { return loadEventsConfiguration(service, plat::widenBytes(folder.text()), root); }

  // The order of these members matters: host is built from the folder's path, and service takes
  // its pointer from host.
  TempFolder folder;
  FakeHost host;
  xml::Xml* service = &host.xmlPlugin.xml();
  EventsImpl root;
};

TEST_F(Configuration, KindsAreReadStandardDataTimerInDocumentOrder) {
  write(
      "<Events><DataEvent><Name>D</Name></DataEvent>"
      "<StandardEvent><Name>Twice</Name></StandardEvent>"
      "<TimerEvent><Name>OneTimeTimerEvents</Name><Time>50</Time></TimerEvent>"
      "<StandardEvent><Name>Twice</Name></StandardEvent></Events>");
  ASSERT_TRUE(load());
  EXPECT_EQ(root.standardEvents().getCount(), 2u);
  // Both events of the same name are kept, and a lookup by name gives the earlier one.
  EXPECT_EQ(&root.standardEvents().find("Twice"), &root.standardEvents().getAt(0));
  EXPECT_EQ(root.dataEvents().getAt(0).getName(), "D");
  EXPECT_EQ(root.timerEvents().getAt(0).getName(), "OneTimeTimerEvents");
}

TEST_F(Configuration, FailuresStopLoadingAndKeepWhatWasMade) {
  struct Case {
    const char* body;
    std::size_t standardEvents;
  };
  // A timer without a time, an event without a name, a wrong root element and a document that is
  // never closed. In the first case the standard event is kept because its kind is read before the
  // timers. In the second the event before the nameless one stays.
  for (const Case& c : {Case{"<Events><StandardEvent><Name>A</Name></StandardEvent>"
                             "<TimerEvent><Name>T</Name></TimerEvent></Events>",
                             1},
                        Case{"<Events><StandardEvent><Name>A</Name></StandardEvent><StandardEvent/></Events>", 1},
                        Case{"<Other/>", 0}, Case{"<Events>", 0}}) {
    // A new tree for each case, since failed loads leave their events behind and the counts would
    // add up.
    EventsImpl fresh;
    write(c.body);
    EXPECT_FALSE(loadEventsConfiguration(service, plat::widenBytes(folder.text()), fresh)) << c.body;
    EXPECT_EQ(fresh.standardEvents().getCount(), c.standardEvents) << c.body;
  }
  std::filesystem::remove(folder.path() / "system" / "events" / "events.xml");
  EXPECT_FALSE(load());
  // Without an XML service, loading reports failure instead of using the null pointer.
  EXPECT_FALSE(loadEventsConfiguration(nullptr, L"", root));
}

TEST_F(Configuration, ABrokenFileIsReportedWithItsPathAndLine) {
  write("<Events>\n<StandardEvent><Name>A</Name>\n</Events>");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load());
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find(folder.text() + "\\system\\events\\events.xml failed."), std::string::npos) << report;
  EXPECT_NE(report.find("Error in line 3"), std::string::npos) << report;

  write("<Other/>");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(load());
  const std::string missing = testing::internal::GetCapturedStderr();
  EXPECT_NE(missing.find("events.xml"), std::string::npos) << missing;
}

TEST_F(Configuration, MissingPollingEventOrBadTimeLeaveLoading) {
  // Correct in itself, but it lacks the timer that polls the one-shot timers.
  write("<Events><TimerEvent><Name>2s</Name><Time>2000</Time></TimerEvent></Events>");
  EXPECT_THROW(load(), zelk::NotFoundException);
  // A time that is not a number leaves as an exception, whereas a missing time element makes
  // loading return false.
  write("<Events><TimerEvent><Name>X</Name><Time>soon</Time></TimerEvent></Events>");
  EXPECT_THROW(load(), xml::BadTypeException);
}

TEST(EventsTree, CollectionsByIndexAndNameAndNoPathSearch) {
  // Never started: the tree and its fixed collections exist from construction, without a host or
  // configuration.
  PluginPtr plugin(new ZelkEventsImpl());
  zelk::GenericItem& root = *plugin->getRoot();
  EXPECT_EQ(root.getName(), "Events");
  EXPECT_EQ(plugin->name(), L"Events");
  const std::vector<std::string> fixed{"StandardEvents", "TimerEvents", "DataEvents"};
  ASSERT_EQ(root.getCollectionCount(), fixed.size());
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    EXPECT_EQ(root.getCollection(i).getName(), fixed[i]);
  }
  EXPECT_EQ(root.getDynamicCollection(0).name(), "DirectoryChangeEvents");
  EXPECT_EQ(root.getDynamicCollection(1).name(), "OneTimeTimerEvents");
  // Index 3 is the first one past the three fixed collections, as index 2 is past the two dynamic
  // ones.
  EXPECT_THROW(root.getCollection(3), zelk::InvalidIndexException);
  EXPECT_THROW(root.getDynamicCollection(2), zelk::InvalidIndexException);

  // One element is left below the plug-in's name, so the search is refused and the error names
  // that element.
  SearchImpl deeper("Events\\StandardEvents\\*");
  try {
    plugin->search(deeper);
    ADD_FAILURE();
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "StandardEvents");
  }
  // With nothing left after the plug-in's name, the search ends quietly and finds nothing.
  SearchImpl exhausted("Events");
  plugin->search(exhausted);
  EXPECT_TRUE(exhausted.getResults().empty());

  const PluginDependencies description = plugin->dependencies();
  ASSERT_EQ(description.dependencies.size(), 1u);
  EXPECT_EQ(description.dependencies.begin()->name, L"Status");
  EXPECT_EQ(description.dependencies.begin()->kind, PluginDependency::kStrong);
}

TEST(EventsPlugin, GetPluginHandsOutOneObjectUntilReleased) {
  zelk::Plugin* first = nullptr;
  zelk::Plugin* again = nullptr;
  GetPlugin(&first);
  GetPlugin(&again);
  EXPECT_EQ(first, again);
  EXPECT_NE(dynamic_cast<events::ZelkEvents*>(first), nullptr);
  // One release is enough although the pointer was handed out twice, so handing it out does not
  // count references.
  first->release();
  zelk::Plugin* fresh = nullptr;
  GetPlugin(&fresh);
  // The addresses are not compared, because a new object may well be placed where the released one
  // was.
  ASSERT_NE(fresh, nullptr);
  fresh->release();
}

// The shipped configuration starts the plug-in; the test hook then makes
// and removes a watch for the path written into the status tree.
TEST(EventsPlugin, StartsFromTheShippedFileAndRunsTheTestHook) {
  // Names the main folder that holds system/events/events.xml; the test fails at once when the
  // variable is not set.
  const char* source = std::getenv("ZELK_OUT_DIR");
  ASSERT_NE(source, nullptr);
  FakeHost host(plat::widenBytes(source));
  TempFolder watched;
  // Declared after the host, so it is released first, while the attributes it points to still
  // exist.
  PluginPtr plugin(new ZelkEventsImpl());
  ASSERT_TRUE(plugin->start(host));

  Events& events = plugin->events();
  EXPECT_EQ(events.timerEvents().getCount(), 12u);
  EXPECT_EQ(events.dataEvents().getCount(), 13u);
  EXPECT_EQ(events.standardEvents().getCount(), 7u);
  for (const char* name : {"20ms", "2s", "2500ms", "OneTimeTimerEvents", "UpdateExternalDrives"}) {
    EXPECT_TRUE(events.timerEvents().contains(name)) << name;
  }
  EXPECT_TRUE(events.dataEvents().contains("FileOperation"));
  EXPECT_TRUE(events.standardEvents().contains("MacroStopRecording"));

  const std::wstring path = plat::widenBytes(watched.text());
  host.hook("Path to directory").setValue(path);
  // The hook ran inside setValue: the initial text is gone and the watch already exists.
  EXPECT_EQ(host.hook("Result").getValueAsString(), L"");
  EXPECT_TRUE(events.directoryChangeEvents().contains(watched.text()));
  // The empty path in between toggles nothing, but makes writing the same path again a change of
  // value. That second write then removes the watch.
  host.hook("Path to directory").setValue(std::wstring());
  host.hook("Path to directory").setValue(path);
  EXPECT_FALSE(events.directoryChangeEvents().contains(watched.text()));
  // Creating a watch on a missing folder throws; the plug-in catches this and writes the message
  // into the result.
  host.hook("Path to directory").setValue(path + L"/missing");
  EXPECT_EQ(host.hook("Result").getValueAsString(),
            L"Subscribing to directory change notifications on " + path + L"/missing failed.");

  plugin->stop();
  // The watch was removed above, so a hook still subscribed would create it again here.
  host.hook("Path to directory").setValue(path);  // no longer listened to
  EXPECT_FALSE(events.directoryChangeEvents().contains(watched.text()));
}

TEST(EventsPlugin, StartWithoutConfigurationEndsWithNotFound) {
  TempFolder empty;
  FakeHost host(plat::widenBytes(empty.text()));
  PluginPtr plugin(new ZelkEventsImpl());
  // A missing file only makes loading return false; the exception comes from the lookup of the
  // "2s" timer in the tree left empty.
  EXPECT_THROW(plugin->start(host), zelk::NotFoundException);
}

}  // namespace
}  // namespace events::test
