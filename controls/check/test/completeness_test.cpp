// The completeness check's parts: the recording library over the shipped
// Ke5k library with the test control module, whose test names the library
// lacks; a cell beyond its list; the gallery cases' values through the
// typed setters; and the build's index of control libraries.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "controlscheck/Completeness.h"
#include "platform/draw/context.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_controls.h"

namespace {

namespace draw = plat::draw;

// Tests the controlscheck functions on small known input. A RecordingLibrary wraps a real library
// and notes in an Asked each name and cell a control wants; faultsOf and unasked then compare that
// record with the library itself, so the asking and drawing must come first. Three of the tests
// share the one Ke5k library that ke5k() creates on first use. The tests of readCases, feed and
// controlLibraries write their own tables into a scratch folder and compare what comes back, value
// by value.
const controlslibrary::Library& ke5k() {
  static controlslibrary::Library library;
  static const bool created = library.create(
      plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")) + L"\\system\\controls\\ControlsLibrary", L"Ke5k");
  // The result is kept in a static, so after a failed creation each later test that calls this
  // fails too, not just the first one.
  EXPECT_TRUE(created);
  return library;
}

// Matches part of a fault's text, so a test can give a fragment instead of the whole sentence.
bool hasFault(const std::vector<std::string>& faults, const std::string& words) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(words) != f.npos; });
}

// The test control asks for names of its own test library: every one is a fault.
TEST(ControlsLibraryCheck, NamesTheLibraryLacksAreFaults) {
  // Declared ahead of the control, whose code lives in this module, so the module is still there
  // when Release runs.
  plat::Library module = plat::Library::load(plat::fromUtf8(zelktest::testControlModule().string()));
  ASSERT_TRUE(module);
  auto* create = module.function<CreateControlFunction>("CreateControl");
  ASSERT_NE(create, nullptr);
  // The recording library writes into this object, which therefore has to outlive it; the faults
  // are read from it after the control is gone.
  controlscheck::Asked asked;
  controlscheck::RecordingLibrary recording(ke5k(), asked);
  zelk::Control* control = create(&recording);
  ASSERT_NE(control, nullptr);
  control->SetAttribute(2, std::wstring(L"text"));
  // Setting, initializing and painting all come before the record is read, since a control may ask
  // for a name at any of these stages.
  control->Initialize(60, 30);
  draw::Surface surface(60, 30);
  draw::DrawContext dc(surface);
  control->Paint(dc, 60, 30, true);
  control->Release();
  const std::vector<std::string> faults = controlscheck::faultsOf(asked, ke5k(), "ZelkTestControl");
  EXPECT_TRUE(hasFault(faults, "ZelkTestControl asks for the colour 'Test Background', which the Ke5k lacks"));
  EXPECT_TRUE(hasFault(faults, "the font 'Test Text'"));
  EXPECT_TRUE(hasFault(faults, "the image list 'Test Strip'"));
  // The exact count, 3 colours + 1 font + 1 image list, catches a surplus fault such as a name
  // told twice, which the searches above would let pass.
  EXPECT_EQ(faults.size(), 5u) << "the colours Test Background, Test Text, Test Statistics, the font, the list";
}

TEST(ControlsLibraryCheck, ACellBeyondItsListIsAFault) {
  controlscheck::Asked asked;
  controlscheck::RecordingLibrary recording(ke5k(), asked);
  // The test plays the control here: the list it gets from the recording library notes the cells
  // drawn from it.
  zelk::ImageList* marks = recording.GetImageList(L"Iso Trim Copy");
  ASSERT_NE(marks, nullptr);
  draw::Surface surface(20, 20);
  draw::DrawContext dc(surface);
  // Cells count from 0, so in a list of nine cell 8 is the last good one and cell 9 the first
  // beyond it. One goes through Draw and the other through DrawAlpha, and a single fault is
  // expected.
  marks->Draw(dc, 8, {0, 0}, 0);
  marks->DrawAlpha(dc, 9, {0, 0});
  EXPECT_EQ(controlscheck::faultsOf(asked, ke5k(), "a control"),
            std::vector<std::string>{"a control draws cell 9 of 'Iso Trim Copy', which has 9 on the Ke5k"});
  // Every list but the one asked for is left for the report.
  const std::vector<std::wstring> left = controlscheck::unasked({asked}, ke5k());
  EXPECT_EQ(left.size(), ke5k().imageListEntries().size() - 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), L"Iso Trim Copy"), 0);
}

