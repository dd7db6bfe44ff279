// The cue list's surface parts on the largest shipped model (Ke7k), with
// every plug-in a console starts running and listening, over the built
// program folder (ZELK_OUT_DIR, by default the out/ folder of this build
// tree), a show of 1,000 cues (made through "Stored Cues"), one per-cue
// control each:
// - change code 0: the eighteen arrays of "Snapshot"\"Cue List" rebuilt from
//   the 1,000 cues and set (emptied untimed before each, so every set
//   stores and tells its listeners);
// - the floor: the same eighteen arrays set from 1,000 prepared elements
//   each (emptied the same way);
// - a "Pin In" change of the GPIO plug-in's tree, through the cue GPIO
//   control, up to the cue list control's recallCueByName of the pin's cue.
// - the cue list control of the bench (a second one beside the plug-in's, on
//   the same cues, its snapshot control a stamp): RECALL pressed up to the
//   snapshot control's recallSnapshot (where the engine is asked to apply
//   the cue's snapshot); NEXT over 999 disabled cues; insertCue in the
//   middle of the list (the stamp stores no cue list) against the model's
//   addCue alone (its listeners, both controls among them, told); 500 of
//   the 1,000 cues selected and deleted; one move-mode step of a block of
//   ten; the cues whose snapshot is missing marked over a folder of 1,000
//   files; an old show of 1,000 cues sharing 100 snapshots converted (the
//   stamp copies no file);
// - the cue list page's commands on the same control: the 1,000 cues, their
//   time codes in reverse order, reordered by time code, against the floor
//   of sorting 1,000 such keys, with the exchange sort of the cue table
//   itself (every exchange giving both cues their position) beside it; the
//   1,000 cues renumbered; the current cue's recall scope (the status
//   groups and the isolation tree's scope channels) loaded from a cue.
// At the end, from the fastest of five repetitions each: code 0 against the
// floor (held to 2), code 0 held to 2 ms, the pin held to 5 us, the recall
// to 20 us, NEXT to 50 us, insertCue to 5 ms, the delete to 50 ms, the step
// to 1 ms, the marking to 10 ms, the conversion to 20 ms, the reorder to
// 10 ms, the renumbering to 5 ms and the scope to 200 us.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "events/ZelkEvents.h"
#include "gpio/GPIO.h"
#include "platform/text.h"
#include "staticautomation/CueControlImpl.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/CueListLogic.h"
#include "staticautomation/CueListStatusArrays.h"
#include "staticautomation/OldShowConverter.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/SnapshotScopeControl.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::int32_t kShowCues = 1000;
constexpr std::int32_t kTriggerPin = 3;

// The eighteen arrays of "Cue List".
constexpr const auto& kArrays = staticautomation::CueListStatusArrays::kArrayNames;

double secondsSince(Clock::time_point began) { return std::chrono::duration<double>(Clock::now() - began).count(); }

// The frame of a timed step: each iteration prepares untimed, times the step
// by hand and then checks what it left; a failed check ends the case with the
// error.
template <class Prepare, class Step, class Holds>
void timeSteps(benchmark::State& state, Prepare prepare, Step step, Holds holds, const char* error) {
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    step();
    state.SetIterationTime(secondsSince(began));
    if (!holds()) {
      state.SkipWithError(error);
      break;
    }
  }
}

// A mediator that asks for nothing: the bench's cues are never recalled.
class QuietMediator final : public staticautomation::Mediator {
 public:
  void gpiPinChanged(std::int32_t, staticautomation::CueControl&) override {}
  void recallSnapshot(const std::wstring&, std::int32_t, std::int32_t, bool, bool) override {}
  void recallLumnetVenue(std::int32_t) override {}
  void setBlackout(bool) override {}
};

