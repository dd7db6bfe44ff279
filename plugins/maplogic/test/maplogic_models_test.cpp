// "MapLogic" on every model with every plug-in of the program folder and the
// shipped mappings: it starts after its neighbours, every strip, effect and
// bay gets the links its type's mapping names, and on Di6 and Ke1 a virtual
// fader reaches the mixer and the mixer reaches the motor. Every channel has
// its mute and VCA logic: a VCA fader moves its members, the strip's mute key
// mutes, a mute group mutes its members, and (on Di6) holding "Mute All
// Outputs" switches it on (checks of the program models_test,
// zelktest/model_checks.h: each model starts once for the checks of every
// module).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "maplogic/MapLogic.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace maplogic_models {

// The controls the shipped mapping of each type links, as (collection, name);
// collection indices follow the virtual desk (0 buttons ... 9 displays).
using Controls = std::vector<std::pair<std::size_t, std::string>>;
// The mute key and lamps belong to the mute logic, not to a static link.
const Controls kStripKeys{{4, "Level"}, {5, "Level"}, {6, "Level"}, {1, "Solo"}, {0, "Solo"}, {9, "Channel Label"}};
const std::map<std::wstring, Controls> kStrips{{L"Input", kStripKeys},
                                               {L"VCA", kStripKeys},
                                               {L"Bus", kStripKeys},
                                               {L"Master", kStripKeys},
                                               {L"Monitor", {{3, "Monitor Level"}}},
                                               {L"Matrix", {{9, "Channel Label"}}}};
Controls effectControls(const std::wstring& type) {
  Controls controls;
  if (type == L"Reverix") controls = {{0, "Tap"}, {1, "Tap Indication"}};
  if (type == L"DynamicEQ") {
    for (int band = 1; band <= 4; ++band) {
      controls.emplace_back(0, "DEQ" + std::to_string(band) + " On/Off");
      controls.emplace_back(1, "DEQ" + std::to_string(band) + " On/Off");
    }
  }
  if (type == L"Graphic EQ") {
    for (int band = 1; band <= 30; ++band)
      controls.emplace_back(6, std::to_string(band) + " Band");
  }
  return controls;
}
const std::map<std::wstring, Controls> kBays{{L"Dazedazo", {{0, "Configure Matrix Solo Change"}}},
                                             {L"Rovudivado",
                                              {{3, "BRT LEDs"},
                                               {3, "BRT Desk Illumination"},
                                               {3, "BRT TFTs"},
                                               {3, "BRT Channel Label"},
                                               {3, "BRT Side Logos"},
                                               {3, "BRT Rear Lamps"},
                                               {1, "Solo Clear"}}}};

// The dynamic controls the shipped mapping of each type links.
Controls touchScreen() {
  Controls controls;
  for (int n = 1; n <= 16; ++n) {
    controls.emplace_back(0, "Tactronix Button " + std::to_string(n));
    controls.emplace_back(3, "Tactronix Knob " + std::to_string(n));
    controls.emplace_back(6, "Tactronix Knob " + std::to_string(n));
  }
  return controls;
}
Controls dynamicControls(const std::wstring& type) {
  Controls controls;
  if (type == L"Input" || type == L"Bus" || type == L"Master" || type == L"VCA" || type == L"Matrix" ||
      type == L"Reverix" || type == L"DynamicEQ" || type == L"Graphic EQ")
    controls = touchScreen();
  if (type == L"Input" || type == L"Bus")
    controls.insert(controls.end(), {{3, "PanBal"}, {2, "PanBal"}, {6, "PanBal"}});
  if (type == L"Input") controls.insert(controls.end(), {{3, "Input Gain"}, {2, "Input Gain"}, {6, "Input Gain"}});
  if (type == L"Input" || type == L"Bus" || type == L"Master" || type == L"VCA") controls.emplace_back(7, "FaderHalo");
  if (type == L"Monitor") controls.emplace_back(3, "Solo Trim");
  return controls;
}

