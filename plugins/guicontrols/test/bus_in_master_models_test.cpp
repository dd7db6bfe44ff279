// The control bay's bus-in-master screen on every model with the shipped
// tree: each control bay places the bay channel's fields (its dynamic-EQ
// overview on the models with dynamic-EQ units), the master
// outputs with their equaliser, graphic-equaliser and dynamics fields, the
// master link marks and the bus band where they stand (the bus overview of
// 32 or 24 buses by model), no fader bay shows the screen, and the control
// types read the bay's own selection, the master channels' attributes, their
// graphic equalisers' bands, the screen's link set-up and the constants of
// their ids; the effect fields of the bay and of the overview column read
// the effects units and dynamic-EQ units the model has (checks of the
// program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/model_checks.h"

namespace bus_in_master_models {

struct Placement {
  std::string name;
  std::string type;
  zelk::LongArray positionAndSize;

  bool operator==(const Placement&) const = default;
};

void PrintTo(const Placement& placement, std::ostream* out) {
  *out << placement.name << " (" << placement.type << ") at";
  for (std::int32_t value : placement.positionAndSize)
    *out << " " << value;
}

// The fields in the order the screen places them; "%buses%" is the bus
// overview's definition of the model, "%dynamics%" the channel's dynamics.
const Placement kPlacements[] = {
    {"BusOverview", "%buses%", {100, 15, 200, 75}},
    {"InputOverview", "InputOverviewRovudivAdo", {0, 15, 100, 45}},
    {"PanOverview", "PanOverviewRovudivAdo", {0, 60, 100, 42}},
    {"BusPanOverview", "BusPanOverviewRovudivAdo", {300, 15, 100, 75}},
    {"EQCurveBus", "EQCurveBusRovudivAdo", {0, 115, 100, 75}},
    {"GEQBus", "GEQBusRovudivAdo", {100, 115, 100, 75}},
    {"DynamicsCurveBus", "%dynamics%", {200, 115, 100, 75}},
    {"FXBus", "FXBusRovudivAdo", {300, 115, 75, 75}},
    {"DEQOverviewBus", "%deq%", {0, 215, 100, 75}},
    {"MixLBalanceOverview", "MixLBalanceOverviewRovudivAdo", {700, 15, 100, 75}},
    {"MixRBalanceOverview", "MixRBalanceOverviewRovudivAdo", {700, 115, 100, 75}},
    {"MixCPanOverview", "MixCPanOverviewRovudivAdo", {700, 215, 100, 75}},
    {"EQCurveMixL", "EQCurveMixL", {400, 15, 100, 75}},
    {"GEQCurveMixL", "GEQCurveMixL", {500, 15, 100, 75}},
    {"DynamicsCurveMixL", "DynamicsCurveMixL", {600, 15, 100, 75}},
    {"EQCurveMixR", "EQCurveMixR", {400, 115, 100, 75}},
    {"GEQCurveMixR", "GEQCurveMixR", {500, 115, 100, 75}},
    {"DynamicsCurveMixR", "DynamicsCurveMixR", {600, 115, 100, 75}},
    {"EQCurveMixC", "EQCurveMixC", {400, 215, 100, 75}},
    {"GEQCurveMixC", "GEQCurveMixC", {500, 215, 100, 75}},
    {"DynamicsCurveMixC", "DynamicsCurveMixC", {600, 215, 100, 75}},
    {"MasterEQLinkMixLR", "MasterEQLinkMixLR", {400, 90, 100, 25}},
    {"MasterEQLinkMixC", "MasterEQLinkMixC", {400, 190, 100, 25}},
    {"MasterGEQLinkMixLR", "MasterGEQLinkMixLR", {500, 90, 100, 25}},
    {"MasterGEQLinkMixC", "MasterGEQLinkMixC", {500, 190, 100, 25}},
    {"MasterDynamicsLinkMixLR", "MasterDynamicsLinkMixLR", {600, 90, 100, 25}},
    {"MasterFXLinkMixLR", "MasterFXLinkMixLR", {700, 90, 75, 25}},
    {"BusLinkOverview", "BusLinkOverview", {0, 295, 800, 12}},
};
// The models whose bus overview shows 24 buses (Ke1 among them), and those
// whose buses have a gate.
const std::set<std::string> k24Buses = {"Ke1", "Ke1k", "De2d", "Ke3k"};
const std::set<std::string> kBusGates = {"Ke5k", "Ke7k"};
// The models with eight effects units (the others have four), and the
// dynamic-EQ units of each model that has them.
const std::set<std::string> kEightEffects = {"Ta2", "Ru2r", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"};
const std::map<std::string, int> kDynamicEqs = {{"Ke1k", 8}, {"De2d", 8}, {"Ke3k", 8}, {"Ke5k", 16}, {"Ke7k", 16}};

// A property that reads an attribute of the bay showing the control.
struct BayBinding {
  const char* type;
  const char* id;
  const char* attribute;
};
const BayBinding kBayBindings[] = {
    {"%buses%", "2", "Busses 1-16 Selected"},
    {"%buses%", "3", "Busses 17-32 Selected"},
    {"InputOverviewRovudivAdo", "23", "Input Selected"},
    {"InputOverviewWirelessRovudivAdo", "23", "Input Selected"},
    {"InputOverviewWirelessRovudivAdo SHURE", "23", "Input Selected"},
    {"InputOverviewWirelessRovudivAdo SENNHEISER", "23", "Input Selected"},
    {"PanOverviewRovudivAdo", "21", "Pan Selected"},
    {"BusPanOverviewRovudivAdo", "21", "Pan Selected"},
    {"EQCurveBusRovudivAdo", "41", "EQ Selected"},
    {"GEQBusRovudivAdo", "33", "GEQ Selected"},
    {"%dynamics%", "41", "Dynamics Selected"},
    {"FXBusRovudivAdo", "2", "FX Selected"},
    {"DEQOverviewRovudivAdo", "41", "DynamicEQ Selected"},
};

// A property that reads an attribute of a master channel: of a parameter of
// one of its functions, or of the function itself (parameter empty).
struct MasterBinding {
  const char* type;
  const char* id;
  const char* channel;
  const char* function;
  const char* parameter;
  const char* attribute;
};
const MasterBinding kMasterBindings[] = {
    {"MixLBalanceOverviewRovudivAdo", "2", "Mix L", "Insert", "On/Off", "AudioValue"},
    {"MixLBalanceOverviewRovudivAdo", "3", "Mix L", "Delay", "On/Off", "AudioValue"},
    {"MixRBalanceOverviewRovudivAdo", "9", "Mix R", "Bus Out", "Phase", "AudioValue"},
    {"MixCPanOverviewRovudivAdo", "2", "Mix C", "Insert", "On/Off", "AudioValue"},
    {"MasterEQLinkMixLR", "5", "Mix L", "Equalizer", "", "Link"},
    {"MasterEQLinkMixC", "5", "Mix C", "Equalizer", "", "Link"},
    {"MasterDynamicsLinkMixLR", "5", "Mix L", "Compressor/Limiter", "", "Link"},
    {"EQCurveMixL", "70", "Mix L", "Equalizer", "LF Gain", "AudioValue"},
    {"EQCurveMixL", "49", "Mix L", "Equalizer", "", "Copy"},
    {"EQCurveMixR", "53", "Mix R", "Equalizer", "HF Frequency", "AudioValue"},
    {"EQCurveMixR", "81", "Mix R", "Equalizer", "LMF On/Off", "AudioValue"},
    {"EQCurveMixC", "42", "Mix C", "Bus Out", "HPF Frequency", "AudioValue"},
    {"EQCurveMixC", "44", "Mix C", "Bus Out", "HPF On/Off", "AudioValue"},
    {"DynamicsCurveMixL", "8", "Mix L", "Compressor/Limiter", "Compressor Ratio", "AudioValue"},
    {"DynamicsCurveMixR", "44", "Mix R", "Compressor/Limiter", "", "Copy"},
    {"DynamicsCurveMixC", "9", "Mix C", "Compressor/Limiter", "Compressor Threshold", "AudioValue"},
};

// A constant: text for a string constant, else the long it holds.
struct Constant {
  const char* type;
  const char* id;
  const char* text;
  std::int32_t value;
};
const Constant kConstants[] = {
    {"%buses%", "16", nullptr, 1},
    {"PanOverviewRovudivAdo", "1", nullptr, 0},
    {"MixLBalanceOverviewRovudivAdo", "1", "Balance", 0},
    {"MixRBalanceOverviewRovudivAdo", "1", "Balance", 0},
    {"MixCPanOverviewRovudivAdo", "1", "Pan", 0},
    {"MasterEQLinkMixLR", "1", "Black", 0},
    {"MasterEQLinkMixLR", "4", nullptr, 1},
    {"MasterEQLinkMixC", "4", nullptr, 2},
    {"MasterGEQLinkMixC", "4", nullptr, 2},
    {"MasterFXLinkMixLR", "5", nullptr, 1},
    {"BusLinkOverview", "1", "Patch Out", 0},
    {"BusLinkOverview", "2", nullptr, 0},
    {"BusLinkOverview", "11", "TCX Red Strip 800", 0},
    {"BusLinkOverview", "12", nullptr, 1},
    {"EQCurveMixC", "87", "EQCurveMixC", 0},
    {"DynamicsCurveMixL", "23", nullptr, 0},
    {"DynamicsCurveMixL", "24", nullptr, 0},
    {"DynamicsCurveMixL", "26", nullptr, 0},
    {"DynamicsCurveMixC", "47", nullptr, 56},
    {"DynamicsCurveBusRovudivAdo", "23", nullptr, 0},
    {"%dynamics%", "24", nullptr, 0},
    {"%dynamics%", "26", nullptr, 0},
    {"DEQOverviewRovudivAdo", "28", "Pelmar Logo ON", 0},
    {"DEQOverviewRovudivAdo", "29", "Pelmar Logo OFF", 0},
    {"DEQOverviewRovudivAdo", "36", nullptr, 51},
    {"DEQOverviewRovudivAdo", "37", nullptr, 32},
};

// The value table a property's value passes through.
struct Conversion {
  const char* type;
  const char* id;
  const char* table;
};
const Conversion kConversions[] = {
    {"InputOverviewRovudivAdo", "52", "CorvelWirelessGainLevel"},
    {"InputOverviewWirelessRovudivAdo", "52", "WirelessMicGainLevel"},
    {"InputOverviewWirelessRovudivAdo SHURE", "52", "WirelessMicGainLevel"},
    {"InputOverviewRovudivAdo", "3", "GUIMicGainLevel"},
    {"PanOverviewRovudivAdo", "5", "GUIPanControl"},
    {"FXBusRovudivAdo", "21", "Effects Abbreviation Large"},
    {"FXBusRovudivAdo", "24", "Effects Abbreviation Large"},
};

// Ids a definition leaves to the control's own default.
struct Unbound {
  const char* type;
  std::vector<int> ids;
};
const Unbound kUnbound[] = {
    {"%buses%", {1}},
    {"InputOverviewRovudivAdo", {22}},
    {"InputOverviewWirelessRovudivAdo", {22}},
    {"InputOverviewWirelessRovudivAdo SHURE", {22}},
    {"InputOverviewWirelessRovudivAdo SENNHEISER", {22}},
    {"PanOverviewRovudivAdo", {20}},
    {"BusPanOverviewRovudivAdo", {20, 32, 33, 34, 35, 36, 37, 38, 39, 48}},
    {"MixLBalanceOverviewRovudivAdo", {4, 5, 6, 7, 8, 10, 20, 32, 39, 42, 45}},
    {"MixCPanOverviewRovudivAdo", {4, 5, 6, 7, 8, 10, 20, 32, 39, 42, 45}},
    {"BusLinkOverview", {4, 5, 8, 10, 13, 14, 20, 27}},
    {"EQCurveMixL", {3, 40, 43, 45}},
    {"EQCurveMixC", {3, 40, 43, 45}},
    {"GEQCurveMixR", {32}},
    {"DynamicsCurveMixR", {3, 13, 27, 28, 40, 43}},
    {"EQCurveBusRovudivAdo", {40, 43, 45, 47}},
    {"GEQBusRovudivAdo", {32, 37}},
    {"DynamicsCurveBusRovudivAdo", {13, 27, 28, 40, 43}},
    {"%dynamics%", {28, 40}},
    {"FXBusRovudivAdo", {1, 3, 29, 30, 37}},
    {"DEQOverviewRovudivAdo", {2, 4, 5, 6, 7, 40}},
};

// The master outputs' graphic equalisers and the screen's link set-up that
// the master fields of the equalisers show.
const char* const kMasters[] = {"Mix L", "Mix R", "Mix C"};
struct LinkSetUp {
  const char* type;
  const char* id;
};
const LinkSetUp kLinkSetUps[] = {
    {"EQCurveMixL", "47"},  {"EQCurveMixR", "47"},  {"EQCurveMixC", "47"},
    {"GEQCurveMixL", "37"}, {"GEQCurveMixR", "37"}, {"GEQCurveMixC", "37"},
};

class BusInMasterOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  explicit BusInMasterOnEveryModel(const zelktest::StartedModel& model)
      : ScreenChecks(model),
        model_(model.model()),
        buses_(k24Buses.count(plat::toUtf8(model.model())) != 0 ? "BusOverview 24 RovudivAdo"
                                                                : "BusOverview 32 RovudivAdo"),
        dynamics_(kBusGates.count(plat::toUtf8(model.model())) != 0 ? "DynamicsCurveBusWithGateRovudivAdo"
                                                                    : "DynamicsCurveBusRovudivAdo"),
        effects_(kEightEffects.count(plat::toUtf8(model.model())) != 0 ? 8 : 4),
        dynamicEqs_(kDynamicEqs.count(plat::toUtf8(model.model())) != 0 ? kDynamicEqs.at(plat::toUtf8(model.model()))
                                                                        : 0) {}
  void setUp() {
    ASSERT_NO_FATAL_FAILURE(findDoors());
    mixer_ = mixer::findMixer(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_EQ(screens_->bays().getCount(), desk_->bays().getCount());
  }

  void everyControlBayPlacesTheFieldsWhereTheyStand() {
    std::vector<Placement> expected;
    for (const Placement& placement : kPlacements)
      if (placement.type != "%deq%" || dynamicEqs_ != 0)
        expected.push_back({placement.name, typeOf(placement.type.c_str()), placement.positionAndSize});
    std::size_t controlBays = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const std::wstring bayType = desk_->bays().getAt(b).getAttributes().find("Bay Type").getValueAsString();
      SCOPED_TRACE(bay.getName() + " (" + plat::toUtf8(bayType) + ")");
      const graphicalui::Screen* screen = bay.screens().lookup("BusInMaster");
      if (bayType.find(L"Rovudivado") == std::wstring::npos) {
        EXPECT_EQ(screen, nullptr) << "a fader bay shows the master section";
        continue;
      }
      ++controlBays;
      ASSERT_NE(screen, nullptr);
      std::vector<Placement> placed;
      std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen->controls().iterator());
      for (; !each->atEnd(); each->next()) {
        const zelk::Attributes& attributes = each->current()->getAttributes();
        placed.push_back({each->current()->getName(), plat::toUtf8(attributes.find("ControlName").getValueAsString()),
                          attributes.find("PositionAndSize").getValueAsLongArray()});
        EXPECT_NE(types_->controlTypes().lookup(placed.back().type), nullptr) << placed.back().type;
      }
      EXPECT_EQ(placed, expected);
    }
    EXPECT_EQ(controlBays, 1U);
  }

