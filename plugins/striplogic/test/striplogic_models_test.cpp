// "StripLogic" on every model with every plug-in of the program folder and
// the shipped system tree: it starts after the surface driver, the default
// mode's banks are applied (every physical strip shows the strip the content
// gives it), and each model's own checks run on the same started host (on
// Ke7k a bank switch, a temporary layer and a strip lock; on Ke5k the switch
// of modes; on Di6 mapping limits, the touch-screen sections, strip locks;
// on Ke7k and Ke1k the VCA spill of a VCA strip's F key). Checks of the
// program models_test (zelktest/model_checks.h): each model starts once for
// the checks of every module.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host_paths.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/ItemReference.h"
#include "zelktest/logic_rules_double.h"
#include "zelktest/model_checks.h"

namespace striplogic_models {

// What the content gives each model at start: its fader bays, the strips of
// a fader bay and of the control bay's channel section, its VCAs, and the
// mode the start chooses.
struct ModelTable {
  const wchar_t* name;
  int faderBays;
  int strips;
  int vcas;
  const wchar_t* mode;
};

const ModelTable kModels[] = {
    {L"Ke1", 1, 16, 8, L"Default"},  {L"Ke1k", 1, 8, 16, L"Default"},
    {L"Ta2", 4, 8, 16, L"Default"},  {L"Ru2r", 4, 8, 16, L"Default"},
    {L"De2d", 2, 8, 16, L"Default"}, {L"Ke3k", 3, 8, 16, L"Default"},
    {L"Zo4", 3, 8, 16, L"Default"},  {L"Ze4v", 3, 8, 16, L"Reduced Channel Count"},
    {L"Ke5k", 3, 8, 16, L"Default"}, {L"Di6", 4, 8, 16, L"Default"},
    {L"Ta6r", 4, 8, 16, L"Default"}, {L"Ke7k", 4, 8, 16, L"Default"},
};

const ModelTable& modelRow(const std::wstring& model) {
  for (const ModelTable& row : kModels)
    if (model == row.name) return row;
  throw std::runtime_error("no row of the model " + plat::toUtf8(model));
}

std::string shown(const physicaldesk::Strip& strip) {
  const zelk::GenericItem* item =
      strip.getAttributes().find("AssignedVirtualStrip").getValueAsItemReference().getItem();
  return item != nullptr ? item->getName() : std::string();
}

// Records the long contexts of the changes of one attribute.
struct ContextLog final : zelk::AttributeEventSink {
  explicit ContextLog(zelk::Attribute& watched) : attribute(watched) { attribute.addEventSink(this); }
  ~ContextLog() { attribute.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) override {
    values.push_back(changed.getType() == zelk::kTypeLong ? changed.getValueAsLong() : -1);
    contexts.push_back(context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
  }
  zelk::Attribute& attribute;
  std::vector<std::int32_t> values;
  std::vector<std::int32_t> contexts;
};

// The shipped tree on one model, with helpers for the strip-logic tree.
class StripLogicModels {
 public:
  explicit StripLogicModels(const zelktest::StartedModel& model)
      : model_(model), row_(modelRow(model.model())), host_(&model.host()) {}
  void setUp() { ASSERT_NE(striplogic::findStripLogic(host_->plugins()), nullptr); }

