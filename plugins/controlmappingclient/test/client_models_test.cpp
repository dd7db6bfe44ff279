// "ControlMappingClient" on every model with every plug-in of the program
// folder and the shipped system tree: it starts after strip logic and the
// desks, maps every bay, strip, group and listed control the content holds
// (the expectation is read from the control-mapping tree, so it follows the
// content as it grows), every group has a current mode, no configuration
// fault is posted, the bays' "USB ID" is their position + 1, and on Di6 the
// input controls of the first fader strip reach the channel strip logic
// shows there (checks of the program models_test, zelktest/model_checks.h:
// each model starts once for the checks of every module).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "controlmappingclient/MappedDeskView.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace controlmappingclient_models {

// The groups' controls of every kind, in the order of the group's collections.
std::size_t listedControls(const zelk::GenericItem& group) {
  std::size_t count = 0;
  for (std::size_t c = 1; c < group.getCollectionCount(); ++c)
    count += group.getCollection(c).getCount();
  return count;
}

std::size_t controlsOf(const zelk::GenericItem& item, std::size_t first) {
  std::size_t count = 0;
  for (std::size_t c = first; c < first + 10; ++c)
    count += item.getCollection(c).getCount();
  return count;
}

class ClientModels {
 public:
  explicit ClientModels(const zelktest::StartedModel& model) : host_(&model.host()) {}
  void setUp() {
    view_ = dynamic_cast<controlmappingclient::MappedDeskView*>(host_->getPlugin(L"ControlMappingClient"));
    ASSERT_NE(view_, nullptr);
  }

 private:
  physicaldesk::PhysicalDesk& physical() { return *physicaldesk::findPhysicalDesk(host_->plugins()); }
  controlmapping::ControlMapping& mapping() { return *controlmapping::findControlMapping(host_->plugins()); }

  zelkhost::InProcessHost* host_;
  controlmappingclient::MappedDeskView* view_ = nullptr;

 public:
  void startsAfterStripLogicAndTheDesks() {
    const std::vector<std::wstring> order = host_->loadedPlugins();
    const auto at = [&order](const wchar_t* name) {
      return std::find(order.begin(), order.end(), name) - order.begin();
    };
    const auto client = at(L"ControlMappingClient");
    ASSERT_LT(client, static_cast<std::ptrdiff_t>(order.size()));
    for (const wchar_t* before : {L"PhysicalDesk", L"VirtualDesk", L"ControlMapping", L"StripLogic", L"Status",
                                  L"RizeDuzuvu", L"MessageLog", L"MapLogic"})
      EXPECT_LT(at(before), client) << plat::toUtf8(before);
  }

