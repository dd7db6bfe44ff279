// The control loader and the hosted controls over the test control module and
// the test controls library, installed in a scratch program folder: where the
// libraries are found, what a failing library gives and how often it is told,
// and how a hosted control paints (refresh factor, top offset, blank).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guiview/ControlLoader.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;
using guiview::ControlLoader;
using guiview::HostedControlImpl;
using Lines = std::vector<std::wstring>;

const draw::Colour testBackground = draw::rgb(40, 90, 160);

class ControlHosting : public ::testing::Test {
 protected:
  void SetUp() override { zelktest::testControlLog().clear(); }

  ControlLoader& loader() {
    if (!loader_) {
      loader_ = std::make_unique<ControlLoader>(
          [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
            posted.push_back(std::to_wstring(type) + L" " + category + L": " + text);
          });
    }
    return *loader_;
  }
  void init(const std::wstring& product = L"Di6") { loader().init(folder.mainDirectory(), product); }
  std::wstring main() const { return folder.mainDirectory(); }
  std::wstring binRelease() const { return main() + L"\\controls\\bin_release"; }

  static guimessage::ControlPlacement placement(const std::string& library, int left, int top, int width, int height,
                                                int topOffset = 0, bool elliptic = false) {
    guimessage::ControlPlacement p;
    p.typeName = library;
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    p.topOffset = topOffset;
    p.ellipticRegion = elliptic;
    return p;
  }
  // The calls of the test control made last.
  static Lines lastControlCalls() {
    const std::vector<zelktest::TestControlCall> calls = zelktest::testControlLog().calls();
    const auto created =
        std::find_if(calls.rbegin(), calls.rend(), [](const auto& call) { return call.text == L"create"; });
    if (created == calls.rend()) return {};
    return zelktest::testControlLog().callsOf(created->control);
  }
  static int paints(const Lines& calls) {
    return int(
        std::count_if(calls.begin(), calls.end(), [](const std::wstring& c) { return c.starts_with(L"paint"); }));
  }

  zelktest::ProgramFolder folder;
  Lines posted;
  std::unique_ptr<ControlLoader> loader_;
};

// With controls/bin_release the libraries are "<name>.so" there; without it
// "<name>.control" in the program folder, the controls library included,
// which is created from system\controls\ControlsLibrary for the product.
TEST_F(ControlHosting, LibrariesComeFromTheFolderTheLayoutGives) {
  struct Case {
    zelktest::ControlsLayout layout;
    std::wstring folder;
    std::wstring extension;
  };
  for (const Case& each : {Case{zelktest::ControlsLayout::BinRelease, L"\\controls\\bin_release", L".so"},
                           Case{zelktest::ControlsLayout::ProgramFolder, L"", L".control"}}) {
    SCOPED_TRACE(plat::toUtf8(each.extension));
    zelktest::ProgramFolder program;
    program.installTestControls({L"ZelkBlankControl"}, each.layout);
    program.installTestControlsLibrary(each.layout);
    zelktest::testControlsLibraryLog().clear();
    ControlLoader own([this](std::int32_t, const std::wstring&, const std::wstring& text) { posted.push_back(text); });
    own.init(program.mainDirectory(), L"Ke1");
    EXPECT_EQ(own.folder(), program.mainDirectory() + each.folder);
    EXPECT_EQ(own.extension(), each.extension);
    EXPECT_TRUE(own.controlsLibrary().created());
    EXPECT_EQ(zelktest::testControlsLibraryLog().libraryCreates(),
              (std::vector<std::pair<std::wstring, std::wstring>>{
                  {program.mainDirectory() + L"\\system\\controls\\ControlsLibrary", L"Ke1"}}));
    EXPECT_NE(own.create(L"ZelkBlankControl"), nullptr);
    EXPECT_EQ(posted, Lines{});
  }
}

