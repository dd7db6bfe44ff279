// scripts/screenshot with its options, as a person runs it, on the build's
// program folder of a Di6 and a Ke1 (the channel scope page on a Ke5k): the live probe under the private X
// server the script starts, a screen shown with --show, an attribute set with
// --set, a click in the shown bay's coordinates, the followed attributes
// printed and every bay's window written as DIR/<model>/<screen>-<bay>.png.
// Skipped where the machine lacks Xvfb or xdotool.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/surface.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
namespace draw = plat::draw;
namespace stdfs = std::filesystem;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }
stdfs::path sourceFolder() { return std::getenv("ZELK_SOURCE_DIR"); }

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  for (std::string rest = path; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const stdfs::path folder = rest.substr(0, colon);
    if (::access((folder / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
  }
  return false;
}

struct Model {
  std::string word;     // the model word the script takes
  std::string control;  // the control bay's name, the bay --show "Menu - FX" names
  std::vector<std::string> bays;
};

void PrintTo(const Model& model, std::ostream* out) { *out << model.word; }

// Where the rack of "Menu - FX" lies in the control bay's window: below the
// menu tabs, a 100-pixel column per effects unit.
constexpr int kRackTop = 55;
constexpr int kColumn = 100;

class Screenshot : public testing::TestWithParam<Model> {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("import"))
      GTEST_SKIP() << "scripts/screenshot needs Xvfb, xdotool and imagemagick";
  }

  // Runs the script to its end; its output, and its exit code in `code`.
  std::string run(const std::string& name, std::vector<std::string> options, int& code) {
    const stdfs::path dir = scratch_.path() / name;
    std::vector<std::string> arguments{(sourceFolder() / "scripts" / "screenshot").string(), GetParam().word,
                                       dir.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<std::string> environment = zelktest::programEnvironment(scratch_.path());
    environment.push_back("ZELK_RUN_OUT=" + outFolder().string());
    environment.push_back("TMPDIR=" + scratch_.path().string());
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    const stdfs::path output = scratch_.path() / (name + ".out");
    zelktest::ChildProcess script(arguments, environment, output, zelktest::ChildInput::pipe);
    const std::optional<int> ended = script.waitForEnd(280s);
    code = ended.value_or(-1);
    return zelktest::fileText(output);
  }

  std::optional<draw::Surface> picture(const std::string& run, const std::string& screen, const std::string& bay) {
    return draw::Surface::loadPng(scratch_.path() / run / GetParam().word / (screen + "-" + bay + ".png"));
  }

  zelktest::ScratchFolder scratch_{"screenshot-test"};
};

// The columns (of kColumn pixels) in which the two pictures differ.
std::set<int> differingColumns(const draw::Surface& a, const draw::Surface& b, int top) {
  std::set<int> columns;
  for (int y = top; y < a.height() && y < b.height(); ++y)
    for (int x = 0; x < a.width() && x < b.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) columns.insert(x / kColumn);
  return columns;
}

TEST_P(Screenshot, ShowsTheScreenSetsAnAttributeAndClicksInTheShownBay) {
  const Model& model = GetParam();
  int code = 0;
  const std::string shown = run("shown", {"--show", "Menu - FX"}, code);
  ASSERT_EQ(code, 0) << shown;
  // Every bay's window, the control bay's showing the rack.
  for (const std::string& bay : model.bays) {
    const auto written = picture("shown", "Menu - FX", bay);
    ASSERT_TRUE(written) << bay << "\n" << shown;
    EXPECT_GE(written->width(), 800) << bay;
    EXPECT_GE(written->height(), 300) << bay;
  }
  const std::string set =
      run("set", {"--show", "Menu - FX", "--set", "Mixer\\Effects\\3\\Attributes\\Algorithm=Pong Delay"}, code);
  ASSERT_EQ(code, 0) << set;
  const auto before = picture("shown", "Menu - FX", model.control);
  const auto after = picture("set", "Menu - FX", model.control);
  ASSERT_TRUE(before && after);
  // Unit 3's algorithm changed: the rack's third column, and only it.
  EXPECT_EQ(differingColumns(*before, *after, kRackTop), std::set<int>{2});

  // The MENU key of the master section, right of the touch screen: the
  // control bay's touch mode follows the menu.
  const int menuX = before->width() + 90;
  const std::string clicked = run("clicked",
                                  {"--show", "Menu - FX", "--click", std::to_string(menuX) + ",24", "--follow",
                                   "VirtualDesk\\Bays\\" + model.control + "\\Attributes\\TouchTopLeftMode"},
                                  code);
  ASSERT_EQ(code, 0) << clicked;
  EXPECT_NE(clicked.find("VirtualDesk\\Bays\\" + model.control + "\\Attributes\\TouchTopLeftMode = Menu"),
            std::string::npos)
      << clicked;
  const auto menu = picture("clicked", "Menu - FX", model.control);
  ASSERT_TRUE(menu);
  EXPECT_FALSE(differingColumns(*before, *menu, 0).empty());
}

TEST_P(Screenshot, RefusesWhatItCannotDo) {
  int code = 0;
  const std::string unknown = run("unknown", {"--show", "No Such Screen"}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(unknown.find("no screen mode shows \"No Such Screen\""), std::string::npos) << unknown;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--click", "3"}, std::vector<std::string>{"--set", "=1"},
        std::vector<std::string>{"--size", "1"}}) {
    const std::string refused = run("refused", words, code);
    EXPECT_EQ(code, 64) << words[0] << ": " << refused;
  }
  const std::string missing = run("missing", {"--set", "Mixer\\No Such Item\\Attributes\\Value=1"}, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(missing.find("no attribute Mixer\\No Such Item\\Attributes\\Value"), std::string::npos) << missing;
}
// The touch road through the emulation's clicks: on the rack (the menu and
// its FX page through their keys) a click on column 3 selects unit 3 and the
// Tactronix row shows its page; a click on the key under the row's TYPE
// field (strip 1's upper key, on Ke1 its one key below the row) opens the
// type page, where clicks on "Delays" and on "Pong" (the delays' key 8:
// column 2, row 2 of the grid) make unit 3 a "Pong Delay".
TEST_P(Screenshot, ClicksOnTheRackAndTheTypePageChooseTheUnitsAlgorithm) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control;
  const auto press = [&](const std::string& key) {
    return std::vector<std::string>{"--set", bay + "\\Buttons\\" + key + "\\Attributes\\Value=1", "--set",
                                    bay + "\\Buttons\\" + key + "\\Attributes\\Value=0"};
  };
  std::vector<std::string> options{"--show", "FX - Configure FX Type"};
  for (const char* key : {"Menu", "Menu FX"})
    for (const std::string& option : press(key))
      options.push_back(option);
  options.insert(options.end(), {"--click", "250," + std::to_string(kRackTop + 95)});
  options.insert(options.end(), {"--click", GetParam().word == "ke1" ? "25,480" : "25,400"});
  options.insert(options.end(),
                 {"--click", "750,225", "--click", "150,75", "--follow", bay + "\\Attributes\\SelectedItem", "--follow",
                  bay + "\\Attributes\\TactronixStateMachine", "--follow", "Mixer\\Effects\\3\\Attributes\\Algorithm"});
  int code = 0;
  const std::string output = run("typed", options, code);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find(bay + "\\Attributes\\SelectedItem = 3"), std::string::npos) << output;
  EXPECT_NE(output.find(bay + "\\Attributes\\TactronixStateMachine = Menu - FX - Configure FX Type"), std::string::npos)
      << "the key under TYPE did not open the type page: " << output;
  EXPECT_NE(output.find("Mixer\\Effects\\3\\Attributes\\Algorithm = Pong Delay"), std::string::npos) << output;
  EXPECT_TRUE(picture("typed", "FX - Configure FX Type", GetParam().control));
}

