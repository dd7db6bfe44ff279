// The plug-in "Gui" in the host with every plug-in of the program folder, on
// the shipped Di6 and Ke1 trees, with the test controls installed under every
// library name the shipped control definitions use (a program folder of the
// test's own: links to the built one and controls/bin_release). Each window
// of each bay is written as a PNG and held against a reference picture of
// plugins/gui/test/data within a tolerance; the test controls' call log
// shows what reached the placed controls.
//
// Of the default screens' placed controls only those whose control type is
// defined are hosted: on both models the fader bays' "FadersPreview" (a
// fader overview per strip, bound to the physical strip's LEDs, display and
// fader; the emulation's fader strip per strip reads the same elements, the
// control bay's strips' without the encoder ring) and "DefaultDazedazo" (the overview column per strip, bound to the
// strip's channel: its input section, equaliser curve, dynamics, bus sends'
// levels and pans, on/off words, copy and isolation states, pan section and
// link band), the encoder rows' bus sends of "TactronixControlsScreen" (two a
// strip; one on Ke1's "TactronixControlsScreenFastAssnAndFollow", bound to the
// send of the strip's channel to bus 1 or 2), and the control bay's
// CueListOverview, TouchScreenThumbnail, ShowOverview and
// SystemStatusOverview; on every bay the label row's label per strip (its
// channel's names and colour). The per-strip controls follow their strip's
// "AssignedVirtualStrip"; none but the link band and the label has a
// {NoChannel} variant of its own, so a strip without channel shows the blank
// "Empty{NoChannel}" (which names itself in its property 11) in their places.
//
// The reference pictures are made by the test itself: run it once with
// ZELK_GUI_WRITE_REFERENCES=1 in the environment, look at the pictures it
// wrote to plugins/gui/test/data and check them in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guiview/ControlLoader.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "shown_controls.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;
using Texts = std::vector<std::wstring>;

stdfs::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string("no ") + name);
  return value;
}

// A program folder of links to the built one, with the test controls under
// every library name the shipped definitions use and the test controls library.
void linkBuiltProgram(const zelktest::ProgramFolder& program) {
  program.linkBuiltProgram();
  program.installTestControls(zelktest::shippedControlLibraries());
  program.installTestControlsLibrary();
}

// Pixels whose colour differs by more than a few levels.
int differentPixels(const draw::Surface& a, const draw::Surface& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const draw::Colour p = a.pixel(x, y), q = b.pixel(x, y);
      const int d = std::abs(int(draw::redOf(p)) - int(draw::redOf(q))) +
                    std::abs(int(draw::greenOf(p)) - int(draw::greenOf(q))) +
                    std::abs(int(draw::blueOf(p)) - int(draw::blueOf(q)));
      if (d > 24) ++different;
    }
  return different;
}