// Every library name of the shipped definitions makes a control; one library
// is loaded once however many controls it makes; each control is released
// with its owner, and unload frees the libraries.
TEST_F(ControlHosting, ControlsAreMadeOncePerLibraryAndReleased) {
  const Lines names = folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  ASSERT_FALSE(names.empty());
  init();
  const int before = zelktest::testControlLog().live();
  {
    std::vector<std::unique_ptr<guiview::ZelkControl>> made;
    for (const std::wstring& name : names) {
      made.push_back(loader().create(name));
      made.push_back(loader().create(name));
      ASSERT_NE(made.back(), nullptr) << plat::toUtf8(name);
    }
    EXPECT_EQ(loader().loadedCount(), names.size());
    EXPECT_EQ(zelktest::testControlLog().live(), before + int(2 * names.size()));
  }
  EXPECT_EQ(zelktest::testControlLog().live(), before);
  loader().unload();
  EXPECT_EQ(loader().loadedCount(), 0u);
  EXPECT_EQ(posted, Lines{});
}

// An empty name makes nothing and tells nothing; a library that cannot be
// loaded, lacks CreateControl or is named by a path is told once, with the
// load message, and not tried again. A name with a path is refused even
// where the path leads to a library.
TEST_F(ControlHosting, FailingLibrariesAreToldOnce) {
  folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  std::filesystem::create_symlink(zelktest::testControlsLibraryModule(),
                                  folder.controlPath(zelktest::ControlsLayout::BinRelease, L"ZelkNoEntryControl"));
  init();
  struct Case {
    std::wstring name;
    std::wstring message;  // empty: none
  };
  const std::wstring loadFailed = L"16 Gui: Loading '" + plat::fs::mapPath(binRelease()) + L"/";
  const std::vector<Case> cases = {
      {L"", L""},
      {L"ZelkMissingControl", loadFailed +
                                  L"ZelkMissingControl.so' failed: the control library is not built. The controls of "
                                  L"a library that is not built stay blank; the others not built are not told one by "
                                  L"one."},
      {L"ZelkMissingTooControl", L""},
      {L"ZelkNoEntryControl", loadFailed + L"ZelkNoEntryControl.so' failed: it has no CreateControl."},
      {L"..\\bin_release\\ZelkBlankControl", loadFailed + L"..\\bin_release\\ZelkBlankControl.so' failed."},
      {L"../bin_release/ZelkBlankControl", loadFailed + L"../bin_release/ZelkBlankControl.so' failed."},
      {L"C:ZelkBlankControl", loadFailed + L"C:ZelkBlankControl.so' failed."},
      {L"..", loadFailed + L"...so' failed."},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(plat::toUtf8(each.name));
    posted.clear();
    EXPECT_EQ(loader().create(each.name), nullptr);
    EXPECT_EQ(loader().create(each.name), nullptr);
    EXPECT_EQ(loader().host(placement(plat::toUtf8(each.name), 0, 0, 10, 10)).get() != nullptr, true);
    EXPECT_EQ(posted, each.message.empty() ? Lines{} : Lines{each.message});
  }
  EXPECT_EQ(loader().loadedCount(), 0u);
}

// Without a controls library, or with one whose Create fails, the start goes
// on with one message and every control still gets the GUI's library, which
// answers no image list, black and no font: the test control paints black.
TEST_F(ControlHosting, MissingControlsLibraryAnswersNothing) {
  struct Case {
    const char* name;
    bool installLibrary;
    bool createFails;
  };
  for (const Case& each : {Case{"no library", false, false}, Case{"Create fails", true, true}}) {
    SCOPED_TRACE(each.name);
    zelktest::ProgramFolder program;
    program.installTestControls(zelktest::shippedControlLibraries());
    program.installTestControlsLibrary();
    if (!each.installLibrary)
      std::filesystem::remove(program.controlPath(zelktest::ControlsLayout::BinRelease, L"ZelkControlsLibrary"));
    if (each.createFails) program.write("system/controls/ControlsLibrary/CreateFails", "");
    posted.clear();
    ControlLoader own([this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      posted.push_back(std::to_wstring(type) + L" " + category + L": " + text);
    });
    own.init(program.mainDirectory(), L"Di6");
    const std::wstring main = program.mainDirectory();
    EXPECT_EQ(posted, Lines{each.installLibrary ? L"16 Gui: Creating ControlsLibrary failed. Config path: " + main +
                                                      L"\\system\\controls\\ControlsLibrary"
                                                : L"16 Gui: Loading '" + plat::fs::mapPath(main) +
                                                      L"/controls/bin_release/ZelkControlsLibrary.so' failed: the "
                                                      L"control library is not built. The controls of a library that "
                                                      L"is not built stay blank; the others not built are not told "
                                                      L"one by one."});
    EXPECT_FALSE(own.controlsLibrary().created());
    EXPECT_EQ(own.controlsLibrary().GetImageList(L"Test Strip"), nullptr);
    EXPECT_EQ(own.controlsLibrary().GetColor(L"Test Background"), draw::rgb(0, 0, 0));
    EXPECT_EQ(own.controlsLibrary().GetFont(L"Test Text"), nullptr);

    std::unique_ptr<guiview::HostedControl> hosted = own.host(placement("ZelkBlankControl", 2, 2, 20, 10));
    hosted->setAttribute(3, std::wstring(L"GREY"));
    hosted->initialize();
    draw::Surface surface(30, 20);
    surface.fill(draw::rgb(255, 255, 255));
    draw::DrawContext dc(surface);
    EXPECT_TRUE(hosted->paint(dc, false, false, false).due);
    EXPECT_EQ(surface.pixel(15, 11), draw::rgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 1), draw::rgb(255, 255, 255));
  }
}