std::wstring type(zelk::GenericItem& item, const char* attribute) {
  const zelk::Attribute* found = item.getAttributes().lookup(attribute);
  return found != nullptr ? found->getValueAsString() : std::wstring();
}

zelk::Attribute* valueOf(zelk::GenericItem& item, std::size_t collection, const std::string& name) {
  zelk::GenericCollection& controls = item.getCollection(collection);
  for (std::size_t i = 0; i < controls.getCount(); ++i) {
    if (controls.getAt(i).getName() == name) return &controls.getAt(i).getAttributes().find("Value");
  }
  return nullptr;
}

zelk::Attribute& muteOf(mixer::Channel& channel, const char* attribute) {
  return channel.functions().find("Fader").parameters().find("Mute").getAttributes().find(attribute);
}

class MapLogicModels {
 public:
  explicit MapLogicModels(const zelktest::StartedModel& model) : model_(model), host_(&model.host()) {}
  void setUp() {
    plugin_ = dynamic_cast<maplogic::ZelkMapLogic*>(host_->getPlugin(L"MapLogic"));
    ASSERT_NE(plugin_, nullptr) << "MapLogic did not start";
    mixer_ = &dynamic_cast<mixer::ZelkMixer&>(*host_->getPlugin(L"Mixer")).mixer();
    desk_ = &dynamic_cast<virtualdesk::ZelkVirtualDesk&>(*host_->getPlugin(L"VirtualDesk")).virtualDesk();
  }

  void checkOrder();
  void checkLinks();
  // Setting strip 3's fader sets channel 3's level to the "Gain" table's
  // value; a level change moves the motor.
  void checkFaderRoad();
  // The control bay's brightness knob steps its status value by 4 ticks.
  void checkBrightnessKnob();
  // Every dynamic control has its link and arrays of one element per bay.
  void checkDynamicLinks();
  // A bus name written into element 0 of an input's touch-screen key binds
  // that element to the bus key; element 1 stays unbound.
  void checkBusKey();
  // Every input and bus channel has its channel link, every VCA its VCA
  // link; input 5 under "3 VCA" follows the VCA's fader and sends; the mute
  // key and a mute group act.
  void checkMuteAndVcaLogic();
  // Held for 1300 ms (the events service's own timer), "Mute All Outputs"
  // switches on.
  void checkHoldingMuteAllOutputs();

