// The shipped logic rules at work on every model, with every plug-in of the
// program folder (checks of the program models_test,
// zelktest/model_checks.h): each rule of system/logic moved by the change it
// watches and its target read back, in the real trees. A first-phase check
// puts back what it changed; a rule whose result stays (a reference without
// failure value, a bank) is checked in the last phase.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace logic_shipped_rules {

// Builds the path of a status parameter's attribute, "Value" unless another is named:
// status("Desk", "Bank Changing") gives Status\Categories\Desk\Parameters\Bank
// Changing\Attributes\Value.
std::string status(const std::string& category, const std::string& parameter, const std::string& attribute = "Value") {
  return "Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + attribute;
}

// Builds the path of a parameter's attribute on a mixer channel. The default is "AudioValue"; the
// checks pass "Valid" to read whether a control applies, as in inputValue(1, "Input", "Pad",
// "Valid").
std::string inputValue(int input, const std::string& function, const std::string& parameter,
                       const std::string& attribute = "AudioValue") {
  return "Mixer\\Channels\\" + std::to_string(input) + "\\Functions\\" + function + "\\Parameters\\" + parameter +
         "\\Attributes\\" + attribute;
}

// The checks write an attribute that a rule watches and read the rule's target on the next line,
// without waiting, so they hold only while the rules act within setValue. They share one model,
// which is why most save the old value first and write it back at the end.
class ShippedRules {
 public:
  explicit ShippedRules(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}

  void setUp() {
    ASSERT_NE(host_->getPlugin(L"Logic"), nullptr);
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(desk_, nullptr);
  }