class ShippedGui : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    linkBuiltProgram(program_);
    zelktest::testControlLog().clear();
    host_ = zelktest::startedHost(program_.mainDirectory(), GetParam(), program_.appDataFolder());
    ASSERT_NE(plugins().getPlugin(L"Gui"), nullptr) << "Gui did not start";
    screens_ = graphicalui::findGraphicalUI(plugins());
    ASSERT_NE(screens_, nullptr);
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }

  zelk::Plugins& plugins() { return host_->plugins(); }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = plugins().getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  zelk::Attribute& gui(const std::string& parameter) {
    return at("Status\\Categories\\Gui\\Parameters\\" + parameter + "\\Attributes\\Value");
  }
  std::string model() const { return plat::toUtf8(GetParam()); }

  // A physical strip of the first bay (whose overviews are shown), as the
  // path of the strip's item.
  std::string physicalStrip(int strip) {
    const zelk::GenericItem* physical =
        screens_->bays().getAt(0).getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem();
    if (physical == nullptr) throw std::runtime_error("the first bay has no physical bay");
    return "PhysicalDesk\\Bays\\" + physical->getName() + "\\Strips\\Strip " + std::to_string(strip);
  }
  // A value of a strip of that bay.
  std::string stripValue(int strip, const std::string& element) {
    return physicalStrip(strip) + "\\" + element + "\\Attributes\\Value";
  }
  zelk::Attribute& assignedVirtualStrip(int strip) {
    return at(physicalStrip(strip) + "\\Attributes\\AssignedVirtualStrip");
  }
  // The first bay's graphical strip's attribute.
  zelk::Attribute& graphicalStrip(int strip, const std::string& name) {
    return at("GraphicalUI\\Bays\\" + screens_->bays().getAt(0).getName() + "\\Strips\\Strip " + std::to_string(strip) +
              "\\Attributes\\" + name);
  }
  // The controls whose calls since `from` hold the text.
  static std::set<int> controlsWith(const std::wstring& text, std::size_t from) {
    std::set<int> found;
    for (const auto& [control, at] : controlsGiven(text, from))
      found.insert(control);
    return found;
  }
  // What a control was made as: its calls up to its initialisation
  // (placement size and initial values), the values sorted; without the
  // label of its strip's display, which the desk writes on its own.
  static Texts madeAs(int control) {
    Texts made;
    for (const std::wstring& call : zelktest::testControlLog().callsOf(control)) {
      if (!call.starts_with(L"set 3 ")) made.push_back(call);
      if (call.starts_with(L"initialize ")) break;
    }
    std::sort(made.begin(), made.end());
    return made;
  }
  // What a control showed when it was released: as madeAs, with the last
  // value each id was given.
  static Texts releasedAs(int control) {
    std::map<std::wstring, std::wstring> last;
    Texts made;
    for (const std::wstring& call : zelktest::testControlLog().callsOf(control)) {
      if (call == L"release") break;
      if (!call.starts_with(L"set ")) {
        if (!call.starts_with(L"paint") && !call.starts_with(L"bulk")) made.push_back(call);
        continue;
      }
      if (!call.starts_with(L"set 3 ")) last[call.substr(0, call.find(L' ', 4))] = call;
    }
    for (const auto& [id, call] : last)
      made.push_back(call);
    std::sort(made.begin(), made.end());
    return made;
  }
  // The first call of the control that starts with the prefix, if any.
  static std::optional<std::wstring> firstCall(int control, const std::wstring& prefix) {
    for (const std::wstring& call : zelktest::testControlLog().callsOf(control))
      if (call.starts_with(prefix)) return call;
    return std::nullopt;
  }
  // The calls `control` had since `from` (a paint as "paint"), from its
  // first that is not a paint, at most three, the first two sorted (a bulk's
  // pairs come in the bulk's order). The label of strip 3, which its display
  // scrolls, comes and goes on its own and is left out.
  static Texts firstCallsSince(int control, std::size_t from) {
    const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
    Texts since;
    for (std::size_t i = from; i < calls.size(); ++i)
      if (calls[i].control == control && !calls[i].text.starts_with(L"set 3 "))
        since.push_back(calls[i].text.starts_with(L"paint ") ? L"paint" : calls[i].text);
    since.erase(since.begin(),
                std::find_if(since.begin(), since.end(), [](const std::wstring& t) { return t != L"paint"; }));
    since.resize(std::min<std::size_t>(since.size(), 3));
    std::sort(since.begin(), since.begin() + std::min<std::ptrdiff_t>(since.size(), 2));
    return since;
  }
  // The calls other than paints (and strip 3's label) that the controls
  // other than `control` (or `controls`) had since `from`, as "control: call".
  static std::vector<std::string> othersHeard(int control, std::size_t from) {
    return othersHeard(std::set<int>{control}, from);
  }
  static std::vector<std::string> othersHeard(const std::set<int>& controls, std::size_t from) {
    const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
    std::vector<std::string> heard;
    for (std::size_t i = from; i < calls.size(); ++i)
      if (!controls.contains(calls[i].control) && !calls[i].text.starts_with(L"paint ") &&
          !calls[i].text.starts_with(L"set 3 "))
        heard.push_back(std::to_string(calls[i].control) + ": " + plat::toUtf8(calls[i].text));
    return heard;
  }
  // The controls whose calls since `from` hold the text, and the index of
  // the first such call.
  static std::map<int, std::size_t> controlsGiven(const std::wstring& text, std::size_t from) {
    const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
    std::map<int, std::size_t> found;
    for (std::size_t i = from; i < calls.size(); ++i)
      if (calls[i].text == text) found.try_emplace(calls[i].control, i);
    return found;
  }

  // Each bay's windows (console, emulation parts) that exist.
  std::vector<plat::Hwnd> windows() {
    std::vector<plat::Hwnd> found;
    for (std::size_t b = 0; b < screens_->bays().getCount(); ++b) {
      const zelk::Attribute& handles = screens_->bays().getAt(b).getAttributes().find("Window Handles");
      EXPECT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
      for (const std::int32_t handle : handles.getValueAsLongArray())
        if (handle != 0) found.push_back(plat::Hwnd(std::uint32_t(handle)));
    }
    return found;
  }
  // Every live test control has painted since the call `from` of the log.
  static bool everyLiveControlPainted(std::size_t from) {
    const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
    std::map<int, bool> painted;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].text == L"release")
        painted.erase(calls[i].control);
      else if (i >= from && calls[i].text.starts_with(L"paint "))
        painted[calls[i].control] = true;
      else
        painted.try_emplace(calls[i].control, false);
    }
    for (const auto& [control, done] : painted)
      if (!done) return false;
    return true;
  }

  // The placed controls of the shown screens whose type the shipped
  // definitions have, as "bay/screen/control (type)"; with a strip number,
  // only the first bay's controls of that strip.
  std::vector<std::string> hostedControls(std::optional<int> strip = std::nullopt) {
    std::vector<std::string> found;
    for (const guitest::ShownControl& shown : guitest::shownControls(plugins(), *screens_)) {
      if (!shown.defined || (strip && shown.bay != 0)) continue;
      const zelk::Attribute* index = shown.placed->getAttributes().lookup("Current Strip Index");
      if (strip && (index == nullptr || index->getValueAsString() != std::to_wstring(*strip))) continue;
      found.push_back(shown.describe(*screens_));
    }
    return found;
  }

  // The window's picture once it has settled: the same in two snapshots a
  // second apart. Values still on their way (channel names, send labels)
  // repaint their controls after every control's first paint.
  static std::optional<draw::Surface> settledPicture(plat::Hwnd window) {
    std::optional<draw::Surface> last = plat::gui::snapshotOf(window);
    for (int tries = 0; last && tries < 30; ++tries) {
      zelktest::pumpFor(std::chrono::seconds(1));
      std::optional<draw::Surface> next = plat::gui::snapshotOf(window);
      if (!next) return next;
      const bool same = differentPixels(*next, *last) == 0;
      last = std::move(next);
      if (same) break;
    }
    return last;
  }

  // Each console window against its reference picture, which it reaches
  // once the values on their way have arrived (or written as it, settled).
  void expectPicturesMatch(const std::string& stage) {
    const bool writeReferences = std::getenv("ZELK_GUI_WRITE_REFERENCES") != nullptr;
    const std::vector<plat::Hwnd> shown = windows();
    for (std::size_t b = 0; b < shown.size(); ++b) {
      SCOPED_TRACE(b);
      const std::string name = "gui_shipped_" + model() + "_" + stage + "_window" + std::to_string(b) + ".png";
      const stdfs::path written = environmentPath("ZELK_GUI_TEST_OUTPUT") / name;
      const stdfs::path reference = environmentPath("ZELK_GUI_TEST_DATA") / name;
      if (writeReferences) {
        const std::optional<draw::Surface> settled = settledPicture(shown[b]);
        ASSERT_TRUE(settled);
        ASSERT_TRUE(settled->writePng(reference));
      }
      const std::optional<draw::Surface> expected = draw::Surface::loadPng(reference);
      ASSERT_TRUE(expected) << reference << " (made with ZELK_GUI_WRITE_REFERENCES=1)";
      std::optional<draw::Surface> picture;
      int different = 0;
      const auto matches = [&] {
        picture = plat::gui::snapshotOf(shown[b]);
        if (!picture || picture->width() != expected->width() || picture->height() != expected->height()) return false;
        different = differentPixels(*picture, *expected);
        return different <= picture->width() * picture->height() / 200;
      };
      const bool matched = zelktest::pumpUntil(matches, std::chrono::seconds(10));
      ASSERT_TRUE(picture);
      ASSERT_TRUE(picture->writePng(written));
      ASSERT_EQ(expected->width(), picture->width());
      ASSERT_EQ(expected->height(), picture->height());
      EXPECT_TRUE(matched) << different << " pixels off the reference against "
                           << picture->width() * picture->height() / 200 << " allowed; see " << written;
    }
  }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
};

