// The GUI model on every model with every plug-in of the program folder and
// the shipped tree: built over the real screens' model (its areas made by the
// screen logic), control types, events and GUI settings, every bay finds its
// desk bay, virtual bay and selection attributes, every area its "Visible
// Screens", and every screen an area shows is a screen of its bay (checks of
// the program models_test, zelktest/model_checks.h). The control collections
// are only counted: placing and binding the controls is the Gui plug-in's.
// The check leaves the refresh timer it made, so it runs last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guimodel/Bays.h"
#include "platform/text.h"
#include "zelktest/gui_settings_double.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace gui_models {

// Control collections that only write down which bay's screen they are.
class CountingFactory final : public guimodel::ControlsFactory {
 public:
  class Counted final : public guimodel::Controls {
   public:
    void setWindow(plat::Hwnd) override {}
    void flush() override {}
  };

  std::unique_ptr<guimodel::Controls> create(graphicalui::Screen& screen, guicontrols::ControlTypes&,
                                             guimodel::BayContext& context, plat::Hwnd) override {
    shown.push_back(context.bayName() + "/" + screen.getName());
    return std::make_unique<Counted>();
  }

  std::vector<std::string> shown;
};

class GuiModelOnEveryModel {
 public:
  explicit GuiModelOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}
  void setUp() { screens_ = graphicalui::findGraphicalUI(host_->plugins()); }

  void buildsOverTheShippedTrees() {
    ASSERT_NE(screens_, nullptr) << "GraphicalUI did not start";
    zelktest::GuiSettingsDouble settings(host_->plugins());
    CountingFactory factory;
    guimodel::Bays bays(factory);
    ASSERT_TRUE(bays.create(host_->plugins(), settings));
    ASSERT_EQ(bays.bays().size(), screens_->bays().getCount());

    std::vector<std::string> visible;
    std::size_t areas = 0;
    for (std::size_t b = 0; b < bays.bays().size(); ++b) {
      guimodel::Bay& bay = *bays.bays()[b];
      const graphicalui::Bay& shown = screens_->bays().getAt(b);
      const zelk::GenericItem* physical =
          shown.getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem();
      ASSERT_NE(physical, nullptr);
      SCOPED_TRACE(physical->getName());
      EXPECT_EQ(bay.context().bayName(), physical->getName());
      EXPECT_EQ(bay.bayType(), plat::toUtf8(physical->getAttributes().find("Bay Type").getValueAsString()));
      ASSERT_EQ(bay.areas().size(), shown.areas().getCount());
      areas += shown.areas().getCount();
      for (std::size_t a = 0; a < shown.areas().getCount(); ++a) {
        for (const std::wstring& screen :
             shown.areas().getAt(a).getAttributes().find("Visible Screens").getValueAsStringArray())
          visible.push_back(physical->getName() + "/" + plat::toUtf8(screen));
      }
    }
    EXPECT_GT(areas, 0u) << "no bay has a screen area";

    bays.buildScreens();
    EXPECT_EQ(factory.shown, visible);
  }

 private:
  zelkhost::InProcessHost* host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
};

// The plug-in "Gui" of the program folder, started headless by the host:
// its GUI thread runs, each bay has its console window, and (started
// without switches) emulation and cursor are on.
class GuiPluginOnEveryModel {
 public:
  explicit GuiPluginOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}
  void setUp() {}

  void runsItsThreadWithAWindowPerBay() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"Gui"), nullptr) << "Gui did not start";
    const zelk::Attribute* thread =
        host.getAttribute("Status\\Categories\\Gui\\Parameters\\Thread ID\\Attributes\\Value");
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread->getValueAsLong(), 0);
    for (const char* path : {"Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\EmulationEnabled",
                             "Status\\Categories\\Gui\\Parameters\\CursorVisible\\Attributes\\Value"}) {
      const zelk::Attribute* on = host.getAttribute(path);
      ASSERT_NE(on, nullptr) << path;
      EXPECT_EQ(on->getValueAsLong(), 1) << path;
    }
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(screens, nullptr);
    for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
      const zelk::Attribute& handles = screens->bays().getAt(b).getAttributes().find("Window Handles");
      EXPECT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; })) << b;
      if (handles.getValueAsLongArray().size() == 5) {
        EXPECT_NE(handles.getValueAsLongArray()[0], 0) << b;
      }
    }
  }

 private:
  zelkhost::InProcessHost* host_;
};

const zelktest::ModelChecks<GuiPluginOnEveryModel> kGuiPluginChecks{
    "Gui", {{"RunsItsThreadWithAWindowPerBay", &GuiPluginOnEveryModel::runsItsThreadWithAWindowPerBay}}};

const zelktest::ModelChecks<GuiModelOnEveryModel> kGuiModelChecks{"GuiModel",
                                                                  {
                                                                      {"BuildsOverTheShippedTrees",
                                                                       &GuiModelOnEveryModel::buildsOverTheShippedTrees,
                                                                       {},
                                                                       zelktest::ModelCheckPhase::last},
                                                                  }};

}  // namespace gui_models
