#pragma once

// The plug-in "Events": the event service's tree, the loading of events.xml
// and a test hook in the status tree that creates and removes a directory
// watch for the path written into it. Created, started, stopped and released
// on the main thread.

#include <cstdint>
#include <string>

#include "EventsImpl.h"
#include "events/ZelkEvents.h"
#include "zelk/Attribute.h"
#include "zelk/PluginDependency.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"
#include "zelk/Plugins.h"

class ZelkEventsImpl final : public events::ZelkEvents,
                             public events::DirectoryChangeEventSink,
                             public zelk::AttributeEventSink {
 public:
  ZelkEventsImpl() = default;

  PluginDependencies dependencies() override;
  bool start(zelk::Plugins& host) override;
  void stop() override;
  void release() override { zelk::PluginSingleton<ZelkEventsImpl>::release(this); }
  std::wstring name() override { return L"Events"; }
  PluginVersion version() override { return makePluginVersion(); }
  // Nothing lies below the plug-in's name.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}
  events::Events& events() override { return root_; }

  // The test hook only shows whether a watch can be made and removed.
  void onDirectoryChange(events::DirectoryChangeEvent*) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  EventsImpl& tree() { return root_; }

 private:
  friend class zelk::PluginSingleton<ZelkEventsImpl>;
  ~ZelkEventsImpl() override = default;
  void bindTestHook(zelk::Plugins& host);
  void toggleWatch(const std::string& path);

  EventsImpl root_;
  zelk::Attribute* pathAttribute_ = nullptr;
  zelk::Attribute* subtreeAttribute_ = nullptr;
  zelk::Attribute* resultAttribute_ = nullptr;
};
