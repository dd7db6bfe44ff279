#pragma once

// The client's tests' world: the real Xml, Status, PhysicalDesk, VirtualDesk
// and ControlMapping plug-ins started with empty trees that each test fills
// with a few bays, strips, controls and groups of its own, a clock the test
// sets, and the client's mapped desk built over them. SYSERRORs the desk
// posts are kept in syserrors.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ControlKinds.h"
#include "MappedDesk.h"
#include "SteadyClock.h"
#include "controlmapping/ControlMapping.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace clienttest {

using controlmappingclient::Kind;

class TestClock final : public controlmappingclient::SteadyClock {
 public:
  std::int64_t milliseconds() const override { return now; }
  std::int64_t now = 0;
};

using Value = std::variant<std::int32_t, std::wstring, zelk::StringArray, zelk::LongArray, zelk::ItemReference>;
using Attrs = std::initializer_list<std::pair<const char*, Value>>;

// Every value a long attribute takes from now on (for an array, the whole
// array each time), until it goes.
class Recorder final : public zelk::AttributeEventSink {
 public:
  explicit Recorder(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Recorder() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    if (attribute.getType() == zelk::kTypeLongArray)
      arrays.push_back(attribute.getValueAsLongArray());
    else
      values.push_back(attribute.getValueAsLong());
  }
  std::vector<std::int32_t> values;
  std::vector<zelk::LongArray> arrays;

 private:
  zelk::Attribute& attribute_;
};

class ClientFixture : public testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Builds the mapped desk over the trees as they are now.
  void startClient();

  void add(zelk::Attributes& attributes, Attrs values);
  // A physical bay of that type; a strip with its assignable types and an
  // empty "AssignedVirtualStrip".
  physicaldesk::Bay& physicalBay(const std::wstring& type);
  physicaldesk::Strip& physicalStrip(physicaldesk::Bay& bay, const zelk::StringArray& assignable);
  // A physical control's "Value" (a long, or a string for displays).
  zelk::Attribute& physicalControl(physicaldesk::Bay& bay, Kind kind, const std::string& name, Attrs extra = {});
  zelk::Attribute& physicalControl(physicaldesk::Strip& strip, Kind kind, const std::string& name, Attrs extra = {});
  // A virtual bay with the attributes given; a default strip of the type.
  virtualdesk::Bay& virtualBay(Attrs attributes);
  virtualdesk::Strip& defaultStrip(virtualdesk::Bay& bay, const std::wstring& type);
  // A channel's virtual strip of the type ("Input", "Bus", ...).
  virtualdesk::Strip& channelStrip(const std::string& name, const std::wstring& type, Attrs extra = {});
  // A virtual control of a strip, effect or bay with the attributes given
  // (a "Value" long 0 unless given).
  zelk::Attribute& virtualControl(zelk::GenericItem& owner, Kind kind, const std::string& name, Attrs attributes = {});

  controlmapping::Bay& mappingBay(const std::string& type);
  controlmapping::Strip& mappingStrip(controlmapping::Bay& bay, const std::string& type);
  controlmapping::MappingGroup& group(controlmapping::MappingGroups& groups, const std::string& name,
                                      Attrs attributes = {});
  controlmapping::MappingMode& mode(controlmapping::MappingGroup& group, const std::string& name,
                                    Attrs attributes = {});
  // The mapping of the group's control of the kind under the key.
  controlmapping::Mapping& mapping(controlmapping::MappingGroup& group, Kind kind, const std::string& control,
                                   const std::string& key, Attrs attributes = {});

  zelk::Attribute& debounceSetting();

  // A fader bay world: bays of type "Fader", each with strips that show a
  // default virtual strip of type "VirtualStrip" and can be assigned "Input"
  // and "Bus" strips; two input channels and a bus. The control mapping:
  // "VirtualStrip" strips' group "Own" (the fader on the default strip's
  // "Fader"), the "Input" strips' group "Input Fader" (fader, motor, mute key
  // and lamp, touch on "Level", "Level", "Mute", "Mute", "Touch" in mode
  // "Default"; on "Gain", "Gain", "Solo", "Solo", "Gain Touch" in mode "Gain",
  // chosen by the virtual bay's "FaderMuteMode") and the "Bus" strips' group
  // "Bus Fader" (the fader on "Level").
  struct FaderStrip {
    physicaldesk::Strip* strip;
    zelk::Attribute* fader;
    zelk::Attribute* motor;
    zelk::Attribute* mute;
    zelk::Attribute* lamp;
    zelk::Attribute* touch;
    zelk::Attribute* assigned;
    virtualdesk::Strip* defaultStrip;
  };
  struct Channel {
    virtualdesk::Strip* strip;
    zelk::Attribute* level;
    zelk::Attribute* motor;
    zelk::Attribute* gain;
    zelk::Attribute* mute;
    zelk::Attribute* lamp;
    zelk::Attribute* touch;
  };
  void faderWorld(std::size_t bays = 1, std::size_t strips = 2);
  // Assigns the virtual strip (null: none) to the physical strip as strip
  // logic does, with the context given (or none when negative).
  static void assign(const FaderStrip& strip, virtualdesk::Strip* to, std::int32_t context = -1);
  std::vector<std::vector<FaderStrip>> faderStrips;
  std::vector<virtualdesk::Bay*> faderBays;
  Channel input1{}, input2{}, bus1{};
  controlmapping::MappingGroup* inputGroup = nullptr;
  controlmapping::MappingGroup* busGroup = nullptr;
  controlmapping::MappingGroup* ownGroup = nullptr;
  static zelk::ItemReference referenceTo(zelk::GenericItem& item) { return zelk::ItemReference(&item); }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  physicaldesk::PhysicalDesk* physical = nullptr;
  virtualdesk::VirtualDesk* virtualDesk = nullptr;
  controlmapping::ControlMapping* mappings = nullptr;
  status::Status* status = nullptr;
  TestClock clock;
  std::vector<std::wstring> syserrors;
  std::unique_ptr<controlmappingclient::MappedDesk> desk;
};

}  // namespace clienttest