// The cue list control of the bench's cue table: it notes when a recall by
// name arrives.
class StampingCueList final : public staticautomation::CueListControl {
 public:
  explicit StampingCueList(staticautomation::CueTable& cues) : cues_(cues) {}
  void scopeChanged(const std::string&) override {}
  void insertCue(const std::wstring&, bool) override {}
  void clearCues() override {}
  void snapshotRead(const std::string&, const std::wstring&) override {}
  void snapshotWritten(const std::string&, const std::wstring&) override {}
  void snapshotReadFailed(const std::string&, const std::wstring&, bool) override {}
  void refreshCueScopes() override {}
  void cueListChanged(std::int32_t) override {}
  void applyScopeAttributeToSelection(zelk::Attribute&) override {}
  double cueNumberByName(const std::string&) override { return 0.0; }
  void setPreview(bool) override {}
  void uaSnapshotRead() override {}
  void setFlag2(bool) override {}
  void setFlag1(bool) override {}
  void addEventSink(staticautomation::CueListControlEventSink*) override {}
  void removeEventSink(staticautomation::CueListControlEventSink*) override {}
  void recallCueByName(const std::string&) override {
    recalledAt = Clock::now();
    ++recalls;
  }
  void midiEventsChanged(std::int32_t) override {}
  staticautomation::CueControl* cueByNumber(double) override { return nullptr; }
  staticautomation::CueControl* cueAt(std::int32_t position) override {
    return position >= 0 && static_cast<std::size_t>(position) < cues_.size() ? cues_[position].get() : nullptr;
  }

  Clock::time_point recalledAt;
  std::size_t recalls = 0;

 private:
  staticautomation::CueTable& cues_;
};

// The snapshot control of the bench's cue list control: it notes when a
// recall arrives and does nothing else.
class StampingSnapshots final : public staticautomation::SnapshotControl {
 public:
  void recallSnapshot(const std::wstring&, bool, std::int32_t, std::int32_t, bool, bool) override {
    recalledAt = Clock::now();
    ++recalls;
  }
  void deleteSnapshot(const std::wstring&) override {}
  void updateSnapshot(const std::wstring&) override {}
  bool renameSnapshot(std::wstring&) override { return false; }
  bool uaSnapshotExists(const std::wstring&) override { return false; }
  // A new name each time, no file copied (the copies are timed apart).
  std::wstring copySnapshot(const std::wstring& source) override {
    return source + L" copy " + std::to_wstring(++copies);
  }
  std::wstring storeSnapshot() override { return {}; }
  void showFolder(std::wstring& folder) override { folder = show; }
  void storeCueSnapshot() override {}
  void storeCueList() override {}
  bool uaStorePending() const override { return false; }

  Clock::time_point recalledAt;
  std::size_t recalls = 0;
  std::size_t copies = 0;
  std::wstring show;
};

