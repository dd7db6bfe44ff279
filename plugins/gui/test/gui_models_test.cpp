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
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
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
#include "shown_controls.h"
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
// without switches) emulation and cursor are on. The controls library is
// loaded and created; while the control libraries the screens place are
// not built, each hosted control (a placed control of a shown screen whose
// type is defined) paints blank over its "PositionAndSize" in the window of
// its area, and the rest of each window of the bay is black (the windows are
// written as PNGs to the build folder); each missing library is reported
// once, and rebuilding a screen reports nothing new. Placed controls whose
// type is not defined yet are left out by the factory: counted and traced.
class GuiPluginOnEveryModel {
 public:
  explicit GuiPluginOnEveryModel(const zelktest::StartedModel& model)
      : host_(&model.host()), model_(plat::toUtf8(model.model())) {}
  void setUp() {}

  void runsItsThreadAndPaintsBlankControlsInPlace() {
    zelk::Plugins& host = host_->plugins();
    ASSERT_NE(host.getPlugin(L"Gui"), nullptr) << "Gui did not start";
    EXPECT_NE(status(host, "Thread ID\\Attributes\\Value").getValueAsLong(), 0);
    EXPECT_EQ(status(host, "DisplayMode\\Attributes\\EmulationEnabled").getValueAsLong(), 1);
    EXPECT_EQ(status(host, "CursorVisible\\Attributes\\Value").getValueAsLong(), 1);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(screens, nullptr);

    const std::vector<guitest::ShownControl> shown = guitest::shownControls(host, *screens);
    // The left-out controls, per undefined type: how many, and the first.
    std::size_t hosted = 0, undefined = 0;
    std::map<std::wstring, std::pair<std::size_t, std::string>> leftOut;
    for (const guitest::ShownControl& control : shown) {
      if (control.defined) {
        ++hosted;
        continue;
      }
      ++undefined;
      auto& [count, first] = leftOut[control.type];
      if (count++ == 0) first = control.describe(*screens);
    }
    EXPECT_GT(hosted, 0u) << "no shown screen places a control of a defined type";
    std::cout << "[ Gui      ] " << hosted << " placed controls hosted, " << undefined
              << " of undefined types left out\n";
    for (const auto& [type, left] : leftOut)
      std::cout << "[ Gui      ]   " << plat::toUtf8(type) << ": " << left.first << " left out, as " << left.second
                << "\n";

    for (std::size_t b = 0; b < screens->bays().getCount(); ++b) {
      graphicalui::Bay& bay = screens->bays().getAt(b);
      SCOPED_TRACE(bay.getName());
      const zelk::Attribute& handles = bay.getAttributes().find("Window Handles");
      ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
      const zelk::LongArray windows = handles.getValueAsLongArray();
      ASSERT_NE(windows[0], 0) << "no console window";
      for (std::size_t w = 0; w < windows.size(); ++w) {
        if (windows[w] == 0) continue;
        SCOPED_TRACE("window " + std::to_string(w));
        std::vector<Placed> places;
        for (const guitest::ShownControl& control : shown)
          if (control.defined && control.bay == b && windowOf(control.area, windows) == w) {
            places.push_back(placeOf(control, *screens));
            places.back().drawn = std::filesystem::exists(builtControls() / (libraryOf(host, control.type) + ".so"));
          }
        // Painting follows the posted controls on the GUI thread.
        const auto window = plat::Hwnd(std::uint32_t(windows[w]));
        std::optional<plat::draw::Surface> picture;
        zelktest::pumpUntil(
            [&] {
              picture = plat::gui::snapshotOf(window);
              return picture && faultsOf(*picture, places, true).empty();
            },
            std::chrono::seconds(10));
        ASSERT_TRUE(picture);
        // In the build folder (the test's working folder), to be looked at.
        const std::filesystem::path written =
            std::filesystem::current_path() /
            ("gui_models_" + model_ + "_bay" + std::to_string(b) + "_window" + std::to_string(w) + ".png");
        EXPECT_TRUE(picture->writePng(written));
        for (const std::string& fault : faultsOf(*picture, places))
          ADD_FAILURE() << fault << " (see " << written.string() << ")";
      }
    }

    // The controls library loads and reads its files whole: neither of its
    // lines is logged. The libraries the hosted controls are drawn by that
    // the build has not made are the ones not built yet; the first of them is
    // told, once, and no other library; rebuilding the screens of an area
    // tells nothing new.
    for (const std::wstring& text : guiErrors(host)) {
      EXPECT_EQ(text.find(L"ZelkControlsLibrary"), std::wstring::npos) << plat::toUtf8(text);
      EXPECT_EQ(text.rfind(L"Creating ControlsLibrary failed", 0), std::wstring::npos) << plat::toUtf8(text);
    }
    const std::filesystem::path built = builtControls();
    std::set<std::string> missing;
    for (const guitest::ShownControl& control : shown) {
      if (!control.defined) continue;
      const std::string library = libraryOf(host, control.type);
      if (!std::filesystem::exists(built / (library + ".so"))) missing.insert(library);
    }
    EXPECT_EQ(missing, librariesNotBuiltYet(model_));
    const std::vector<std::wstring> before = loadFailures(host);
    ASSERT_EQ(before.size(), missing.empty() ? 0u : 1u);
    if (!before.empty()) {
      const std::size_t name = before.front().rfind(L'/') + 1, end = before.front().find(L".so' failed");
      ASSERT_NE(end, std::wstring::npos) << plat::toUtf8(before.front());
      EXPECT_TRUE(missing.contains(plat::toUtf8(before.front().substr(name, end - name))))
          << plat::toUtf8(before.front());
    }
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

  // The PC edition's preview column: each shown thumbnail shows its bay's
  // touch screen (a picture of many colours, hardly any of the 0x595959 of a
  // field without a window) and follows a change of that screen (its top
  // left showing the main menu); the time it took is printed (the GUI
  // refreshes the thumbnail every fifth pass).
  void thumbnailsShowTheirBaysTouchScreens() {
    zelk::Plugins& host = host_->plugins();
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(screens, nullptr);
    namespace draw = plat::draw;
    constexpr std::uint32_t kNoWindow = 0x595959;
    std::size_t checked = 0;
    for (const guitest::ShownControl& control : guitest::shownControls(host, *screens)) {
      if (control.type != L"TouchScreenThumbnail") continue;
      SCOPED_TRACE(control.describe(*screens));
      graphicalui::Bay& bay = screens->bays().getAt(control.bay);
      const zelk::Attribute& handles = bay.getAttributes().find("Window Handles");
      ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
      const zelk::LongArray windows = handles.getValueAsLongArray();
      const std::size_t w = windowOf(control.area, windows);
      ASSERT_NE(w, 0u) << "no preview window";
      const draw::Rect rect = placeOf(control, *screens).rect;
      const draw::Rect shown{rect.left, rect.top, rect.right, rect.top + 52};  // Ke1's 1600 x 525 in 52 rows
      // The thumbnail's pixels, as one text of colour words.
      const auto thumbnail = [&]() -> std::optional<std::vector<std::uint32_t>> {
        const std::optional<draw::Surface> picture = plat::gui::snapshotOf(plat::Hwnd(std::uint32_t(windows[w])));
        if (!picture) return std::nullopt;
        std::vector<std::uint32_t> pixels;
        for (int y = shown.top; y < shown.bottom; ++y)
          for (int x = shown.left; x < shown.right; ++x)
            pixels.push_back(picture->pixel(x, y) & 0xFFFFFF);
        return pixels;
      };
      std::optional<std::vector<std::uint32_t>> before;
      const auto showsTheScreen = [&] {
        before = thumbnail();
        if (!before) return false;
        // Not the field of no window, and a picture: many colours (Ke1's
        // wide screen is mostly black at the start).
        const std::set<std::uint32_t> colours(before->begin(), before->end());
        return std::count(before->begin(), before->end(), kNoWindow) < std::ptrdiff_t(before->size() / 4) &&
               colours.size() > 16;
      };
      EXPECT_TRUE(zelktest::pumpUntil(showsTheScreen, std::chrono::seconds(10))) << "the thumbnail shows no window";
      // The bay's touch screen changes: its top left shows the main menu.
      graphicalui::Areas& areas = bay.areas();
      zelk::Attribute* visible = nullptr;
      for (std::size_t a = 0; a < areas.getCount(); ++a)
        if (areas.getAt(a).getName() == "TouchTopLeft")
          visible = &areas.getAt(a).getAttributes().find("Visible Screens");
      ASSERT_NE(visible, nullptr);
      const zelk::StringArray was = visible->getValueAsStringArray();
      visible->setValue(zelk::StringArray{L"Menu - Main"});
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(zelktest::pumpUntil([&] { return thumbnail() != before; }, std::chrono::seconds(5)))
          << "the thumbnail did not follow the screen";
      std::cout
          << "[ Gui      ] " << bay.getName() << ": the thumbnail followed in "
          << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
          << " ms\n";
      visible->setValue(was);
      ++checked;
    }
    EXPECT_GT(checked, 0u) << "no thumbnail is shown";
  }

  // Ke5k and Ke7k: the control bay's status and cue list overviews take
  // their reduced height while the core enables 128 channels and their full
  // height at 64 (the definitions the screens' conditional groups choose).
  void overviewsFollowTheEnabledChannels() {
    zelk::Plugins& host = host_->plugins();
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    ASSERT_NE(screens, nullptr);
    zelk::Attribute* channels =
        host.getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels");
    ASSERT_NE(channels, nullptr);
    // The definition and height of the screen's control on the first bay that shows it.
    const auto placed = [&](const std::string& screen) -> std::pair<std::wstring, int> {
      for (const guitest::ShownControl& control : guitest::shownControls(host, *screens))
        if (control.screen == screen) return {control.type, placeOf(control, *screens).rect.height()};
      return {};
    };
    for (const auto& [enabled, word, status, cues] :
         {std::tuple{128, L"ReducedHeight", 22, 53}, std::tuple{64, L"FullHeight", 45, 80},
          std::tuple{128, L"ReducedHeight", 22, 53}}) {
      SCOPED_TRACE(std::to_string(enabled) + " channels");
      channels->setValue(std::int32_t(enabled));
      const std::pair<std::wstring, int> statusField{std::wstring(word) + L"SystemStatusOverviewKe5kKe7k", status};
      const std::pair<std::wstring, int> cueField{std::wstring(word) + L"CueListOverviewKe5kKe7k", cues};
      EXPECT_TRUE(zelktest::pumpUntil([&] {
        return placed("SystemStatusOverview") == statusField && placed("CueListOverview") == cueField;
      })) << plat::toUtf8(placed("SystemStatusOverview").first)
          << ", " << plat::toUtf8(placed("CueListOverview").first);
    }
  }

 private:
  // The bay's window (its place in "Window Handles") that shows the area:
  // the emulation windows, where the bay has them, take their areas from
  // the console window (0).
  static std::size_t windowOf(const std::string& area, const zelk::LongArray& windows) {
    std::size_t w = 0;
    if (area == "ScreenPreview" || area == "FadersPreview")
      w = 2;
    else if (area == "FaderEmulation")
      w = 1;
    else if (area == "RovudivadoEmulationLeft")
      w = 3;
    else if (area == "RovudivadoEmulationRight")
      w = 4;
    return w < windows.size() && windows[w] != 0 ? w : 0;
  }
  static std::filesystem::path builtControls() {
    return std::filesystem::path(plat::toUtf8(zelktest::shippedProgramFolder())) / "controls" / "bin_release";
  }
  // A hosted control's rectangle in its window, as the factory places it,
  // and whether the build made its library (it then draws itself: not blank).
  struct Placed {
    std::string name;
    plat::draw::Rect rect;
    bool drawn = false;
  };
  static Placed placeOf(const guitest::ShownControl& control, const graphicalui::GraphicalUI& screens) {
    const zelk::LongArray position = control.placed->getAttributes().find("PositionAndSize").getValueAsLongArray();
    if (position.size() < 4) return {control.describe(screens), {}};
    return {control.describe(screens),
            {position[0], position[1], position[0] + position[2], position[1] + position[3]}};
  }
  // What is wrong with the picture: a hosted control of a library not built
  // yet with pixels that are not blank, one of a built library blank all over
  // its rectangle (clipped to the window), lit pixels outside every control. The wait for the painting
  // asks only whether anything is (firstOnly: it stops at the first).
  static std::vector<std::string> faultsOf(const plat::draw::Surface& picture, const std::vector<Placed>& places,
                                           bool firstOnly = false) {
    namespace draw = plat::draw;
    const int width = picture.width();
    const draw::Rect window{0, 0, width, picture.height()};
    // An opaque pixel's word is its colour; another's colour is the
    // picture's own reading of it.
    const auto colourAt = [&picture](const std::uint32_t* row, int x, int y) -> std::uint32_t {
      return (row[x] >> 24) == 0xFF ? row[x] & 0xFFFFFF : picture.pixel(x, y) & 0xFFFFFF;
    };
    std::vector<std::string> faults;
    std::vector<std::uint8_t> covered(std::size_t(width) * std::size_t(picture.height()), 0);
    for (const Placed& place : places) {
      const draw::Rect in = place.rect.intersect(window);
      std::size_t wrong = 0;
      for (int y = in.top; y < in.bottom; ++y) {
        const std::uint32_t* row = picture.row(y);
        std::uint8_t* coveredRow = covered.data() + std::size_t(y) * std::size_t(width);
        for (int x = in.left; x < in.right; ++x) {
          coveredRow[x] = 1;
          // A control not built yet may lie under one that is drawn (the
          // overviews beside a menu page): only its uncovered part is blank.
          if (!place.drawn && std::any_of(places.begin(), places.end(), [x, y](const Placed& other) {
                return other.drawn && other.rect.contains({x, y});
              }))
            continue;
          if ((colourAt(row, x, y) != guiview::kBlankControlColour) != place.drawn) ++wrong;
        }
      }
      if (place.drawn && wrong == std::size_t(in.width()) * std::size_t(in.height()) && !in.empty()) {
        if (firstOnly) return {place.name + ": blank"};
        faults.push_back(place.name + ": blank, though its library is built");
      } else if (!place.drawn && wrong != 0) {
        if (firstOnly) return {place.name + ": not blank"};
        faults.push_back(place.name + ": " + std::to_string(wrong) + " of its pixels are not blank");
      }
    }
    std::size_t lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const std::uint32_t* row = picture.row(y);
      const std::uint8_t* coveredRow = covered.data() + std::size_t(y) * std::size_t(width);
      for (int x = 0; x < width; ++x)
        if (coveredRow[x] == 0 && colourAt(row, x, y) != 0) {
          if (firstOnly) return {"a pixel outside every hosted control is not black"};
          ++lit;
        }
    }
    if (lit != 0) faults.push_back(std::to_string(lit) + " pixels outside every hosted control are not black");
    return faults;
  }
  static zelk::Attribute& status(zelk::Plugins& host, const std::string& path) {
    zelk::Attribute* found = host.getAttribute("Status\\Categories\\Gui\\Parameters\\" + path);
    if (found == nullptr) throw std::runtime_error("no status attribute " + path);
    return *found;
  }
  // The library a control type is drawn by (its "Type").
  static std::string libraryOf(zelk::Plugins& host, const std::wstring& type) {
    guicontrols::GuiControls* definitions = guicontrols::findGuiControls(host);
    const guicontrols::ControlType* found =
        definitions != nullptr ? definitions->controlTypes().lookup(plat::toUtf8(type)) : nullptr;
    return found != nullptr ? plat::toUtf8(found->getAttributes().find("Type").getValueAsString()) : "";
  }
  static std::vector<std::wstring> guiErrors(zelk::Plugins& host) {
    std::vector<std::wstring> texts;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    if (log == nullptr) return texts;
    for (const events::LogmessageData& m : log->getLogmessages({L"Gui", messagelog::kSysError}))
      texts.push_back(m.text);
    return texts;
  }
  static std::vector<std::wstring> loadFailures(zelk::Plugins& host) {
    std::vector<std::wstring> texts;
    for (const std::wstring& text : guiErrors(host))
      if (text.rfind(L"Loading '", 0) == 0) texts.push_back(text);
    return texts;
  }
  // The control libraries the shipped screens place that are not built yet
  // (each control issue takes its own off this list).
  static std::set<std::string> librariesNotBuiltYet(const std::string&) { return {}; }

  zelkhost::InProcessHost* host_;
  std::string model_;
};

const zelktest::ModelChecks<GuiPluginOnEveryModel> kGuiPluginChecks{
    "Gui",
    {{"RunsItsThreadAndPaintsBlankControlsInPlace", &GuiPluginOnEveryModel::runsItsThreadAndPaintsBlankControlsInPlace},
     {"ThumbnailsShowTheirBaysTouchScreens", &GuiPluginOnEveryModel::thumbnailsShowTheirBaysTouchScreens},
     {"OverviewsFollowTheEnabledChannels",
      &GuiPluginOnEveryModel::overviewsFollowTheEnabledChannels,
      {L"Ke5k", L"Ke7k"}}}};

const zelktest::ModelChecks<GuiModelOnEveryModel> kGuiModelChecks{"GuiModel",
                                                                  {
                                                                      {"BuildsOverTheShippedTrees",
                                                                       &GuiModelOnEveryModel::buildsOverTheShippedTrees,
                                                                       {},
                                                                       zelktest::ModelCheckPhase::last},
                                                                  }};

}  // namespace gui_models