  // Per bay and strip: the controls wrapped, the groups and their listed
  // controls as the control-mapping tree holds them, each group bound whole
  // and in a mode.
  void mapsWhatTheContentHolds() {
    const std::vector<controlmappingclient::MappedBaySummary> bays = view_->mappedBays();
    physicaldesk::Bays& physicalBays = physical().bays();
    ASSERT_EQ(bays.size(), physicalBays.getCount());
    std::size_t groups = 0;
    for (std::size_t b = 0; b < bays.size(); ++b) {
      physicaldesk::Bay& bay = physicalBays.getAt(b);
      SCOPED_TRACE(bay.getName());
      const controlmappingclient::MappedBaySummary& mapped = bays[b];
      EXPECT_EQ(mapped.bayType, bay.getAttributes().find("Bay Type").getValueAsString());
      controlmapping::Bay* content = mapping().bays().lookup(plat::toUtf8(mapped.bayType));
      ASSERT_NE(content, nullptr) << "every bay type has its control mapping";
      ASSERT_TRUE(mapped.mapped);
      EXPECT_EQ(mapped.controls, controlsOf(bay, 1));
      ASSERT_EQ(mapped.groups.size(), content->mappingGroups().getCount());
      for (std::size_t g = 0; g < mapped.groups.size(); ++g) {
        const controlmapping::MappingGroup& group = content->mappingGroups().getAt(g);
        EXPECT_EQ(mapped.groups[g].name, group.getName());
        EXPECT_EQ(mapped.groups[g].listedControls, listedControls(group));
        EXPECT_EQ(mapped.groups[g].boundControls, mapped.groups[g].listedControls) << group.getName();
        EXPECT_FALSE(mapped.groups[g].currentMode.empty()) << group.getName();
      }
      groups += mapped.groups.size();
      ASSERT_EQ(mapped.strips.size(), bay.strips().getCount());
      virtualdesk::Bay& virtualBay = virtualdesk::findVirtualDesk(host_->plugins())->bays().getAt(b);
      for (std::size_t s = 0; s < mapped.strips.size(); ++s) {
        physicaldesk::Strip& strip = bay.strips().getAt(s);
        SCOPED_TRACE(strip.getName());
        const controlmappingclient::MappedStripSummary& summary = mapped.strips[s];
        EXPECT_EQ(summary.controls, controlsOf(strip, 0));
        // The content's groups of the default strip's type and of every assignable type.
        std::set<std::wstring> types;
        for (const std::wstring& type : strip.getAttributes().find("AssignableStripTypes").getValueAsStringArray())
          types.insert(type);
        types.insert(virtualBay.strips().getAt(s).getAttributes().find("VirtualStripType").getValueAsString());
        std::size_t expected = 0;
        for (std::size_t c = 0; c < content->strips().getCount(); ++c) {
          const controlmapping::Strip& type = content->strips().getAt(c);
          if (types.count(plat::fromUtf8(type.getName())) != 0) expected += type.mappingGroups().getCount();
        }
        EXPECT_EQ(summary.groups.size(), expected);
        for (const controlmappingclient::MappedGroupSummary& group : summary.groups) {
          EXPECT_EQ(group.boundControls, group.listedControls) << group.name;
          EXPECT_FALSE(group.currentMode.empty()) << group.name;
        }
        groups += summary.groups.size();
        const zelk::GenericItem* shown =
            strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
        const std::wstring type =
            shown != nullptr ? shown->getAttributes().find("Type").getValueAsString() : std::wstring();
        EXPECT_EQ(summary.assignedType, type);
      }
    }
    EXPECT_GT(groups, 0u);
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"ControlMappingClient", messagelog::kSysError}))
      ADD_FAILURE() << plat::toUtf8(message.text);
  }

  // The touch-screen logic numbers a bay by its "USB ID", the client by its position.
  void usbIdIsThePositionPlusOne() {
    physicaldesk::Bays& bays = physical().bays();
    for (std::size_t b = 0; b < bays.getCount(); ++b)
      EXPECT_EQ(bays.getAt(b).getAttributes().find("USB ID").getValueAsLong(), static_cast<std::int32_t>(b + 1))
          << bays.getAt(b).getName();
  }

  // Each input control of the first fader strip that a group of the shown
  // channel's type maps in its current mode reaches that channel's control.
  void inputControlsReachTheShownChannel() {
    physicaldesk::Bay& bay = physical().bays().getAt(0);
    physicaldesk::Strip& strip = bay.strips().getAt(0);
    zelk::GenericItem* shown = strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
    ASSERT_NE(shown, nullptr);
    const std::wstring type = shown->getAttributes().find("Type").getValueAsString();
    controlmapping::Bay& content =
        mapping().bays().find(plat::toUtf8(bay.getAttributes().find("Bay Type").getValueAsString()));
    controlmapping::Strip* groups = content.strips().lookup(plat::toUtf8(type));
    ASSERT_NE(groups, nullptr);
    const auto summary = view_->mappedBays()[0].strips[0].groups;
    // Input kinds: buttons (group collection 1), knobs (3), faders (4), touches (7);
    // physical strip collections 0, 3, 4, 6; virtual strip the same.
    const std::pair<std::size_t, std::size_t> kinds[] = {{1, 0}, {3, 3}, {4, 4}, {7, 6}};
    std::size_t reached = 0;
    for (std::size_t g = 0; g < groups->mappingGroups().getCount(); ++g) {
      controlmapping::MappingGroup& group = groups->mappingGroups().getAt(g);
      std::wstring mode;
      for (const auto& entry : summary)
        if (entry.name == group.getName() && entry.strip == type) mode = entry.currentMode;
      for (const auto& [groupIndex, deskIndex] : kinds) {
        zelk::GenericCollection& listed = static_cast<zelk::GenericItem&>(group).getCollection(groupIndex);
        for (std::size_t c = 0; c < listed.getCount(); ++c) {
          auto& control = dynamic_cast<controlmapping::Control&>(listed.getAt(c));
          const controlmapping::Mapping* entry = control.mappings().lookup(plat::toUtf8(mode));
          if (entry == nullptr || !entry->getAttributes().contains("To")) continue;
          const std::wstring to = entry->getAttributes().find("To").getValueAsString();
          if (to.empty() || entry->getAttributes().contains("VirtualEffectAttribute")) continue;
          SCOPED_TRACE(group.getName() + " " + listed.getAt(c).getName());
          zelk::Attribute& physicalValue =
              strip.getCollection(deskIndex).find(listed.getAt(c).getName()).getAttributes().getAt(0);
          zelk::Attribute& virtualValue =
              shown->getCollection(deskIndex).find(plat::toUtf8(to)).getAttributes().getAt(0);
          physicalValue.setValue(std::int32_t{1});
          const std::int32_t value = virtualValue.getType() == zelk::kTypeLongArray
                                         ? virtualValue.getValueAsLongArray().at(0)
                                         : virtualValue.getValueAsLong();
          EXPECT_EQ(value, 1);
          physicalValue.setValue(std::int32_t{0});
          ++reached;
        }
      }
    }
    EXPECT_GT(reached, 0u) << "the content maps no input control of the strip";
  }
};

// What the start maps, in the first phase; the presses and moves of the
// input controls change the channel they reach (a mute key's press stays), so
// they run last.
using Check = zelktest::ModelCheckOf<ClientModels>;
const zelktest::ModelChecks<ClientModels> kControlMappingClientChecks{
    "ControlMappingClient",
    {
        Check{"StartsAfterStripLogicAndTheDesks", &ClientModels::startsAfterStripLogicAndTheDesks},
        Check{"MapsWhatTheContentHolds", &ClientModels::mapsWhatTheContentHolds},
        Check{"UsbIdIsThePositionPlusOne", &ClientModels::usbIdIsThePositionPlusOne},
        Check{"InputControlsReachTheShownChannel",
              &ClientModels::inputControlsReachTheShownChannel,
              {L"Di6"},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace controlmappingclient_models