// Ke7k with every shipped plug-in started and a show of a thousand cues,
// for the life of the program.
class Ke7k {
 public:
  Ke7k()
      : appData_(fs::temp_directory_path() / ("cuelistcontrol-bench-" + std::to_string(getpid()))),
        host_(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Ke7k", appData_) {
    zelk::Plugins& plugins = host_.plugins();
    cuelist::CueList* cueList = cuelist::findCueList(plugins);
    status::Status* status = status::findStatus(plugins);
    gpio = gpio::findGPIO(plugins);
    if (cueList == nullptr || status == nullptr || gpio == nullptr) return;
    host_.getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Stored Cues")
        ->setValue(kShowCues);
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cueList->cues().iterator());
    for (; !it->atEnd(); it->next())
      cues.push_back(std::make_unique<staticautomation::CueControlImpl>(*it->current(), mediator_));
    status::Category& snapshot = status->categories().find("Snapshot");
    arrays = std::make_unique<staticautomation::CueListStatusArrays>(snapshot, cues);
    cueListControl = std::make_unique<StampingCueList>(cues);
    gpioControl = std::make_unique<staticautomation::CueGpioControlImpl>(plugins, *gpio, *arrays, *cueListControl);
    zelk::Attributes& page = snapshot.parameters().find("Cue List").getAttributes();
    for (const char* name : kArrays)
      arrayAttributes.push_back(&page.find(name));
    events::Events* events = events::findEvents(plugins);
    if (events == nullptr) return;
    staticautomation::CueListControlParts parts;
    parts.cueList = cueList;
    parts.events = events;
    parts.snapshots = &snapshots;
    parts.gpio = gpio;
    control = std::make_unique<staticautomation::CueListControlImpl>(plugins, parts);
    for (std::int32_t i = 0; i < kShowCues; ++i)
      control->cueAt(i)->setSnapshotName(L"Snapshot " + std::to_wstring(i + 1));
    control->cueListChanged(staticautomation::CueListStatusArrays::kAll);
  }
  ~Ke7k() {
    control.reset();
    gpioControl.reset();
    arrays.reset();
    cues.clear();
    host_.stop();
    std::error_code ignored;
    fs::remove_all(appData_, ignored);
  }
  bool ready() const {
    return gpioControl != nullptr && control != nullptr && cues.size() == static_cast<std::size_t>(kShowCues);
  }
  zelk::Attribute& at(const std::string& path) { return *host_.getAttribute(path); }
  const fs::path& appData() const { return appData_; }
  // The bench's own table goes before a case removes cues of the model (a
  // cue's control must not outlive its cue), and is made again after.
  void dropTable() { cues.clear(); }
  void makeTable() {
    cues.clear();
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(
        cuelist::findCueList(host_.plugins())->cues().iterator());
    for (; !it->atEnd() && cues.size() < static_cast<std::size_t>(kShowCues); it->next())
      cues.push_back(std::make_unique<staticautomation::CueControlImpl>(*it->current(), mediator_));
  }
  // The show of a thousand cues again, each with its own snapshot name.
  void refill() {
    cuelist::CueList& cueList = *cuelist::findCueList(host_.plugins());
    while (control->cues().size() > static_cast<std::size_t>(kShowCues))
      cueList.removeLastCue(0);
    while (control->cues().size() < static_cast<std::size_t>(kShowCues))
      cueList.addCue(static_cast<double>(control->cues().size() + 1), L"notAvailable");
    for (std::int32_t i = 0; i < kShowCues; ++i)
      control->cueAt(i)->setSnapshotName(L"Snapshot " + std::to_wstring(i + 1));
  }
  zelk::Plugins& plugins() { return host_.plugins(); }
  // Every array empty, so the next set of each stores and tells.
  void emptyArrays() {
    for (zelk::Attribute* array : arrayAttributes) {
      if (array->getType() == zelk::kTypeStringArray) array->setValue(zelk::StringArray{});
      if (array->getType() == zelk::kTypeDoubleArray) array->setValue(zelk::DoubleArray{});
      if (array->getType() == zelk::kTypeLongArray) array->setValue(zelk::LongArray{});
    }
  }

  gpio::GPIO* gpio = nullptr;
  staticautomation::CueTable cues;
  std::unique_ptr<staticautomation::CueListStatusArrays> arrays;
  std::unique_ptr<StampingCueList> cueListControl;
  std::unique_ptr<staticautomation::CueGpioControlImpl> gpioControl;
  std::vector<zelk::Attribute*> arrayAttributes;
  StampingSnapshots snapshots;
  std::unique_ptr<staticautomation::CueListControlImpl> control;

 private:
  fs::path appData_;
  zelkhost::InProcessHost host_;
  QuietMediator mediator_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

// The console with its thousand cues, or none (the case skipped) when it did not come up.
Ke7k* readyKe7k(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (console.ready()) return &console;
  state.SkipWithError("no thousand cues on Ke7k");
  return nullptr;
}

void BM_ChangeCodeZeroOnAThousandCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  for (auto _ : state) {
    console.emptyArrays();
    const Clock::time_point began = Clock::now();
    console.arrays->publish(staticautomation::CueListStatusArrays::kAll);
    state.SetIterationTime(secondsSince(began));
    if (console.arrayAttributes.front()->getValueAsStringArray().size() != static_cast<std::size_t>(kShowCues)) {
      state.SkipWithError("the names were not published");
      break;
    }
  }
}
BENCHMARK(BM_ChangeCodeZeroOnAThousandCues)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// The floor: the eighteen arrays of a thousand elements, built before, set.
void BM_SetEighteenPreparedArrays(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  std::vector<zelk::StringArray> texts;
  zelk::DoubleArray numbers;
  std::vector<zelk::LongArray> longs;
  for (zelk::Attribute* array : console.arrayAttributes) {
    if (array->getType() == zelk::kTypeStringArray) {
      zelk::StringArray values;
      for (std::int32_t i = 0; i < kShowCues; ++i)
        values.push_back(L"please enter comments " + std::to_wstring(i));
      texts.push_back(std::move(values));
    } else if (array->getType() == zelk::kTypeDoubleArray) {
      for (std::int32_t i = 0; i < kShowCues; ++i)
        numbers.push_back(i + 1.0);
    } else {
      longs.emplace_back(static_cast<std::size_t>(kShowCues), 1);
    }
  }
  for (auto _ : state) {
    console.emptyArrays();
    std::size_t text = 0, whole = 0;
    const Clock::time_point began = Clock::now();
    for (zelk::Attribute* array : console.arrayAttributes) {
      if (array->getType() == zelk::kTypeStringArray) {
        array->setValue(texts[text++]);
      } else if (array->getType() == zelk::kTypeDoubleArray) {
        array->setValue(numbers);
      } else {
        array->setValue(longs[whole++]);
      }
    }
    state.SetIterationTime(secondsSince(began));
  }
}
BENCHMARK(BM_SetEighteenPreparedArrays)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// A "Pin In" set up to the recall of the cue that owns the pin.
void BM_PinInToRecall(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  console.at("Status\\Categories\\Snapshot\\Parameters\\Cue Global Controls\\Attributes\\Gpio Global")
      .setValue(std::int32_t{1});
  staticautomation::CueControlImpl& owner = *console.cues[kShowCues / 2];
  owner.setGPIEnable(1);
  console.gpioControl->registerInputPin(kTriggerPin, &owner);
  console.arrays->publish(staticautomation::CueListStatusArrays::kAll);
  console.at("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Current Index").setValue(std::int32_t{0});
  zelk::Attribute& pin =
      console.gpio->assignables().find("Pin In " + std::to_string(kTriggerPin)).getAttributes().find("Value");
  std::int32_t value = 0;
  for (auto _ : state) {
    value ^= 1;
    const std::size_t before = console.cueListControl->recalls;
    const Clock::time_point began = Clock::now();
    pin.setValue(value);
    if (console.cueListControl->recalls != before + 1) {
      state.SkipWithError("the pin recalled no cue");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(console.cueListControl->recalledAt - began).count());
  }
  console.gpioControl->releaseInputPin(kTriggerPin);
}
BENCHMARK(BM_PinInToRecall)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(2000))
    ->Repetitions(zelkbench::count(5));

zelk::Attribute& cueListValue(Ke7k& console, const char* name) {
  return console.at(std::string("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\") + name);
}

// RECALL pressed on the middle cue, up to the snapshot control's recall of
// its snapshot; the read that ends the recall's waiting is told untimed.
void BM_RecallCueToApply(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  for (auto _ : state) {
    state.PauseTiming();
    cueListValue(console, "Current Index").setValue(kShowCues / 2);
    state.ResumeTiming();
    const std::size_t before = console.snapshots.recalls;
    const Clock::time_point began = Clock::now();
    control.pressed(staticautomation::CueListControlImpl::kRecallCue, 1);
    if (console.snapshots.recalls != before + 1) {
      state.SkipWithError("RECALL recalled no snapshot");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(console.snapshots.recalledAt - began).count());
    control.snapshotRead("Snapshot", L"Snapshot 501.snp_v3");
  }
}
BENCHMARK(BM_RecallCueToApply)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(500))
    ->Repetitions(zelkbench::count(5));

// NEXT from the first cue when the 999 after it are disabled: the walk finds
// none and recalls nothing.
void BM_NextOverDisabledCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  for (std::int32_t i = 1; i < kShowCues; ++i)
    control.cueAt(i)->setEnabled(0);
  cueListValue(console, "Last Recalled Cue").setValue(std::int32_t{0});
  const std::size_t before = console.snapshots.recalls;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    control.pressed(staticautomation::CueListControlImpl::kNextCue, 1);
    state.SetIterationTime(secondsSince(began));
  }
  if (console.snapshots.recalls != before) state.SkipWithError("NEXT recalled a disabled cue");
  for (std::int32_t i = 1; i < kShowCues; ++i)
    control.cueAt(i)->setEnabled(1);
}
BENCHMARK(BM_NextOverDisabledCues)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(500))
    ->Repetitions(zelkbench::count(5));

