// The label row below every bay's Tactronix fields on every model with the
// shipped tree: per strip of each bay the label screen of its type places one
// group of labels drawn by ZelkLabelOverviewControl at the row's place (top
// 560, 100 x 40; Ke1 top 486, 100 x 39), chosen by the channel's "Visible"
// and, on the fader bays, by the matrix the bay follows while it is soloed;
// hiding a channel a strip shows puts the empty label in its place, and a
// followed matrix the matrix's label on the fader bays only (checks of the
// program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace label_row_models {

struct Placement {
  std::string name;
  std::string controlName;
  std::string library;
  std::vector<std::int32_t> positionAndSize;
  std::vector<std::string> conditionValues;
  std::vector<std::string> variables;

  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
  out << placement.name << " (" << placement.controlName << " of " << placement.library << ") at";
  for (std::int32_t value : placement.positionAndSize)
    out << " " << value;
  for (const std::string& value : placement.conditionValues)
    out << " when '" << value << "'";
  for (const std::string& value : placement.variables)
    out << " with '" << value << "'";
  return out;
}

const char kVisible[] = "Mixer\\Channels\\%channel%\\Attributes\\Visible";
const char kMatrixSolo[] = "VirtualDesk\\Bays\\%bayname%\\Attributes\\FollowMatrixSolo";
const char kLibrary[] = "ZelkLabelOverviewControl";

// One alternative of a strip's label group: the name placed (before the
// strip number), its definition and the values of the group's conditions.
struct Label {
  const char* name;
  const char* controlName;
  std::vector<std::string> values;
};
const std::vector<Label> kControlBayLabels = {{"LabelOverview", "LabelOverview", {"1"}},
                                              {"EmptyLabel", "EmptyLabel", {"0"}}};
const std::vector<Label> kFaderBayLabels = {{"LabelOverview", "LabelOverview", {"1", ""}},
                                            {"EmptyLabel", "EmptyLabel", {"0", ""}},
                                            {"LabelOverviewMatrix", "LabelOverviewMatrix", {"1", "*"}},
                                            {"LabelOverviewMatrix Hidden", "LabelOverviewMatrix", {"0", "*"}}};

std::vector<std::string> texts(const zelk::Attribute* attribute) {
  std::vector<std::string> found;
  if (attribute == nullptr) return found;
  for (const std::wstring& text : attribute->getValueAsStringArray())
    found.push_back(plat::toUtf8(text));
  return found;
}

class LabelRowOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  explicit LabelRowOnEveryModel(const zelktest::StartedModel& model)
      : ScreenChecks(model), ke1_(model.model() == L"Ke1") {}
  void setUp() { ASSERT_NO_FATAL_FAILURE(findDoors()); }

  void everyStripHasItsLabelGroup() {
    const std::int32_t top = ke1_ ? 486 : 560;
    const std::int32_t height = ke1_ ? 39 : 40;
    std::size_t bays = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const bool faderBay = isFaderBay(b);
      SCOPED_TRACE(screens_->bays().getAt(b).getName() + " (" + typeOf(b) + ")");
      const graphicalui::Screen* screen = screens_->bays().getAt(b).screens().lookup(labelScreen(b));
      ASSERT_NE(screen, nullptr);
      ++bays;
      const std::vector<std::string> conditions =
          faderBay ? std::vector<std::string>{kVisible, kMatrixSolo} : std::vector<std::string>{kVisible};
      const graphicalui::ConditionalControlGroups& groups = screen->conditionalControlGroups();
      ASSERT_EQ(groups.getCount(), static_cast<std::size_t>(ke1_ ? 16 : 8));
      for (std::size_t k = 1; k <= groups.getCount(); ++k) {
        const graphicalui::ConditionalControlGroup& group = groups.getAt(k - 1);
        EXPECT_EQ(texts(group.getAttributes().lookup("ConditionAttributes")), conditions) << "strip " << k;
        std::vector<Placement> expected;
        for (const Label& label : faderBay ? kFaderBayLabels : kControlBayLabels)
          expected.push_back(Placement{label.name + (" " + std::to_string(k)),
                                       label.controlName,
                                       kLibrary,
                                       {100 * static_cast<std::int32_t>(k - 1), top, 100, height},
                                       label.values,
                                       label.controlName == std::string("LabelOverview")
                                           ? std::vector<std::string>{"true"}
                                           : std::vector<std::string>{}});
        EXPECT_EQ(placed(group.controls(), false), expected) << "strip " << k;
      }
    }
    EXPECT_GT(bays, 1u);
  }

  // Strip 1 of the first fader bay and of the control bay show a channel
  // with "Visible" at start; the fader bay's label follows it and the matrix
  // the bay follows, the control bay's only its channel.
  void theChannelAndTheFollowedMatrixChooseTheLabel() {
    const std::size_t fader = firstBay(true), control = firstBay(false);
    ASSERT_LT(fader, screens_->bays().getCount());
    ASSERT_LT(control, screens_->bays().getCount());
    zelk::Attribute* visible = visibleOfFirstStrip(fader);
    zelk::Attribute* solo = host_->plugins().getAttribute("VirtualDesk\\Bays\\" + desk_->bays().getAt(fader).getName() +
                                                          "\\Attributes\\FollowMatrixSolo");
    ASSERT_NE(visible, nullptr);
    ASSERT_NE(solo, nullptr);
    ASSERT_NE(visibleOfFirstStrip(control), nullptr);
    const std::int32_t wasVisible = visible->getValueAsLong();
    const std::wstring wasSoloed = solo->getValueAsString();
    struct Case {
      std::int32_t visible;
      const wchar_t* matrix;
      const char* faderLabel;
    };
    const Case cases[] = {{1, L"", "LabelOverview 1"},
                          {0, L"", "EmptyLabel 1"},
                          {0, L"3 Matrix", "LabelOverviewMatrix Hidden 1"},
                          {1, L"3 Matrix", "LabelOverviewMatrix 1"},
                          {1, L"", "LabelOverview 1"}};
    for (const Case& c : cases) {
      visible->setValue(c.visible);
      solo->setValue(std::wstring(c.matrix));
      const std::string when = "visible " + std::to_string(c.visible) + ", matrix '" + plat::toUtf8(c.matrix) + "'";
      EXPECT_EQ(labelsOfFirstStrip(fader), std::vector<std::string>{c.faderLabel}) << when;
      EXPECT_EQ(labelsOfFirstStrip(control), std::vector<std::string>{"LabelOverview 1"}) << when;
    }
    visible->setValue(wasVisible);
    solo->setValue(wasSoloed);
  }

 private:
  std::string typeOf(std::size_t bay) const {
    return plat::toUtf8(desk_->bays().getAt(bay).getAttributes().find("Bay Type").getValueAsString());
  }
  bool isFaderBay(std::size_t bay) const { return typeOf(bay).find("Dazedazo") != std::string::npos; }
  std::string labelScreen(std::size_t bay) const {
    return isFaderBay(bay) ? "LabelDazedazoControls" : "LabelRovudivadoControls";
  }
  std::size_t firstBay(bool faderBay) const {
    std::size_t b = 0;
    while (b < screens_->bays().getCount() && isFaderBay(b) != faderBay)
      ++b;
    return b;
  }

  // The "Visible" of the channel that strip 1 of the bay shows, if it has one.
  zelk::Attribute* visibleOfFirstStrip(std::size_t bay) const {
    const zelk::GenericItem* strip = desk_->bays()
                                         .getAt(bay)
                                         .strips()
                                         .find("Strip 1")
                                         .getAttributes()
                                         .find("AssignedVirtualStrip")
                                         .getValueAsItemReference()
                                         .getItem();
    if (strip == nullptr) return nullptr;
    return host_->plugins().getAttribute("Mixer\\Channels\\" + strip->getName() + "\\Attributes\\Visible");
  }

  // The names of the labels the bay's label screen shows on strip 1.
  std::vector<std::string> labelsOfFirstStrip(std::size_t bay) const {
    std::vector<std::string> found;
    const graphicalui::Screen& screen = screens_->bays().getAt(bay).screens().find(labelScreen(bay));
    for (const Placement& placement : placed(screen.controls(), true))
      if (placement.positionAndSize.at(0) == 0) found.push_back(placement.name);
    return found;
  }

  // The controls of a group, or (shown) the screen's copies of alternatives.
  std::vector<Placement> placed(const graphicalui::Controls& controls, bool shown) const {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(controls.iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      if (shown && !attributes.contains("ConditionValues")) continue;
      const std::string controlName = plat::toUtf8(attributes.find("ControlName").getValueAsString());
      const guicontrols::ControlType* type = types_->controlTypes().lookup(controlName);
      found.push_back(Placement{
          each->current()->getName(), controlName,
          type == nullptr ? "no control type" : plat::toUtf8(type->getAttributes().find("Type").getValueAsString()),
          attributes.find("PositionAndSize").getValueAsLongArray(), texts(attributes.lookup("ConditionValues")),
          texts(attributes.lookup("Variables"))});
    }
    return found;
  }

  bool ke1_;
};

const zelktest::ModelChecks<LabelRowOnEveryModel> kLabelRowChecks{
    "LabelRow",
    {
        {"EveryStripHasItsLabelGroup", &LabelRowOnEveryModel::everyStripHasItsLabelGroup},
        {"TheChannelAndTheFollowedMatrixChooseTheLabel",
         &LabelRowOnEveryModel::theChannelAndTheFollowedMatrixChooseTheLabel},
    }};

}  // namespace label_row_models