// The main menu's tabs and the System menu through the emulation's clicks:
// the SYSTEM tab, the category column (NETWORK, then the Mirroring page; on
// Ke1, which has no NETWORK pages, STAGE BOX), then the power key (the
// emulation's power-down) and "Power off the console": each click changes
// the page, and the last ends the program with the code 2 of power-off.
TEST_P(Screenshot, ClicksThroughTheSystemMenuAndPowerOffEndTheProgramWithTwo) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control;
  const std::string menu = bay + "\\Buttons\\Menu\\Attributes\\Value";
  std::vector<std::string> options{"--show", "Menu - Main", "--set",   menu + "=1",
                                   "--set",  menu + "=0",   "--click", "263,33"};
  std::vector<std::string> pages{"Menu - System - Desk"};
  if (GetParam().word == "ke1") {
    options.insert(options.end(), {"--click", "749,199"});
    pages.push_back("Menu - System - Stagebox");
  } else {
    options.insert(options.end(), {"--click", "749,249", "--click", "49,249"});
    pages.insert(pages.end(), {"Menu - System - Network Address", "Menu - System - Mirroring"});
  }
  options.insert(options.end(), {"--set", "Status\\Categories\\Gui\\Parameters\\ActivatePowerDown\\Attributes\\Value=1",
                                 "--click", "250,100", "--follow", bay + "\\Attributes\\TactronixStateMachine"});
  pages.push_back("Power Off");
  int code = 0;
  const std::string output = run("powered", options, code);
  EXPECT_EQ(code, 2) << output;
  EXPECT_NE(output.find("screenshot: the program ended with code 2"), std::string::npos) << output;
  std::size_t at = 0;
  for (const std::string& page : pages) {
    at = output.find(bay + "\\Attributes\\TactronixStateMachine = " + page + "\n", at);
    EXPECT_NE(at, std::string::npos) << page << " was not shown after the pages before it\n" << output;
    if (at == std::string::npos) break;
  }
}

