// The on-screen desk emulation on every model with the shipped tree: each
// control bay places its three button areas and its master section at
// (0, 0) as high as the model's panel window (770 on Ke1, Ta2, Zo4 and Di6,
// 805 on the others) and no fader bay does; every bay places one fader strip per channel strip, the
// control bay's without the encoder ring; the definition the model finds by
// name binds every key lamp to a lamp of the model's own control bay, with
// the fader-page keys the model has; and the fader strips read the elements
// of the channel strips of their bays; the master section reads the
// monitoring lamps, rings and faders of the control bay (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace desk_emulation_models {

struct Placement {
  std::string controlName;
  std::vector<std::int32_t> positionAndSize;

  bool operator==(const Placement&) const = default;
  bool operator<(const Placement& other) const {
    return std::tie(controlName, positionAndSize) < std::tie(other.controlName, other.positionAndSize);
  }
};

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
  out << placement.controlName << " at";
  for (std::int32_t value : placement.positionAndSize)
    out << " " << value;
  return out;
}

struct Area {
  const char* screen;
  const char* controlName;
  const char* areaName;
  std::int32_t index;
  std::int32_t width;
};
const Area kAreas[] = {
    {"RovudivadoEmulationTopLeft", "Rovudivado Emulation Top Left", "TopLeft", 0, 130},
    {"RovudivadoEmulationTopRight", "Rovudivado Emulation Top Right", "TopRight", 1, 350},
    {"RovudivadoEmulationBottomLeft", "Rovudivado Emulation Bottom Left", "BottomLeft", 2, 130},
};
const Area kMasterSection = {"RovudivadoEmulationBottomRightMasterSection",
                             "Rovudivado Emulation Bottom Right Master Section", "", 0, 350};
const std::set<std::string> kLowPanels = {"Ke1", "Ta2", "Zo4", "Di6"};

// A key lamp whose binding differs by model: the lamp per model group, empty
// where the area leaves the id unbound.
struct ModelLamp {
  const char* area;
  int id;
  const char* ke1;
  const char* panel770;  // Ta2, Ru2r, Zo4, Ze4v, Di6, Ta6r
  const char* panel805;  // Ke1k, De2d, Ke3k, Ke5k, Ke7k
};
const ModelLamp kModelLamps[] = {
    {"Rovudivado Emulation Top Left", 112, "D input fader pages", "ALL BUSSES", "D input fader pages"},
    {"Rovudivado Emulation Top Left", 113, "BUSSES 1-16", "", "ALL BUSSES"},
    {"Rovudivado Emulation Top Left", 114, "BUSSES 17-32", "", ""},
    {"Rovudivado Emulation Top Left", 214, "USER 5 input fader pages", "", "USER 5 input fader pages"},
    {"Rovudivado Emulation Top Left", 14, "", "PRE / PST", "PRE / PST"},
    {"Rovudivado Emulation Top Left", 22, "USER 1 encoder mode", "", ""},
    {"Rovudivado Emulation Top Left", 122, "INPUT GAIN", "", ""},
    {"Rovudivado Emulation Top Right", 315, "SEL master", "SEL master", "SEL master"},
    {"Rovudivado Emulation Top Right", 415, "SETUP monitoring", "SETUP monitoring", "SETUP monitoring"},
    {"Rovudivado Emulation Bottom Left", 25, "MTR", "VCA 1-8", "VCA 1-8"},
    {"Rovudivado Emulation Bottom Left", 26, "VCA MG", "VCA 9-16 red", "VCA 9-16 red"},
    {"Rovudivado Emulation Bottom Left", 21, "", "SETUP encoder mode", "SETUP encoder mode"},
    {"Rovudivado Emulation Bottom Left", 113, "BUSSES 1-16", "", "ALL BUSSES"},
};
const std::set<std::string> k805 = {"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"};

const char kOffline[] = "Status\\Categories\\Offline Editor\\Parameters\\Status\\Attributes\\";
const char kBayList[] = "AttributeReferencesPerPhysicalDeskBay";
const char kStripList[] = "AttributeReferencesPerPhysicalDeskBayStrip";

class DeskEmulationOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  explicit DeskEmulationOnEveryModel(const zelktest::StartedModel& model)
      : ScreenChecks(model), model_(plat::toUtf8(model.model())) {}
  void setUp() {
    ASSERT_NO_FATAL_FAILURE(findDoors());
    ASSERT_EQ(screens_->bays().getCount(), desk_->bays().getCount());
  }

  void everyBayPlacesItsEmulation() {
    const std::int32_t height = kLowPanels.count(model_) != 0 ? 770 : 805;
    const std::int32_t strips = model_ == "Ke1" ? 16 : 8;
    std::size_t controlBays = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const bool controlBay = isControlBay(b);
      SCOPED_TRACE(bay.getName() + (controlBay ? " (control bay)" : " (fader bay)"));
      controlBays += controlBay ? 1 : 0;
      for (const Area& area : {kAreas[0], kAreas[1], kAreas[2], kMasterSection}) {
        const graphicalui::Screen* screen = bay.screens().lookup(area.screen);
        const std::vector<Placement> expected =
            controlBay ? std::vector<Placement>{{area.controlName, {0, 0, area.width, height}}}
                       : std::vector<Placement>{};
        EXPECT_EQ(screen != nullptr ? placed(*screen) : std::vector<Placement>{}, expected) << area.screen;
      }
      const graphicalui::Screen* faders = bay.screens().lookup("DazedazoEmulation");
      ASSERT_NE(faders, nullptr);
      std::vector<Placement> expected;
      for (std::int32_t k = 0; k < strips; ++k)
        expected.push_back(
            {controlBay ? "Dazedazo Emulation Rovudivado" : "Dazedazo Emulation Dazedazo", {100 * k, 0, 100, 552}});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(placed(*faders), expected);
    }
    EXPECT_EQ(controlBays, 1U);
  }

  // Every key lamp the model's definition of an area binds is a lamp of the
  // model's control bay (a lamp its surface lacks would stay dark for
  // good); the lamps that differ by model are the model's own.
  void everyAreaBindsTheLampsOfTheControlBay() {
    const std::size_t control = controlBay();
    ASSERT_LT(control, desk_->bays().getCount());
    const std::string bayName = desk_->bays().getAt(control).getName();
    for (const Area& area : kAreas) {
      SCOPED_TRACE(area.controlName);
      const guicontrols::ControlType* type = types_->controlTypes().lookup(area.controlName);
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(constant(*type, "1").getValueAsLong(), area.index);
      EXPECT_EQ(plat::toUtf8(constant(*type, "3").getValueAsString()), area.areaName);
      EXPECT_EQ(reference(*type, "2"), referenceOf(std::string(kOffline) + "MainDirectory"));
      EXPECT_EQ(reference(*type, "4"), referenceOf(std::string(kOffline) + "ProductName"));
      std::size_t lamps = 0;
      for (std::size_t p = 0; p < type->properties().getCount(); ++p) {
        const zelk::Attribute* list = type->properties().getAt(p).getAttributes().lookup(kBayList);
        if (list == nullptr) continue;
        ++lamps;
        // The control bay is the first entry; fader bay n follows at n.
        const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
        ASSERT_EQ(entries.size(), desk_->bays().getCount());
        EXPECT_FALSE(entries[0].isNull())
            << "id " << type->properties().getAt(p).getName() << " binds a lamp the control bay lacks";
      }
      EXPECT_GE(lamps, 15U);  // not a vacuous pass: the smallest area binds 19
    }
    const std::string group = model_ == "Ke1" ? "ke1" : k805.count(model_) != 0 ? "805" : "770";
    for (const ModelLamp& lamp : kModelLamps) {
      const std::string expected = group == "ke1" ? lamp.ke1 : group == "805" ? lamp.panel805 : lamp.panel770;
      SCOPED_TRACE(std::string(lamp.area) + " id " + std::to_string(lamp.id));
      const guicontrols::Property* property =
          types_->controlTypes().find(lamp.area).properties().lookup(std::to_string(lamp.id));
      if (expected.empty()) {
        EXPECT_EQ(property, nullptr);
        continue;
      }
      ASSERT_NE(property, nullptr);
      const zelk::Attribute* list = property->getAttributes().lookup(kBayList);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->getValueAsItemReferenceArray().at(0),
                referenceOf("PhysicalDesk\\Bays\\" + bayName + "\\Leds\\" + expected + "\\Attributes\\Value"));
    }
    // The online/offline key follows the offline editor's mode.
    EXPECT_EQ(reference(types_->controlTypes().find("Rovudivado Emulation Top Left"), "21"),
              referenceOf(std::string(kOffline) + "Mode"));
  }

  // The master section binds the control bay's own lamps, its monitor
  // strip's rings, key and fader and its master strips' faders (17 to 19 on
  // Ke1, whose control bay has 16 channel strips); the rings through the
  // tables that turn LED patterns into picture cells.
  void theMasterSectionReadsTheControlBay() {
    const std::size_t control = controlBay();
    ASSERT_LT(control, desk_->bays().getCount());
    const std::string bay = "PhysicalDesk\\Bays\\" + desk_->bays().getAt(control).getName() + "\\";
    const guicontrols::ControlType* type = types_->controlTypes().lookup(kMasterSection.controlName);
    ASSERT_NE(type, nullptr);
    const bool ke1 = model_ == "Ke1";
    struct Bound {
      int id;
      std::string element;
      const char* table;
    };
    std::vector<Bound> bound = {
        {5, "Strips\\Monitor\\LedRings\\BLEND", "Solo Blend Ledring"},
        {6, "Strips\\Monitor\\LedRings\\TRIM", "Solo Trim Ledring"},
        {7, "Strips\\Monitor\\LedRings\\PHONES", "Solo Blend Ledring"},
        {10, "Leds\\SEL master", nullptr},
        {11, "Strips\\Monitor\\Leds\\MNTR B", nullptr},
        {12, "Leds\\ON LR", nullptr},
        {13, "Leds\\ON C", nullptr},
        {14, "Leds\\SETUP monitoring", nullptr},
        {15, "Leds\\ISO master", nullptr},
        {16, "Leds\\AFL", nullptr},
        {17, "Leds\\PFL", nullptr},
        {20, ke1 ? "Strips\\Strip 17\\Motors\\FADER" : "Strips\\Strip 9\\Motors\\FADER", nullptr},
        {21, ke1 ? "Strips\\Strip 18\\Motors\\FADER" : "Strips\\Strip 10\\Motors\\FADER", nullptr},
        {22, ke1 ? "Strips\\Strip 19\\Motors\\FADER" : "Strips\\Strip 11\\Motors\\FADER", nullptr},
        {23, "Strips\\Monitor\\Motors\\FADER", nullptr},
        {30, "Leds\\SETUP fader pages", nullptr},
        {31, "Leds\\VCA", nullptr},
        {37, "Leds\\GANG", nullptr},
        {38, "Leds\\SOLO CLEAR", nullptr},
        {40, "Leds\\SETUP user definable", nullptr},
    };
    for (int k = 0; k < 5; ++k)
      bound.push_back({32 + k, std::string("Leds\\") + static_cast<char>('A' + k), nullptr});
    for (int k = 1; k <= 6; ++k)
      bound.push_back({40 + k, "Leds\\F" + std::to_string(k), nullptr});
    for (const Bound& each : bound) {
      SCOPED_TRACE("id " + std::to_string(each.id));
      const guicontrols::Property* property = type->properties().lookup(std::to_string(each.id));
      ASSERT_NE(property, nullptr);
      const zelk::Attribute* list = property->getAttributes().lookup(kBayList);
      ASSERT_NE(list, nullptr);
      // The control bay is the first entry.
      EXPECT_EQ(list->getValueAsItemReferenceArray().at(0), referenceOf(bay + each.element + "\\Attributes\\Value"));
      const zelk::Attribute* table = property->getAttributes().lookup("ConversionTable");
      EXPECT_EQ(table != nullptr ? plat::toUtf8(table->getValueAsString()) : "", each.table ? each.table : "");
    }
    EXPECT_EQ(reference(*type, "2"), referenceOf(std::string(kOffline) + "MainDirectory"));
    EXPECT_EQ(reference(*type, "4"), referenceOf(std::string(kOffline) + "ProductName"));
    EXPECT_EQ(reference(*type, "8"),
              referenceOf("Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\MonitoringRotariesVisible"));
    // The section toggle's "LED_39" has no lamp.
    EXPECT_EQ(type->properties().lookup("39"), nullptr);
    EXPECT_EQ(type->properties().getCount(), bound.size() + 3);
  }

  // Both fader strips read the elements of the channel strips of their
  // bays; the fader bays' strips their encoder rings, the control bay's
  // strips none (the constant -1 hides the ring).
  void theFaderStripsReadTheChannelStrips() {
    const std::size_t strips = model_ == "Ke1" ? 16 : 8;
    for (const char* name : {"Dazedazo Emulation Dazedazo", "Dazedazo Emulation Rovudivado"}) {
      SCOPED_TRACE(name);
      const bool ofControlBay = std::string(name) == "Dazedazo Emulation Rovudivado";
      const guicontrols::ControlType* type = types_->controlTypes().lookup(name);
      ASSERT_NE(type, nullptr);
      for (int id = 1; id <= 28; ++id) {
        if (id == 28 && ofControlBay) {
          EXPECT_EQ(constant(*type, "28").getValueAsLong(), -1);
          continue;
        }
        const guicontrols::Property* property = type->properties().lookup(std::to_string(id));
        ASSERT_NE(property, nullptr) << "id " << id;
        const zelk::Attribute* list = property->getAttributes().lookup(kStripList);
        ASSERT_NE(list, nullptr) << "id " << id;
        const zelk::ItemReferenceArray& entries = list->getValueAsItemReferenceArray();
        const std::size_t perBay = entries.size() / desk_->bays().getCount();
        ASSERT_GE(perBay, strips);
        for (std::size_t b = 0; b < desk_->bays().getCount(); ++b) {
          if (isControlBay(b) != ofControlBay) continue;
          const std::size_t row = isControlBay(b) ? 0 : rowOf(b);
          for (std::size_t j = 0; j < strips; ++j)
            EXPECT_FALSE(entries.at(perBay * row + j).isNull())
                << "id " << id << ", " << desk_->bays().getAt(b).getName() << " strip " << j + 1;
        }
      }
    }
  }

 private:
  bool isControlBay(std::size_t b) const {
    return desk_->bays().getAt(b).getAttributes().find("Bay Type").getValueAsString().find(L"Rovudivado") !=
           std::wstring::npos;
  }

  std::size_t controlBay() const {
    for (std::size_t b = 0; b < desk_->bays().getCount(); ++b)
      if (isControlBay(b)) return b;
    return desk_->bays().getCount();
  }

  // The number after the fader bay's first blank: its row in the bay lists.
  std::size_t rowOf(std::size_t b) const {
    const std::string& name = desk_->bays().getAt(b).getName();
    return static_cast<std::size_t>(std::stoul(name.substr(name.find(' ') + 1)));
  }

  static std::vector<Placement> placed(const graphicalui::Screen& screen) {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen.controls().iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      found.push_back({plat::toUtf8(attributes.find("ControlName").getValueAsString()),
                       attributes.find("PositionAndSize").getValueAsLongArray()});
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  static const zelk::Attribute& constant(const guicontrols::ControlType& type, const char* id) {
    return type.properties().find(id).getAttributes().find("Constant");
  }

  static zelk::ItemReference reference(const guicontrols::ControlType& type, const char* id) {
    return type.properties().find(id).getAttributes().find("AttributeReference").getValueAsItemReference();
  }

  zelk::ItemReference referenceOf(const std::string& path) const {
    const zelk::Attribute* attribute = host_->plugins().getAttribute(path);
    EXPECT_NE(attribute, nullptr) << path;
    return attribute != nullptr ? zelk::ItemReference(attribute->getReference()) : zelk::ItemReference();
  }

  std::string model_;
};

const zelktest::ModelChecks<DeskEmulationOnEveryModel> kDeskEmulationChecks{
    "DeskEmulation",
    {
        {"EveryBayPlacesItsEmulation", &DeskEmulationOnEveryModel::everyBayPlacesItsEmulation},
        {"EveryAreaBindsTheLampsOfTheControlBay", &DeskEmulationOnEveryModel::everyAreaBindsTheLampsOfTheControlBay},
        {"TheFaderStripsReadTheChannelStrips", &DeskEmulationOnEveryModel::theFaderStripsReadTheChannelStrips},
        {"TheMasterSectionReadsTheControlBay", &DeskEmulationOnEveryModel::theMasterSectionReadsTheControlBay},
    }};

}  // namespace desk_emulation_models
