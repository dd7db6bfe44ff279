// "GuiControls" on every model with every plug-in of the program folder and
// the shipped tree: it starts after the graphical UI without a message, every
// control a screen places (at any depth of the graphical UI's tree) finds its
// control type, every attribute path left for run-time resolution holds a
// variable only a placed control can fill and no reference list keeps an
// empty entry, unless the table config/unbound.tsv gives the reason the
// shipped trees lack the attribute (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "messagelog/MessageLog.h"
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
  explicit GuiControlsOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {
    startedAt_ = model.startedAt(L"GuiControls");
    screensAt_ = model.startedAt(L"GraphicalUI");
    loaded_ = host_->loadedPlugins().size();
  }
  void setUp() {
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    types_ = guicontrols::findGuiControls(host_->plugins());
    ASSERT_NE(screens_, nullptr) << "GraphicalUI did not start";
    ASSERT_NE(types_, nullptr) << "GuiControls did not start";
  }

  void startsAfterTheScreensWithoutAMessage() {
    ASSERT_LT(startedAt_, loaded_);
    EXPECT_LT(screensAt_, startedAt_);
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message : log->getLogmessages({L"GuiControls", messagelog::kSysError}))
      ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  }

  void everyPlacedControlFindsItsType() {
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
    const char* const runTime[] = {
        "%selecteditem%", "%effect%", "%virtualstrip%", "%bayname%", "%0%", "%1%", "%2%", "%3%"};
    const std::set<std::pair<std::string, std::string>> listed = unbound();
    const guicontrols::ControlTypes& types = types_->controlTypes();
    for (std::size_t t = 0; t < types.getCount(); ++t) {
      const guicontrols::ControlType& type = types.getAt(t);
      for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
        const zelk::Attribute* path = type.properties().getAt(p).getAttributes().lookup("AttributePath");
        if (path == nullptr) continue;
        const std::string text = plat::narrowLow8(path->getValueAsString());
        if (isListed(listed, type.getName(), type.properties().getAt(p).getName())) continue;
        EXPECT_TRUE(std::any_of(std::begin(runTime), std::end(runTime),
                                [&](const char* variable) { return text.find(variable) != std::string::npos; }))
            << type.getName() << " property " << type.properties().getAt(p).getName() << ": " << text;
      }
    }
  }

  // An empty entry of a reference list is an attribute the shipped trees
  // lack for that channel, bay or strip: only where the table says why.
  void emptyListEntriesHaveTheirReason() {
    const std::set<std::pair<std::string, std::string>> listed = unbound();
    const guicontrols::ControlTypes& types = types_->controlTypes();
    for (std::size_t t = 0; t < types.getCount(); ++t) {
      const guicontrols::ControlType& type = types.getAt(t);
      for (std::size_t p = 0; p < type.properties().getCount(); ++p) {
        const zelk::Attributes& attributes = type.properties().getAt(p).getAttributes();
        for (std::size_t a = 0; a < attributes.getCount(); ++a) {
          if (attributes.getAt(a).getType() != zelk::kTypeItemReferenceArray) continue;
          const zelk::ItemReferenceArray& entries = attributes.getAt(a).getValueAsItemReferenceArray();
          const auto empty = std::count_if(entries.begin(), entries.end(),
                                           [](const zelk::ItemReference& entry) { return entry.isNull(); });
          if (empty == 0) continue;
          const std::string property = type.properties().getAt(p).getName();
          EXPECT_TRUE(isListed(listed, type.getName(), property))
              << type.getName() << " property " << property << ": " << empty << " of " << entries.size()
              << " entries of " << attributes.getAt(a).getName() << " find no attribute";
        }
      }
    }
  }

 private:
  // Whether config/unbound.tsv lists the property of the control type: by its
  // id, or in a range of ids "<first>-<last>".
  static bool isListed(const std::set<std::pair<std::string, std::string>>& listed, const std::string& type,
                       const std::string& property) {
    if (listed.count({type, property}) != 0) return true;
    const long id = std::strtol(property.c_str(), nullptr, 10);
    for (auto at = listed.lower_bound({type, std::string()}); at != listed.end() && at->first == type; ++at) {
      const std::size_t dash = at->second.find('-');
      if (dash == std::string::npos) continue;
      const long first = std::strtol(at->second.c_str(), nullptr, 10);
      const long last = std::strtol(at->second.c_str() + dash + 1, nullptr, 10);
      if (first <= id && id <= last) return true;
    }
    return false;
  }

  // The (control type, property or range of properties) pairs of config/unbound.tsv.
  static std::set<std::pair<std::string, std::string>> unbound() {
    std::set<std::pair<std::string, std::string>> listed;
    const char* source = std::getenv("ZELK_SOURCE_DIR");
    if (source == nullptr) throw std::runtime_error("ZELK_SOURCE_DIR is not set");
    for (const auto& cells :
         zelktest::gui::detail::rowsOf(std::string(source) + "/plugins/guicontrols/config/unbound.tsv", 3))
      listed.emplace(cells[0], cells[1]);
    return listed;
  }

  zelkhost::InProcessHost* host_;
  std::size_t startedAt_ = 0;
  std::size_t screensAt_ = 0;
  std::size_t loaded_ = 0;
  graphicalui::GraphicalUI* screens_ = nullptr;
  guicontrols::GuiControls* types_ = nullptr;
};

const zelktest::ModelChecks<GuiControlsOnEveryModel> kGuiControlsChecks{
    "GuiControls",
    {
        {"StartsAfterTheScreensWithoutAMessage", &GuiControlsOnEveryModel::startsAfterTheScreensWithoutAMessage},
        {"EveryPlacedControlFindsItsType", &GuiControlsOnEveryModel::everyPlacedControlFindsItsType},
        {"PathsLeftForRunTimeHoldRunTimeVariables", &GuiControlsOnEveryModel::pathsLeftForRunTimeHoldRunTimeVariables},
        {"EmptyListEntriesHaveTheirReason", &GuiControlsOnEveryModel::emptyListEntriesHaveTheirReason},
    }};

}  // namespace guicontrols_models
