// The setup pages (bus selection, monitoring, effect type, snapshot scope) and
// the control bay's channel scope field on every model with the shipped tree:
// each bay of a type the table setup_page_placements.tsv names shows the
// screen with exactly the table's per-bay controls of that model, in order,
// each at its place and size, and each finds its control type drawn by the
// library the table gives; the snapshot scope panel binds the dynamic-EQ rows
// only on the models with dynamic EQs (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screen_checks.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/gui_screen_table.h"
#include "zelktest/model_checks.h"

namespace guicontrols_placements {

struct Placement {
  std::string name;
  std::string controlName;
  std::string library;
  std::vector<std::int32_t> positionAndSize;

  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
  out << placement.name << " (" << placement.controlName << " of " << placement.library << ") at";
  for (std::int32_t value : placement.positionAndSize)
    out << " " << value;
  return out;
}

class SetupPagesOnEveryModel : public guicontrols_checks::ScreenChecks {
 public:
  explicit SetupPagesOnEveryModel(const zelktest::StartedModel& model)
      : ScreenChecks(model), model_(plat::toUtf8(model.model())) {}
  void setUp() { ASSERT_NO_FATAL_FAILURE(findDoors()); }

  void everyPagePlacesWhatTheTableGives() {
    // {(screen, bay type): placements} of the model.
    std::map<std::pair<std::string, std::string>, std::vector<Placement>> expected;
    // The keys of each row that names the model.
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    const char* source = std::getenv("ZELK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const auto& cells : zelktest::gui::detail::rowsOf(
             std::string(source) + "/plugins/guicontrols/test/setup_page_placements.tsv", 10)) {
      const std::vector<std::string> models = zelktest::gui::detail::split(cells[2], ',');
      if (cells[2] != "*" && std::find(models.begin(), models.end(), model_) == models.end()) continue;
      if (cells[2] != "*") rows.emplace_back();
      for (const std::string& bayType : zelktest::gui::detail::split(cells[1], '|')) {
        if (cells[2] != "*") rows.back().emplace_back(cells[0], bayType);
        expected[{cells[0], bayType}].push_back(
            Placement{cells[3],
                      cells[4],
                      cells[5],
                      {std::stoi(cells[6]), std::stoi(cells[7]), std::stoi(cells[8]), std::stoi(cells[9])}});
      }
    }
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Bay& bay = screens_->bays().getAt(b);
      const std::string bayType =
          plat::toUtf8(desk_->bays().getAt(b).getAttributes().find("Bay Type").getValueAsString());
      for (const auto& [key, placements] : expected) {
        if (key.second != bayType) continue;
        seen.insert(key);
        SCOPED_TRACE(bay.getName() + " (" + bayType + ") " + key.first);
        const graphicalui::Screen* screen = bay.screens().lookup(key.first);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(placedOn(*screen), placements);
      }
    }
    // A row that names the model is checked on a bay of one of its types at least.
    EXPECT_FALSE(seen.empty());
    for (const auto& keys : rows)
      EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return seen.count(key) != 0; }))
          << keys.front().first << ": no bay of a type its row names";
  }

  // The dynamic-EQ rows: the group's state and indicator (ids 11, 150) and
  // 8 cells on Ke1k, De2d and Ke3k, 16 cells and the output gate (id 105)
  // on Ke5k and Ke7k, none on the other models (Ke1 among them, whose name
  // the Ke1k's product list contains).
  void theSnapshotScopeBindsDynamicEQsWhereTheModelHasThem() {
    const std::map<std::string, std::pair<int, bool>> withDynamicEQs = {
        {"Ke1k", {8, false}}, {"De2d", {8, false}}, {"Ke3k", {8, false}}, {"Ke5k", {16, true}}, {"Ke7k", {16, true}}};
    const auto found = withDynamicEQs.find(model_);
    const int cells = found == withDynamicEQs.end() ? 0 : found->second.first;
    const bool gate = found != withDynamicEQs.end() && found->second.second;
    const guicontrols::ControlType* type = types_->controlTypes().lookup("SnapshotScopeScreen");
    ASSERT_NE(type, nullptr);
    const guicontrols::Properties& properties = type->properties();
    EXPECT_EQ(properties.contains("11"), cells > 0);
    EXPECT_EQ(properties.contains("150"), cells > 0);
    for (int k = 0; k < 16; ++k)
      EXPECT_EQ(properties.contains(std::to_string(120 + k)), k < cells) << "DEQ cell " << k + 1;
    EXPECT_EQ(properties.contains("105"), gate);
    EXPECT_TRUE(properties.contains("106"));
  }

  // The cue list page of every control bay holds the channel scope field of
  // the Tactronix row in one group, shown while the cue list shows the scope.
  void theCueListGroupsTheScopeFieldByTheShownScope() {
    const bool ke1 = model_ == "Ke1";
    const std::vector<Placement> field = {
        Placement{"CueListScreen - ChannelScopeConfig",
                  ke1 ? "ChannelScopeConfigControlKe1" : "ChannelScopeConfigControl",
                  ke1 ? "ZelkChannelScopeConfigControlKe1" : "ZelkChannelScopeConfigControl",
                  {0, ke1 ? 325 : 332, 300, 86}}};
    std::size_t controlBays = 0;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const graphicalui::Screen* screen = screens_->bays().getAt(b).screens().lookup("CueList");
      if (screen == nullptr) continue;
      ++controlBays;
      const graphicalui::ConditionalControlGroups& groups = screen->conditionalControlGroups();
      ASSERT_EQ(groups.getCount(), 1u);
      const zelk::Attribute* conditions = groups.getAt(0).getAttributes().lookup("ConditionAttributes");
      ASSERT_NE(conditions, nullptr);
      EXPECT_EQ(
          conditions->getValueAsStringArray(),
          zelk::StringArray{L"Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Show Scope"});
      EXPECT_EQ(placed(groups.getAt(0).controls()), field);
      std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(
          groups.getAt(0).controls().iterator());
      for (; !each->atEnd(); each->next()) {
        const zelk::Attribute* values = each->current()->getAttributes().lookup("ConditionValues");
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->getValueAsStringArray(), zelk::StringArray{L"1"});
      }
    }
    EXPECT_GT(controlBays, 0u);
  }

 private:
  std::vector<Placement> placedOn(const graphicalui::Screen& screen) const { return placed(screen.controls()); }

  std::vector<Placement> placed(const graphicalui::Controls& controls) const {
    std::vector<Placement> found;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(controls.iterator());
    for (; !each->atEnd(); each->next()) {
      const zelk::Attributes& attributes = each->current()->getAttributes();
      const std::string controlName = plat::toUtf8(attributes.find("ControlName").getValueAsString());
      const guicontrols::ControlType* type = types_->controlTypes().lookup(controlName);
      found.push_back(Placement{
          each->current()->getName(), controlName,
          type == nullptr ? "no control type" : plat::toUtf8(type->getAttributes().find("Type").getValueAsString()),
          attributes.find("PositionAndSize").getValueAsLongArray()});
    }
    return found;
  }

  std::string model_;
};

const zelktest::ModelChecks<SetupPagesOnEveryModel> kSetupPageChecks{
    "SetupPages",
    {
        {"EveryPagePlacesWhatTheTableGives", &SetupPagesOnEveryModel::everyPagePlacesWhatTheTableGives},
        {"TheSnapshotScopeBindsDynamicEQsWhereTheModelHasThem",
         &SetupPagesOnEveryModel::theSnapshotScopeBindsDynamicEQsWhereTheModelHasThem},
        {"TheCueListGroupsTheScopeFieldByTheShownScope",
         &SetupPagesOnEveryModel::theCueListGroupsTheScopeFieldByTheShownScope},
    }};

}  // namespace guicontrols_placements