// The GPIO page and the clipboard library through the emulation's clicks:
// the GPIO tab shows the local contacts with LOCAL I/O lit, a click on STAGE
// BOX lights it and the stage boxes' table on the same page; the clipboard
// key (the control bay's "ClipboardLibrary CopyTo") shows the library over
// the whole touch screen.
TEST_P(Screenshot, ClicksOnTheGpioPagesStageBoxKeyAndShowsTheClipboardLibrary) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control;
  const std::string menu = bay + "\\Buttons\\Menu\\Attributes\\Value";
  int code = 0;
  const std::string output =
      run("gpio",
          {"--show", "Menu - GPIO", "--set", menu + "=1", "--set", menu + "=0", "--click", "337,33", "--click",
           "749,199", "--follow", bay + "\\Attributes\\CurrentMenuGPIOScreen", "--follow",
           bay + "\\Attributes\\TactronixStateMachine"},
          code);
  ASSERT_EQ(code, 0) << output;
  const std::size_t shown = output.find(bay + "\\Attributes\\TactronixStateMachine = Menu - GPIO\n");
  EXPECT_NE(shown, std::string::npos) << output;
  const std::size_t boxes = output.find(bay + "\\Attributes\\CurrentMenuGPIOScreen = Stagebox\n", shown);
  ASSERT_NE(boxes, std::string::npos) << output;
  EXPECT_EQ(output.find(bay + "\\Attributes\\TactronixStateMachine = Menu\n", boxes), std::string::npos)
      << "STAGE BOX left the GPIO page\n"
      << output;
  const auto page = picture("gpio", "Menu - GPIO", GetParam().control);
  ASSERT_TRUE(page) << output;
  const auto bright = [&](draw::Rect area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const draw::Colour c = page->pixel(x, y);
        count += (int(draw::redOf(c)) + draw::greenOf(c) + draw::blueOf(c)) / 3 > 200;
      }
    return count;
  };
  // A lit key's face is the light picture; an unlit one shows its caption only.
  EXPECT_GT(bright({701, 176, 798, 223}), 97 * 47 / 2) << "STAGE BOX is not lit";
  EXPECT_LT(bright({701, 126, 798, 173}), 97 * 47 / 2) << "LOCAL I/O stays lit";

  const std::string copy = bay + "\\Buttons\\ClipboardLibrary CopyTo\\Attributes\\Value";
  const std::string library =
      run("clipboard", {"--show", "ClipboardLibraryScreen", "--set", copy + "=1", "--set", copy + "=0"}, code);
  ASSERT_EQ(code, 0) << library;
  EXPECT_TRUE(picture("clipboard", "ClipboardLibraryScreen", GetParam().control)) << library;
}