// The floor of a new cue: the model's addCue, its listeners (the plug-in's
// cue list control and the bench's, each making the cue's control) told.
void BM_ModelAddCue(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  cuelist::CueList& cueList = *cuelist::findCueList(console.plugins());
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    cueList.addCue(2000.0, L"notAvailable");
    state.SetIterationTime(secondsSince(began));
  }
}
BENCHMARK(BM_ModelAddCue)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// insertCue after the middle cue: the number between it and the next, the
// model's addCue, the entry moved to its place (every later cue's "Index"
// set), change 0 published; the stamp stores no cue list.
void BM_InsertCueInTheMiddle(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  std::size_t before = 0;
  timeSteps(
      state,
      [&] {
        cueListValue(console, "Current Index").setValue(kShowCues / 2);
        before = control.cues().size();
      },
      [&] { control.insertCue(L"notAvailable", false); }, [&] { return control.cues().size() == before + 1; },
      "no cue was inserted");
}
BENCHMARK(BM_InsertCueInTheMiddle)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// Every second cue of the thousand selected and deleted (the stamp deletes
// no file and stores no cue list); the show is filled again untimed.
void BM_DeleteHalfTheCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  console.dropTable();
  timeSteps(
      state,
      [&] {
        console.refill();
        std::vector<std::int32_t> every;
        for (std::int32_t i = 1; i < kShowCues; i += 2)
          every.push_back(i);
        control.setSelection(every);
        cueListValue(console, "Current Index").setValue(std::int32_t{0});
      },
      [&] { control.deleteSelectedCues(); },
      [&] { return control.cues().size() == static_cast<std::size_t>(kShowCues / 2); }, "the cues were not deleted");
  console.refill();
  console.makeTable();
}
BENCHMARK(BM_DeleteHalfTheCues)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(3))
    ->Repetitions(zelkbench::count(5));

// The floor of the delete: the model drops 500 of its 1,000 cues from its
// end (each cue's automated attributes leaving the cue list level), every
// control following with its table's last entry.
void BM_ModelRemovesFiveHundredCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  cuelist::CueList& cueList = *cuelist::findCueList(console.plugins());
  console.dropTable();
  for (auto _ : state) {
    state.PauseTiming();
    console.refill();
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    for (std::int32_t i = 0; i < kShowCues / 2; ++i)
      cueList.removeLastCue(0);
    state.SetIterationTime(secondsSince(began));
  }
  console.refill();
  console.makeTable();
}
BENCHMARK(BM_ModelRemovesFiveHundredCues)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(3))
    ->Repetitions(zelkbench::count(5));

// One step of a block of ten cues in move mode, down and up in turn (change
// 0 published each time).
void BM_MoveModeStepOfTenCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  std::vector<std::int32_t> block;
  for (std::int32_t i = 0; i < 10; ++i)
    block.push_back(kShowCues / 2 + i);
  cueListValue(console, "Current Index").setValue(kShowCues / 2);
  control.setSelection(block);
  control.toggleMoveMode();
  std::int32_t direction = 1;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    control.step(direction);
    state.SetIterationTime(secondsSince(began));
    direction = 1 - direction;
  }
  if (!control.moveMode() || control.selection().size() != block.size()) state.SkipWithError("the block fell apart");
  control.toggleMoveMode();
  control.setSelection({});
}
BENCHMARK(BM_MoveModeStepOfTenCues)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(100))
    ->Repetitions(zelkbench::count(5));

// A show folder whose "Snapshots" holds the files of the given names.
std::wstring showWithSnapshots(Ke7k& console, const std::string& show, std::int32_t count) {
  const fs::path folder = console.appData() / show / "Snapshots";
  fs::create_directories(folder);
  for (std::int32_t i = 1; i <= count; ++i)
    std::ofstream(folder / ("Snapshot " + std::to_string(i) + ".snp_v3")) << "x";
  return plat::fromUtf8((console.appData() / show).string());
}