 private:
  physicaldesk::PhysicalDesk& physical() {
    return dynamic_cast<physicaldesk::ZelkPhysicalDesk&>(*host_->getPlugin(L"PhysicalDesk")).physicalDesk();
  }
  striplogic::StripLogic& logic() { return *striplogic::findStripLogic(host_->plugins()); }
  zelk::Attribute& at(const std::string& path) { return striplogictest::attributeAt(host_->plugins(), path); }
  zelk::Attribute& status(const std::string& category, const std::string& parameter,
                          const std::string& attribute = "Value") {
    return striplogictest::statusAt(host_->plugins(), category, parameter, attribute);
  }
  // The attribute of a mapping of the default mode:
  // "<group>\\<bank>\\<bay mapping>\\<collection>\\<mapping>".
  zelk::Attribute& mapping(const std::string& group, const std::string& bank, const std::string& rest,
                           const std::string& attribute = "VirtualStrip") {
    return at("StripLogic\\Modes\\Default\\Groups\\" + group + "\\Banks\\" + bank + "\\BayMappings\\" + rest +
              "\\Attributes\\" + attribute);
  }
  zelk::ItemReference strip(const std::string& name) {
    return zelk::ItemReference(&virtualdesk::findVirtualDesk(host_->plugins())->strips().find(name));
  }
  physicaldesk::Bay& bay(const std::string& name) {
    return physicaldesk::findPhysicalDesk(host_->plugins())->bays().find(name);
  }
  physicaldesk::Strip& physicalStrip(const std::string& bayName, const std::string& name) {
    return bay(bayName).strips().find(name);
  }
  // A group of the default mode.
  zelk::GenericItem& group(const std::string& name) {
    return logic().modes().find("Default").getCollection(0).find(name);
  }
  static std::string nameOf(const zelk::Attribute& reference) {
    const zelk::GenericItem* item = reference.getValueAsItemReference().getItem();
    return item != nullptr ? item->getName() : std::string();
  }
  zelk::Attribute& lockButton(const std::string& bay, const std::string& name) {
    return virtualdesk::findVirtualDesk(host_->plugins())
        ->bays()
        .find(bay)
        .strips()
        .find(name)
        .buttons()
        .find("StripLock")
        .getAttributes()
        .find("Value");
  }
  std::int32_t lockLed(const std::string& bay, const std::string& name) {
    return virtualdesk::findVirtualDesk(host_->plugins())
        ->bays()
        .find(bay)
        .strips()
        .find(name)
        .leds()
        .find("StripLock")
        .getAttributes()
        .find("Value")
        .getValueAsLong();
  }
  void press(const std::string& bay, const std::string& name) {
    lockButton(bay, name).setValue(std::int32_t{1});
    lockButton(bay, name).setValue(std::int32_t{0});
  }
  std::int32_t locked(const std::string& bay, const std::string& name) {
    return at("StripLogic\\StripLockBays\\" + bay + "\\StripLockStrips\\" + name + "\\Attributes\\Lock")
        .getValueAsLong();
  }
  zelk::Attribute& lockBay(const std::string& bay, const std::string& attribute) {
    return at("StripLogic\\StripLockBays\\" + bay + "\\Attributes\\" + attribute);
  }

  zelktest::StartedModel model_;
  const ModelTable& row_;
  zelkhost::InProcessHost* host_;

 public:
  // Every model: it starts after the surface and shows the default banks.
  void startsAfterTheSurfaceAndShowsTheDefaultBanks() {
    const ModelTable& model = row_;
    ASSERT_NE(host_->getPlugin(L"StripLogic"), nullptr);
    const std::vector<std::wstring> order = host_->plugins().getLoadedPlugins();
    const auto at = [&order](const wchar_t* name) {
      return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(at(L"RizeDuzuvu"), at(L"StripLogic"));

    auto& logic = dynamic_cast<striplogic::ZelkStripLogic&>(*host_->getPlugin(L"StripLogic")).stripLogic();
    EXPECT_EQ(logic.getAttributes().find("Current Mode").getValueAsString(), model.mode);
    // The three models that switch channel counts carry the switch and the fader bank at the root.
    const std::wstring name = model.name;
    const bool switching = name == L"Ze4v" || name == L"Ke5k" || name == L"Ke7k";
    ASSERT_EQ(logic.getAttributes().getCount(), switching ? 3u : 1u);
    if (switching) {
      EXPECT_EQ(logic.getAttributes().getAt(1).getName(), "Mode Switch In Progress");
      EXPECT_EQ(logic.getAttributes().getAt(2).getValueAsString(), L"Dazedazo A");
    }

    // Every physical strip against the content's table: the fader bays show
    // the inputs from 1 on, bay after bay; the control bay the VCAs, the
    // masters and the monitor.
    physicaldesk::Bays& bays = physical().bays();
    int faderBay = 0;
    for (std::size_t b = 0; b < bays.getCount(); ++b) {
      physicaldesk::Bay& bay = bays.getAt(b);
      SCOPED_TRACE(bay.getName());
      const bool control = bay.getName() == "Rovudivado 1";
      EXPECT_EQ(bay.getAttributes().find("AssignedVirtualBay").getValueAsItemReference().getItem()->getName(),
                bay.getName());
      for (std::size_t s = 0; s < bay.strips().getCount(); ++s) {
        const int n = static_cast<int>(s);
        std::string expected;
        if (!control)
          expected = std::to_string(faderBay * model.strips + n + 1);
        else if (n < model.strips)
          expected = n < model.vcas ? std::to_string(n + 1) + " VCA" : "";
        else if (n < model.strips + 3)
          expected = n == model.strips ? "Mix L" : n == model.strips + 1 ? "Mix R" : "Mix C";
        else
          expected = "Monitor";
        EXPECT_EQ(shown(bay.strips().getAt(s)), expected) << bay.strips().getAt(s).getName();
      }
      if (!control) ++faderBay;
    }
    EXPECT_EQ(faderBay, model.faderBays);
  }

  // The checks of some models (kChecks below).
  void rootAttributesByModel() {
    const std::pair<const wchar_t*, std::vector<std::string>> cases[] = {
        {L"Di6", {"Current Mode"}},
        {L"Ke5k", {"Current Mode", "Mode Switch In Progress", "Current Dazedazo Bank"}},
    };
    const auto found =
        std::find_if(std::begin(cases), std::end(cases), [this](const auto& c) { return model_.is(c.first); });
    ASSERT_NE(found, std::end(cases));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < logic().getAttributes().getCount(); ++i)
      names.push_back(logic().getAttributes().getAt(i).getName());
    EXPECT_EQ(names, found->second);
  }

