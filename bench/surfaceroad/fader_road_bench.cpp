// The fader road of a Di6 across its three programs, in a private network
// namespace (scripts/netns; the program runs itself again inside one when it
// is not in one): ZelkSurfaceSim plays the bays, the live probe
// (ZelkTreeDump --live --splash, every shipped plug-in as a console starts them) is
// the console, and ZelkCoreSim is the DSP core on the core's address. Each
// program stamps what it does on CLOCK_MONOTONIC: the simulator the moment a
// fader report goes onto its socket (--stamps), the probe the moment the
// strip's physical fader "Value" and the mixer channel's "AudioValue" change
// on the main thread (--stamps; it follows them from the start of their
// plug-ins, so it is told before the plug-ins that react), the core the
// arrival of every parameter image that changes words (--print-words).
//
// One fader position at a time: the next goes out once the core has the
// image carrying the last one, after a wait of a random part of the link's
// period, so the moves meet the link at every phase. The programs' lines are
// read only once the image is due (this program would otherwise wake every
// few hundred microseconds and take a processor the road needs). Reported per hop,
// median and 99th percentile: report -> physical "Value" on ZelkMain ->
// mixer "AudioValue" -> image at the core. The core's conversion, the driver's table and the ring into the
// link follow "AudioValue" synchronously on the same call; the link writes
// what waits into its word image at its 20 ms tick, just before it sends the
// image, so the last hop holds the wait for the tick. Held to: report to
// "AudioValue" 150 us (median) and 1 ms (99th percentile); report to the
// image at the core one link period plus 1 ms (99th percentile).
//
// The floor beside it, measured in the same run: the two wake-ups the road
// cannot do without, bare. This program sends a report of the same size on a
// socket of the surface driver's kind (a Unix SOCK_SEQPACKET pair); a reading
// thread waits on it as DeskRead does (a descriptor wait with its stop event,
// then the report taken without another wait) and posts a message to a
// second thread, which waits as ZelkMain's loop does (the message queue's
// wait, woken by its eventfd) and stamps the message's arrival. The floor's
// move goes out halfway through each wait for the road's image, so both see
// the same load at the same period. What the road takes above the floor's
// median is its own share: decoding, the asynchronous set and the main
// thread's work up to the level.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/thread.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkbench/Spread.h"
#include "zelktest/program_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The link's period: one image every 20 ms.
constexpr double kLinkPeriodUs = 20000;

const std::string kFader = "PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value";
const std::string kShown = "PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Attributes\\AssignedVirtualStrip";
const std::string kCoreStatus = "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status";

std::string levelOf(const std::string& channel) {
  return "Mixer\\Channels\\" + channel + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue";
}

// What a program wrote to its output file, read on as it grows, line by line.
class OutputLines {
 public:
  explicit OutputLines(fs::path file) : file_(std::move(file)) {}
  // The next whole line, if one has come.
  std::optional<std::string> next() {
    for (;;) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      std::ifstream in(file_, std::ios::binary);
      in.seekg(static_cast<std::streamoff>(read_));
      std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (more.empty()) return std::nullopt;
      read_ += more.size();
      pending_ += more;
    }
  }

 private:
  fs::path file_;
  std::size_t read_ = 0;
  std::string pending_;
};

// A program of the build reading its commands from a fifo, its output in a file.
struct Program {
  Program(const fs::path& folder, const std::string& name, std::vector<std::string> arguments,
          std::vector<std::string> environment)
      : fifo(folder / (name + ".in")), output(folder / (name + ".out")), lines(output) {
    ::mkfifo(fifo.c_str(), 0600);
    commands = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    std::string line = "exec";
    for (std::size_t i = 0; i < arguments.size(); ++i)
      line += " \"${" + std::to_string(i) + "}\"";
    arguments.insert(arguments.begin(), {"/bin/sh", "-c", line + " <\"" + fifo.string() + "\""});
    process = std::make_unique<zelktest::ChildProcess>(arguments, environment, output);
  }
  ~Program() {
    type("quit");
    if (commands >= 0) ::close(commands);
    if (process) process->end(SIGTERM, 10s);
  }
  void type(const std::string& command) const {
    const std::string text = command + "\n";
    if (commands >= 0) static_cast<void>(::write(commands, text.data(), text.size()));
  }

  fs::path fifo;
  fs::path output;
  OutputLines lines;
  int commands = -1;
  std::unique_ptr<zelktest::ChildProcess> process;
};

// "@NS PATH = VALUE" of the probe.
struct Followed {
  std::int64_t ns = 0;
  std::string path;
  std::string value;
};

