/*
 * Builds a complete core tree that a test can drive without the running system. The constructor
 * registers three plug-in stubs with a test host and points the core context at the same mixer and
 * tables, so both ways of reaching them lead to one set of objects. A test can then load mappings
 * through a scratch file and ask for a processor, which is made on first use. Texts the core logs
 * collect in a vector for the test to inspect.
 */
#pragma once

// A core tree on the mixer's own tree, with a host that holds the mixer,
// the events and the tables, and core-to-mixer mappings read from text.

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTree.h"
#include "Mappings.h"
#include "MixerStandIn.h"
#include "TimerEventsStandIn.h"
#include "events/ZelkEvents.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/ModelTreeItem.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace coretest {

// The events root, of which the core uses only the timer events.
class EventsStandIn final : public LeafItemImpl<events::Events, events::EventsReference, 1> {
 public:
  EventsStandIn() : LeafItemImpl("Events") {}
  const events::StandardEvents& standardEvents() const override { unused(); }
  events::StandardEvents& standardEvents() override { unused(); }
  const events::TimerEvents& timerEvents() const override { return timers; }
  events::TimerEvents& timerEvents() override { return timers; }
  const events::DataEvents& dataEvents() const override { unused(); }
  events::DataEvents& dataEvents() override { unused(); }
  const events::DirectoryChangeEvents& directoryChangeEvents() const override { unused(); }
  events::DirectoryChangeEvents& directoryChangeEvents() override { unused(); }
  const events::OneTimeTimerEvents& oneTimeTimerEvents() const override { unused(); }
  events::OneTimeTimerEvents& oneTimeTimerEvents() override { unused(); }

  // Public so that a test can look up an event by name and fire it.
  HandTimerEvents timers;

 private:
  // Throws instead of returning, so a core that asks for another kind of event fails the test at
  // once. Being noreturn, it lets the accessors above end without a return value.
  [[noreturn]] static void unused() { throw std::logic_error("not in the stand-in"); }
};

// The three plug-in stubs hold plain references, so the object passed in must outlive its stub.
struct MixerPlugin final : zelktest::PluginStub<mixer::ZelkMixer> {
  explicit MixerPlugin(mixer::Mixer& root) : PluginStub(L"Mixer"), root(root) {}
  mixer::Mixer& mixer() override { return root; }
  mixer::Mixer& root;
};
struct EventsPlugin final : zelktest::PluginStub<events::ZelkEvents> {
  explicit EventsPlugin(events::Events& root) : PluginStub(L"Events"), root(root) {}
  events::Events& events() override { return root; }
  events::Events& root;
};
struct TablesPlugin final : zelktest::PluginStub<tables::ZelkTables> {
  explicit TablesPlugin(tables::Tables& service) : PluginStub(L"Tables"), service(service) {}
  tables::Tables& tables() override { return service; }
  tables::Tables& service;
};

struct CoreTreeFixture {
  // Member order matters: destruction runs in reverse, so the core tree goes before the mixer, the
  // tables and the log that its context refers to.
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  TablesStandIn tables;
  EventsStandIn events;
  core::TablesServiceSource tableSource{tables};
  std::vector<std::wstring> log;
  core::CoreImpl root;
  zelktest::TestHost host;
  MixerPlugin mixerPlugin{mixer};
  EventsPlugin eventsPlugin{events};
  TablesPlugin tablesPlugin{tables};
  zelktest::ScratchFolder folder{"coretree"};

  explicit CoreTreeFixture(const std::wstring& product = L"Di6") {
    host.product = product;
    host.add(mixerPlugin);
    host.add(eventsPlugin);
    host.add(tablesPlugin);
    core::CoreContext& context = root.context();
    context.mixerMapping.mixer = &mixer;
    context.tables = &tableSource;
    // Keeps the text and drops the other two arguments. The lambda captures this fixture, so the
    // fixture must stay where it was built.
    context.log = [this](std::int32_t, const std::wstring&, const std::wstring& text) { log.push_back(text); };
  }

  // Reads a core-to-mixer mapping: channel mappings (core -> mixer) and
  // parameter tables given as XML text.
  void readMapping(const std::string& channelMappings, const std::string& parameterMappings = "") {
    const std::string path = folder.text() + "/Core2MixerMappings.xml";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before load reads it. A second call overwrites the file. The arguments go in unescaped, so
    // an ampersand or a less-than sign in a name must already be an XML entity.
    std::ofstream(path) << "<CoreToMixerMapping><ChannelMappings>" << channelMappings << "</ChannelMappings>"
                        << parameterMappings << "</CoreToMixerMapping>";
    auto document = xml::createXmlService()->createDocument();
    document->load(plat::fromUtf8(path));
    root.context().mixerMapping.read(*document);
  }
  // Makes one entry for the first argument of readMapping; several entries are simply
  // concatenated.
  static std::string channelMapping(const std::string& core, const std::string& mixer) {
    return "<ChannelMapping><CoreChannel>" + core + "</CoreChannel><MixerChannel>" + mixer +
           "</MixerChannel></ChannelMapping>";
  }

  // Gives the first processor of the first board. With no boards it makes both, and later calls
  // return that same processor. A test that adds its own board must also give it a processor,
  // since nothing is made then.
  core::ProcessorImpl& processor() {
    if (root.boards().getCount() == 0) {
      core::Board& board = root.boards().add("Board");
      board.getAttributes().add("TaskCount", std::int32_t{1});
      board.processors().add("DSP");
    }
    return static_cast<core::ProcessorImpl&>(root.boards().getAt(0).processors().getAt(0));
  }
};

}  // namespace coretest