  // On Ke7k (four fader bays of eight strips): the fader-bay bank switch, a
  // temporary layer on the control bay, and a locked strip that stays.
  void bankSwitchTemporaryLayerAndStripLock() {
    ASSERT_NE(striplogic::findStripLogic(host_->plugins()), nullptr);
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
    for (int b = 0; b < 4; ++b)
      for (int s = 0; s < 8; ++s)
        EXPECT_EQ(shown(bay("Dazedazo " + std::to_string(b + 1)).strips().getAt(s)), std::to_string(33 + b * 8 + s));
    EXPECT_EQ(
        group("Dazedazo Switchable Channels And Busses Layout").getAttributes().find("Current Bank").getValueAsString(),
        L"Dazedazo B");

    // A temporary layer is pushed onto the control bay's channel strips and popped.
    zelk::Attribute& layer = virtualdesk::findVirtualDesk(host_->plugins())
                                 ->bays()
                                 .find("Rovudivado 1")
                                 .getAttributes()
                                 .find("TemporaryLayer");
    zelk::Attribute& fixed = group("Fixed").getAttributes().find("Current Bank");
    layer.setValue(std::wstring(L"9-16"));
    EXPECT_EQ(fixed.getValueAsString(), L"Temporary Layer 9-16");
    EXPECT_EQ(shown(bay("Rovudivado 1").strips().find("Strip 1")), "9");
    zelk::GenericItem& lockBay = striplogic::findStripLogic(host_->plugins())->getCollection(1).find("Rovudivado 1");
    EXPECT_EQ(lockBay.getAttributes().find("TempBayActive").getValueAsString(), L"Temporary Layer 9-16");
    layer.setValue(std::wstring());
    EXPECT_EQ(fixed.getValueAsString(), L"Fixed");
    EXPECT_EQ(lockBay.getAttributes().find("TempBayActive").getValueAsString(), L"");

    // A locked strip stays on its channel through the next bank switch.
    virtualdesk::Strip& lockStrip =
        virtualdesk::findVirtualDesk(host_->plugins())->bays().find("Dazedazo 1").strips().find("Strip 1");
    lockStrip.buttons().find("StripLock").getAttributes().find("Value").setValue(std::int32_t{1});
    EXPECT_EQ(lockStrip.leds().find("StripLock").getAttributes().find("Value").getValueAsLong(), 1);
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo C"));
    EXPECT_EQ(shown(bay("Dazedazo 1").strips().find("Strip 1")), "33");
    EXPECT_EQ(shown(bay("Dazedazo 1").strips().find("Strip 2")), "66");
  }

