// "GuiControls" on every model with every plug-in of the program folder and
// the shipped tree: every control a screen places (at any depth of the
// graphical UI's tree) finds its control type, and every attribute path left
// for run-time resolution holds a variable only a placed control can fill
// (checks of the program models_test, zelktest/model_checks.h). The control
// types start once "GraphicalUI" exists; until then the checks are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "platform/text.h"
#include "zelk/DynamicCollection.h"
#include "zelktest/gui_screen_table.h"
#include "zelktest/model_checks.h"

namespace guicontrols_models {

// Every item below item that names a control type, with its path.
void placedControls(const zelk::GenericItem& item, const std::string& path,
                    std::vector<std::pair<std::string, std::string>>& found) {
  if (const zelk::Attribute* name = item.getAttributes().lookup("ControlName");
      name != nullptr && name->getType() == zelk::kTypeString)
    found.emplace_back(path, plat::narrowLow8(name->getValueAsString()));
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      placedControls(collection.getAt(i), path + "\\" + collection.getAt(i).getName(), found);
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> at(item.getDynamicCollection(d).iterator());
    for (; !at->atEnd(); at->next())
      placedControls(*at->current(), path + "\\" + at->current()->getName(), found);
  }
}

class GuiControlsOnEveryModel {
 public:
  explicit GuiControlsOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}
  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    types_ = guicontrols::findGuiControls(host_->plugins());
  }

  void everyPlacedControlFindsItsType() {
    if (screens_ == nullptr) GTEST_SKIP() << "GraphicalUI is not built; the control types wait for it";
    ASSERT_NE(types_, nullptr) << "GuiControls did not start";
    std::vector<std::pair<std::string, std::string>> placed;
    placedControls(*screens_, "GraphicalUI", placed);
    // The names whose library is still to come (plugins/guicontrols/config).
    std::set<std::string> toCome;
    const char* source = std::getenv("ZELK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const auto& cells :
         zelktest::gui::detail::rowsOf(std::string(source) + "/plugins/guicontrols/config/controls_to_come.tsv", 1))
      toCome.insert(cells[0]);
    for (const auto& [path, name] : placed) {
      if (types_->controlTypes().lookup(name) != nullptr)
        EXPECT_EQ(toCome.count(name), 0U) << "'" << name << "' is a control type now: take it off controls_to_come.tsv";
      else
        EXPECT_EQ(toCome.count(name), 1U) << path << " places '" << name << "', which is no control type";
    }
  }

  void pathsLeftForRunTimeHoldRunTimeVariables() {
    if (screens_ == nullptr) GTEST_SKIP() << "GraphicalUI is not built; the control types wait for it";
    ASSERT_NE(types_, nullptr) << "GuiControls did not start";
    const char* const runTime[] = {"%selecteditem%", "%effect%", "%virtualstrip%", "%0%", "%1%", "%2%", "%3%"};
    const guicontrols::ControlTypes& types = types_->controlTypes();
    for (std::size_t t = 0; t < types.getCount(); ++t) {
      const guicontrols::ControlType& type = types.getAt(t);
      for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
        const zelk::Attribute* path = type.properties().getAt(p).getAttributes().lookup("AttributePath");
        if (path == nullptr) continue;
        const std::string text = plat::narrowLow8(path->getValueAsString());
        EXPECT_TRUE(std::any_of(std::begin(runTime), std::end(runTime),
                                [&](const char* variable) { return text.find(variable) != std::string::npos; }))
            << type.getName() << " property " << type.properties().getAt(p).getName() << ": " << text;
      }
    }
  }

 private:
  zelkhost::InProcessHost* host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  guicontrols::GuiControls* types_ = nullptr;
};

const zelktest::ModelChecks<GuiControlsOnEveryModel> kGuiControlsChecks{
    "GuiControls",
    {
        {"EveryPlacedControlFindsItsType", &GuiControlsOnEveryModel::everyPlacedControlFindsItsType},
        {"PathsLeftForRunTimeHoldRunTimeVariables", &GuiControlsOnEveryModel::pathsLeftForRunTimeHoldRunTimeVariables},
    }};

}  // namespace guicontrols_models