// One start per model for the whole road: the default screens drawn in
// place; two values of strip 3 set through the tree reaching strip 3's
// control, and only it, within two refresh periods as one bulk message: two
// LEDs of the physical strip for its fader overview, two send pans of the
// channel it shows for its bus overview; strip 2's controls rebuilt as the
// {NoChannel} place-holder when its assignment is emptied and as they were
// when it is set back; "ShowDebugInfo" 1 reaching every control's Paint (and
// the pictures).
TEST_P(ShippedGui, TheShippedScreensDrawWithTheTestControls) {
  const std::vector<std::string> hosted = hostedControls();
  ASSERT_FALSE(hosted.empty());
  {
    SCOPED_TRACE("default screens");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return zelktest::testControlLog().live() == int(hosted.size()); },
                                    std::chrono::seconds(30)));
    ASSERT_TRUE(zelktest::pumpUntil([] { return everyLiveControlPainted(0); }, std::chrono::seconds(30)));
    expectPicturesMatch("default");
  }
  {
    SCOPED_TRACE("strip 3's values");
    // Its label (text travels alone) tells strip 3's two controls from the
    // others: its fader overview and its fader strip of the emulation, which
    // read the same elements at the same ids.
    std::size_t from = zelktest::testControlLog().calls().size();
    at(stripValue(3, "Displays\\CHANNEL LABEL")).setValue(std::wstring(L"Strip three"));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return controlsGiven(L"set 3 Strip three", from).size() == 2; },
                                    std::chrono::seconds(10)));
    std::set<int> strip3;
    for (const auto& [control, at] : controlsGiven(L"set 3 Strip three", from))
      strip3.insert(control);

    // Two numbers of the strip set in one refresh period reach it as one
    // bulk, within two periods (a slow pace, so that the bound is wide).
    const std::int32_t period = 1000;
    gui("RefreshRate").setValue(period);
    zelk::Attribute& iso = at(stripValue(3, "Leds\\ISO"));
    zelk::Attribute& pre = at(stripValue(3, "Leds\\PRE"));
    const std::int32_t isoValue = iso.getValueAsLong() == 0 ? 1 : 0, preValue = pre.getValueAsLong() == 0 ? 1 : 0;
    from = zelktest::testControlLog().calls().size();
    const auto set = std::chrono::steady_clock::now();
    iso.setValue(isoValue);
    pre.setValue(preValue);
    const std::wstring isoCall = L"set 2 " + std::to_wstring(isoValue), preCall = L"set 4 " + std::to_wstring(preValue);
    ASSERT_TRUE(
        zelktest::pumpUntil([&] { return controlsGiven(preCall, from).size() == 2; }, std::chrono::seconds(30)));
    EXPECT_LE(std::chrono::steady_clock::now() - set, std::chrono::milliseconds(2 * period));
    gui("RefreshRate").setValue(std::int32_t{40});
    // One bulk message each: its pairs one after the other through the
    // control's setters, then one paint; no other control hears of it.
    for (const int control : strip3)
      EXPECT_EQ(firstCallsSince(control, from), (Texts{isoCall, preCall, L"paint"})) << control;
    EXPECT_EQ(othersHeard(strip3, from), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("input 3's send pans");
    // Strip 3's bus overview is the one control its graphical strip's
    // selection reaches.
    zelk::Attribute& selected = graphicalStrip(3, "Strip Selected");
    std::size_t from = zelktest::testControlLog().calls().size();
    selected.setValue(std::int32_t{1});
    ASSERT_TRUE(
        zelktest::pumpUntil([&] { return !controlsGiven(L"set 1 1", from).empty(); }, std::chrono::seconds(10)));
    const std::set<int> selectedControls = controlsWith(L"set 1 1", from);
    ASSERT_EQ(selectedControls.size(), 1u);
    const int overview3 = *selectedControls.begin();
    selected.setValue(std::int32_t{0});
    ASSERT_TRUE(zelktest::pumpUntil([&] { return controlsGiven(L"set 1 0", from).contains(overview3); },
                                    std::chrono::seconds(10)));

    // The channel strip 3 shows; its send pans to buses 1 and 2 (a stereo
    // pair) set to opposite ends take the whole bar off each, by the odd
    // bus's and the even bus's tables: both its highest cell.
    const zelk::GenericItem* channel = assignedVirtualStrip(3).getValueAsItemReference().getItem();
    ASSERT_NE(channel, nullptr);
    const std::string sends = "Mixer\\Channels\\" + channel->getName() + "\\Functions\\Assign\\Parameters\\";
    zelk::Attribute& pan1 = at(sends + "1 Bus Pan\\Attributes\\AudioValue");
    zelk::Attribute& pan2 = at(sends + "2 Bus Pan\\Attributes\\AudioValue");
    const std::int32_t pan1Before = pan1.getValueAsLong(), pan2Before = pan2.getValueAsLong();
    const std::optional<std::wstring> highest = firstCall(overview3, L"set 4 ");
    ASSERT_TRUE(highest);
    const std::wstring wholeBar = highest->substr(6);
    ASSERT_NE(wholeBar, L"0");

    const std::int32_t period = 1000;
    gui("RefreshRate").setValue(period);
    from = zelktest::testControlLog().calls().size();
    const auto set = std::chrono::steady_clock::now();
    pan1.setValue(std::int32_t{50});
    pan2.setValue(std::int32_t{-50});
    ASSERT_TRUE(
        zelktest::pumpUntil([&] { return firstCallsSince(overview3, from).size() == 3; }, std::chrono::seconds(30)));
    EXPECT_LE(std::chrono::steady_clock::now() - set, std::chrono::milliseconds(2 * period));
    gui("RefreshRate").setValue(std::int32_t{40});
    EXPECT_EQ(firstCallsSince(overview3, from), (Texts{L"set 700 " + wholeBar, L"set 701 " + wholeBar, L"paint"}));
    EXPECT_EQ(othersHeard(overview3, from), std::vector<std::string>{});
    pan1.setValue(pan1Before);
    pan2.setValue(pan2Before);
  }
  {
    SCOPED_TRACE("strip 2 without channel");
    // Every control of strip 2 follows its assignment: emptied, each is
    // released and made again as the blank {NoChannel} place-holder of its
    // size; assigned again, each is made as it was. No other control is
    // released or made.
    zelk::Attribute& assigned = assignedVirtualStrip(2);
    const zelk::ItemReference channel = assigned.getValueAsItemReference();
    ASSERT_FALSE(channel.isNull());
    // On both models the fader overview, the emulation's fader strip and the
    // overview column's input section, equaliser curve, dynamics, bus sends,
    // pan section and link band; the encoder rows' bus sends, two on Di6 and
    // one on Ke1; and the label.
    const std::size_t ofStrip2 = hostedControls(2).size();
    EXPECT_EQ(ofStrip2, model() == "Ke1" ? 10u : 11u);
    // Released and made: each of them, all initialised.
    const auto rebuilt = [](std::size_t from, std::size_t count) {
      const std::set<int> made = controlsWith(L"create", from);
      return controlsWith(L"release", from).size() == count && made.size() == count &&
             std::ranges::all_of(made, [](int control) { return firstCall(control, L"initialize ").has_value(); });
    };
    std::size_t from = zelktest::testControlLog().calls().size();
    assigned.setValue(zelk::ItemReference());
    ASSERT_TRUE(zelktest::pumpUntil([&] { return rebuilt(from, ofStrip2); }, std::chrono::seconds(10)));
    zelktest::pumpMessages();
    const std::set<int> strip2 = controlsWith(L"release", from);
    const std::set<int> placeHolders = controlsWith(L"create", from);
    ASSERT_EQ(strip2.size(), ofStrip2);
    ASSERT_EQ(placeHolders.size(), ofStrip2);
    std::multiset<Texts> originals, madeAgain;
    for (const int control : strip2) {
      originals.insert(releasedAs(control));
      ASSERT_TRUE(firstCall(control, L"initialize "));
    }
    // The link band and the label have {NoChannel} variants of their own
    // (the band's id 11 its strip image; the label's id 11 the channel's
    // colour, which nothing gives it then, and id 10 its background); the
    // others are the blank place-holder, never active.
    std::multiset<std::wstring> variants;
    std::size_t labels = 0;
    for (const int control : placeHolders) {
      SCOPED_TRACE(control);
      variants.insert(firstCall(control, L"set 11 ").value_or(L""));
      if (firstCall(control, L"set 11 ") == std::wstring(L"set 11 Empty{NoChannel}")) {
        EXPECT_EQ(firstCall(control, L"set 6 "), std::nullopt);
      }
      if (firstCall(control, L"set 10 ") == std::wstring(L"set 10 NoChannel Label Background")) ++labels;
    }
    EXPECT_EQ(labels, 1u);
    std::multiset<std::wstring> expectedVariants{L"set 11 TCX Blue Strip 100", L""};
    while (expectedVariants.size() < ofStrip2)
      expectedVariants.insert(L"set 11 Empty{NoChannel}");
    EXPECT_EQ(variants, expectedVariants);
    // The place-holders take the placements of the controls they stand for.
    std::multiset<std::wstring> sizes, placeHolderSizes;
    for (const int control : strip2)
      sizes.insert(*firstCall(control, L"initialize "));
    for (const int control : placeHolders)
      placeHolderSizes.insert(firstCall(control, L"initialize ").value_or(L""));
    EXPECT_EQ(placeHolderSizes, sizes);

    from = zelktest::testControlLog().calls().size();
    assigned.setValue(channel);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return rebuilt(from, ofStrip2); }, std::chrono::seconds(10)));
    zelktest::pumpMessages();
    EXPECT_EQ(controlsWith(L"release", from), placeHolders);
    for (const int control : controlsWith(L"create", from))
      madeAgain.insert(madeAs(control));
    EXPECT_EQ(madeAgain, originals);
  }
  {
    SCOPED_TRACE("ShowDebugInfo");
    const std::size_t from = zelktest::testControlLog().calls().size();
    gui("ShowDebugInfo").setValue(std::int32_t{1});
    ASSERT_TRUE(zelktest::pumpUntil(
        [&] {
          const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
          std::set<int> framed;
          for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].text.starts_with(L"paint ") && calls[i].text.ends_with(L" statistics"))
              framed.insert(calls[i].control);
          return framed.size() == hosted.size();
        },
        std::chrono::seconds(10)));
    expectPicturesMatch("debug");
    gui("ShowDebugInfo").setValue(std::int32_t{0});
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedGui, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
