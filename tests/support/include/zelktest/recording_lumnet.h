#pragma once

// A test double of the plug-in "Lumnet": its root "Lumnet" with the long
// attribute "Venue" (change policy 0, as a venue asked for again is recalled
// again), every set of which goes to a journal the test reads, in order.
// The test owns the object: add it to a zelktest::TestHost with add(). A
// test using it links zelk_door_Lumnet.

#include <cstdint>
#include <string>
#include <vector>

#include "lumnet/ZelkLumnet.h"
#include "zelk/ItemImpl.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingLumnet final : public PluginStub<lumnet::ZelkLumnet>, private zelk::AttributeEventSink {
 public:
  RecordingLumnet() : PluginStub(lumnet::ZelkLumnet::pluginName) {
    root_.getAttributes().add("Venue", std::int32_t{0}).addEventSink(this);
  }
  ~RecordingLumnet() { root_.getAttributes().find("Venue").removeEventSink(this); }
  RecordingLumnet(const RecordingLumnet&) = delete;
  RecordingLumnet& operator=(const RecordingLumnet&) = delete;

  lumnet::Lumnet& lumnet() override { return root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

  // Every venue set, in order.
  std::vector<std::int32_t> venues;

 private:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    venues.push_back(attribute.getValueAsLong());
  }

  class Root final : public ::GenericItemImpl<::ItemImpl<lumnet::Lumnet, lumnet::LumnetReference, 0>, 0, 0> {
   public:
    Root() : GenericItemImpl("Lumnet") {}
  };
  Root root_;
};

}  // namespace zelktest