  // The bay's fields read the selection of the bay that shows them, bay by bay.
  void theBaysFieldsReadTheBaysSelection() {
    for (const BayBinding& binding : kBayBindings) {
      const std::string type = typeOf(binding.type);
      SCOPED_TRACE(type + " id " + binding.id);
      const zelk::Attribute* list = bound(type, binding.id, "AttributeReferencesPerScreensBay");
      ASSERT_NE(list, nullptr);
      const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
      ASSERT_EQ(entries.size(), screens_->bays().getCount());
      for (std::size_t b = 0; b < entries.size(); ++b) {
        const zelk::Attribute* own = screens_->bays().getAt(b).getAttributes().lookup(binding.attribute);
        EXPECT_EQ(entries[b], own != nullptr ? zelk::ItemReference(own->getReference()) : zelk::ItemReference())
            << screens_->bays().getAt(b).getName();
      }
    }
  }

  // Each master's graphic-equaliser field reads the thirty bands, the switch
  // and the algorithm of that master's own graphic equaliser, band k at id k;
  // the bay's field has one entry per bus, bus n's at n - 1.
  void theGraphicEqualisersReadTheirBands() {
    std::vector<const mixer::Effect*> buses;
    for (std::size_t c = 0; c < mixer_->channels().getCount(); ++c) {
      const mixer::Channel& channel = mixer_->channels().getAt(c);
      if (channel.getAttributes().find("Type").getValueAsString() == L"Bus")
        buses.push_back(&mixer_->effects().find(std::to_string(buses.size() + 1) + " Bus Graphic Equalizer"));
    }
    ASSERT_FALSE(buses.empty());
    for (const char* id : {"1", "30", "34"}) {
      const zelk::Attribute* list = bound("GEQBusRovudivAdo", id, "AttributeReferencesPerGEQ");
      ASSERT_NE(list, nullptr);
      const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
      ASSERT_EQ(entries.size(), buses.size()) << "id " << id;
      const std::string parameter = std::string(id) == "34" ? "On/Off" : std::string(id) + " Band";
      for (std::size_t n = 0; n < buses.size(); ++n)
        EXPECT_EQ(entries[n], zelk::ItemReference(buses[n]
                                                      ->functions()
                                                      .find("Graphic EQ +15/-15")
                                                      .parameters()
                                                      .find(parameter)
                                                      .getAttributes()
                                                      .find("AudioValue")
                                                      .getReference()))
            << "id " << id << ", bus " << n + 1;
    }
    for (const char* master : kMasters) {
      const std::string type = "GEQCurve" + std::string(master).erase(3, 1);
      SCOPED_TRACE(type);
      const mixer::Effect& effect = mixer_->effects().find(std::string(master) + " Graphic Equalizer");
      const mixer::Function& bands = effect.functions().find("Graphic EQ +15/-15");
      for (int k = 1; k <= 30; ++k) {
        const zelk::Attribute* reference = bound(type, std::to_string(k), "AttributeReference");
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(
            reference->getValueAsItemReference(),
            zelk::ItemReference(
                bands.parameters().find(std::to_string(k) + " Band").getAttributes().find("AudioValue").getReference()))
            << "band " << k;
      }
      const zelk::Attribute* on = bound(type, "34", "AttributeReference");
      ASSERT_NE(on, nullptr);
      EXPECT_EQ(
          on->getValueAsItemReference(),
          zelk::ItemReference(bands.parameters().find("On/Off").getAttributes().find("AudioValue").getReference()));
      const zelk::Attribute* algorithm = bound(type, "35", "AttributeReference");
      ASSERT_NE(algorithm, nullptr);
      EXPECT_EQ(algorithm->getValueAsItemReference(),
                zelk::ItemReference(effect.getAttributes().find("Algorithm").getReference()));
    }
  }

