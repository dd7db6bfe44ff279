// The overview column of the fader bays' input strips on every model with
// the shipped tree: per strip of each fader bay the screen "DefaultDazedazo"
// places the equaliser's curve, the dynamics, the bus sends, the pan
// section and the link band at their rows, each drawn by its library, and
// one group for the input section whose alternatives follow the channel's
// "Wireless Vendor"; setting the vendor of a channel a strip shows puts the
// input section of that vendor in the strip's column (checks of the program
// models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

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
    {"EQCurve", "EQCurve", "ZelkEQCurveControl", 45, 55},
    {"DynamicsCurve", "DynamicsCurve", "ZelkDynamicsCurveControl", 100, 56},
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
const char kVendor[] =
    "Mixer\\Channels\\%channel%\\Functions\\Input\\Parameters\\Wireless Vendor\\Attributes\\AudioValue";

std::vector<std::string> texts(const zelk::Attribute* attribute) {
  std::vector<std::string> found;
  if (attribute == nullptr) return found;
  for (const std::wstring& text : attribute->getValueAsStringArray())
    found.push_back(plat::toUtf8(text));
  return found;
}

class StripOverviewOnEveryModel {
 public:
  explicit StripOverviewOnEveryModel(const zelktest::StartedModel& model)
      : host_(&model.host()), model_(plat::toUtf8(model.model())) {}
  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    desk_ = physicaldesk::findPhysicalDesk(host_->plugins());
    types_ = guicontrols::findGuiControls(host_->plugins());
    mixer_ = mixer::findMixer(host_->plugins());
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(types_, nullptr);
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
      ASSERT_EQ(groups.getCount(), static_cast<std::size_t>(strips));
      for (int k = 1; k <= strips; ++k) {
        const graphicalui::ConditionalControlGroup& group = groups.getAt(k - 1);
        EXPECT_EQ(group.getName(), "Conditional Controls " + std::to_string(k));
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
    std::size_t b = 0;
    while (b < screens_->bays().getCount() && typeOf(b).find("Dazedazo") == std::string::npos)
      ++b;
    ASSERT_LT(b, screens_->bays().getCount());
    zelk::GenericItem* strip = desk_->bays()
                                   .getAt(b)
                                   .strips()
                                   .find("Strip 1")
                                   .getAttributes()
                                   .find("AssignedVirtualStrip")
                                   .getValueAsItemReference()
                                   .getItem();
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
      EXPECT_EQ(sectionsOfFirstStrip(screen), expected) << "vendor '" << plat::toUtf8(c.vendor) << "'";
    }
    vendor.setValue(before);
  }

 private:
  std::string typeOf(std::size_t bay) const {
    return plat::toUtf8(desk_->bays().getAt(bay).getAttributes().find("Bay Type").getValueAsString());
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

  // The screen's copies of alternatives on strip 1: the input section shown.
  std::vector<Placement> sectionsOfFirstStrip(const graphicalui::Screen& screen) const {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(screen.controls().iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      const zelk::Attribute* index = attributes.lookup("Strip Index");
      if (!attributes.contains("ConditionValues") || index == nullptr || index->getValueAsString() != L"1") continue;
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

  zelkhost::InProcessHost* host_;
  std::string model_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  physicaldesk::PhysicalDesk* desk_ = nullptr;
  guicontrols::GuiControls* types_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
};

const zelktest::ModelChecks<StripOverviewOnEveryModel> kStripOverviewChecks{
    "StripOverview",
    {
        {"TheColumnStandsWhereItsFieldsGo", &StripOverviewOnEveryModel::theColumnStandsWhereItsFieldsGo},
        {"TheWirelessVendorChoosesTheInputSection",
         &StripOverviewOnEveryModel::theWirelessVendorChoosesTheInputSection},
    }};

}  // namespace strip_overview_models
