// The overview column of the fader bays' input strips on every model with
// the shipped tree: per strip of each fader bay the screen "DefaultDazedazo"
// places the bus sends, the pan section and the link band at their rows,
// each drawn by its library, one group for the input section whose
// alternatives follow the channel's "Wireless Vendor", and in the rows of
// the equaliser's curve and the dynamics one group per place, following the
// virtual strip's "ShowFXField" and "ShowDEQField": the curve or the
// dynamics across the column, or drawn small beside the effect-unit field or
// the dynamic-EQ overview. Setting the vendor of a channel a strip shows puts
// the input section of that vendor in the strip's column, setting its
// "ShowFXField" the effect field beside the small curve (checks of the
// program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace strip_overview_models {

struct Placement {
  std::string name;
  std::string controlName;
  std::string library;
  std::vector<std::int32_t> positionAndSize;
  std::vector<std::string> conditionValues;

  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
  out << placement.name << " (" << placement.controlName << " of " << placement.library << ") at";
  for (std::int32_t value : placement.positionAndSize)
    out << " " << value;
  for (const std::string& value : placement.conditionValues)
    out << " when '" << value << "'";
  return out;
}

// The fields below the input section: name, definition (empty: the bus sends
// of the model), library, top and height.
struct Field {
  const char* name;
  const char* controlName;
  const char* library;
  std::int32_t top, height;
};
const Field kColumn[] = {
    {"BusOverview", "", "ZelkBusOverviewControl", 156, 97},
    {"PanOverview", "PanOverview", "ZelkPanOverviewControl", 253, 42},
    {"ChannelLinkOverview", "ChannelLinkOverview", "ZelkChannelLinkOverviewControl", 295, 12},
};

// The input section at rows 0 to 45, by the channel's wireless vendor.
struct Section {
  const char* vendor;
  const char* name;
  const char* controlName;
  const char* library;
};
const Section kSections[] = {
    {"", "InputOverview", "InputOverview", "ZelkInputOverviewControl"},
    {"Corvel", "InputOverview Corvel", "InputOverview", "ZelkInputOverviewControl"},
    {"SHURE", "WirelessInputOverview SHURE", "WirelessInputOverview SHURE", "ZelkWirelessInputOverviewControl"},
    {"SENNHEISER", "WirelessInputOverview SENNHEISER", "WirelessInputOverview SENNHEISER",
     "ZelkWirelessInputOverviewControl"},
};
constexpr std::int32_t kSectionHeight = 45;

// The groups of the rows below the input section, one per place, in the
// order of a strip's groups: condition, name, definition, library, left,
// top, width, height and the condition's value.
struct Alternative {
  const char* name;
  const char* controlName;
  const char* library;
  std::int32_t left, top, width, height;
  const char* value;
};
struct Place {
  const char* condition;
  std::vector<Alternative> alternatives;
};
const char kShowFx[] = "VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField";
const char kShowDeq[] = "VirtualDesk\\Strips\\%channel%\\Attributes\\ShowDEQField";
const Place kPlaces[] = {
    {kShowFx,
     {{"Regular EQ", "EQCurve", "ZelkEQCurveControl", 0, 45, 100, 55, "0"},
      {"Small EQ", "EQCurve", "ZelkEQCurveControl", 0, 45, 57, 55, "1"}}},
    {kShowFx, {{"FX", "FX", "ZelkFXControl", 57, 45, 43, 55, "1"}}},
    {kShowDeq,
     {{"Regular Dynamics", "DynamicsCurve", "ZelkDynamicsCurveControl", 0, 100, 100, 56, "0"},
      {"Small Dynamics", "DynamicsCurve", "ZelkDynamicsCurveControl", 50, 100, 50, 56, "1"}}},
    {kShowDeq, {{"DynamicEQ", "DEQOverview", "ZelkPelmar901OverviewControl", 0, 100, 50, 56, "1"}}},
};
const char kVendor[] =
    "Mixer\\Channels\\%channel%\\Functions\\Input\\Parameters\\Wireless Vendor\\Attributes\\AudioValue";

std::vector<std::string> texts(const zelk::Attribute* attribute) {
  std::vector<std::string> found;
  if (attribute == nullptr) return found;
  for (const std::wstring& text : attribute->getValueAsStringArray())
    found.push_back(plat::toUtf8(text));
  return found;
}

class StripOverviewOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  explicit StripOverviewOnEveryModel(const zelktest::StartedModel& model)
      : ScreenChecks(model), model_(plat::toUtf8(model.model())) {}
  void setUp() {
    ASSERT_NO_FATAL_FAILURE(findDoors());
    mixer_ = mixer::findMixer(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
  }

  // The bus sends: 24 buses on Ke1, Ke1k, De2d and Ke3k, 32 on the others.
  std::string busOverview() const {
    for (const char* model : {"Ke1", "Ke1k", "De2d", "Ke3k"})
      if (model_ == model) return "BusOverview 24";
    return "BusOverview 32";
  }

  void theColumnStandsWhereItsFieldsGo() {
    std::size_t faderBays = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const std::string bayType = typeOf(b);
      if (bayType.find("Dazedazo") == std::string::npos) continue;
      ++faderBays;
      SCOPED_TRACE(screens_->bays().getAt(b).getName() + " (" + bayType + ")");
      const graphicalui::Screen* screen = screens_->bays().getAt(b).screens().lookup("DefaultDazedazo");
      ASSERT_NE(screen, nullptr);
      const int strips = bayType == "DazedazoKe1" ? 16 : 8;
      std::vector<Placement> fields;
      for (int k = 1; k <= strips; ++k) {
        for (const Field& field : kColumn)
          fields.push_back(Placement{field.name + (" " + std::to_string(k)),
                                     *field.controlName != '\0' ? field.controlName : busOverview(),
                                     field.library,
                                     {100 * (k - 1), field.top, 100, field.height},
                                     {}});
      }
      EXPECT_EQ(placed(screen->controls(), false), fields);
      const graphicalui::ConditionalControlGroups& groups = screen->conditionalControlGroups();
      const std::size_t perStrip = 1 + std::size(kPlaces);
      ASSERT_EQ(groups.getCount(), strips * perStrip);
      for (int k = 1; k <= strips; ++k) {
        const std::size_t first = (k - 1) * perStrip;
        for (std::size_t p = 0; p < std::size(kPlaces); ++p) {
          const graphicalui::ConditionalControlGroup& group = groups.getAt(first + 1 + p);
          EXPECT_EQ(group.getName(), "Conditional Controls " + std::to_string(first + 2 + p));
          EXPECT_EQ(texts(group.getAttributes().lookup("ConditionAttributes")),
                    std::vector<std::string>{kPlaces[p].condition});
          std::vector<Placement> alternatives;
          for (const Alternative& a : kPlaces[p].alternatives)
            alternatives.push_back(Placement{a.name + (" " + std::to_string(k)),
                                             a.controlName,
                                             a.library,
                                             {100 * (k - 1) + a.left, a.top, a.width, a.height},
                                             {a.value}});
          EXPECT_EQ(placed(group.controls(), true), alternatives) << "strip " << k << ", place " << p + 1;
        }
        const graphicalui::ConditionalControlGroup& group = groups.getAt(first);
        EXPECT_EQ(group.getName(), "Conditional Controls " + std::to_string(first + 1));
        EXPECT_EQ(texts(group.getAttributes().lookup("ConditionAttributes")), std::vector<std::string>{kVendor});
        std::vector<Placement> sections;
        for (const Section& section : kSections)
          sections.push_back(Placement{section.name + (" " + std::to_string(k)),
                                       section.controlName,
                                       section.library,
                                       {100 * (k - 1), 0, 100, kSectionHeight},
                                       {section.vendor}});
        EXPECT_EQ(placed(group.controls(), true), sections) << "strip " << k;
      }
    }
    EXPECT_GT(faderBays, 0u);
  }

  // Strip 1 of the first fader bay shows an input channel at start; each
  // vendor puts its section into the strip's column, an unknown one none.
  void theWirelessVendorChoosesTheInputSection() {
    const std::size_t b = firstFaderBay();
    ASSERT_LT(b, screens_->bays().getCount());
    zelk::GenericItem* strip = stripOneOf(b);
    ASSERT_NE(strip, nullptr);
    mixer::Channel& channel = mixer_->channels().find(strip->getName());
    ASSERT_EQ(channel.getAttributes().find("Type").getValueAsString(), L"Input");
    zelk::Attribute& vendor =
        channel.functions().find("Input").parameters().find("Wireless Vendor").getAttributes().find("AudioValue");
    const std::wstring before = vendor.getValueAsString();
    const graphicalui::Screen& screen = screens_->bays().getAt(b).screens().find("DefaultDazedazo");
    struct Case {
      const wchar_t* vendor;
      const char* shown;  // nullptr: no input section
      const char* controlName;
    };
    const Case cases[] = {{L"SHURE", "WirelessInputOverview SHURE 1", "WirelessInputOverview SHURE"},
                          {L"", "InputOverview 1", "InputOverview"},
                          {L"SENNHEISER", "WirelessInputOverview SENNHEISER 1", "WirelessInputOverview SENNHEISER"},
                          {L"Corvel", "InputOverview Corvel 1", "InputOverview"},
                          {L"shure", nullptr, nullptr},
                          {L"SHURE", "WirelessInputOverview SHURE 1", "WirelessInputOverview SHURE"}};
    for (const Case& c : cases) {
      vendor.setValue(std::wstring(c.vendor));
      std::vector<Placement> expected;
      if (c.shown != nullptr) {
        const guicontrols::ControlType* type = types_->controlTypes().lookup(c.controlName);
        ASSERT_NE(type, nullptr) << c.controlName;
        expected.push_back(Placement{c.shown,
                                     c.controlName,
                                     plat::toUtf8(type->getAttributes().find("Type").getValueAsString()),
                                     {0, 0, 100, kSectionHeight},
                                     {plat::toUtf8(c.vendor)}});
      }
      EXPECT_EQ(shownOnFirstStrip(screen, 0), expected) << "vendor '" << plat::toUtf8(c.vendor) << "'";
    }
    vendor.setValue(before);
  }

  // Strip 1 of the first fader bay: its virtual strip's "ShowFXField" puts
  // the effect field beside the curve drawn small, its "ShowDEQField" the
  // dynamic-EQ overview beside the small dynamics; 0 gives the whole row back
  // to the curve or the dynamics, a value no alternative names shows none.
  void theEffectFieldsShareTheirRows() {
    const std::size_t b = firstFaderBay();
    ASSERT_LT(b, screens_->bays().getCount());
    zelk::GenericItem* strip = stripOneOf(b);
    ASSERT_NE(strip, nullptr);
    const graphicalui::Screen& screen = screens_->bays().getAt(b).screens().find("DefaultDazedazo");
    struct Case {
      const char* show;
      std::int32_t top;
      std::int32_t value;
      std::vector<std::string> shown;  // names on strip 1, in the order of the groups
    };
    const Case cases[] = {
        {"ShowFXField", 45, 1, {"Small EQ 1", "FX 1"}},
        {"ShowFXField", 45, 0, {"Regular EQ 1"}},
        {"ShowFXField", 45, 2, {}},
        {"ShowDEQField", 100, 1, {"DynamicEQ 1", "Small Dynamics 1"}},
        {"ShowDEQField", 100, 0, {"Regular Dynamics 1"}},
    };
    for (const Case& c : cases) {
      zelk::Attribute& show = strip->getAttributes().find(c.show);
      const std::int32_t before = show.getValueAsLong();
      show.setValue(c.value);
      std::vector<std::string> names;
      for (const Placement& placement : shownOnFirstStrip(screen, c.top))
        names.push_back(placement.name);
      std::sort(names.begin(), names.end());
      std::vector<std::string> expected = c.shown;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names, expected) << c.show << " " << c.value;
      show.setValue(before);
    }
  }

 private:
  std::string typeOf(std::size_t bay) const {
    return plat::toUtf8(desk_->bays().getAt(bay).getAttributes().find("Bay Type").getValueAsString());
  }
  // The first fader bay (the bay count when there is none).
  std::size_t firstFaderBay() const {
    std::size_t b = 0;
    while (b < screens_->bays().getCount() && typeOf(b).find("Dazedazo") == std::string::npos)
      ++b;
    return b;
  }
  // The virtual strip the bay's "Strip 1" shows; null for none.
  zelk::GenericItem* stripOneOf(std::size_t bay) const {
    return desk_->bays()
        .getAt(bay)
        .strips()
        .find("Strip 1")
        .getAttributes()
        .find("AssignedVirtualStrip")
        .getValueAsItemReference()
        .getItem();
  }

  // The controls of the collection, those of a group (withValues) or the
  // screen's own placed controls (copies of alternatives, which carry
  // condition values, left out).
  std::vector<Placement> placed(const graphicalui::Controls& controls, bool withValues) const {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(controls.iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      const zelk::Attribute* values = attributes.lookup("ConditionValues");
      if ((values != nullptr) != withValues) continue;
      found.push_back(described(*each->current()));
    }
    return found;
  }

  // The screen's copies of alternatives on strip 1 in the row from top: the
  // input section shown (0), the curve's row (45), the dynamics' row (100).
  std::vector<Placement> shownOnFirstStrip(const graphicalui::Screen& screen, std::int32_t top) const {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen.controls().iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      const zelk::Attribute* index = attributes.lookup("Strip Index");
      if (!attributes.contains("ConditionValues") || index == nullptr || index->getValueAsString() != L"1") continue;
      if (attributes.find("PositionAndSize").getValueAsLongArray().at(1) != top) continue;
      found.push_back(described(*each->current()));
    }
    return found;
  }

  Placement described(const graphicalui::Control& control) const {
    const zelk::Attributes& attributes = control.getAttributes();
    const std::string controlName = plat::toUtf8(attributes.find("ControlName").getValueAsString());
    const guicontrols::ControlType* type = types_->controlTypes().lookup(controlName);
    return Placement{
        control.getName(), controlName,
        type == nullptr ? "no control type" : plat::toUtf8(type->getAttributes().find("Type").getValueAsString()),
        attributes.find("PositionAndSize").getValueAsLongArray(), texts(attributes.lookup("ConditionValues"))};
  }

  std::string model_;
  mixer::Mixer* mixer_ = nullptr;
};

const zelktest::ModelChecks<StripOverviewOnEveryModel> kStripOverviewChecks{
    "StripOverview",
    {
        {"TheColumnStandsWhereItsFieldsGo", &StripOverviewOnEveryModel::theColumnStandsWhereItsFieldsGo},
        {"TheWirelessVendorChoosesTheInputSection",
         &StripOverviewOnEveryModel::theWirelessVendorChoosesTheInputSection},
        {"TheEffectFieldsShareTheirRows", &StripOverviewOnEveryModel::theEffectFieldsShareTheirRows},
    }};

}  // namespace strip_overview_models