  // The VCA spill with the logic rules' double: F on the strip showing
  // "3 VCA" spills its members, in channel order from the last strip of the
  // last bay mapping the model fills; a second press ends it.
  void vcaSpillOfTheThirdVca() {
    // The shipped rules of the plug-in "Logic" where it runs, else the test kit's double.
    std::optional<zelktest::LogicRulesDouble> rules;
    if (host_->getPlugin(L"Logic") == nullptr)
      rules.emplace(*host_->getPlugin(L"Status")->getRoot(), &virtualdesk::findVirtualDesk(host_->plugins())
                                                                  ->bays()
                                                                  .find("Rovudivado 1")
                                                                  .getAttributes()
                                                                  .find("TemporaryLayer"));
    const bool ke1k = model_.is(L"Ke1k");
    const std::string faders = ke1k ? "Dazedazo 1" : "Dazedazo 4";
    const std::string bayMapping = ke1k ? "1" : "4";
    // The double takes its backup from a change of the bank, and mode
    // selection has the bank on "Dazedazo A" since its start.
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo A"));
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{1});
    for (const char* input : {"12", "2", "7"})
      at(std::string("Mixer\\Channels\\") + input + "\\Attributes\\VCA Assign").setValue(std::int32_t{1 << 2});
    physicaldesk::Strip& vca = physicalStrip("Rovudivado 1", "Strip 3");
    ASSERT_EQ(shown(vca), "3 VCA");
    zelk::Attribute& f = vca.buttons().find("F").getAttributes().find("Value");
    const zelk::Attribute& led = vca.leds().find("F").getAttributes().find("Value");
    f.setValue(std::int32_t{1});
    f.setValue(std::int32_t{0});
    EXPECT_EQ(status("Solo", "VCA Spill Solo").getValueAsLong(), 1);
    EXPECT_EQ(status("Desk", "VCA Spill On").getValueAsLong(), 1);
    EXPECT_EQ(led.getValueAsLong(), 1);
    const std::vector<std::string> members = {"2", "7", "12", "", "", "", "", ""};
    for (int s = 8; s >= 1; --s) {
      const std::string& expected = members[static_cast<std::size_t>(8 - s)];
      EXPECT_EQ(nameOf(mapping("Dazedazo", "Dazedazo VCA Spill", bayMapping + "\\StripMappings\\" + std::to_string(s))),
                expected)
          << s;
      EXPECT_EQ(shown(physicalStrip(faders, "Strip " + std::to_string(s))), expected) << s;
    }
    f.setValue(std::int32_t{1});
    f.setValue(std::int32_t{0});
    EXPECT_EQ(status("Solo", "VCA Spill Solo").getValueAsLong(), 0);
    EXPECT_EQ(status("Desk", "VCA Spill On").getValueAsLong(), 0);
    EXPECT_EQ(led.getValueAsLong(), 0);
    EXPECT_EQ(status("Desk", "Current Dazedazo Bank").getValueAsString(), L"Dazedazo A");
    EXPECT_EQ(shown(physicalStrip(faders, "Strip 8")), ke1k ? "8" : "32");
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{0});
  }