 private:
  mixer::Channel& channel(const std::string& name) { return mixer_->channels().find(name); }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  maplogic::ZelkMapLogic* plugin_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

void MapLogicModels::checkOrder() {
  const std::vector<std::wstring> order = host_->loadedPlugins();
  const auto position = [&](const wchar_t* name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  for (const wchar_t* neighbour : {L"Mixer", L"Tables", L"Xml", L"VirtualDesk", L"Status", L"Events",
                                   L"ChannelGrouping", L"Isolation", L"Selection"}) {
    EXPECT_LT(position(neighbour), position(L"MapLogic")) << plat::toUtf8(neighbour);
  }
  if (host_->getPlugin(L"RizeDuzuvu") != nullptr) {
    EXPECT_LT(position(L"RizeDuzuvu"), position(L"MapLogic"));
  }
}

void MapLogicModels::checkLinks() {
  maplogic::MapLogic& service = plugin_->mapLogic();
  ASSERT_NE(service.stripMappings(), nullptr);
  const maplogic::LinkTable& strips = service.stripMappings()->linkTable();
  std::size_t expected = 0;
  std::map<std::wstring, std::size_t> perType;
  for (std::size_t i = 0; i < desk_->strips().getCount(); ++i) {
    mixer::Channel& paired = mixer_->channels().getAt(i);
    zelk::GenericItem& strip = desk_->strips().getAt(i);
    const std::wstring channelType = type(paired, "Type");
    Controls controls;
    if (const auto found = kStrips.find(channelType); found != kStrips.end()) controls = found->second;
    if (channelType == L"Input") {
      // The send knobs of the buses this model has.
      const mixer::Function* assign = paired.functions().lookup("Assign");
      for (int bus = 1; bus <= 16; ++bus) {
        const std::string name = std::to_string(bus) + " Bus Send Level";
        if (assign != nullptr && assign->parameters().lookup(name) != nullptr) controls.emplace_back(3, name);
      }
    }
    for (const auto& [collection, name] : controls) {
      zelk::Attribute* value = valueOf(strip, collection, name);
      ASSERT_NE(value, nullptr) << paired.getName() << ": " << name;
      EXPECT_TRUE(strips.holds(*value)) << paired.getName() << ": " << name;
    }
    expected += controls.size();
    perType[channelType] += controls.size();
  }
  EXPECT_EQ(strips.size(), expected);
  EXPECT_GT(perType[L"Input"], 0u);

  const maplogic::LinkTable& effects = service.effectMappings()->linkTable();
  expected = 0;
  for (std::size_t i = 0; i < desk_->effects().getCount(); ++i) {
    mixer::Effect& paired = mixer_->effects().getAt(i);
    zelk::GenericItem& effect = desk_->effects().getAt(i);
    const Controls controls = effectControls(type(paired, "Type"));
    for (const auto& [collection, name] : controls) {
      zelk::Attribute* value = valueOf(effect, collection, name);
      ASSERT_NE(value, nullptr) << paired.getName() << ": " << name;
      EXPECT_TRUE(effects.holds(*value)) << paired.getName() << ": " << name;
    }
    expected += controls.size();
  }
  EXPECT_EQ(effects.size(), expected);

  const maplogic::LinkTable& bays = service.bayMappings()->linkMap();
  expected = 0;
  for (std::size_t i = 0; i < desk_->bays().getCount(); ++i) {
    zelk::GenericItem& bay = desk_->bays().getAt(i);
    const auto found = kBays.find(type(bay, "Bay Type"));
    if (found == kBays.end()) continue;
    for (const auto& [collection, name] : found->second) {
      zelk::Attribute* value = valueOf(bay, collection, name);
      ASSERT_NE(value, nullptr) << bay.getName() << ": " << name;
      EXPECT_TRUE(bays.holds(*value)) << bay.getName() << ": " << name;
    }
    expected += found->second.size();
  }
  EXPECT_EQ(bays.size(), expected);
  // The Ke1's bays are of other types; every other model has a control bay.
  if (!model_.is(L"Ke1")) {
    EXPECT_GT(bays.size(), 0u);
  }
}

void MapLogicModels::checkFaderRoad() {
  zelk::Attribute* fader = host_->getAttribute("VirtualDesk\\Strips\\3\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(fader, nullptr);
  zelk::Attribute& level =
      channel("3").functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue");
  const tables::Table& gain =
      *dynamic_cast<tables::ZelkTables&>(*host_->getPlugin(L"Tables")).tables().getTable("Gain");
  fader->setValue(std::int32_t{150});
  EXPECT_EQ(level.getValueAsDouble(), gain.getValueAsDouble(150));
  // The motor shows the channel's own level, whatever its VCAs add.
  zelk::Attribute* motor = host_->getAttribute("VirtualDesk\\Strips\\3\\Motors\\Level\\Attributes\\Value");
  ASSERT_NE(motor, nullptr);
  channel("3").functions().find("Fader").parameters().find("Level").getAttributes().find("Value").setValue(
      gain.getValueAsDouble(40));
  EXPECT_EQ(motor->getValueAsLong(), 40);
}

void MapLogicModels::checkBrightnessKnob() {
  zelk::Attribute* leds =
      host_->getAttribute("Status\\Categories\\Desk\\Parameters\\Brightness Settings\\Attributes\\BRT LEDs");
  ASSERT_NE(leds, nullptr);
  zelk::Attribute* knob = nullptr;
  for (std::size_t i = 0; i < desk_->bays().getCount() && knob == nullptr; ++i) {
    virtualdesk::Bay& bay = desk_->bays().getAt(i);
    if (type(bay, "Bay Type") == L"Rovudivado") knob = valueOf(bay, 3, "BRT LEDs");
  }
  ASSERT_NE(knob, nullptr);
  leds->setValue(std::int32_t{3});
  for (int tick = 0; tick < 4; ++tick)
    knob->setValue(std::int32_t{1});
  EXPECT_EQ(leds->getValueAsLong(), 4);
  for (int tick = 0; tick < 8; ++tick)
    knob->setValue(std::int32_t{-1});
  EXPECT_EQ(leds->getValueAsLong(), 2);
}

void MapLogicModels::checkDynamicLinks() {
  maplogic::MapLogic& service = plugin_->mapLogic();
  ASSERT_NE(service.definitions(), nullptr);
  const std::size_t bays = desk_->bays().getCount();
  ASSERT_GT(bays, 0u);
  const auto check = [&](zelk::GenericItem& item, const std::wstring& type,
                         const maplogic::DynamicLinkMap& links) -> std::size_t {
    std::size_t count = 0;
    for (const auto& [collection, name] : dynamicControls(type)) {
      zelk::Attribute* value = valueOf(item, collection, name);
      if (value == nullptr) continue;  // a template without this control
      ++count;
      EXPECT_TRUE(links.holds(*value)) << item.getName() << ": " << name;
      EXPECT_EQ(value->getValueAsLongArray().size(), bays) << item.getName() << ": " << name;
      zelk::Attributes& attributes = item.getCollection(collection).find(name).getAttributes();
      const zelk::Attribute* names =
          attributes.lookup(collection == 1 || collection == 2 || collection == 5 ? "Source" : "Destination");
      EXPECT_NE(names, nullptr) << item.getName() << ": " << name;
      if (names != nullptr) {
        EXPECT_EQ(names->getValueAsStringArray().size(), bays) << item.getName() << ": " << name;
      }
    }
    return count;
  };
  std::size_t expected = 0;
  for (std::size_t i = 0; i < desk_->strips().getCount(); ++i)
    expected += check(desk_->strips().getAt(i), type(mixer_->channels().getAt(i), "Type"),
                      service.stripMappings()->dynamicLinkMap());
  EXPECT_EQ(service.stripMappings()->dynamicLinkMap().size(), expected);
  EXPECT_GT(expected, 0u);
  expected = 0;
  for (std::size_t i = 0; i < desk_->effects().getCount(); ++i)
    expected += check(desk_->effects().getAt(i), type(mixer_->effects().getAt(i), "Type"),
                      service.effectMappings()->dynamicLinkMap());
  EXPECT_EQ(service.effectMappings()->dynamicLinkMap().size(), expected);
}

void MapLogicModels::checkBusKey() {
  // The first input channel and the highest bus up to 12 it is assigned to.
  mixer::Channel* input = nullptr;
  std::size_t strip = 0;
  for (; strip < mixer_->channels().getCount() && input == nullptr; ++strip) {
    if (type(mixer_->channels().getAt(strip), "Type") == L"Input") input = &mixer_->channels().getAt(strip);
  }
  ASSERT_NE(input, nullptr);
  --strip;
  mixer::Parameters& assign = input->functions().find("Assign").parameters();
  std::string bus;
  for (int n = 12; n >= 1 && bus.empty(); --n) {
    if (assign.lookup(std::to_string(n) + " Bus On/Off") != nullptr) bus = std::to_string(n) + " Bus On/Off";
  }
  ASSERT_FALSE(bus.empty());
  zelk::Attributes& parameter = assign.find(bus).getAttributes();
  ASSERT_EQ(parameter.find("Valid").getValueAsLong(), 1) << bus;
  // The bus on/off link adds "Control" and turns its presses into "Value";
  // where it is not built, the test stands in for its attribute.
  const bool busLink = parameter.contains("Control");
  zelk::Attribute& control = busLink ? parameter.find("Control") : parameter.add("Control", std::int32_t{0});
  zelk::Attribute& on = parameter.find("Value");
  const std::int32_t before = on.getValueAsLong();

  zelk::Attributes& key = desk_->strips().getAt(strip).buttons().find("Tactronix Button 1").getAttributes();
  key.find("Destination").setValueAt(0, plat::fromUtf8(bus));
  key.find("Value").setValueAt(0, std::int32_t{1});
  EXPECT_EQ(control.getValueAsLong(), 1) << bus;
  if (busLink) {
    EXPECT_EQ(on.getValueAsLong(), before == 0 ? 1 : 0) << bus;
  }
  key.find("Value").setValueAt(0, std::int32_t{0});
  EXPECT_EQ(control.getValueAsLong(), 0);
  key.find("Value").setValueAt(1, std::int32_t{1});  // element 1 is bound to nothing
  EXPECT_EQ(control.getValueAsLong(), 0);
  key.find("Destination").setValueAt(0, std::wstring());
}

void MapLogicModels::checkMuteAndVcaLogic() {
  std::size_t vcas = 0;
  for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
    mixer::Channel& paired = mixer_->channels().getAt(i);
    const std::wstring channelType = type(paired, "Type");
    if (channelType == L"Input" || channelType == L"Bus") {
      // The channel link's mute link and fader slave added their attributes.
      EXPECT_TRUE(paired.functions().find("Fader").parameters().find("Mute").getAttributes().contains("VCA Mute"))
          << paired.getName();
      EXPECT_TRUE(paired.functions().find("Fader").parameters().find("Level").getAttributes().contains("VCA Offsets"))
          << paired.getName();
    } else if (channelType == L"VCA") {
      ++vcas;
      const zelk::Attribute* halo =
          desk_->strips().getAt(i).faderHalos().find("FaderHalo").getAttributes().lookup("Destination");
      ASSERT_NE(halo, nullptr) << paired.getName();
      ASSERT_FALSE(halo->getValueAsStringArray().empty()) << paired.getName();
      EXPECT_EQ(halo->getValueAsStringArray()[0], vcas <= 8 ? L"VCA 1-8" : L"VCA 9-16") << paired.getName();
    }
  }
  EXPECT_EQ(vcas, model_.is(L"Ke1") ? 8u : 16u);

  // Input 5 under VCA 3: the VCA's fader and first send move its own.
  mixer::Channel& input = channel("5");
  mixer::Channel& vca = channel("3 VCA");
  zelk::Attribute& level =
      input.functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue");
  zelk::Attribute& own = input.functions().find("Fader").parameters().find("Level").getAttributes().find("Value");
  own.setValue(-10.0);
  input.getAttributes().find("VCA Assign").setValue(std::int32_t{1 << 2});
  vca.functions().find("Fader").parameters().find("Level").getAttributes().find("Value").setValue(-5.0);
  EXPECT_DOUBLE_EQ(level.getValueAsDouble(), -15.0);
  mixer::Parameter& send = input.functions().find("Assign").parameters().find("1 Bus Send Level");
  send.getAttributes().find("Value").setValue(-20.0);
  vca.functions().find("Assign").parameters().find("1 Bus Send Level").getAttributes().find("Value").setValue(6.0);
  EXPECT_DOUBLE_EQ(send.getAttributes().find("AudioValue").getValueAsDouble(), -14.0);
  // The VCA's mute mutes its member through "VCA Mute".
  muteOf(vca, "AudioValue").setValue(std::int32_t{1});
  EXPECT_EQ(muteOf(input, "VCA Mute").getValueAsLong(), 4);
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 1);
  input.getAttributes().find("VCA Assign").setValue(std::int32_t{0});
  EXPECT_EQ(muteOf(input, "VCA Mute").getValueAsLong(), 0);
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 0);
  EXPECT_DOUBLE_EQ(level.getValueAsDouble(), -10.0);

