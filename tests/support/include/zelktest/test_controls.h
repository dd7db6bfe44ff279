#pragma once

// The test controls: a control module and a controls library written to the
// control contract (framework/controls/include/zelk), built into the build's
// test-controls/ folder (never into out/), for the GUI's hosting and for host
// tests that draw touch screens without the real control libraries.
//
// The control module "ZelkTestControl" draws every control the same way:
// the controls library's colour "Test Background" (or, once its long
// property 1 is set, that colour) over the whole rectangle, its string
// properties in id order as lines of text in the library's font "Test Text"
// and colour "Test Text", cell 0 of the image list "Test Strip" in the
// top-right corner, and with the statistics flag a frame in "Test
// Statistics". For a test over the real controls library the environment
// (ASCII names) may name the background colour, ZELK_TEST_CONTROL_BACKGROUND
// (before property 1), the text's colour and font, ZELK_TEST_CONTROL_TEXT,
// and a font of its own, ZELK_TEST_CONTROL_FONT, in place of "Test
// Background" and "Test Text"; with the last each paint also records the
// font it got, "font FACE HEIGHT WEIGHT" (or "font none"). It takes every property id, and
// records every call in the
// log below, one text per call:
//   "create", "initialize W H", "paint W H" (+ " statistics"),
//   "set ID VALUE" (strings as they are, numbers in decimal, sequences as
//   "{a|b}"), "bulk N" (one line per bulk call, then a "set" per pair),
//   "release".
// The controls library "ZelkControlsLibrary" (test) holds the colours "Test
// Background" rgb(40, 90, 160), "Test Text" white and "Test Statistics"
// rgb(255, 205, 155), the fonts "Test Text" (Arial, -12) and "Test Small"
// (Arial, -9), and "Test Strip", two plain 16 x 16 cells (red, green); any
// other name answers black, no font, no image list. Its Create fails when
// the configuration folder holds a file "CreateFails" (the way a test makes
// it fail) and records its arguments.
//
// zelktest::ProgramFolder::installTestControls puts the control module into
// a program folder under the names a test asks for, installTestControlsLibrary
// the controls library; testControlLog() is the log the installed controls
// write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zelktest {

struct TestControlCall {
  int control = 0;  // the control's number, from 1 in the order of creation
  std::wstring text;
};

// Shared by every installed test control of the process; any thread.
class TestControlLog {
 public:
  int created(const std::wstring& firstCall) {
    std::lock_guard lock(mutex_);
    ++live_;
    calls_.push_back({++serial_, firstCall});
    return serial_;
  }
  void add(int control, std::wstring text) {
    std::lock_guard lock(mutex_);
    calls_.push_back({control, std::move(text)});
  }
  void released(int control) {
    std::lock_guard lock(mutex_);
    --live_;
    calls_.push_back({control, L"release"});
  }
  void libraryCreated(std::wstring folder, std::wstring product) {
    std::lock_guard lock(mutex_);
    libraryCreates_.emplace_back(std::move(folder), std::move(product));
  }

  std::vector<TestControlCall> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The calls of one control, in order.
  std::vector<std::wstring> callsOf(int control) const {
    std::lock_guard lock(mutex_);
    std::vector<std::wstring> texts;
    for (const TestControlCall& call : calls_)
      if (call.control == control) texts.push_back(call.text);
    return texts;
  }
  // Controls created and not yet released.
  int live() const {
    std::lock_guard lock(mutex_);
    return live_;
  }
  // The arguments of each Create of the controls library (folder, product).
  std::vector<std::pair<std::wstring, std::wstring>> libraryCreates() const {
    std::lock_guard lock(mutex_);
    return libraryCreates_;
  }
  // Forgets the calls (the numbering goes on).
  void clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    libraryCreates_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<TestControlCall> calls_;
  std::vector<std::pair<std::wstring, std::wstring>> libraryCreates_;
  int serial_ = 0;
  int live_ = 0;
};

// The built control module and controls library.
std::filesystem::path testControlModule();
std::filesystem::path testControlsLibraryModule();
// The log of the test controls of this process (loads the module once and
// keeps it loaded, so the module installed under every name writes here),
// and the log of the test controls library (only its Create records).
TestControlLog& testControlLog();
TestControlLog& testControlsLibraryLog();

// Every control library the shipped control definitions name (the "Type"
// of every control of build/out/system/controls/*.xml), each once, sorted.
std::vector<std::wstring> shippedControlLibraries();

}  // namespace zelktest

// The log's export of the control module and of the controls library, by
// the name "ZelkTestControlLog" in both.
extern "C" {
using ZelkTestControlLogFunction = zelktest::TestControlLog*();
}