  // The Ke1 has no spill pages: an F press on a VCA strip changes nothing.
  void noVcaSpillOnKe1() {
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{1});
    at("Mixer\\Channels\\2\\Attributes\\VCA Assign").setValue(std::int32_t{1 << 2});
    physicaldesk::Strip& vca = physicalStrip("Rovudivado 1", "Strip 3");
    ASSERT_EQ(shown(vca), "3 VCA");
    zelk::Attribute& f = vca.buttons().find("F").getAttributes().find("Value");
    f.setValue(std::int32_t{1});
    f.setValue(std::int32_t{0});
    EXPECT_EQ(status("Solo", "VCA Spill Solo").getValueAsLong(), 0);
    EXPECT_EQ(status("Desk", "VCA Spill Executed").getValueAsLong(), 0);
    EXPECT_EQ(vca.leds().find("F").getAttributes().find("Value").getValueAsLong(), 0);
    EXPECT_EQ(shown(physicalStrip("Dazedazo 1", "Strip 1")), "1");
  }

  void ke5kSwitchesToReducedChannelCountAndBack() {
    zelk::Attribute& enabled = status("System Information", "Core", "Enabled channels");
    zelk::Attribute& currentMode = logic().getAttributes().find("Current Mode");
    ContextLog switching(logic().getAttributes().find("Mode Switch In Progress"));
    ContextLog modes(currentMode);
    enabled.setValue(std::int32_t{96});  // no mode's trigger matches
    EXPECT_EQ(currentMode.getValueAsString(), L"Default");
    EXPECT_TRUE(switching.values.empty());

    // A persistent group's bank that the operator moved by hand is not applied
    // again by the switch back.
    physicaldesk::Strip& first = physicalStrip("Rovudivado 1", "Strip 1");
    enabled.setValue(std::int32_t{64});
    EXPECT_EQ(currentMode.getValueAsString(), L"Reduced Channel Count");
    EXPECT_EQ(switching.values, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(modes.values.size(), 1u);

    // The persistent groups of "Default" stay armed; its other groups do not.
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo USER 2"));
    EXPECT_EQ(mapping("Dazedazo", "Dazedazo USER 2", "1", "VirtualBay").getType(), zelk::kTypeItemReference);
    EXPECT_EQ(at("StripLogic\\Modes\\Default\\Groups\\Dazedazo\\Attributes\\Current Bank").getValueAsString(),
              L"Dazedazo USER 2");
    virtualdesk::findVirtualDesk(host_->plugins())
        ->bays()
        .find("Rovudivado 1")
        .getAttributes()
        .find("TemporaryLayer")
        .setValue(std::wstring(L"1-8"));
    EXPECT_EQ(at("StripLogic\\Modes\\Default\\Groups\\Fixed\\Attributes\\Current Bank").getValueAsString(), L"Fixed");
    // "Reduced Channel Count" is the second mode of that name in the tree.
    const zelk::GenericItem& reduced = logic().modes().getAt(logic().modes().getCount() - 1);
    EXPECT_EQ(reduced.getCollection(0).find("Fixed").getAttributes().find("Current Bank").getValueAsString(),
              L"Temporary Layer 1-8");
    first.getAttributes().find("AssignedVirtualStrip").setValue(strip("5 Bus"));

    enabled.setValue(std::int32_t{128});
    EXPECT_EQ(currentMode.getValueAsString(), L"Default");
    EXPECT_EQ(nameOf(first.getAttributes().find("AssignedVirtualStrip")), "5 Bus");
    // The non-persistent layout group is applied again: the fader bays show "Dazedazo A".
    EXPECT_EQ(nameOf(physicalStrip("Dazedazo 1", "Strip 1").getAttributes().find("AssignedVirtualStrip")), "1");
  }

  void queriesOnTheCurrentModeOfKe1k() {
    std::string name = "Ke1k Virtual Bank 1";
    EXPECT_TRUE(logic().dazedazoVirtualBank(name));
    EXPECT_EQ(name, "Ke1k Virtual Bank 2");
    const physicaldesk::Bay& bay = physicaldesk::findPhysicalDesk(host_->plugins())->bays().find("Dazedazo 1");
    EXPECT_EQ(logic().physicalBayOfVirtualStrip("Dazedazo", {"Dazedazo B", "Dazedazo A"}, "3"), &bay);
    EXPECT_EQ(logic().physicalBayOfVirtualStrip("Dazedazo", {"No such bank"}, "3"), nullptr);
    std::vector<std::string> names{"kept"};
    logic().virtualStripsOnPhysicalBay(bay, "Dazedazo", {"Dazedazo B", "No such bank", "Dazedazo B"}, names);
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[0], "kept");
    EXPECT_EQ(names[1], "9");
    EXPECT_EQ(names[9], "9");
    EXPECT_THROW(logic().physicalBayOfVirtualStrip("No such group", {"Dazedazo A"}, "1"), zelk::NotFoundException);
  }

  void queriesOnTheCurrentModeOfDe2d() {
    std::string name = "De2d Virtual Bank";
    EXPECT_FALSE(logic().dazedazoVirtualBank(name));
    EXPECT_EQ(name, "De2d Virtual Bank");
  }

  // Di6: 64 enabled channels, no bus limit.
  void stripMappingLimitsAndForwardCompatibility() {
    zelk::Attribute& input = mapping("Dazedazo", "Dazedazo A", "1\\StripMappings\\1");
    {
      ContextLog log(input);
      ContextLog shown(physicalStrip("Dazedazo 1", "Strip 1").getAttributes().find("AssignedVirtualStrip"));
      input.setValue(strip("65"));
      EXPECT_TRUE(input.getValueAsItemReference().isNull());
      // The reset comes as a change of its own, inside the set that caused it.
      EXPECT_EQ(std::count(log.contexts.begin(), log.contexts.end(), 100), 1);
      EXPECT_EQ(shown.contexts.back(), 100);
      input.setValue(strip("64"));
      EXPECT_EQ(nameOf(input), "64");
      EXPECT_EQ(nameOf(physicalStrip("Dazedazo 1", "Strip 1").getAttributes().find("AssignedVirtualStrip")), "64");
    }
    zelk::Attribute& bus = mapping("Dazedazo", "Dazedazo ALL BUSSES", "1\\StripMappings\\1");
    bus.setValue(strip("25 Bus"));
    EXPECT_EQ(nameOf(bus), "25 Bus");

    // "Rovudivado A" keeps forward-compatible strips: "VirtualStrip61" holds
    // any strip, "VirtualStrip" never an input; the surface shows the former.
    status("Desk", "Current Rovudivado Bank").setValue(std::wstring(L"Rovudivado A"));
    const std::string first = "1\\StripMappings\\1";
    zelk::Attribute& plain = mapping("Rovudivado", "Rovudivado A", first);
    zelk::Attribute& wide = mapping("Rovudivado", "Rovudivado A", first, "VirtualStrip61");
    zelk::Attribute& shown = physicalStrip("Rovudivado 1", "Strip 1").getAttributes().find("AssignedVirtualStrip");
    struct Case {
      bool setWide;
      const char* strip;
      const char* plain;
      const char* wide;
    };
    for (const Case& c : {Case{false, "9", "", "9"}, Case{false, "3 Bus", "3 Bus", "3 Bus"}, Case{true, "9", "", "9"},
                          Case{true, "3 Bus", "3 Bus", "3 Bus"}}) {
      SCOPED_TRACE(std::string(c.setWide ? "VirtualStrip61 " : "VirtualStrip ") + c.strip);
      (c.setWide ? wide : plain).setValue(strip(c.strip));
      EXPECT_EQ(nameOf(plain), c.plain);
      EXPECT_EQ(nameOf(wide), c.wide);
      EXPECT_EQ(nameOf(shown), c.wide);
    }
  }

  // Ke1k: bus limit 24.
  void stripMappingBusLimitOfKe1k() {
    zelk::Attribute& limited = mapping("Dazedazo", "Dazedazo ALL BUSSES", "1\\StripMappings\\1");
    ContextLog log(limited);
    limited.setValue(strip("25 Bus"));
    EXPECT_TRUE(limited.getValueAsItemReference().isNull());
    EXPECT_EQ(std::count(log.contexts.begin(), log.contexts.end(), 100), 1);
    limited.setValue(strip("24 Bus"));
    EXPECT_EQ(nameOf(limited), "24 Bus");
  }

  // Zo4: three fader bays, "Dazedazo 4" is kept for other models' shows.
  void retainedMappingsStayOutOfTheSurface() {
    zelk::Attribute& retainedBay = mapping("Dazedazo", "Dazedazo USER 1", "4", "VirtualBay");
    EXPECT_TRUE(retainedBay.getValueAsItemReference().isNull());
    zelk::Attribute& retained = mapping("Dazedazo", "Dazedazo USER 1", "4\\StripMappings\\1");
    retained.setValue(strip("90"));  // above the 64 enabled inputs, kept all the same
    EXPECT_EQ(nameOf(retained), "90");
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo USER 1"));
    EXPECT_EQ(nameOf(physicalStrip("Dazedazo 1", "Strip 1").getAttributes().find("AssignedVirtualStrip")), "");
  }

  void touchScreenSections() {
    physicaldesk::Strip& first = physicalStrip("Rovudivado 1", "Strip 1");
    auto assigned = [&first](const char* kind, const char* attribute = "AssignedVirtualStrip") -> zelk::Attribute& {
      if (std::string(kind) == "knob") return first.knobs().find("TACTRONIX 1").getAttributes().find(attribute);
      if (std::string(kind) == "touch") return first.touches().find("TACTRONIX 1").getAttributes().find(attribute);
      return first.buttons().find("TACTRONIX 1").getAttributes().find(attribute);
    };
    for (const char* kind : {"knob", "touch", "button"})
      EXPECT_EQ(nameOf(assigned(kind)), "1 Bus") << kind;
    EXPECT_EQ(nameOf(first.knobs().find("TACTRONIX 2").getAttributes().find("AssignedVirtualStrip")), "9 Bus");
    // A change of the mapping reaches the knob at once, the others at the next apply.
    mapping("Rovudivado Encoders", "Page A", "1\\TactronixMappings\\1").setValue(strip("5 Bus"));
    EXPECT_EQ(nameOf(assigned("knob")), "5 Bus");
    EXPECT_EQ(nameOf(assigned("touch")), "1 Bus");
    zelk::Attribute& page = status("Desk", "Active Rovudivado Tactronix Page");
    page.setValue(std::wstring(L"Effects Page"));
    for (const char* kind : {"knob", "touch", "button"})
      EXPECT_EQ(nameOf(assigned(kind, "AssignedVirtualEffect")), "1") << kind;
    page.setValue(std::wstring(L"Blank"));
    for (const char* kind : {"knob", "touch", "button"})
      EXPECT_EQ(nameOf(assigned(kind)), "") << kind;
    page.setValue(std::wstring(L"Page A"));
    for (const char* kind : {"knob", "touch", "button"})
      EXPECT_EQ(nameOf(assigned(kind)), "5 Bus") << kind;
  }

  void stripLockOfLinkedStripsTemporaryLayersAndShowLoading() {
    // The shipped rules of the plug-in "Logic" where it runs, else the test kit's double.
    std::optional<zelktest::LogicRulesDouble> rules;
    if (host_->getPlugin(L"Logic") == nullptr) rules.emplace(*host_->getPlugin(L"Status")->getRoot());
    zelk::Attribute& bank = status("Desk", "Current Dazedazo Bank");
    auto shows = [this](const char* name) {
      return nameOf(physicalStrip("Dazedazo 1", name).getAttributes().find("AssignedVirtualStrip"));
    };
    // Channel 3 is linked with the channel on the next strip.
    mixer::findMixer(host_->plugins())
        ->channels()
        .find("3")
        .getAttributes()
        .find("Link Type")
        .setValue(std::int32_t{1});
    ContextLog released(at("StripLogic\\StripLockBays\\Dazedazo 1\\StripLockStrips\\Strip 4\\Attributes\\Lock"));
    press("Dazedazo 1", "Strip 3");
    EXPECT_EQ(locked("Dazedazo 1", "Strip 3"), 1);
    EXPECT_EQ(locked("Dazedazo 1", "Strip 4"), 1);
    EXPECT_EQ(lockLed("Dazedazo 1", "Strip 4"), 1);
    // A locked strip records the new bank's mapping but keeps its channel.
    bank.setValue(std::wstring(L"Dazedazo B"));
    EXPECT_EQ(shows("Strip 3"), "3");
    EXPECT_EQ(shows("Strip 4"), "4");
    EXPECT_EQ(shows("Strip 5"), "37");
    const zelk::GenericItem* current = physicalStrip("Dazedazo 1", "Strip 3")
                                           .getAttributes()
                                           .find("CurrentStripMapping")
                                           .getValueAsItemReference()
                                           .getItem();
    ASSERT_NE(current, nullptr);
    const zelk::GenericItem& bankB =
        logic().modes().find("Default").getCollection(0).find("Dazedazo").getCollection(0).find("Dazedazo B");
    EXPECT_EQ(current, &bankB.getCollection(0).find("1").getCollection(0).find("3"));
    // Pressing the partner releases both with context 103: the selected bank applies again.
    press("Dazedazo 1", "Strip 4");
    EXPECT_EQ(locked("Dazedazo 1", "Strip 3"), 0);
    EXPECT_EQ(locked("Dazedazo 1", "Strip 4"), 0);
    EXPECT_EQ(released.contexts.back(), 103);
    EXPECT_EQ(shows("Strip 3"), "35");
    EXPECT_EQ(shows("Strip 4"), "36");

    // The last strip of a bay with link type 1 locks alone.
    mixer::findMixer(host_->plugins())
        ->channels()
        .find("40")
        .getAttributes()
        .find("Link Type")
        .setValue(std::int32_t{1});
    press("Dazedazo 1", "Strip 8");
    EXPECT_EQ(locked("Dazedazo 1", "Strip 8"), 1);
    EXPECT_EQ(locked("Dazedazo 1", "Strip 7"), 0);

    // A show load releases every strip and every bay.
    status("Show", "Current Show", "IsLoading").setValue(std::int32_t{1});
    EXPECT_EQ(locked("Dazedazo 1", "Strip 8"), 0);
    status("Show", "Current Show", "IsLoading").setValue(std::int32_t{0});

    // During a temporary layer a press locks the whole bay; another releases it.
    zelk::Attribute& layer = virtualdesk::findVirtualDesk(host_->plugins())
                                 ->bays()
                                 .find("Rovudivado 1")
                                 .getAttributes()
                                 .find("TemporaryLayer");
    layer.setValue(std::wstring(L"1-8"));
    EXPECT_EQ(lockBay("Rovudivado 1", "TempBayActive").getValueAsString(), L"Temporary Layer 1-8");
    press("Rovudivado 1", "Strip 2");
    for (const char* name : {"Strip 1", "Strip 2", "Strip 8"})
      EXPECT_EQ(locked("Rovudivado 1", name), 1) << name;
    EXPECT_EQ(lockBay("Rovudivado 1", "Lock").getValueAsLong(), 1);
    layer.setValue(std::wstring(L"9-16"));  // the bay stays locked on the new layer
    EXPECT_EQ(locked("Rovudivado 1", "Strip 5"), 1);
    EXPECT_EQ(lockBay("Rovudivado 1", "TempBayActive").getValueAsString(), L"Temporary Layer 9-16");
    press("Rovudivado 1", "Strip 5");
    for (const char* name : {"Strip 1", "Strip 2", "Strip 8"})
      EXPECT_EQ(locked("Rovudivado 1", name), 0) << name;
    EXPECT_EQ(lockBay("Rovudivado 1", "Lock").getValueAsLong(), 0);
    layer.setValue(std::wstring());
    // Master and monitor strips have no strip lock.
    EXPECT_EQ(logic().getCollection(1).find("Rovudivado 1").getCollection(0).getCount(), 8u);

    // A strip lock on an unlocked bay: the LED goes dark during a layer and back after.
    press("Rovudivado 1", "Strip 1");
    layer.setValue(std::wstring(L"17-24"));
    EXPECT_EQ(lockLed("Rovudivado 1", "Strip 1"), 0);
    EXPECT_EQ(locked("Rovudivado 1", "Strip 1"), 1);
    layer.setValue(std::wstring());
    EXPECT_EQ(lockLed("Rovudivado 1", "Strip 1"), 1);
    press("Rovudivado 1", "Strip 1");
    EXPECT_EQ(locked("Rovudivado 1", "Strip 1"), 0);

    // An all-busses bank darkens the LEDs and ignores presses.
    press("Dazedazo 2", "Strip 1");
    EXPECT_EQ(lockLed("Dazedazo 2", "Strip 1"), 1);
    bank.setValue(std::wstring(L"Dazedazo ALL BUSSES"));
    EXPECT_EQ(lockBay("Dazedazo 2", "AllBussesActive").getValueAsLong(), 1);
    EXPECT_EQ(lockLed("Dazedazo 2", "Strip 1"), 0);
    press("Dazedazo 2", "Strip 2");
    EXPECT_EQ(locked("Dazedazo 2", "Strip 2"), 0);
    bank.setValue(std::wstring(L"Dazedazo A"));
    EXPECT_EQ(lockBay("Dazedazo 2", "AllBussesActive").getValueAsLong(), 0);
    EXPECT_EQ(lockLed("Dazedazo 2", "Strip 1"), 1);

    // While a VCA spill is executed a press only resets that.
    zelk::Attribute& executed = status("Desk", "VCA Spill Executed");
    executed.setValue(std::int32_t{1});
    press("Dazedazo 2", "Strip 3");
    EXPECT_EQ(executed.getValueAsLong(), 0);
    EXPECT_EQ(locked("Dazedazo 2", "Strip 3"), 0);
  }
};