  // The strip's mute key toggles the mute and its lamp.
  zelk::GenericItem& strip = desk_->strips().getAt(4);
  zelk::Attribute* key = valueOf(strip, 0, "Mute");
  zelk::Attribute* lamp = valueOf(strip, 1, "Mute");
  ASSERT_NE(key, nullptr);
  ASSERT_NE(lamp, nullptr);
  key->setValue(std::int32_t{1});
  EXPECT_EQ(muteOf(input, "Value").getValueAsLong(), 1);
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(lamp->getValueAsLong(), 0);
  key->setValue(std::int32_t{0});
  key->setValue(std::int32_t{1});
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 0);
  EXPECT_EQ(lamp->getValueAsLong(), 1);

  // Mute group 2 mutes its member through "Mute Group Mute".
  zelk::Attribute& group2 = mixer_->systemModules()
                                .find("Mute Groups")
                                .parameters()
                                .find("Mute Group Master 2")
                                .getAttributes()
                                .find("AudioValue");
  input.getAttributes().find("Mute Group Assign").setValue(std::int32_t{2});
  zelk::Attribute* master =
      host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Mute Group Master 2\\Attributes\\Value");
  if (master != nullptr) {
    master->setValue(std::int32_t{1});
  } else {
    group2.setValue(std::int32_t{1});  // the Ke1 has no control bay with the key
  }
  EXPECT_EQ(group2.getValueAsLong(), 1);
  EXPECT_EQ(muteOf(input, "Mute Group Mute").getValueAsLong(), 2);
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(valueOf(strip, 1, "External Mute")->getValueAsLong(), 1);
  group2.setValue(std::int32_t{0});
  EXPECT_EQ(muteOf(input, "AudioValue").getValueAsLong(), 0);
}