  // The master equalisers' white box follows the "Link Setup Active" of the
  // screen showing them: the control bay's entry is its screen's attribute,
  // the fader bays (which lack the screen) have none.
  void theMasterEqualisersShowTheScreensLinkSetUp() {
    for (const LinkSetUp& link : kLinkSetUps) {
      SCOPED_TRACE(std::string(link.type) + " id " + link.id);
      const zelk::Attribute* list = bound(link.type, link.id, "AttributeReferencesPerScreensBay");
      ASSERT_NE(list, nullptr);
      const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
      ASSERT_EQ(entries.size(), screens_->bays().getCount());
      std::size_t shown = 0;
      for (std::size_t b = 0; b < entries.size(); ++b) {
        const graphicalui::Screen* screen = screens_->bays().getAt(b).screens().lookup("BusInMaster");
        const zelk::Attribute* own = screen != nullptr ? screen->getAttributes().lookup("Link Setup Active") : nullptr;
        if (screen != nullptr) {
          ++shown;
          EXPECT_NE(own, nullptr) << "the screen lacks its link set-up";
        }
        EXPECT_EQ(entries[b], own != nullptr ? zelk::ItemReference(own->getReference()) : zelk::ItemReference())
            << screens_->bays().getAt(b).getName();
      }
      EXPECT_EQ(shown, 1U);
    }
  }