// The walk through the main menu under X, as an engineer clicks it: the
// emulated MENU key of the control bay's master section, then each tab of
// the menu's tab row, 75 pixels apart: SHOW (whose page covers the whole
// touch screen, so MENU brings the menu back), FX, SYSTEM, GPIO, SYNC, MIDI,
// LOG and back to MAIN; then the master section's SEL key opens the master
// menu (Mix L, Mix R and Mix C's processing) and the key that shows Mix L's
// graphic equaliser (a function key's, pressed here through its virtual key:
// no touch field of the page carries it) its GEQ page. The bay's touch mode
// follows each step, and each step's picture differs from the last below the
// tab row.
TEST_P(Screenshot, WalksFromTheMenuKeyThroughEveryMainMenuTab) {
  const Model& model = GetParam();
  const std::string mode = "VirtualDesk\\Bays\\" + model.control + "\\Attributes\\TouchTopLeftMode";
  // The bay's width: the master section's MENU key lies 90 pixels right of it.
  const int width = model.word == "ke1" ? 1680 : 800;
  const std::string menuKey = std::to_string(width + 90) + ",24";
  // SEL of the master strip: column 3, row 14 of the master section's keys.
  const std::string selMaster = std::to_string(width + 13 + 3 * 54 + 23) + "," + std::to_string(1 + 14 * 47 + 23);
  const auto tab = [](int column) { return std::to_string(37 + 75 * column) + ",33"; };
  // Each step: its click and the touch mode it shows.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {menuKey, "Menu"},       {tab(1), "Show"}, {menuKey, "Menu"},     {tab(2), "FX"},
      {tab(3), "System Desk"}, {tab(4), "GPIO"}, {tab(5), "Sync"},      {tab(6), "MIDI"},
      {tab(7), "Messages"},    {tab(0), "Menu"}, {selMaster, "Master"}, {"", "GEQ"}};
  // The overview the control bay shows anyway picks it as the bay shown.
  std::vector<std::string> options{"--show", "SystemStatusOverview", "--picture", "step-0"};
  const std::string geqKey =
      "VirtualDesk\\Bays\\" + model.control + "\\Buttons\\Show GEQ Screen MixL\\Attributes\\Value";
  for (std::size_t s = 0; s < steps.size(); ++s) {
    if (steps[s].first.empty())
      options.insert(options.end(), {"--set", geqKey + "=1", "--set", geqKey + "=0"});
    else
      options.insert(options.end(), {"--click", steps[s].first});
    options.insert(options.end(), {"--picture", "step-" + std::to_string(s + 1)});
  }
  options.insert(options.end(), {"--follow", mode});
  int code = 0;
  const std::string output = run("walk", options, code);
  ASSERT_EQ(code, 0) << output;
  std::size_t at = 0;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    at = output.find(mode + " = " + steps[s].second + "\n", at);
    EXPECT_NE(at, std::string::npos) << "step " << s + 1 << " did not show the touch mode " << steps[s].second << "\n"
                                     << output;
    if (at == std::string::npos) break;
    ++at;
  }
  std::optional<draw::Surface> last = draw::Surface::loadPng(scratch_.path() / "walk" / model.word / "step-0.png");
  ASSERT_TRUE(last) << output;
  for (std::size_t step = 1; step <= steps.size(); ++step) {
    std::optional<draw::Surface> now =
        draw::Surface::loadPng(scratch_.path() / "walk" / model.word / ("step-" + std::to_string(step) + ".png"));
    ASSERT_TRUE(now) << "step " << step << "\n" << output;
    // Below the tabs, across the page: more than a clock's digits changed.
    int changed = 0;
    for (int y = 55; y < 300; ++y)
      for (int x = 0; x < 800; ++x)
        changed += now->pixel(x, y) != last->pixel(x, y);
    EXPECT_GT(changed, 800 * 245 / 50) << "step " << step << " looks as the one before it";
    last = std::move(now);
  }
}

// The cue list page through the emulation's clicks: the show saved under a
// name of its own (SAVE AS with the name as the keyboard page writes it, and
// its enter key) so that cues can be stored, the show menu opened, three
// clicks on NEW CUE store three cues and a click on "Select All" selects
// them, the key reading "Select None" lit.
TEST_P(Screenshot, ClicksOnTheCueListsNewCueAndSelectAllKeys) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control;
  std::vector<std::string> options{"--show", "CueList"};
  const auto press = [&](const std::string& key) {
    const std::string value = bay + "\\Buttons\\" + key + "\\Attributes\\Value";
    options.insert(options.end(), {"--set", value + "=1", "--set", value + "=0"});
  };
  press("Show Save As");
  options.insert(options.end(), {"--set", "Status\\Categories\\Show\\Parameters\\SaveAsString\\Attributes\\Value=Gig"});
  press("KeyboardInd_28");
  press("Menu");
  press("Menu Show");
  // NEW CUE (2, 249)-(73, 299) and Select All (424, 247)-(472, 298) of the page at x 275.
  for (int n = 0; n < 3; ++n)
    options.insert(options.end(), {"--click", "312,274"});
  const std::string cues = "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\";
  options.insert(options.end(),
                 {"--click", "723,272", "--follow", cues + "Stored Cues", "--follow", cues + "Selected Cues"});
  int code = 0;
  const std::string output = run("cuelist", options, code);
  ASSERT_EQ(code, 0) << output;
  const std::size_t stored = output.find(cues + "Stored Cues = 3\n");
  ASSERT_NE(stored, std::string::npos) << "NEW CUE did not store three cues: " << output;
  EXPECT_NE(output.find(cues + "Selected Cues = 0|1|2\n", stored), std::string::npos)
      << "Select All did not select them: " << output;
  const auto page = picture("cuelist", "CueList", GetParam().control);
  ASSERT_TRUE(page) << output;
  int bright = 0;
  for (int y = 247; y < 298; ++y)
    for (int x = 275 + 424; x < 275 + 472; ++x) {
      const draw::Colour c = page->pixel(x, y);
      bright += (int(draw::redOf(c)) + draw::greenOf(c) + draw::blueOf(c)) / 3 > 200;
    }
  EXPECT_GT(bright, 48 * 51 / 2) << "Select None is not lit";
}