  // The mode attributes the control-mapping groups read hold a mode once
  // the start is over, and the strip keys select.
  void modeAttributesHaveTheirDefaults() {
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i) {
      virtualdesk::Bay& bay = desk_->bays().getAt(i);
      // rfind with position 0 can match only at the start of the name, so this tests a prefix.
      // Bays with it are asked for "TactronixMappingMode", the others for "EncoderMappingMode".
      const bool control = bay.getName().rfind("Rovudivado", 0) == 0;
      std::vector<const char*> modes{"TouchMappingMode",   "DisplayMappingMode", "FaderHaloMappingMode",
                                     "VCALampMappingMode", "IsolateMappingMode", "FaderMuteMode"};
      modes.push_back(control ? "TactronixMappingMode" : "EncoderMappingMode");
      for (const char* mode : modes)
        EXPECT_NE(bay.getAttributes().find(mode).getValueAsString(), L"") << bay.getName() << " " << mode;
      // These two modes are held to an exact value, where the loop above only asks that a mode is
      // not empty.
      EXPECT_EQ(bay.getAttributes().find("SoloSelectMappingMode").getValueAsString(), L"Select") << bay.getName();
      EXPECT_EQ(bay.getAttributes().find("FaderHaloMappingMode").getValueAsString(), L"Off") << bay.getName();
    }
  }

  // The target is 1 only while the show is loading and no copy name is set. The steps go through
  // loading alone, loading with a copy, loading alone again and not loading.
  void showLoadingExcludingSaveAs() {
    zelk::Attribute& loading = at(status("Show", "Current Show", "IsLoading"));
    zelk::Attribute& copy = at(status("Show", "Copy Show"));
    zelk::Attribute& excluding = at(status("Show", "Current Show", "IsLoadingExcludingSaveAs"));
    EXPECT_EQ(excluding.getValueAsLong(), 0);
    loading.setValue(std::int32_t{1});
    EXPECT_EQ(excluding.getValueAsLong(), 1);
    copy.setValue(std::wstring(L"Show copy"));
    EXPECT_EQ(excluding.getValueAsLong(), 0) << "a save-as copies the show";
    // Loading is still 1 here, so clearing the name alone must bring the target back to 1: the
    // rule has to react to both of its inputs.
    copy.setValue(std::wstring());
    EXPECT_EQ(excluding.getValueAsLong(), 1);
    loading.setValue(std::int32_t{0});
    EXPECT_EQ(excluding.getValueAsLong(), 0);
  }

  // The surface output slows while a bank changes or a snapshot is
  // recalled, unless timed output is off; the GUI refresh slows while a
  // bank or the matrix mode changes.
  void banksAndRecallsPaceTheSurfaceAndTheGui() {
    zelk::Attribute& changing = at(status("Desk", "Bank Changing"));
    zelk::Attribute& matrixMode = at(status("Solo", "Changing Matrix Mode"));
    zelk::Attribute& recalling = at(status("Snapshot", "Snapshot Being Recalled"));
    zelk::Attribute& writeUpdate = at(status("Desk", "Write Update Time"));
    zelk::Attribute& refresh = at(status("Gui", "RefreshRate"));
    // Saved because the check writes this attribute itself; the last line puts it back. The
    // refresh rate is not saved, as the rule must return it to 40.
    const std::int32_t before = writeUpdate.getValueAsLong();
    EXPECT_EQ(refresh.getValueAsLong(), 40);

    // With -1 in place a bank change must leave the write time alone, yet still slow the GUI
    // refresh from 40 to 5000: the two targets are judged separately.
    writeUpdate.setValue(std::int32_t{-1});
    changing.setValue(std::int32_t{1});
    EXPECT_EQ(writeUpdate.getValueAsLong(), -1) << "timed output stays off";
    EXPECT_EQ(refresh.getValueAsLong(), 5000);
    changing.setValue(std::int32_t{0});
    EXPECT_EQ(refresh.getValueAsLong(), 40);

    // The same bank change starting from 0 now moves the write time to 5000, and its end takes it
    // back to 0.
    writeUpdate.setValue(std::int32_t{0});
    changing.setValue(std::int32_t{1});
    EXPECT_EQ(writeUpdate.getValueAsLong(), 5000);
    changing.setValue(std::int32_t{0});
    EXPECT_EQ(writeUpdate.getValueAsLong(), 0);

    // The second argument is the context of the change.
    recalling.setValue(std::int32_t{1}, std::int32_t{7});
    EXPECT_EQ(writeUpdate.getValueAsLong(), 0) << "a change with a context does not wake the rule";
    // Goes back to 0 under the same context, so that the plain set on the next line is again a
    // change from 0 to 1, this time one that the rule must follow.
    recalling.setValue(std::int32_t{0}, std::int32_t{7});
    recalling.setValue(std::int32_t{1});
    EXPECT_EQ(writeUpdate.getValueAsLong(), 5000);
    recalling.setValue(std::int32_t{0});
    EXPECT_EQ(writeUpdate.getValueAsLong(), 0);

    // The matrix mode is checked against the GUI refresh only.
    matrixMode.setValue(std::int32_t{1});
    EXPECT_EQ(refresh.getValueAsLong(), 5000);
    matrixMode.setValue(std::int32_t{0});
    EXPECT_EQ(refresh.getValueAsLong(), 40);
    writeUpdate.setValue(before);
  }

  // On the Ke1 the rule corrects the very attribute it watches: a written 0 reads back as 1. On
  // the other model this check is registered for, the 0 stays.
  void muteOnPowerOffStaysOnForTheKe1() {
    zelk::Attribute& mute = at(status("Settings", "Mute on power off"));
    const std::int32_t before = mute.getValueAsLong();
    if (model_.is(L"Ke1")) {
      EXPECT_EQ(before, 1);
    }
    mute.setValue(std::int32_t{0});
    EXPECT_EQ(mute.getValueAsLong(), model_.is(L"Ke1") ? 1 : 0);
    mute.setValue(before);
  }

  // An input beyond the core's enabled channels is switched off.
  void enabledChannelFollowsTheCoresChannelCount() {
    zelk::Attribute& enabled = at(status("System Information", "Core", "Enabled channels"));
    const std::int32_t before = enabled.getValueAsLong();
    EXPECT_EQ(at("Mixer\\Channels\\1\\Attributes\\Enabled").getValueAsLong(), 1);
    // The limit is inclusive: with 2 enabled channels, channel 2 stays on and channel 3 is the
    // first to go off.
    enabled.setValue(std::int32_t{2});
    EXPECT_EQ(at("Mixer\\Channels\\2\\Attributes\\Enabled").getValueAsLong(), 1);
    EXPECT_EQ(at("Mixer\\Channels\\3\\Attributes\\Enabled").getValueAsLong(), 0);
    enabled.setValue(before);
    // Channel 3 comes back on only if the count found at the start was at least 3, which the check
    // takes for granted on every model.
    EXPECT_EQ(at("Mixer\\Channels\\3\\Attributes\\Enabled").getValueAsLong(), 1);
  }

  // A patched wireless receiver makes its gain valid and greys out the
  // analogue input controls.
  void aPatchedReceiverSwapsTheValidInputControls() {
    zelk::Attribute& patched = at(inputValue(1, "Input", "Corvel Patched"));
    const std::int32_t before = patched.getValueAsLong();
    // Goes through patched and then unpatched, so both directions are seen. With receiver 1 the
    // gain's "Valid" must be 1 and that of the three analogue controls 1 - 1 = 0; with receiver 0
    // it is the reverse.
    for (std::int32_t receiver : {1, 0}) {
      patched.setValue(receiver);
      EXPECT_EQ(at(inputValue(1, "Input", "Corvel Gain", "Valid")).getValueAsLong(), receiver);
      for (const char* analogue : {"Mic Gain", "Pad", "48V"})
        EXPECT_EQ(at(inputValue(1, "Input", analogue, "Valid")).getValueAsLong(), 1 - receiver) << analogue;
    }
    patched.setValue(before);
  }

  // Two bits per bus: bus 1 in bits 0-1, bus 2 in bits 2-3, and so on.
  void busOnOffsArePackedTwoBitsEach() {
    // Written out in full because this attribute sits on the function itself, not under a
    // parameter, so inputValue cannot build its path.
    zelk::Attribute& packed = at("Mixer\\Channels\\1\\Functions\\Assign\\Attributes\\Bus On/Off 1-16 AudioValue");
    zelk::Attribute& bus1 = at(inputValue(1, "Assign", "1 Bus On/Off"));
    zelk::Attribute& bus2 = at(inputValue(1, "Assign", "2 Bus On/Off"));
    const std::int32_t before1 = bus1.getValueAsLong(), before2 = bus2.getValueAsLong();
    bus1.setValue(std::int32_t{0});
    bus2.setValue(std::int32_t{0});
    // The mask clears bits 0 to 3, the fields of buses 1 and 2, and keeps whatever the other buses
    // hold, so the check does not depend on their state.
    const std::int32_t rest = packed.getValueAsLong() & ~0xF;
    bus1.setValue(std::int32_t{1});
    bus2.setValue(std::int32_t{1});
    // Bus 1 on is 1 in bits 0-1 and bus 2 on is 1 shifted by 2, which is 4; together 5. Switching
    // bus 1 off afterwards must leave the 4.
    EXPECT_EQ(packed.getValueAsLong(), rest | 5);
    bus1.setValue(std::int32_t{0});
    EXPECT_EQ(packed.getValueAsLong(), rest | 4);
    bus1.setValue(before1);
    bus2.setValue(before2);
  }

  // One status attribute feeds every bay whose name starts with "Dazedazo", so each of them is
  // read after the change and again after the old value is put back.
  void faderBaysFollowTheActiveMatrixSolo() {
    zelk::Attribute& active = at(status("Solo", "Active Matrix Solo"));
    const std::wstring before = active.getValueAsString();
    active.setValue(std::wstring(L"3 Matrix"));
    for (virtualdesk::Bay* bay : bays("Dazedazo"))
      EXPECT_EQ(bay->getAttributes().find("FollowMatrixSolo").getValueAsString(), L"3 Matrix") << bay->getName();
    active.setValue(before);
    for (virtualdesk::Bay* bay : bays("Dazedazo"))
      EXPECT_EQ(bay->getAttributes().find("FollowMatrixSolo").getValueAsString(), before) << bay->getName();
  }

  // The strip keys solo while the solo mode is 1; a bay in the link page
  // keeps its link keys.
  void theSoloModeChoosesTheStripKeys() {
    zelk::Attribute& mode = at(status("Solo", "Mode"));
    const std::int32_t before = mode.getValueAsLong();
    // An empty prefix matches every name, so this is the full list of bays; it must not be empty,
    // because front() is used below.
    std::vector<virtualdesk::Bay*> all = bays("");
    ASSERT_FALSE(all.empty());
    zelk::Attribute& linked = all.front()->getAttributes().find("SoloSelectMappingMode");
    mode.setValue(std::int32_t{1});
    for (virtualdesk::Bay* bay : all)
      EXPECT_EQ(bay->getAttributes().find("SoloSelectMappingMode").getValueAsString(), L"Solo") << bay->getName();
    // Set while the solo mode is still 1, so that the change back to 0 meets one bay in "Link" and
    // the others in "Solo". Only the latter may return to "Select".
    linked.setValue(std::wstring(L"Link"));
    mode.setValue(std::int32_t{0});
    EXPECT_EQ(linked.getValueAsString(), L"Link");
    // Starts at 1 because index 0 is the bay put into "Link".
    for (std::size_t i = 1; i < all.size(); ++i)
      EXPECT_EQ(all[i]->getAttributes().find("SoloSelectMappingMode").getValueAsString(), L"Select");
    // Put back by hand, since the rule leaves a linked bay alone.
    linked.setValue(std::wstring(L"Select"));
    mode.setValue(before);
  }

  // The monitor strip comes onto the control bay's fader and stays.
  void theMonitorComesOntoTheFader() {
    zelk::Attribute& onFader = at(status("Desk", "Monitor Volume On Fader"));
    zelk::Attribute& strip = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\MonitorStrip");
    virtualdesk::Strip* monitor = desk_->strips().lookup("Monitor");
    ASSERT_NE(monitor, nullptr);
    onFader.setValue(std::int32_t{1});
    // Compares addresses: the reference must lead to the desk's own "Monitor" strip, not to one
    // that merely looks the same. The cast brings the strip to the base type that getItem is
    // compared with.
    EXPECT_EQ(strip.getValueAsItemReference().getItem(), static_cast<zelk::GenericItem*>(monitor));
    onFader.setValue(std::int32_t{0});
    EXPECT_EQ(strip.getValueAsItemReference().getItem(), static_cast<zelk::GenericItem*>(monitor))
        << "no failure value: the reference stays";
  }

  // The backup follows the bank outside the spill; a spill solo shows the
  // spill's bank and its end restores the backup (on the Ze4v strip logic's
  // own bank as well); the control bay's temporary layer comes back. The
  // bank is put back; the layer stays.
  void theVcaSpillSwitchesTheFaderBank() {
    zelk::Attribute& bank = at(status("Desk", "Current Dazedazo Bank"));
    zelk::Attribute& backup = at(status("Desk", "VCA Spill Current Dazedazo Bank Backup"));
    zelk::Attribute& solo = at(status("Solo", "VCA Spill Solo"));
    // Asked from the host directly, because at() throws on a missing attribute and this one may be
    // missing. The next line checks both ways: present on the Ze4v, absent elsewhere.
    zelk::Attribute* forStripLogic = host_->getAttribute(status("Desk", "Current Dazedazo Bank For StripLogic"));
    EXPECT_EQ(forStripLogic != nullptr, model_.is(L"Ze4v"));
    const std::wstring before = bank.getValueAsString();
    bank.setValue(std::wstring(L"Dazedazo B"));
    EXPECT_EQ(backup.getValueAsString(), L"Dazedazo B");
    // The rule writes the spill bank into the same attribute that feeds the backup. The backup
    // must still read "Dazedazo B" afterwards, or the end of the solo would have no bank to go
    // back to.
    solo.setValue(std::int32_t{1});
    EXPECT_EQ(bank.getValueAsString(), L"Dazedazo VCA Spill");
    EXPECT_EQ(backup.getValueAsString(), L"Dazedazo B");
    if (forStripLogic != nullptr) {
      EXPECT_EQ(forStripLogic->getValueAsString(), L"Dazedazo VCA Spill");
    }
    solo.setValue(std::int32_t{0});
    EXPECT_EQ(bank.getValueAsString(), L"Dazedazo B");
    if (forStripLogic != nullptr) {
      EXPECT_EQ(forStripLogic->getValueAsString(), L"Dazedazo B");
    }

    zelk::Attribute& layer = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer");
    // Both values have to be in place before the solo goes on and off, as the layer is expected
    // from that round: after the 0 it must read "Rovudivado B".
    at(status("Desk", "Temporary Bank Active")).setValue(std::int32_t{1});
    at(status("Desk", "Active Temporary Layer")).setValue(std::wstring(L"Rovudivado B"));
    solo.setValue(std::int32_t{1});
    solo.setValue(std::int32_t{0});
    EXPECT_EQ(layer.getValueAsString(), L"Rovudivado B");
    // The temporary bank is switched off before the old bank is written. With the solo at 0 that
    // write must reach the backup too, which the last line confirms.
    at(status("Desk", "Temporary Bank Active")).setValue(std::int32_t{0});
    bank.setValue(before);
    EXPECT_EQ(backup.getValueAsString(), before);
  }

  // On the Ke1 the touch fields of columns 14 to 16 merge into the strip's
  // shared button: it shows the highest state of any of them.
  void theKe1MergesTouchesIntoTheSharedButton() {
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(desk, nullptr);
    for (const char* bayName : {"Dazedazo 1", "Rovudivado 1"}) {
      physicaldesk::Bay* bay = desk->bays().lookup(bayName);
      ASSERT_NE(bay, nullptr) << bayName;
      for (const char* stripName : {"Strip 1", "Strip 2"}) {
        physicaldesk::Strip& strip = bay->strips().find(stripName);
        // The return type is spelled out so that the lambda hands back a reference; setValue then
        // writes to the button in the tree and not to a copy.
        auto button = [&](const std::string& name) -> zelk::Attribute& {
          return strip.buttons().find(name).getAttributes().find("Value");
        };
        SCOPED_TRACE(std::string(bayName) + " " + stripName);
        // The first touch at 1 shows 1, the second at 2 raises the shared button to 2, and with
        // both back at 0 it shows 0. The touches are left at 0 without their earlier values being
        // saved.
        button("TACTRONIX TOUCH 114").setValue(std::int32_t{1});
        EXPECT_EQ(button("TACTRONIX 1").getValueAsLong(), 1);
        button("TACTRONIX TOUCH 416").setValue(std::int32_t{2});
        EXPECT_EQ(button("TACTRONIX 1").getValueAsLong(), 2);
        button("TACTRONIX TOUCH 416").setValue(std::int32_t{0});
        button("TACTRONIX TOUCH 114").setValue(std::int32_t{0});
        EXPECT_EQ(button("TACTRONIX 1").getValueAsLong(), 0);
      }
    }
  }

 private:
  // Throws with the path in the message, so a wrong or missing path ends the check by name instead
  // of through a null pointer. For an attribute that may be absent, ask the host directly.
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* attribute = host_->getAttribute(path);
    if (attribute == nullptr) throw std::runtime_error("no attribute " + path);
    return *attribute;
  }

  // Returns the bays whose names start with the prefix, in the desk's order. The pointers lead
  // into the desk's own list and are not owned.
  std::vector<virtualdesk::Bay*> bays(const std::string& prefix) {
    std::vector<virtualdesk::Bay*> found;
    for (std::size_t i = 0; i < desk_->bays().getCount(); ++i)
      if (desk_->bays().getAt(i).getName().rfind(prefix, 0) == 0) found.push_back(&desk_->bays().getAt(i));
    return found;
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  // Null until setUp has run; bays() and the checks that walk the desk need it.
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

using Check = zelktest::ModelCheckOf<ShippedRules>;
constexpr auto kLast = zelktest::ModelCheckPhase::last;
// The names in braces after a method limit the check to those models, as with the Ke1's shared
// button; empty braces stand before the phase where no model is singled out. A new check that
// cannot undo its effect belongs with the kLast entries.
const zelktest::ModelChecks<ShippedRules> kShippedRulesChecks{
    "LogicShippedRules",
    {
        Check{"ModeAttributesHaveTheirDefaults", &ShippedRules::modeAttributesHaveTheirDefaults},
        Check{"ShowLoadingExcludingSaveAs", &ShippedRules::showLoadingExcludingSaveAs},
        Check{"BanksAndRecallsPaceTheSurfaceAndTheGui", &ShippedRules::banksAndRecallsPaceTheSurfaceAndTheGui},
        Check{"MuteOnPowerOffStaysOnForTheKe1", &ShippedRules::muteOnPowerOffStaysOnForTheKe1, {L"Ke1", L"Di6"}},
        Check{"EnabledChannelFollowsTheCoresChannelCount", &ShippedRules::enabledChannelFollowsTheCoresChannelCount},
        Check{"APatchedReceiverSwapsTheValidInputControls", &ShippedRules::aPatchedReceiverSwapsTheValidInputControls},
        Check{"BusOnOffsArePackedTwoBitsEach", &ShippedRules::busOnOffsArePackedTwoBitsEach},
        Check{"FaderBaysFollowTheActiveMatrixSolo", &ShippedRules::faderBaysFollowTheActiveMatrixSolo},
        Check{"TheSoloModeChoosesTheStripKeys", &ShippedRules::theSoloModeChoosesTheStripKeys},
        Check{
            "TheKe1MergesTouchesIntoTheSharedButton", &ShippedRules::theKe1MergesTouchesIntoTheSharedButton, {L"Ke1"}},
        Check{"TheMonitorComesOntoTheFader", &ShippedRules::theMonitorComesOntoTheFader, {}, kLast},
        Check{"TheVcaSpillSwitchesTheFaderBank", &ShippedRules::theVcaSpillSwitchesTheFaderBank, {}, kLast},
    }};

}  // namespace logic_shipped_rules