  // The master fields read their own channel, and the constants, value
  // tables and unbound ids are those of their definitions.
  void theMasterFieldsReadTheirChannels() {
    for (const MasterBinding& binding : kMasterBindings) {
      SCOPED_TRACE(std::string(binding.type) + " id " + binding.id);
      const mixer::Function& function = mixer_->channels().find(binding.channel).functions().find(binding.function);
      const zelk::Attribute& attribute =
          std::string(binding.parameter).empty()
              ? function.getAttributes().find(binding.attribute)
              : function.parameters().find(binding.parameter).getAttributes().find(binding.attribute);
      const zelk::Attribute* reference = bound(binding.type, binding.id, "AttributeReference");
      ASSERT_NE(reference, nullptr);
      EXPECT_EQ(reference->getValueAsItemReference(), zelk::ItemReference(attribute.getReference()));
    }
    for (const Constant& constant : kConstants) {
      const std::string type = typeOf(constant.type);
      SCOPED_TRACE(type + " id " + constant.id);
      const zelk::Attribute* value = bound(type, constant.id, "Constant");
      ASSERT_NE(value, nullptr);
      if (constant.text != nullptr)
        EXPECT_EQ(plat::toUtf8(value->getValueAsString()), constant.text);
      else
        EXPECT_EQ(value->getValueAsLong(), constant.value);
    }
    for (const Conversion& conversion : kConversions) {
      SCOPED_TRACE(std::string(conversion.type) + " id " + conversion.id);
      const zelk::Attribute* table = bound(conversion.type, conversion.id, "ConversionTable");
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(plat::toUtf8(table->getValueAsString()), conversion.table);
    }
    for (const Unbound& unbound : kUnbound) {
      const std::string type = typeOf(unbound.type);
      const guicontrols::ControlType* found = types_->controlTypes().lookup(type);
      ASSERT_NE(found, nullptr) << type;
      for (int id : unbound.ids)
        EXPECT_FALSE(found->properties().contains(std::to_string(id))) << type << " binds id " << id;
    }
  }