std::optional<Followed> followedLine(const std::string& line) {
  const std::size_t blank = line.find(' ');
  const std::size_t equals = line.find(" = ");
  if (line.empty() || line[0] != '@' || blank == std::string::npos || equals == std::string::npos) return std::nullopt;
  return Followed{std::stoll(line.substr(1, blank - 1)), line.substr(blank + 1, equals - blank - 1),
                  line.substr(equals + 3)};
}

// The last number of a line ("... sent NS", "image N received NS").
std::int64_t lastNumber(const std::string& line) { return std::stoll(line.substr(line.rfind(' ') + 1)); }

std::int64_t monotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The floor: a report's handoff from a socket through a reading thread to a
// second thread's message queue, and nothing else. Owned and driven by the
// benchmark's thread; the two threads it starts end with it.
class HandoffFloor {
 public:
  // An input report as the simulated bays send it.
  static constexpr std::size_t kReportSize = 60;

  HandoffFloor() {
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
    sender_.reset(pair[0]);
    reader_.reset(pair[1]);
    const std::shared_ptr<plat::Event> queueReady = plat::Event::create(plat::Event::Reset::manual, false);
    mainThread_ = plat::Thread::start(L"FloorMain", [this, queueReady] {
      plat::ensureMessageQueue();
      queueReady->set();
      return takeMessages();
    });
    if (plat::waitForSingleObject(*queueReady, 5000) != plat::WAIT_OBJECT_0) return;
    readThread_ = plat::Thread::start(L"FloorRead", [this] { return readReports(); });
  }
  ~HandoffFloor() {
    stop_->set();
    readThread_.reset();
    mainThread_.reset();
  }
  HandoffFloor(const HandoffFloor&) = delete;
  HandoffFloor& operator=(const HandoffFloor&) = delete;

  bool started() const { return readThread_ != nullptr; }

