// The system-settings plug-ins' main-thread work, with Xml, Status,
// MessageLog, Events, both desks, the tree factory, the surface driver (its
// bays without hardware), SystemInformation, Keyboard and DateTime started on
// the built program folder for the Di6, on a fake machine (ZELK_MACHINE_ROOT)
// of eight removable drives:
// - BM_KeyPress: an external key press ("ExternalKeyboardScanCode") until
//   the character is in the attribute the open bay keyboard edits (target:
//   median 20 us);
// - BM_TickOf100ms: one fire of "100ms", whose subscribers are the uptime
//   and the date-and-time page (target: median 30 us);
// - BM_DriveUpdate: "Update Time" set, which updates the eight drives at once
//   (target: median 2 ms).
// Each prints its median and 99th percentile and the median's ratio to its target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Eight removable volumes below the machine root, each mounted on a folder.
void makeMachine(const fs::path& root) {
  std::ofstream table((fs::create_directories(root / "proc/self"), root / "proc/self/mountinfo"));
  for (int i = 1; i <= 8; ++i) {
    const std::string device = "8:" + std::to_string(16 * i);
    const fs::path point = root / "media" / ("stick" + std::to_string(i));
    fs::create_directories(point);
    writeText(root / "sys/dev/block" / device / "removable", "1\n");
    table << 30 + i << " 1 " << device << " / " << point.string() << " rw,relatime - vfat /dev/sd" << char('a' + i)
          << "1 rw\n";
  }
}

struct Console {
  Console() {
    folder = fs::temp_directory_path() / ("zelk-systemsettings-bench-" + std::to_string(::getpid()));
    makeMachine(folder / "machine");
    setenv("ZELK_MACHINE_ROOT", (folder / "machine").c_str(), 1);
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "out";
    host = std::make_unique<zelkhost::InProcessHost>(
        plat::fromUtf8(program.string()), L"Di6", folder / "appdata",
        std::vector<std::wstring>{L"ZelkXml.so", L"ZelkStatus.so", L"ZelkMessageLog.so", L"ZelkEvents.so",
                                  L"ZelkPhysicalDesk.so", L"ZelkVirtualDesk.so", L"ZelkTreeFactory.so",
                                  L"ZelkRizeDuzuvu.so", L"ZelkSystemInformation.so", L"ZelkKeyboard.so",
                                  L"ZelkDateTime.so"});
    scanCode =
        host->getAttribute("Status\\Categories\\Keyboard\\Parameters\\ExternalKeyboardScanCode\\Attributes\\Value");
    target = host->getAttribute("Status\\Categories\\Show\\Parameters\\RenameString\\Attributes\\Value");
    updateTime = host->getAttribute(
        "Status\\Categories\\System Information\\Parameters\\External Drives\\Attributes\\Update Time");
    count =
        host->getAttribute("Status\\Categories\\System Information\\Parameters\\External Drives\\Attributes\\Count");
    if (auto* events = dynamic_cast<events::ZelkEvents*>(host->getPlugin(L"Events"))) {
      tick = events->events().timerEvents().lookup("100ms");
    }
    if (zelk::Attribute* path =
            host->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\KeyboardInputLongLabel")) {
      path->setValue(std::wstring(L"Status\\Categories\\Show\\Parameters\\RenameString\\Attributes\\Value"));
    }
  }
  ~Console() {
    host.reset();
    std::error_code error;
    fs::remove_all(folder, error);
  }

  fs::path folder;
  std::unique_ptr<zelkhost::InProcessHost> host;
  zelk::Attribute* scanCode = nullptr;
  zelk::Attribute* target = nullptr;
  zelk::Attribute* updateTime = nullptr;
  zelk::Attribute* count = nullptr;
  events::TimerEvent* tick = nullptr;
};

Console& console() {
  static Console instance;
  return instance;
}

void report(benchmark::State& state, std::vector<double>& micros, double medianTarget) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["median_vs_target"] = median / medianTarget;
}

double since(Clock::time_point begin) {
  return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

void BM_KeyPress(benchmark::State& state) {
  Console& c = console();
  if (c.scanCode == nullptr || c.target == nullptr) {
    state.SkipWithError("no keyboard on the program folder");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const std::size_t before = c.target->getValueAsString().size();
    const auto begin = Clock::now();
    c.scanCode->setValue(zelk::LongArray{16, 1});
    const double time = since(begin);
    state.SetIterationTime(time * 1e-6);
    micros.push_back(time);
    if (c.target->getValueAsString().size() != before + 1) {
      state.SkipWithError("the key did not reach the target");
      return;
    }
    c.scanCode->setValue(zelk::LongArray{16, 0});
    c.scanCode->setValue(zelk::LongArray{14, 1});  // backspace keeps the text short
    c.scanCode->setValue(zelk::LongArray{14, 0});
  }
  report(state, micros, 20.0);
}
BENCHMARK(BM_KeyPress)->UseManualTime()->Iterations(zelkbench::count(5000))->Unit(benchmark::kMicrosecond);

void BM_TickOf100ms(benchmark::State& state) {
  Console& c = console();
  if (c.tick == nullptr) {
    state.SkipWithError("no timer event 100ms");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto begin = Clock::now();
    c.tick->fire();
    const double time = since(begin);
    state.SetIterationTime(time * 1e-6);
    micros.push_back(time);
  }
  report(state, micros, 30.0);
}
BENCHMARK(BM_TickOf100ms)->UseManualTime()->Iterations(zelkbench::count(5000))->Unit(benchmark::kMicrosecond);

void BM_DriveUpdate(benchmark::State& state) {
  Console& c = console();
  if (c.updateTime == nullptr || c.count == nullptr) {
    state.SkipWithError("no drive attributes");
    return;
  }
  std::vector<double> micros;
  std::int32_t period = 86400000;
  for (auto _ : state) {
    period = period == 86400000 ? 86400001 : 86400000;
    const auto begin = Clock::now();
    c.updateTime->setValue(period);
    const double time = since(begin);
    state.SetIterationTime(time * 1e-6);
    micros.push_back(time);
  }
  if (c.count->getValueAsLong() != 8) {
    state.SkipWithError("the eight drives were not counted");
    return;
  }
  report(state, micros, 2000.0);
}
BENCHMARK(BM_DriveUpdate)->UseManualTime()->Iterations(zelkbench::count(500))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