// The keyboard page through the emulation's clicks: opened on channel 1's
// label (as the clipboard library's rename opens it, with the label's path),
// clicks on "h", "i" and the right arrow type "hi" into the mixer's label
// through the touch cells under the keys, and the page shows it.
TEST_P(Screenshot, ClicksOnTheKeyboardTypeIntoTheChannelLabel) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control;
  const std::string label = "Mixer\\Channels\\1\\Functions\\Labels\\Parameters\\User\\Attributes\\Text";
  int code = 0;
  const std::string output =
      run("keyboard",
          {"--show", "Keyboard", "--set", bay + "\\Attributes\\ConfirmationRequest=ClipboardLibrary Rename", "--set",
           bay + "\\Attributes\\KeyboardInputLongLabel=" + label, "--click", "375,175", "--click", "450,125", "--click",
           "775,275", "--follow", label},
          code);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find(label + " = hi\n"), std::string::npos) << output;
  const auto page = picture("keyboard", "Keyboard", GetParam().control);
  ASSERT_TRUE(page) << output;
  EXPECT_GE(page->width(), 800);
}

// The routing pages through the emulation's clicks, their touch cells taken
// by the bay's keys as on a full-width page: on the tie-lines page tie line
// 1's IN key chooses its input for the generic patch page, whose slot 12
// ("K12 80") patches it and lights (Selected Patches 11) and whose NONE key
// unpatches it; on the insert page SETUP turns the select keys into link
// keys; on the monitoring page monitor B's C key selects its second source.
TEST_P(Screenshot, ClicksOnTheRoutingPagesPatchATieLineAndChooseAMonitorSource) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control + "\\Attributes\\";
  // The control bay's number among the touch screens' bays.
  const std::string gui = std::string("GraphicalUI\\Bays\\Bay ") + (GetParam().word == "ke1" ? "2" : "4");
  const std::string shown = gui + "\\Areas\\TouchTopLeft\\Attributes\\Visible Screens=";
  const std::string selected = gui + "\\Screens\\Patch\\Attributes\\Selected Patches";
  const std::string monitorB =
      "Mixer\\Channels\\Monitor\\Functions\\MonitorB\\Parameters\\Source Selection\\Attributes\\AudioValue";
  const std::string links = gui + "\\Screens\\Insert\\Attributes\\Links";
  const std::vector<std::string> patched{"--show",   "Patch",
                                         "--set",    shown + "{Tielines}",
                                         "--set",    bay + "TouchCellMappingMode=Bay",
                                         "--click",  "372,124",
                                         "--set",    bay + "CurrentPatchMode=Generic",
                                         "--set",    shown + "{Patch}",
                                         "--click",  "75,275",
                                         "--follow", bay + "SelectedPatchPoint L",
                                         "--follow", selected};
  int code = 0;
  const std::string output = run("patched", patched, code);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(output.find(bay + "SelectedPatchPoint L = Input\n"), std::string::npos) << output;
  EXPECT_NE(output.find(selected + " = 11\n"), std::string::npos) << output;
  // Slot 12 (second column, last row) lit, slot 18 beside it not.
  const auto page = picture("patched", "Patch", GetParam().control);
  ASSERT_TRUE(page) << output;
  EXPECT_NE(page->pixel(54, 294), page->pixel(104, 294));

  std::vector<std::string> unpatched = patched;
  unpatched.insert(unpatched.end(),
                   {"--click", "575,275", "--set", shown + "{Insert}", "--click", "749,124", "--click", "197,124",
                    "--set", shown + "{Monitoring}", "--click", "450,125", "--follow", monitorB, "--follow", links});
  const std::string after = run("unpatched", unpatched, code);
  ASSERT_EQ(code, 0) << after;
  const std::size_t lit = after.find(selected + " = 11\n");
  ASSERT_NE(lit, std::string::npos) << after;
  EXPECT_NE(after.find(selected + " = \n", lit), std::string::npos) << after;
  EXPECT_NE(after.find(monitorB + " = 2\n"), std::string::npos) << after;
  // The insert page's SETUP key turned its select keys into link keys: the first links inserts 1 and 2.
  EXPECT_NE(after.find(links + " = 1|1|0"), std::string::npos) << after;
}

