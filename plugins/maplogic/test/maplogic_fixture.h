#pragma once

// The map-logic tests' world: a scratch program folder with the shipped
// tables plus small tables of the tests' own, the real Xml, Mixer,
// VirtualDesk, Status and Tables plug-ins started on it with empty trees the
// tests fill, hand-ticked events and a recording channel-grouping double.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Services.h"
#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_grouping.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/recording_selection.h"
#include "zelktest/test_host.h"

namespace maplogictest {

class MapLogicFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const tables::Table& table(const std::string& name) { return *tables->getTable(name); }
  // A channel (or effect) with a function holding one parameter, whose
  // attribute of that name holds the value.
  template <class Value>
  zelk::Attribute& parameter(mixer::Channel& item, const std::string& function, const std::string& parameter,
                             const std::string& attribute, Value value) {
    mixer::Function* found = item.functions().lookup(function);
    mixer::Function& f = found != nullptr ? *found : item.functions().add(function);
    mixer::Parameter* p = f.parameters().lookup(parameter);
    mixer::Parameter& made = p != nullptr ? *p : f.parameters().add(parameter);
    return made.getAttributes().add(attribute, value);
  }
  mixer::Channel& channel(const std::string& name, const std::wstring& type);
  // The "Value" of a strip control of that kind (collection index).
  zelk::Attribute& control(virtualdesk::Strip& strip, std::size_t kind, const std::string& name,
                           std::int32_t value = 0);
  // Writes <program>/system/maplogic/mappings.xml.
  void writeMappings(const std::string& body);

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  zelktest::RecordingGrouping grouping;
  zelktest::RecordingMessageLog messageLog;
  zelktest::RecordingSelection selection;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  tables::Tables* tables = nullptr;
  maplogic::Services services;
};

}  // namespace maplogictest