// The snapshot folder of 1,000 files listed and every cue's name looked up
// in it (none is missing, so none is marked).
void BM_MarkMissingSnapshots(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  console.refill();
  console.snapshots.show = showWithSnapshots(console, "Marked", kShowCues);
  for (auto _ : state) {
    staticautomation::OldShowConverter converter(console.snapshots, control, control.statusArrays(), control.cues(),
                                                 false);
    const Clock::time_point began = Clock::now();
    converter.markMissingSnapshots();
    state.SetIterationTime(secondsSince(began));
  }
  if (control.cueAt(kShowCues - 1)->snapshotName() == L"notAvailable") state.SkipWithError("a cue was marked");
}
BENCHMARK(BM_MarkMissingSnapshots)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// An old show of 1,000 cues sharing 100 snapshots (all on disk) converted:
// no unreferenced snapshot, 900 copies asked of the stamp (no file copied),
// every cue's features reset; the cues' shared names set again untimed.
void BM_OldShowConversion(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  console.refill();
  console.snapshots.show = showWithSnapshots(console, "Old", 100);
  cueListValue(console, "Auto Create Cues").setValue(std::int32_t{1});
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 0; i < kShowCues; ++i)
      control.cueAt(i)->setSnapshotName(L"Snapshot " + std::to_wstring(i % 100 + 1));
    const std::size_t copiesBefore = console.snapshots.copies;
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    staticautomation::OldShowConverter converter(console.snapshots, control, control.statusArrays(), control.cues(),
                                                 false);
    converter.addCuesForUnreferencedSnapshots();
    converter.separateSharedSnapshots();
    converter.resetCueFeatures();
    state.SetIterationTime(secondsSince(began));
    if (console.snapshots.copies != copiesBefore + 900 ||
        control.cues().size() != static_cast<std::size_t>(kShowCues)) {
      state.SkipWithError("the conversion did not copy 900 snapshots");
      break;
    }
  }
  console.refill();
}
BENCHMARK(BM_OldShowConversion)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(3))
    ->Repetitions(zelkbench::count(5));

// The conversion's copies alone: 900 cues given new names, the cue list's
// snapshot names published after each (the next copy's name is counted from
// them).
void BM_SeparateSharedSnapshots(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  console.refill();
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 0; i < kShowCues; ++i)
      control.cueAt(i)->setSnapshotName(L"Snapshot " + std::to_wstring(i % 100 + 1));
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    staticautomation::OldShowConverter converter(console.snapshots, control, control.statusArrays(), control.cues(),
                                                 false);
    converter.separateSharedSnapshots();
    state.SetIterationTime(secondsSince(began));
  }
  console.refill();
}
BENCHMARK(BM_SeparateSharedSnapshots)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(3))
    ->Repetitions(zelkbench::count(5));

// The time codes of the cues in reverse order: cue i gets 1000 - i frames'
// worth (hours, minutes, seconds, frames in their bytes).
void reverseTimecodes(const staticautomation::CueTable& cues) {
  const auto n = static_cast<std::int32_t>(cues.size());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t t = n - i;
    zelk::Attributes& receive = cues[static_cast<std::size_t>(i)]->receiveEvents().find("MIDIRXEvent").getAttributes();
    receive.find("TCHours").setValue(std::int32_t{0});
    receive.find("TCMinutes").setValue(t / (60 * 25));
    receive.find("TCSeconds").setValue(t / 25 % 60);
    receive.find("TCFrames").setValue(t % 25);
  }
}

bool ascending(const staticautomation::CueTable& cues) {
  for (std::size_t i = 1; i < cues.size(); ++i)
    if (cues[i - 1]->timecodeKey() > cues[i]->timecodeKey()) return false;
  return true;
}

// Reorder by time code of the thousand cues, their time codes in reverse.
void BM_ReorderByTimecode(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  timeSteps(
      state, [&] { reverseTimecodes(control.cues()); }, [&] { control.logic().reorderByTimecode(); },
      [&] { return ascending(control.cues()); }, "the cues are not in time code order");
}
BENCHMARK(BM_ReorderByTimecode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// The floor: a thousand such keys, in reverse order, sorted.
void BM_SortAThousandKeys(benchmark::State& state) {
  std::vector<std::uint32_t> reversed;
  for (std::uint32_t t = kShowCues; t > 0; --t)
    reversed.push_back((t / (60 * 25)) << 16 | (t / 25 % 60) << 8 | t % 25);
  for (auto _ : state) {
    std::vector<std::uint32_t> keys = reversed;
    const Clock::time_point began = Clock::now();
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
    state.SetIterationTime(secondsSince(began));
  }
}
BENCHMARK(BM_SortAThousandKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(100))
    ->Repetitions(zelkbench::count(5));

// The exchange sort on the cue table itself, as a plain reading of the
// command has it: every exchange moves two entries and gives each its
// position ("Index" set twice per exchange), on the bench's own table of
// the same cues.
void BM_ExchangeSortOfTheTable(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueTable& cues = console.cues;
  for (auto _ : state) {
    state.PauseTiming();
    reverseTimecodes(cues);
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    for (std::size_t i = 0; i < cues.size(); ++i) {
      for (std::size_t j = i + 1; j < cues.size(); ++j) {
        if (cues[i]->timecodeKey() > cues[j]->timecodeKey()) {
          std::swap(cues[i], cues[j]);
          cues[i]->setIndex(static_cast<std::int32_t>(i));
          cues[j]->setIndex(static_cast<std::int32_t>(j));
        }
      }
    }
    state.SetIterationTime(secondsSince(began));
  }
  // The positions are the control's again.
  for (std::size_t i = 0; i < console.control->cues().size(); ++i)
    console.control->cues()[i]->setIndex(static_cast<std::int32_t>(i));
}
BENCHMARK(BM_ExchangeSortOfTheTable)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(1))
    ->Repetitions(zelkbench::count(3));