// The fader bay's strip assignment: strip 1's first page key (the bay
// strip's, as the surface presses it) opens the source page, whose clicks
// choose the first channel tab and its fifth source: input 5 becomes the
// strip's first page and shows on the strip selection, to which EXIT goes
// back. Ke1's fader bay draws the page below its 75-pixel head.
TEST_P(Screenshot, ClicksOnTheStripAssignmentPageAssignASourceToTheStrip) {
  const bool ke1 = GetParam().word == "ke1";
  const int down = ke1 ? 75 : 0;
  const std::string bay = "VirtualDesk\\Bays\\Dazedazo 1";
  const std::string key = bay + "\\Strips\\Strip 1\\Buttons\\" + (ke1 ? "K1 5" : "K1 3") + "\\Attributes\\Value";
  const std::string labels =
      "GraphicalUI\\Bays\\Bay 1\\Strips\\Strip 1\\Attributes\\User Strip Assignment Button Labels";
  const std::string state = bay + "\\Attributes\\TactronixStateMachine";
  const auto at = [&](int x, int y) { return std::to_string(x) + "," + std::to_string(y + down); };
  int code = 0;
  const std::string output =
      run("assigned",
          {"--show", "DazedazoStripAssignmentStripSelection", "--set", key + "=1", "--set", key + "=0", "--click",
           at(750, 125), "--click", at(440, 75), "--click", at(767, 25), "--follow", labels, "--follow", state},
          code);
  ASSERT_EQ(code, 0) << output;
  const std::size_t source = output.find(state + " = Strip Assignment - Source\n");
  ASSERT_NE(source, std::string::npos) << output;
  const std::size_t chosen = output.find(labels + " = CH-5|", source);
  EXPECT_NE(chosen, std::string::npos) << output;
  EXPECT_NE(output.find(state + " = Strip Assignment\n", chosen), std::string::npos) << output;
  const auto page = picture("assigned", "DazedazoStripAssignmentStripSelection", "Dazedazo 1");
  ASSERT_TRUE(page) << output;
  // Strip 1's first page key now differs from strip 2's beside it (its caption).
  bool differs = false;
  for (int y = 55 + down; y < 95 + down; ++y)
    for (int x = 10; x < 90; ++x)
      differs = differs || page->pixel(x, y) != page->pixel(x + 100, y);
  EXPECT_TRUE(differs) << "strip 1's first page shows no source";
}

// The function key setup page, opened as FunctionKeySetup's setup screen:
// F3 clicked is the key chosen, the list's down key gives it the next
// function of the list, and F3's key is lit.
TEST_P(Screenshot, ClicksOnTheFunctionKeyPageGiveF3TheNextFunction) {
  const std::string bay = "VirtualDesk\\Bays\\" + GetParam().control + "\\Attributes\\";
  const std::string setup = "Status\\Categories\\Desk\\Parameters\\Function Key Setup\\Attributes\\";
  int code = 0;
  const std::string output =
      run("fkeys",
          {"--show", "FunctionKeySetup", "--set", bay + "CurrentSetupScreen=Function Key", "--click", "225,175",
           "--click", "775,275", "--follow", setup + "Selected F Key Index", "--follow",
           setup + "F Key Function Assignments", "--follow", bay + "TactronixStateMachine"},
          code);
  ASSERT_EQ(code, 0) << output;
  const std::size_t opened = output.find(bay + "TactronixStateMachine = Function Key Setup\n");
  ASSERT_NE(opened, std::string::npos) << output;
  const std::size_t chosen = output.find(setup + "Selected F Key Index = 2\n", opened);
  ASSERT_NE(chosen, std::string::npos) << output;
  const std::size_t assigned = output.find(setup + "F Key Function Assignments = ", chosen);
  ASSERT_NE(assigned, std::string::npos) << output;
  // F3's entry (the third) is no longer the one it had.
  const std::string line = output.substr(assigned, output.find('\n', assigned) - assigned);
  EXPECT_EQ(line.find("Not Assigned|Not Assigned|Not Assigned|"), std::string::npos) << line;
  const auto page = picture("fkeys", "FunctionKeySetup", GetParam().control);
  ASSERT_TRUE(page) << output;
  // F3 lit, F2 beside it not.
  EXPECT_NE(page->pixel(224, 160), page->pixel(149, 160));
}

