#pragma once

// The directory watches and their watcher thread. Removing a watch takes two
// steps: the watcher thread lets go of it, then the main thread deletes it in
// the sweep, which runs at every fire of the sweep event ("2s") and before
// the collection's lookups, additions, removals, iterations and searches.

#include <cstddef>
#include <set>
#include <string>

#include "DirectoryChangeEventImpl.h"
#include "DirectoryWatcher.h"
#include "events/Events.h"
#include "zelk/DynamicCollectionImpl.h"

class DirectoryChangeEventsImpl final
    : public GenericDynamicCollectionImpl<events::DirectoryChangeEvents, events::DirectoryChangeEvent,
                                          DirectoryChangeEventImpl, DontSort<events::DirectoryChangeEvent>,
                                          CompareCaseSensitive>,
      public events::EventSink {
  using Base = GenericDynamicCollectionImpl<events::DirectoryChangeEvents, events::DirectoryChangeEvent,
                                            DirectoryChangeEventImpl, DontSort<events::DirectoryChangeEvent>,
                                            CompareCaseSensitive>;

 public:
  DirectoryChangeEventsImpl() = default;
  // Ends the watcher thread first, so no watch is in its hands any more.
  ~DirectoryChangeEventsImpl() override;

  const std::string& name() const override;

  // Follows the sweep event and starts the watcher thread.
  void start(events::TimerEvent& sweepEvent);
  // Leaves the sweep event and ends the watcher thread.
  void stop();

  events::DirectoryChangeEvent* create(const std::string& path, bool watchSubtree) override;
  void remove(events::DirectoryChangeEvent* watch) override;
  void completeRemovals();
  void onEvent(events::EventSink* originator) override;

  // The typed operations complete pending removals first.
  void add(events::DirectoryChangeEvent* item) override;
  events::DirectoryChangeEvent* create(const std::string& name) override;
  void remove(const std::string& name) override;
  const events::DirectoryChangeEvent& get(const std::string& name) const override;
  events::DirectoryChangeEvent& get(const std::string& name) override;
  bool contains(const std::string& name) const override;
  zelk::DynamicCollectionConstIterator<events::DirectoryChangeEvent>* iterator() const override;
  zelk::DynamicCollectionIterator<events::DirectoryChangeEvent>* iterator() override;
  std::size_t size() const override;
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  void search(const std::string& name, zelk::ConstSearch& search) const override;
  void search(const std::string& name, zelk::Search& search) override;
  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) const override;
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override;

 private:
  void sweepFromConst() const { const_cast<DirectoryChangeEventsImpl*>(this)->completeRemovals(); }
  DirectoryChangeEventImpl* member(const events::DirectoryChangeEvent* watch);
  void unregister(DirectoryChangeEventImpl& watch);
  void deleteWatch(DirectoryChangeEventImpl& watch);
  void releaseAllRegistrations();

  DirectoryWatcher watcher_;
  std::set<DirectoryChangeEventImpl*> removed_;
  std::set<DirectoryChangeEventImpl*> unregisterUnposted_;
  std::size_t registered_ = 0;
  events::TimerEvent* sweepEvent_ = nullptr;
};