// The thousand cues numbered 1 to 1,000 (each had another number).
void BM_RenumberAThousandCues(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  timeSteps(
      state,
      [&] {
        for (std::int32_t i = 0; i < kShowCues; ++i)
          control.cueAt(i)->setCueNumber(i + 0.5);
      },
      [&] { control.logic().renumber(); }, [&] { return control.cueAt(kShowCues - 1)->cueNumber() == kShowCues; },
      "the cues were not renumbered");
}
BENCHMARK(BM_RenumberAThousandCues)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// A cue's recall scope into the desk's (its groups into "Snapshot Scope",
// its channel flags into the isolation tree's scope channels), two cues of
// opposite scopes in turn, so that every flag changes.
void BM_SyncCueScope(benchmark::State& state) {
  Ke7k* const ready = readyKe7k(state);
  if (ready == nullptr) return;
  Ke7k& console = *ready;
  staticautomation::CueListControlImpl& control = *console.control;
  staticautomation::SnapshotScopeControl* scope = control.scopeControl();
  if (scope == nullptr) {
    state.SkipWithError("no scope control");
    return;
  }
  cuelist::Cue* cues[2] = {&console.cues[0]->cue(), &console.cues[1]->cue()};
  for (int c = 0; c < 2; ++c) {
    zelk::Attributes& flags = cues[c]->events().find("SnapshotScope").getAttributes();
    for (std::size_t i = 0; i < flags.getCount(); ++i)
      flags.getAt(i).setValue(std::int32_t{c});
  }
  std::size_t turn = 0;
  for (auto _ : state) {
    cuelist::Cue& cue = *cues[turn++ % 2];
    const Clock::time_point began = Clock::now();
    scope->syncCueScope(cue, false);
    state.SetIterationTime(secondsSince(began));
  }
  state.counters["flags"] = static_cast<double>(cues[0]->events().find("SnapshotScope").getAttributes().getCount());
  state.counters["groups"] = static_cast<double>(scope->groupNames().size());
}
BENCHMARK(BM_SyncCueScope)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(200))
    ->Repetitions(zelkbench::count(5));

const std::vector<zelkbench::Ratio> kRatios = {
    {"BM_ChangeCodeZeroOnAThousandCues", "BM_SetEighteenPreparedArrays", 2.0},
    {"BM_InsertCueInTheMiddle", "BM_ModelAddCue", 0},
    {"BM_DeleteHalfTheCues", "BM_ModelRemovesFiveHundredCues", 0},
    {"BM_SeparateSharedSnapshots", "BM_OldShowConversion", 0},
    {"BM_ReorderByTimecode", "BM_SortAThousandKeys", 0},
    {"BM_ExchangeSortOfTheTable", "BM_ReorderByTimecode", 0}};
const std::vector<zelkbench::Limit> kLimits = {{"BM_ChangeCodeZeroOnAThousandCues", 2e-3},
                                               {"BM_PinInToRecall", 5e-6},
                                               {"BM_RecallCueToApply", 20e-6},
                                               {"BM_NextOverDisabledCues", 50e-6},
                                               {"BM_InsertCueInTheMiddle", 5e-3},
                                               {"BM_DeleteHalfTheCues", 50e-3},
                                               {"BM_MoveModeStepOfTenCues", 1e-3},
                                               {"BM_MarkMissingSnapshots", 10e-3},
                                               {"BM_OldShowConversion", 20e-3},
                                               {"BM_ReorderByTimecode", 10e-3},
                                               {"BM_RenumberAThousandCues", 5e-3},
                                               {"BM_SyncCueScope", 200e-6}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