void MapLogicModels::checkHoldingMuteAllOutputs() {
  // The logic rules then mute the outputs through "Mute All Outputs Mute",
  // as set here by hand.
  zelk::Attribute* hold =
      host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Mute All Outputs\\Attributes\\Value");
  zelk::Attribute* on =
      host_->getAttribute("Status\\Categories\\Desk\\Parameters\\Mute All Outputs\\Attributes\\Value");
  ASSERT_NE(hold, nullptr);
  ASSERT_NE(on, nullptr);
  hold->setValue(std::int32_t{2});
  EXPECT_TRUE(zelktest::pumpUntil([on] { return on->getValueAsLong() == 1; }, std::chrono::seconds(5)));
  mixer::Channel& output = channel("Mix L");
  muteOf(output, "Mute All Outputs Mute").setValue(std::int32_t{1});
  EXPECT_EQ(muteOf(output, "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(muteOf(output, "Value").getValueAsLong(), 0);
  hold->setValue(std::int32_t{0});
  hold->setValue(std::int32_t{1});
  EXPECT_EQ(on->getValueAsLong(), 0);
}

// What the start builds first; then what presses keys, moves faders and
// assigns VCAs and mute groups (its changes stay), in the last phase.
using Check = zelktest::ModelCheckOf<MapLogicModels>;
constexpr auto kLast = zelktest::ModelCheckPhase::last;
const zelktest::ModelChecks<MapLogicModels> kMapLogicChecks{
    "MapLogic",
    {
        Check{"StartsAfterItsNeighbours", &MapLogicModels::checkOrder},
        Check{"LinksEveryStripEffectAndBay", &MapLogicModels::checkLinks},
        Check{"DynamicLinksHaveAnElementPerBay", &MapLogicModels::checkDynamicLinks},
        Check{"AFaderReachesTheMixerAndTheMixerTheMotor", &MapLogicModels::checkFaderRoad, {L"Di6", L"Ke1"}, kLast},
        Check{"TheBrightnessKnobStepsItsStatusValue", &MapLogicModels::checkBrightnessKnob, {L"Di6"}, kLast},
        Check{"ABusNameBindsATouchScreenKey", &MapLogicModels::checkBusKey, {}, kLast},
        Check{"MuteAndVcaLogic", &MapLogicModels::checkMuteAndVcaLogic, {}, kLast},
        Check{"HoldingMuteAllOutputsSwitchesItOn", &MapLogicModels::checkHoldingMuteAllOutputs, {L"Di6"}, kLast},
    }};

}  // namespace maplogic_models