// The control learns its size, takes every value the hosting is given and
// draws with the library: its colour, its image cell, its strings in its font.
TEST_F(ControlHosting, HostedControlFeedsAndPaintsItsControl) {
  folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  init();
  std::unique_ptr<guiview::HostedControl> hosted = loader().host(placement("ZelkBlankControl", 10, 5, 100, 40));
  hosted->setAttribute(11, std::wstring(L"Empty"));
  hosted->setAttribute(6, std::int32_t{1});
  hosted->setAttribute(7, 0.5);
  hosted->setAttribute(8, zelk::LongList{1, 2});
  hosted->setAttribute(9, zelk::StringArray{L"a", L"b"});
  draw::Surface surface(200, 100);
  draw::DrawContext dc(surface);
  EXPECT_FALSE(hosted->paint(dc, true, false, false).due);  // not initialised: nothing
  hosted->initialize();
  const guiview::Painted painted = hosted->paint(dc, false, true, false);
  EXPECT_TRUE(painted.due);
  EXPECT_EQ(painted.drawn, (draw::Rect{10, 5, 110, 45}));
  EXPECT_EQ(lastControlCalls(), (Lines{L"create", L"set 11 Empty", L"set 6 1", L"set 7 0.5", L"set 8 {1|2}",
                                       L"set 9 {a|b}", L"initialize 100 40", L"paint 100 40 statistics"}));
  EXPECT_EQ(surface.pixel(10 + 50, 5 + 30), testBackground);
  EXPECT_EQ(surface.pixel(10 + 100 - 8, 5 + 8), draw::rgb(200, 0, 0));  // cell 0 of "Test Strip"
  EXPECT_EQ(surface.pixel(9, 4), 0u);                                   // outside: untouched
  int text = 0;
  for (int x = 12; x < 60; ++x)
    for (int y = 7; y < 20; ++y)
      text += surface.pixel(x, y) != testBackground ? 1 : 0;
  EXPECT_GT(text, 20) << "the string property drawn over the background";
  const guiview::Painted clean = hosted->paint(dc, false, false, false);  // clean: nothing
  EXPECT_FALSE(clean.due);
  EXPECT_TRUE(clean.drawn.empty());
  EXPECT_EQ(paints(lastControlCalls()), 1);
}

// A record without a control paints its rectangle (or its ellipse) in
// 0x1E1E1E, also when a control is hidden; values given to it go nowhere.
TEST_F(ControlHosting, WithoutControlTheRectanglePaintsBlank) {
  folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  init();
  struct Case {
    const char* name;
    const char* library;
    bool elliptic;
    bool hide;
  };
  for (const Case& each :
       {Case{"missing library", "ZelkMissingControl", false, false},
        Case{"elliptic", "ZelkMissingControl", true, false}, Case{"hidden control", "ZelkBlankControl", false, true}}) {
    SCOPED_TRACE(each.name);
    std::unique_ptr<guiview::HostedControl> hosted =
        loader().host(placement(each.library, 4, 4, 40, 20, 0, each.elliptic));
    hosted->setAttribute(1, std::int32_t{0xFF});
    hosted->initialize();
    if (each.hide) hosted->setVisible(false);
    draw::Surface surface(60, 40);
    surface.fill(draw::rgb(255, 255, 255));
    draw::DrawContext dc(surface);
    EXPECT_TRUE(hosted->paint(dc, false, false, false).due);
    EXPECT_EQ(surface.pixel(24, 14), guiview::kBlankControlColour);
    EXPECT_EQ(surface.pixel(4, 4), each.elliptic ? draw::rgb(255, 255, 255) : guiview::kBlankControlColour);
    EXPECT_EQ(surface.pixel(3, 14), draw::rgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(44, 14), draw::rgb(255, 255, 255));
  }
}