  // The effect fields read effects unit n at their ids for it (its on/off
  // and algorithm, through the abbreviations of their size), the fields of
  // the overview column its copy state too; units 5 to 8 only where the
  // model has them. The dynamic-EQ overviews read band j of dynamic-EQ unit
  // k at id 100 + 4 (k - 1) + j - 1, its isolation at 299 + k and its copy
  // state at 399 + k, for the units the model has.
  void theEffectFieldsReadTheirUnits() {
    for (const auto& [type, table] :
         {std::pair{"FX", "Effects Abbreviation Small"}, std::pair{"FXBusRovudivAdo", "Effects Abbreviation Large"}}) {
      const guicontrols::ControlType& found = types_->controlTypes().find(type);
      for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(std::string(type) + " unit " + std::to_string(n));
        const std::string on = std::to_string(10 + n), algorithm = std::to_string(20 + n);
        if (n > effects_) {
          EXPECT_FALSE(found.properties().contains(on));
          EXPECT_FALSE(found.properties().contains(algorithm));
          continue;
        }
        const zelk::Attributes& unit = mixer_->effects().find(std::to_string(n)).getAttributes();
        const zelk::Attribute* reference = bound(type, on, "AttributeReference");
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->getValueAsItemReference(), zelk::ItemReference(unit.find("On/Off").getReference()));
        reference = bound(type, algorithm, "AttributeReference");
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->getValueAsItemReference(), zelk::ItemReference(unit.find("Algorithm").getReference()));
        const zelk::Attribute* kind = bound(type, algorithm, "ConversionType");
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->getValueAsString(), L"KeyToStringValue");
        const zelk::Attribute* abbreviations = bound(type, algorithm, "ConversionTable");
        ASSERT_NE(abbreviations, nullptr);
        EXPECT_EQ(plat::toUtf8(abbreviations->getValueAsString()), table);
        if (std::string(type) == "FX") {
          reference = bound(type, std::to_string(29 + n), "AttributeReference");
          ASSERT_NE(reference, nullptr);
          EXPECT_EQ(reference->getValueAsItemReference(), zelk::ItemReference(unit.find("Copy").getReference()));
        }
      }
    }
    for (const char* type : {"DEQOverview", "DEQOverviewRovudivAdo"}) {
      const guicontrols::ControlType& found = types_->controlTypes().find(type);
      for (int k : {1, 2, 8, 9, 16}) {
        SCOPED_TRACE(std::string(type) + " dynamic-EQ unit " + std::to_string(k));
        const std::string isolation = std::to_string(299 + k), copy = std::to_string(399 + k);
        if (k > dynamicEqs_) {
          // Ke1 sees the units of the models whose lists name "Ke1k"; none resolves there.
          if (k > 8 || plat::toUtf8(model_) != "Ke1") {
            EXPECT_FALSE(found.properties().contains(copy));
          }
          continue;
        }
        const mixer::Effect& unit = mixer_->effects().find(std::to_string(k) + " DynamicEQ");
        const zelk::Attribute* reference = bound(type, copy, "AttributeReference");
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->getValueAsItemReference(),
                  zelk::ItemReference(unit.getAttributes().find("Copy").getReference()));
        EXPECT_NE(bound(type, isolation, "AttributeReference"), nullptr);
        for (int j : {1, 4}) {
          reference = bound(type, std::to_string(100 + 4 * (k - 1) + j - 1), "AttributeReference");
          ASSERT_NE(reference, nullptr);
          EXPECT_EQ(reference->getValueAsItemReference(),
                    zelk::ItemReference(unit.functions()
                                            .find("DynamicEQ")
                                            .parameters()
                                            .find("DEQ" + std::to_string(j) + " On/Off")
                                            .getAttributes()
                                            .find("AudioValue")
                                            .getReference()))
              << "band " << j;
        }
      }
    }
  }

 private:
  std::string typeOf(const char* type) const {
    if (std::string(type) == "%buses%") return buses_;
    if (std::string(type) == "%deq%") return "DEQOverviewRovudivAdo";
    return std::string(type) == "%dynamics%" ? dynamics_ : type;
  }

  // The attribute of that name of the property, or null (with a failure).
  const zelk::Attribute* bound(const std::string& type, const std::string& id, const char* name) const {
    const guicontrols::ControlType* found = types_->controlTypes().lookup(type);
    if (found == nullptr) {
      ADD_FAILURE() << "no control type " << type;
      return nullptr;
    }
    const guicontrols::Property* property = found->properties().lookup(id);
    if (property == nullptr) {
      ADD_FAILURE() << type << " has no property " << id;
      return nullptr;
    }
    const zelk::Attribute* attribute = property->getAttributes().lookup(name);
    if (attribute == nullptr) ADD_FAILURE() << type << " property " << id << " has no " << name;
    return attribute;
  }

  std::wstring model_;
  std::string buses_;
  std::string dynamics_;
  int effects_;
  int dynamicEqs_;
  mixer::Mixer* mixer_ = nullptr;
};

const zelktest::ModelChecks<BusInMasterOnEveryModel> kBusInMasterChecks{
    "BusInMaster",
    {
        {"EveryControlBayPlacesTheFieldsWhereTheyStand",
         &BusInMasterOnEveryModel::everyControlBayPlacesTheFieldsWhereTheyStand},
        {"TheBaysFieldsReadTheBaysSelection", &BusInMasterOnEveryModel::theBaysFieldsReadTheBaysSelection},
        {"TheMasterFieldsReadTheirChannels", &BusInMasterOnEveryModel::theMasterFieldsReadTheirChannels},
        {"TheGraphicEqualisersReadTheirBands", &BusInMasterOnEveryModel::theGraphicEqualisersReadTheirBands},
        {"TheMasterEqualisersShowTheScreensLinkSetUp",
         &BusInMasterOnEveryModel::theMasterEqualisersShowTheScreensLinkSetUp},
        {"TheEffectFieldsReadTheirUnits", &BusInMasterOnEveryModel::theEffectFieldsReadTheirUnits},
    }};

}  // namespace bus_in_master_models