// The main menu: the version page (Ke1: its clock) at the left, the
// brightness panel beside it, nothing over them.
TEST_P(Screenshot, TheMainMenuShowsTheVersionPageBesideTheBrightnessPanel) {
  int code = 0;
  const std::string output = run("main", {"--show", "Menu - Main"}, code);
  ASSERT_EQ(code, 0) << output;
  const auto page = picture("main", "Menu - Main", GetParam().control);
  ASSERT_TRUE(page) << output;
  const auto lit = [&](draw::Rect area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const draw::Colour c = page->pixel(x, y);
        count += draw::redOf(c) > 200 && draw::greenOf(c) > 200 && draw::blueOf(c) > 200;
      }
    return count;
  };
  if (GetParam().word == "ke1") {
    // The dial (147 pixels at 50, 50 of the page) with its white marks and hands.
    EXPECT_GT(lit({50, 105, 197, 252}), 200) << "no clock";
  } else {
    // The logo's accent bar under the model's name (the logo at 34, 35 of the page).
    EXPECT_EQ(page->pixel(34 + 110, 55 + 35 + 42), draw::rgb(97, 171, 255)) << "no logo";
  }
  const draw::Rect rows = GetParam().word == "ke1" ? draw::Rect{300, 235, 600, 300} : draw::Rect{74, 235, 400, 300};
  EXPECT_GT(lit(rows), 100) << "no version rows";
  EXPECT_GT(lit({600, 55, 800, 300}), 300) << "no brightness panel";
}

// The channel scope page of a Ke5k through the emulation's clicks, opened
// by the snapshot section's SETUP key: BAY 2 chooses the bay, channel 3's
// key (its four banks from the page's second row) and ALL put the bay's
// channels into the scope, as ChannelScope's lists say; the page lights the
// keys and the scope field of the Tactronix row below it turns bay 2's
// squares green, bay 1's staying grey.
class ChannelScopePage : public Screenshot {};

TEST_P(ChannelScopePage, ClicksOnBayTwoChannelThreeAndAllChangeTheGridAndTheField) {
  const std::string key =
      "VirtualDesk\\Bays\\" + GetParam().control + "\\Buttons\\ChannelScope Setup\\Attributes\\Value";
  const std::string scope = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\";
  int code = 0;
  const std::string output =
      run("scope",
          {"--show", "ChannelScope", "--set", key + "=1", "--set", key + "=0", "--click", "625,125", "--click",
           "125,75", "--click", "525,225", "--follow", scope + "SelectedBay", "--follow",
           scope + "CurrentBaySelectedChannels", "--follow", scope + "Bay2ChannelSelections"},
          code);
  ASSERT_EQ(code, 0) << output;
  std::string third, all;
  for (int c = 0; c < 32; ++c) {
    third += std::string(c == 0 ? "" : "|") + (c == 2 ? "1" : "0");
    all += std::string(c == 0 ? "" : "|") + "1";
  }
  std::size_t at = output.find(scope + "SelectedBay = 2\n");
  ASSERT_NE(at, std::string::npos) << output;
  for (const std::string& line :
       {scope + "CurrentBaySelectedChannels = " + third, scope + "Bay2ChannelSelections = " + third,
        scope + "CurrentBaySelectedChannels = " + all, scope + "Bay2ChannelSelections = " + all}) {
    at = output.find(line + "\n", at);
    EXPECT_NE(at, std::string::npos) << line << " did not follow\n" << output;
    if (at == std::string::npos) break;
  }
  const auto page = picture("scope", "ChannelScope", GetParam().control);
  ASSERT_TRUE(page) << output;
  // Channel 3's and channel 4's keys both lit now; the field (0, 332): bay 2's column at x 72, bay 1's at 16,
  // the first bank's squares from y 356 on their 6-pixel pitch.
  EXPECT_EQ(page->pixel(110, 60), page->pixel(160, 60));
  const draw::Colour green = draw::rgb(0x4C, 0xFF, 0x4C);
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(page->pixel(72 + 6 * c + 1, 357), green) << "bay 2, channel " << c + 1;
  EXPECT_NE(page->pixel(16 + 1, 357), green) << "bay 1, channel 1";
}