// A control marked dirty before every pass paints on every factor-th pass; the
// entry attribute "RefreshFactor" makes the next pass paint; a forced pass
// paints at once.
TEST_F(ControlHosting, RefreshFactorSpacesThePaints) {
  folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  init();
  struct Case {
    std::int32_t factor;
    std::string painted;  // per pass: p painted, - waited, F forced
    std::vector<int> forcedPasses;
  };
  const std::vector<Case> cases = {
      {1, "pppppp", {}},   {3, "p--p--p", {}}, {4, "p---p---p", {}}, {0, "pppp", {}},  // below 1 counts as 1
      {3, "p-F--p-", {2}},  // the forced paint starts the count again
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.factor);
    std::unique_ptr<guiview::HostedControl> hosted = loader().host(placement("ZelkBlankControl", 0, 0, 10, 10));
    hosted->initialize();
    hosted->setEntryAttribute("RefreshFactor", each.factor);
    hosted->setEntryAttribute("Refresh", std::int32_t{7});  // other names change nothing
    draw::Surface surface(10, 10);
    draw::DrawContext dc(surface);
    std::string seen;
    for (std::size_t pass = 0; pass < each.painted.size(); ++pass) {
      hosted->markDirty();
      const int before = paints(lastControlCalls());
      const bool forced =
          std::find(each.forcedPasses.begin(), each.forcedPasses.end(), int(pass)) != each.forcedPasses.end();
      const guiview::Painted painted = hosted->paint(dc, forced, false, false);
      EXPECT_TRUE(painted.due);
      const bool drew = paints(lastControlCalls()) != before;
      EXPECT_EQ(painted.drawn.empty(), !drew) << "pass " << pass;
      seen += !drew ? '-' : forced ? 'F' : 'p';
    }
    EXPECT_EQ(seen, each.painted);
  }
}

// A top offset of -1 shows the control only in the top-offset mode (until
// then it stays dirty); a positive offset moves it down only in that mode.
TEST_F(ControlHosting, TopOffsetFollowsTheFaderEmulation) {
  folder.installTestControls(zelktest::shippedControlLibraries());
  folder.installTestControlsLibrary();
  init();
  struct Case {
    std::int32_t offset;
    bool mode;
    int paintedTop;  // -1: not painted
  };
  for (const Case& each :
       {Case{-1, false, -1}, Case{-1, true, 10}, Case{20, false, 10}, Case{20, true, 30}, Case{0, true, 10}}) {
    SCOPED_TRACE(std::to_string(each.offset) + (each.mode ? " in the mode" : ""));
    std::unique_ptr<guiview::HostedControl> hosted =
        loader().host(placement("ZelkBlankControl", 5, 10, 30, 10, each.offset));
    hosted->initialize();
    draw::Surface surface(40, 60);
    surface.fill(draw::rgb(255, 255, 255));
    draw::DrawContext dc(surface);
    const guiview::Painted painted = hosted->paint(dc, false, false, each.mode);
    EXPECT_TRUE(painted.due);
    EXPECT_EQ(painted.drawn,
              (each.paintedTop < 0 ? draw::Rect{} : draw::Rect{5, each.paintedTop, 35, each.paintedTop + 10}));
    int top = -1;
    for (int y = 0; y < 60 && top < 0; ++y)
      if (surface.pixel(8, y) == testBackground) top = y;
    EXPECT_EQ(top, each.paintedTop);
    if (each.paintedTop >= 0) {
      EXPECT_EQ(surface.pixel(8, each.paintedTop + 9), testBackground);
      EXPECT_EQ(surface.pixel(8, each.paintedTop + 10), draw::rgb(255, 255, 255));
    }
    // Not painted: still dirty, so the next pass in the mode paints it.
    EXPECT_EQ(hosted->paint(dc, false, false, true).due, each.paintedTop < 0);
  }
}

}  // namespace