  // Stamps and sends one report; false when the socket refused it.
  bool send() {
    const std::array<std::uint8_t, kReportSize> report{};
    taken_.store(0, std::memory_order_relaxed);
    sent_ = monotonicNs();
    return ::send(sender_.get(), report.data(), report.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(report.size());
  }
  // Nanoseconds from the last send to the second thread's taking of its
  // message; 0 while it has not come.
  std::int64_t handoffNs() const {
    const std::int64_t taken = taken_.load(std::memory_order_acquire);
    return taken == 0 ? 0 : taken - sent_;
  }

 private:
  static constexpr std::uint32_t kReportMessage = plat::WM_APP + 61;

  std::uint32_t readReports() {
    plat::DescriptorWait readable(reader_.get(), plat::WaitDirection::readable);
    plat::Waitable* waits[] = {stop_.get(), &readable};
    std::array<std::uint8_t, kReportSize> report{};
    for (;;) {
      const std::uint32_t woke = plat::waitForMultipleObjects(waits, plat::INFINITE);
      if (woke != plat::WAIT_OBJECT_0 + 1) return 0;
      const ssize_t got = ::recv(reader_.get(), report.data(), report.size(), MSG_DONTWAIT);
      if (got == 0) return 0;  // the sender has gone
      if (got > 0) plat::postThreadMessage(mainThread_->id(), kReportMessage, 0, 0);
    }
  }

  std::uint32_t takeMessages() {
    plat::Waitable* waits[] = {stop_.get()};
    for (;;) {
      plat::Msg message{};
      while (plat::peekMessage(message, plat::PM_REMOVE))
        if (message.message == kReportMessage) taken_.store(monotonicNs(), std::memory_order_release);
      if (plat::msgWaitForMultipleObjects(waits, plat::INFINITE, plat::QS_ALLEVENTS) != plat::WAIT_OBJECT_0 + 1)
        return 0;
    }
  }

  plat::UniqueFd sender_;
  plat::UniqueFd reader_;
  std::shared_ptr<plat::Event> stop_ = plat::Event::create(plat::Event::Reset::manual, false);
  std::int64_t sent_ = 0;
  std::atomic<std::int64_t> taken_{0};
  std::unique_ptr<plat::Thread> mainThread_;
  std::unique_ptr<plat::Thread> readThread_;
};

using zelkbench::Spread;

void BM_FaderRoadThreePrograms(benchmark::State& state) {
  const fs::path out = zelktest::declared("ZELK_OUT_DIR");
  const fs::path folder = fs::temp_directory_path() / ("surfaceroad-fader-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "surface");
  std::vector<std::string> environment = zelktest::programEnvironment(folder);
  environment.push_back("ZELK_TRACE=" + (folder / "trace.txt").string());
  std::vector<std::string> console = environment;
  console.push_back("ZELK_SURFACE_SIMULATOR=" + (folder / "surface").string());

  Program core(folder, "core", {(out / "ZelkCoreSim").string(), "--print-words"}, environment);
  Program surface(
      folder, "surface",
      {(out / "ZelkSurfaceSim").string(), "--model", "di6", "--socket", (folder / "surface").string(), "--stamps"},
      environment);
  if (!zelktest::eventually([&] { return fs::exists(folder / "surface" / "port0"); }, 20s)) {
    state.SkipWithError("ZelkSurfaceSim did not start");
    return;
  }
  std::vector<std::string> probeArguments = {(out / "ZelkTreeDump").string(),
                                             "di6",
                                             "--live",
                                             "--splash",
                                             "--stamps",
                                             "--follow",
                                             kFader,
                                             "--follow",
                                             kShown,
                                             "--follow",
                                             kCoreStatus};
  // Input 1 on the first bank, as the shipped banks place it (checked below).
  const std::string channel = "1";
  probeArguments.insert(probeArguments.end(), {"--follow", levelOf(channel)});
  Program probe(folder, "probe", probeArguments, console);

  // Until the probe is ready, the strip shows the channel and the core link runs.
  bool ready = false;
  bool shown = false;
  bool linked = false;
  const auto startLimit = std::chrono::steady_clock::now() + 180s;
  while (!(ready && shown && linked) && std::chrono::steady_clock::now() < startLimit) {
    std::optional<std::string> line = probe.lines.next();
    if (!line) {
      std::this_thread::sleep_for(20ms);
      continue;
    }
    if (*line == "ready") ready = true;
    if (auto followed = followedLine(*line)) {
      if (followed->path == kShown) shown = followed->value == channel;
      if (followed->path == kCoreStatus) linked = followed->value == "1";
    }
  }
  if (!(ready && shown && linked)) {
    state.SkipWithError(ready ? "the strip does not show input 1, or the core link did not start"
                              : "the live probe did not start");
    return;
  }
  while (core.lines.next()) {
  }
  while (surface.lines.next()) {
  }

  HandoffFloor floor;
  if (!floor.started()) {
    state.SkipWithError("the floor's socket or threads did not start");
    return;
  }

  std::vector<double> toValue, toLevel, toCore, valueToLevel, levelToCore, floorHandoff;
  // Positions on the fader's travel below its top (+10 dB), each new one
  // 137 steps from the last, so every one changes the level.
  int step = 0;
  // Each move waits a while first, so the moves fall on every phase of the
  // link's period rather than just after the image that carried the last.
  std::minstd_rand phases(61);
  std::uniform_int_distribution<int> phase(0, static_cast<int>(kLinkPeriodUs));
  for (auto _ : state) {
    const int position = 100 + (137 * ++step) % 400;
    std::this_thread::sleep_for(std::chrono::microseconds(phase(phases)));
    surface.type("fader 1 1 " + std::to_string(position));
    // The programs stamp the road themselves: their lines are read once the
    // image carrying the move is due, so reading them takes the road's
    // processors nothing meanwhile.
    // The floor's move halfway through the wait: the road has long reached
    // the level and its threads sleep again, as the floor's do when the next
    // move of the road comes.
    const auto half = std::chrono::microseconds(static_cast<int>(kLinkPeriodUs / 2));
    std::this_thread::sleep_for(half);
    if (!floor.send()) {
      state.SkipWithError("the floor's report was not sent");
      return;
    }
    std::this_thread::sleep_for(half + 2ms);
    std::int64_t sent = 0, value = 0, level = 0, received = 0;
    // The core may tell of the image before the probe's line about the level
    // has been read: its stamps wait until the level's is known.
    std::vector<std::int64_t> images;
    const auto limit = std::chrono::steady_clock::now() + 5s;
    // The simulator tells its send once idle, which a busy machine may put
    // off past the image: the move is done when both are known.
    while ((sent == 0 || received == 0 || floor.handoffNs() == 0) && std::chrono::steady_clock::now() < limit) {
      bool any = false;
      while (auto line = surface.lines.next()) {
        any = true;
        if (sent == 0 && line->rfind("bay 1 report 1 ", 0) == 0) sent = lastNumber(*line);
      }
      while (auto line = probe.lines.next()) {
        any = true;
        if (auto followed = followedLine(*line)) {
          if (followed->path == kFader && value == 0) value = followed->ns;
          if (followed->path == levelOf(channel) && level == 0) level = followed->ns;
        }
      }
      while (auto line = core.lines.next()) {
        any = true;
        if (line->rfind("image ", 0) == 0) images.push_back(lastNumber(*line));
      }
      // The first image with changed words after the level changed carries it.
      for (const std::int64_t image : images)
        if (level != 0 && received == 0 && image >= level) received = image;
      if (!any) std::this_thread::sleep_for(1ms);
    }
    if (sent == 0 || value == 0 || level == 0 || received == 0) {
      state.SkipWithError(("fader position " + std::to_string(position) + " did not reach the core (stamps " +
                           std::to_string(sent) + " " + std::to_string(value) + " " + std::to_string(level) + " " +
                           std::to_string(received) + "; see " + folder.string() + ")")
                              .c_str());
      return;
    }
    if (floor.handoffNs() == 0) {
      state.SkipWithError("the floor's report did not reach its second thread");
      return;
    }
    const auto us = [](std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1000.0; };
    floorHandoff.push_back(static_cast<double>(floor.handoffNs()) / 1000.0);
    toValue.push_back(us(sent, value));
    toLevel.push_back(us(sent, level));
    toCore.push_back(us(sent, received));
    valueToLevel.push_back(us(value, level));
    levelToCore.push_back(us(level, received));
    state.SetIterationTime(static_cast<double>(received - sent) / 1e9);
  }
  const Spread value(toValue), level(toLevel), atCore(toCore), hopLevel(valueToLevel), hopCore(levelToCore),
      bare(floorHandoff);
  state.counters["report_to_value_median_us"] = value.median;
  state.counters["report_to_value_p99_us"] = value.p99;
  state.counters["value_to_level_median_us"] = hopLevel.median;
  state.counters["value_to_level_p99_us"] = hopLevel.p99;
  state.counters["level_to_core_median_us"] = hopCore.median;
  state.counters["level_to_core_p99_us"] = hopCore.p99;
  state.counters["report_to_level_median_us"] = level.median;
  state.counters["report_to_level_p99_us"] = level.p99;
  state.counters["report_to_core_median_us"] = atCore.median;
  state.counters["report_to_core_p99_us"] = atCore.p99;
  state.counters["floor_median_us"] = bare.median;
  state.counters["floor_p99_us"] = bare.p99;
  state.counters["road_share_median_us"] = level.median - bare.median;
  zelkbench::keepFigure("report_to_level_median_us", level.median);
  zelkbench::keepFigure("floor_median_us", bare.median);
  zelkbench::keepFigure("floor_p99_us", bare.p99);
  zelkbench::keepFigure("road_share_median_us", level.median - bare.median);
  zelkbench::keepFigure("report_to_level_p99_us", level.p99);
  zelkbench::keepFigure("report_to_core_p99_us", atCore.p99);
  fs::remove_all(folder);
}
BENCHMARK(BM_FaderRoadThreePrograms)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(zelkbench::count(1000));

// The floor beside the road's figures, and what is left to the road.
void printFloor() {
  if (zelkbench::keptFigure("floor_median_us") <= 0) return;
  std::printf(
      "report to level: median %.1f us, p99 %.1f us; floor (socket, reading thread, second thread's queue): "
      "median %.1f us, p99 %.1f us; the road's own share of the median: %.1f us\n",
      zelkbench::keptFigure("report_to_level_median_us"), zelkbench::keptFigure("report_to_level_p99_us"),
      zelkbench::keptFigure("floor_median_us"), zelkbench::keptFigure("floor_p99_us"),
      zelkbench::keptFigure("road_share_median_us"));
}

// Runs this program again inside a private network namespace; the exit
// status of that run, 77 where none can be made.
int runInNamespace(char** argv) {
  const std::string netns = (fs::path(zelktest::declared("ZELK_SOURCE_DIR")) / "scripts" / "netns").string();
  std::vector<std::string> arguments = {netns, "--skip-code", "77", fs::read_symlink("/proc/self/exe").string()};
  for (char** argument = argv + 1; *argument != nullptr; ++argument)
    arguments.emplace_back(*argument);
  std::vector<char*> pointers;
  for (std::string& argument : arguments)
    pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, netns.c_str(), nullptr, nullptr, pointers.data(), environ) != 0) return 77;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* inside = std::getenv("ZELK_NETNS");
  if (inside == nullptr || std::string(inside) != "1") {
    const int status = runInNamespace(argv);
    if (status != 77) return status;
    // As the namespace tests are: skipped where the test command runs it, a
    // line of its own where the benchmarks are run by hand.
    std::printf("surfaceroad_fader_bench: skipped, no private network namespace can be made here\n");
    return zelkbench::smokeRun() ? 77 : 0;
  }
  return zelkbench::runWithRatios(argc, argv, {{"report_to_level_median_us", "floor_median_us"}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"report_to_level_median_us", 150},
                                   {"report_to_level_p99_us", 1000},
                                   {"report_to_core_p99_us", kLinkPeriodUs + 1000}},
                                  printFloor);
}