// The Di6's main menu alone on the control bay's touch screen, as the
// gallery paints it headless and as the private X server shows it (every
// other area of the bay set empty through the live probe): the same picture
// but for the clock's and the uptime's digits.
TEST(HeadlessAndX, TheDi6sMainMenuIsTheSamePictureOnBoth) {
  if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("import"))
    GTEST_SKIP() << "scripts/screenshot needs Xvfb, xdotool and imagemagick";
  zelktest::ScratchFolder scratch{"headless-x-test"};
  std::vector<std::string> environment = zelktest::programEnvironment(scratch.path());
  environment.push_back("TMPDIR=" + scratch.path().string());
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  const stdfs::path plan = scratch.path() / "plan.tsv", scenario = scratch.path() / "none.scenario";
  std::ofstream(plan) << "Rovudivado\tTouchTopLeft\tMenu - Main\n";
  std::ofstream(scenario) << "# nothing set: the start's values, as under X\n";
  zelktest::ChildProcess headless({(outFolder() / "ZelkControlGallery").string(), "--screens", "di6", plan.string(),
                                   scenario.string(), (scratch.path() / "headless").string(), "--check"},
                                  environment, scratch.path() / "headless.out", zelktest::ChildInput::pipe);
  ASSERT_EQ(headless.waitForEnd(280s).value_or(-1), 0) << zelktest::fileText(scratch.path() / "headless.out");

  std::vector<std::string> arguments{(sourceFolder() / "scripts" / "screenshot").string(), "di6",
                                     (scratch.path() / "x").string()};
  const std::string areas = "GraphicalUI\\Bays\\Bay 4\\Areas\\";
  for (const char* area : {"Tactronix", "TouchTopRight", "TouchBottom", "LabelControls", "ButtonPanel", "InfoPanel",
                           "MetersTopLeft", "MetersTopRight", "MetersBottom"})
    arguments.insert(arguments.end(), {"--set", areas + area + "\\Attributes\\Visible Screens={}"});
  arguments.insert(arguments.end(), {"--set", areas + "TouchTopLeft\\Attributes\\Visible Screens={Menu - Main}"});
  environment.push_back("ZELK_RUN_OUT=" + outFolder().string());
  zelktest::ChildProcess x(arguments, environment, scratch.path() / "x.out", zelktest::ChildInput::pipe);
  ASSERT_EQ(x.waitForEnd(280s).value_or(-1), 0) << zelktest::fileText(scratch.path() / "x.out");

  const auto painted = draw::Surface::loadPng(scratch.path() / "headless" / "di6" / "Menu - Main-Rovudivado.png");
  const auto shown = draw::Surface::loadPng(scratch.path() / "x" / "di6" / "start-Rovudivado 1.png");
  ASSERT_TRUE(painted && shown);
  ASSERT_EQ(painted->width(), shown->width());
  ASSERT_EQ(painted->height(), shown->height());
  int differ = 0, lit = 0;
  for (int y = 0; y < painted->height(); ++y)
    for (int x = 0; x < painted->width(); ++x) {
      differ += painted->pixel(x, y) != shown->pixel(x, y);
      lit += (painted->pixel(x, y) & 0xFFFFFF) != 0;
    }
  const int all = painted->width() * painted->height();
  EXPECT_GT(lit, all / 10) << "the menu is not painted";
  // The clock's and the uptime's digits: a few hundred pixels.
  EXPECT_LT(differ, all / 200) << differ << " of " << all << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Models, ChannelScopePage,
                         testing::Values(Model{
                             "ke5k", "Rovudivado 1", {"Dazedazo 1", "Dazedazo 2", "Dazedazo 3", "Rovudivado 1"}}),
                         [](const testing::TestParamInfo<Model>& info) { return info.param.word; });

INSTANTIATE_TEST_SUITE_P(Models, Screenshot,
                         testing::Values(Model{"di6",
                                               "Rovudivado 1",
                                               {"Dazedazo 1", "Dazedazo 2", "Dazedazo 3", "Dazedazo 4",
                                                "Rovudivado 1"}},
                                         Model{"ke1", "Rovudivado 1", {"Dazedazo 1", "Rovudivado 1"}}),
                         [](const testing::TestParamInfo<Model>& info) { return info.param.word; });

}  // namespace