TEST(ControlsLibraryCheck, CaseValuesReachTheTypedSetters) {
  zelktest::ScratchFolder folder("controls-check");
  const std::filesystem::path table = folder.path() / "cases.tsv";
  // The stream is a temporary, closed at the end of this statement, so the rows are on disk before
  // readCases opens the table.
  std::ofstream(table) << "# case\tid\ttype\tvalue\n"
                          "on\tsize\tsize\t120x40\n"
                          "on\t1\tlong\t-5\n"
                          "on\t2\tdouble\t2.5\n"
                          "on\t3\tstring\tGain\n"
                          "on\t4\tLongArray\t{1|2}\n"
                          "on\t5\tstringarray\tA|B\n"
                          "off\t6\tdoublearray\t0.5\n";
  const std::vector<controlscheck::Case> cases = controlscheck::readCases(table);
  // Seven rows give two cases: rows with the same first column are gathered into one, and the
  // heading row gives none.
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].name, L"on");
  EXPECT_EQ(cases[0].size, (draw::Size{120, 40}));
  // The case "off" has no size row and gets the default size.
  EXPECT_EQ(cases[1].size, (draw::Size{100, 86}));
  plat::Library module = plat::Library::load(plat::fromUtf8(zelktest::testControlModule().string()));
  auto* create = module.function<CreateControlFunction>("CreateControl");
  controlscheck::Asked asked;
  controlscheck::RecordingLibrary recording(ke5k(), asked);
  zelk::Control* control = create(&recording);
  // The log is shared by the test controls, and the first test sets an attribute too, so it is
  // emptied before the calls that are to be counted.
  zelktest::testControlLog().clear();
  for (const controlscheck::Case& each : cases)
    for (const controlscheck::Value& value : each.values)
      EXPECT_TRUE(controlscheck::feed(*control, value));
  // Text that is no number and a type that is not known both give false. The six calls expected
  // below show that neither reached the control.
  EXPECT_FALSE(controlscheck::feed(*control, {7, L"long", L"many"}));
  EXPECT_FALSE(controlscheck::feed(*control, {7, L"colour", L"red"}));
  std::vector<std::wstring> calls;
  for (const zelktest::TestControlCall& call : zelktest::testControlLog().calls())
    calls.push_back(call.text);
  // The calls keep the order of the table. Braces mark an array: "A|B" and "{1|2}" are both read
  // as arrays, with or without braces in the table.
  EXPECT_EQ(calls, (std::vector<std::wstring>{L"set 1 -5", L"set 2 2.5", L"set 3 Gain", L"set 4 {1|2}", L"set 5 {A|B}",
                                              L"set 6 {0.5}"}));
  control->Release();
}

TEST(ControlsLibraryCheck, TheIndexGivesTheControlLibraries) {
  zelktest::ScratchFolder folder("controls-check");
  const std::filesystem::path index = folder.path() / "index.tsv";
  std::ofstream(index) << "# library\tmodule\texports\ttables\n"
                          "ZelkControlsLibrary\t/out/ZelkControlsLibrary.so\tCreate,GetImageList,GetColor,GetFont\t\n"
                          "ZelkPanControl\t/out/ZelkPanControl.so\tCreateControl\t/src/cases.tsv,/src/ids.py\n";
  const std::vector<controlscheck::BuiltLibrary> libraries = controlscheck::controlLibraries(index);
  // The first row exports Create but not CreateControl, so it is not counted as a control library.
  ASSERT_EQ(libraries.size(), 1u);
  EXPECT_EQ(libraries[0].name, L"ZelkPanControl");
  EXPECT_EQ(libraries[0].module, "/out/ZelkPanControl.so");
  // The last column is split at its commas, in order.
  EXPECT_EQ(libraries[0].tables, (std::vector<std::filesystem::path>{"/src/cases.tsv", "/src/ids.py"}));
}

}  // namespace
