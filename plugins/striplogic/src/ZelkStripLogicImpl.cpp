// The plug-in object of "StripLogic": the root lives as long as the object;
// the self test builds modes, groups, banks and mappings of its own, so the
// running console's mode and banks stay as they were.

#include "StripLogicImpl.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/SelfTest.h"

namespace striplogic {

class ZelkStripLogicImpl final : public zelk::PluginWithTree<ZelkStripLogicImpl, ZelkStripLogic, StripLogicImpl> {
 public:
  // "Status" is used at start, so it is a dependency too; the surface driver,
  // which makes the bays, extends the two desks and so starts before.
  // The message log, weakly, hears of a failed start.
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({physicaldesk::ZelkPhysicalDesk::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                            mixer::ZelkMixer::pluginName, xml::ZelkXml::pluginName, status::ZelkStatus::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }
  bool start(zelk::Plugins& host) override { return root_.initialise(host); }
  void stop() override { root_.stop(); }
  StripLogic& stripLogic() override { return root_; }
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

 private:
  friend class zelk::PluginSingleton<ZelkStripLogicImpl>;
  ZelkStripLogicImpl() = default;
  ~ZelkStripLogicImpl() override = default;
};

// A chain on scratch objects: modes, a mode switch, groups, banks, a bank
// trigger, bay and strip mappings.
void ZelkStripLogicImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) {
  StripLogicSettings settings;
  ModesImpl modes;
  AttributesImpl<1> scratch;
  zelk::Attribute& current = scratch.add("Current Mode", std::wstring(L"Mode 1"));
  modes.useAttributes(&current, nullptr);
  output.startTest(L"ModesImpl");
  try {
    modes.create("Mode 1");
    ModeImpl& second = modes.create("Mode 2");
    output.check(modes.count() == 2, L"ModesImpl failed to add elements.");
    modes.modeTriggered(second);
    output.check(current.getValueAsString() == L"Mode 2", L"Current Mode mechanism failed.");
    output.stopTest();
  } catch (...) {
    output.failed(L"ModesImpl test failed");
    return;
  }
  ModeImpl& mode = modes.at(1);
  GroupDefinition definition;
  BankTable noBanks;
  output.startTest(L"GroupsImpl");
  try {
    mode.addGroup("Group 1", definition, noBanks, settings);
    mode.addGroup("Group 2", definition, noBanks, settings);
    output.check(mode.groups().count() == 2, L"GroupsImpl failed to add elements.");
    output.stopTest();
  } catch (...) {
    output.failed(L"GroupsImpl test failed");
    return;
  }
  GroupImpl& group = mode.groups().at(1);
  output.startTest(L"BanksImpl");
  try {
    BankDefinition bank;
    group.banks().create("Bank 1", settings).setup(bank, group);
    BankImpl& second = group.banks().create("Bank 2", settings);
    second.setup(bank, group);
    output.check(group.banks().count() == 2, L"BanksImpl failed to add elements.");
    group.bankTriggered(second);
    output.check(group.currentBank().getValueAsString() == L"Bank 2", L"Bank trigger mechanism failed.");
    output.stopTest();
  } catch (...) {
    output.failed(L"BanksImpl test failed");
    return;
  }
  BankImpl& bank = group.banks().at(1);
  output.startTest(L"BayMappingsImpl");
  try {
    BayMappingDefinition bay;
    bank.bayMappings().create("BayMapping 1", settings).initialise(bay);
    bank.bayMappings().create("BayMapping 2", settings).initialise(bay);
    output.check(bank.bayMappings().count() == 2, L"BayMappingsImpl failed to add elements.");
    output.stopTest();
  } catch (...) {
    output.failed(L"BayMappingsImpl test failed");
    return;
  }
  output.startTest(L"StripMappingsImpl");
  try {
    StripMappingsImpl& strips = bank.bayMappings().at(0).stripMappings();
    StripMappingDefinition strip;
    strips.create("StripMapping 1", settings).initialise(strip);
    strips.create("StripMapping 2", settings).initialise(strip);
    output.check(strips.count() == 2, L"StripMappingsImpl failed to add elements.");
    output.stopTest();
  } catch (...) {
    output.failed(L"StripMappingsImpl test failed");
  }
  mode.deactivateGroups();
}

}  // namespace striplogic

ZELK_EXPORT_PLUGIN(striplogic::ZelkStripLogicImpl)
