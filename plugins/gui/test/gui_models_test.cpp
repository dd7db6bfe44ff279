// The GUI model on every model with every plug-in of the program folder and
// the shipped tree: built over the real screens' model (its areas made by the
// screen logic), control types, events and GUI settings, every bay finds its
// desk bay, virtual bay and selection attributes, every area its "Visible
// Screens", and every screen an area shows is a screen of its bay (checks of
// the program models_test, zelktest/model_checks.h). The control collections
// are only counted: placing and binding the controls is the Gui plug-in's.
// The check leaves the refresh timer it made, so it runs last.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/Bays.h"
#include "guiview/ControlLoader.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "platform/window/window.h"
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
// without switches) emulation and cursor are on. With no control library
// in the folder a console window shows nothing but blank controls on black
// (the windows are written as PNGs to the scratch folder), each missing
// library is reported once, and rebuilding a screen reports nothing new.
// (Most placed controls of the shipped screens name control types the
// shipped control definitions do not have yet; those are left out, traced.)
class GuiPluginOnEveryModel {
 public:
  explicit GuiPluginOnEveryModel(const zelktest::StartedModel& model)
      : host_(&model.host()), folder_(model.scratch()) {}
  void setUp() {}

  void runsItsThreadAndPaintsNothingButBlankControls() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"Gui"), nullptr) << "Gui did not start";
    EXPECT_NE(status(host, "Thread ID\\Attributes\\Value").getValueAsLong(), 0);
    EXPECT_EQ(status(host, "DisplayMode\\Attributes\\EmulationEnabled").getValueAsLong(), 1);
    EXPECT_EQ(status(host, "CursorVisible\\Attributes\\Value").getValueAsLong(), 1);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(screens, nullptr);

    for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
      graphicalui::Bay& bay = screens->bays().getAt(b);
      SCOPED_TRACE(bay.getName());
      const zelk::Attribute& handles = bay.getAttributes().find("Window Handles");
      ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
      const auto console = plat::Hwnd(std::uint32_t(handles.getValueAsLongArray()[0]));
      ASSERT_NE(console, 0u);
      // Painting follows the posted controls on the GUI thread.
      zelktest::pumpFor(std::chrono::milliseconds(100));
      const std::optional<plat::draw::Surface> picture = plat::gui::snapshotOf(console);
      ASSERT_TRUE(picture);
      EXPECT_TRUE(picture->writePng(folder_ / ("gui_bay_" + std::to_string(b) + ".png")));
      std::size_t other = 0;
      for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
          const plat::draw::Colour c = picture->pixel(x, y) & 0xFFFFFF;
          if (c != guiview::kBlankControlColour && c != 0) ++other;
        }
      EXPECT_EQ(other, 0u) << "without control libraries only blank controls on black";
    }

    // Each missing library once; rebuilding the screens of an area tells nothing new.
    const std::vector<std::wstring> before = loadFailures(host);
    EXPECT_EQ(std::set<std::wstring>(before.begin(), before.end()).size(), before.size());
    EXPECT_FALSE(before.empty()) << "no control library is shipped yet";
    for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
      graphicalui::Areas& areas = screens->bays().getAt(b).areas();
      for (std::size_t a = 0; a < areas.getCount(); ++a) {
        zelk::Attribute& visible = areas.getAt(a).getAttributes().find("Visible Screens");
        const zelk::StringArray shown = visible.getValueAsStringArray();
        if (shown.empty()) continue;
        visible.setValue(zelk::StringArray{});
        visible.setValue(shown);
      }
    }
    zelktest::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(loadFailures(host), before);
  }

 private:
  static zelk::Attribute& status(zelk::Plugins& host, const std::string& path) {
    zelk::Attribute* found = host.getAttribute("Status\\Categories\\Gui\\Parameters\\" + path);
    if (found == nullptr) throw std::runtime_error("no status attribute " + path);
    return *found;
  }
  static std::vector<std::wstring> loadFailures(zelk::Plugins& host) {
    std::vector<std::wstring> texts;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    if (log == nullptr) return texts;
    for (const events::LogmessageData& m : log->getLogmessages({L"Gui", messagelog::kSysError})) {
      const std::wstring text = m.text;
      if (text.rfind(L"Loading '", 0) == 0) texts.push_back(text);
    }
    return texts;
  }

  zelkhost::InProcessHost* host_;
  std::filesystem::path folder_;
};

const zelktest::ModelChecks<GuiPluginOnEveryModel> kGuiPluginChecks{
    "Gui",
    {{"RunsItsThreadAndPaintsNothingButBlankControls",
      &GuiPluginOnEveryModel::runsItsThreadAndPaintsNothingButBlankControls}}};

const zelktest::ModelChecks<GuiModelOnEveryModel> kGuiModelChecks{"GuiModel",
                                                                  {
                                                                      {"BuildsOverTheShippedTrees",
                                                                       &GuiModelOnEveryModel::buildsOverTheShippedTrees,
                                                                       {},
                                                                       zelktest::ModelCheckPhase::last},
                                                                  }};

}  // namespace gui_models
