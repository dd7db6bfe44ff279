#pragma once

// The plug-in "Events": the event service's tree, the loading of events.xml,
// the typed commands of the macro recorder (MACROSTART, MACROSTOP, MACRORUN
// fire its events) and a test hook in the status tree that creates and
// removes a directory watch for the path written into it. Created, started,
// stopped and released on the main thread.

#include <cstdint>
#include <string>

#include "EventsImpl.h"
#include "events/ZelkEvents.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelk/ConsoleCommands.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

class ZelkEventsImpl final : public zelk::PluginWithTree<ZelkEventsImpl, events::ZelkEvents, EventsImpl>,
                             public events::DirectoryChangeEventSink,
                             public zelk::AttributeEventSink {
 public:
  ZelkEventsImpl() = default;

  PluginDependencies dependencies() override { return zelk::needsPlugins({status::ZelkStatus::pluginName}); }
  bool start(zelk::Plugins& host) override;
  void stop() override;
  // The events are reached through the root, never searched: nothing lies
  // below the plug-in's name.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  events::Events& events() override { return root_; }

  // The test hook only shows whether a watch can be made and removed.
  void onDirectoryChange(events::DirectoryChangeEvent*) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  EventsImpl& tree() { return root_; }

 private:
  friend class zelk::PluginSingleton<ZelkEventsImpl>;
  ~ZelkEventsImpl() override = default;
  void bindTestHook(zelk::Plugins& host);
  void addMacroCommands(zelk::Plugins& host);
  void toggleWatch(const std::string& path);

  zelk::Attribute* pathAttribute_ = nullptr;
  zelk::Attribute* subtreeAttribute_ = nullptr;
  zelk::Attribute* resultAttribute_ = nullptr;
  zelk::TypedCommands commands_;
};