// What the start leaves, on every model and by model, in the first phase;
// the checks that switch banks, modes and layers, lock strips and spill
// VCAs (their changes stay) in the last, each model's in the order they ran
// on its own start before.
using Check = zelktest::ModelCheckOf<StripLogicModels>;
constexpr auto kLast = zelktest::ModelCheckPhase::last;
const zelktest::ModelChecks<StripLogicModels> kStripLogicChecks{
    "StripLogic",
    {
        Check{"StartsAfterTheSurfaceAndShowsTheDefaultBanks",
              &StripLogicModels::startsAfterTheSurfaceAndShowsTheDefaultBanks},
        Check{"RootAttributesByModel", &StripLogicModels::rootAttributesByModel, {L"Di6", L"Ke5k"}},
        Check{"QueriesOnTheCurrentModeOfKe1k", &StripLogicModels::queriesOnTheCurrentModeOfKe1k, {L"Ke1k"}},
        Check{"QueriesOnTheCurrentModeOfDe2d", &StripLogicModels::queriesOnTheCurrentModeOfDe2d, {L"De2d"}},
        Check{"TouchScreenSections", &StripLogicModels::touchScreenSections, {L"Di6"}, kLast},
        Check{"StripLockOfLinkedStripsTemporaryLayersAndShowLoading",
              &StripLogicModels::stripLockOfLinkedStripsTemporaryLayersAndShowLoading,
              {L"Di6"},
              kLast},
        Check{"StripMappingLimitsAndForwardCompatibility",
              &StripLogicModels::stripMappingLimitsAndForwardCompatibility,
              {L"Di6"},
              kLast},
        Check{"Ke5kSwitchesToReducedChannelCountAndBack",
              &StripLogicModels::ke5kSwitchesToReducedChannelCountAndBack,
              {L"Ke5k"},
              kLast},
        Check{"NoVcaSpillOnKe1", &StripLogicModels::noVcaSpillOnKe1, {L"Ke1"}, kLast},
        Check{"VcaSpillOfTheThirdVca", &StripLogicModels::vcaSpillOfTheThirdVca, {L"Ke1k", L"Ke7k"}, kLast},
        Check{"StripMappingBusLimitOfKe1k", &StripLogicModels::stripMappingBusLimitOfKe1k, {L"Ke1k"}, kLast},
        Check{"RetainedMappingsStayOutOfTheSurface",
              &StripLogicModels::retainedMappingsStayOutOfTheSurface,
              {L"Zo4"},
              kLast},
        Check{"BankSwitchTemporaryLayerAndStripLock",
              &StripLogicModels::bankSwitchTemporaryLayerAndStripLock,
              {L"Ke7k"},
              kLast},
    }};

}  // namespace striplogic_models
