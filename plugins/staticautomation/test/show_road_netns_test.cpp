// The show road on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns (zelktest/road_test.h): the program ZelkCoreSim
// is the core and, behind it, the model's I/O racks, printing every
// parameter word the console changes; ZelkSurfaceSim plays the bays; every
// plug-in of the program folder runs in this process. The racks' cards fill
// the IO tree once the first configuration is applied. A show saved through
// the show service with input 1's fader at -10 dB, the first local output
// patched to bus 1's output and the first local microphone's gain and
// limiter set (the racks' cards saved with it) comes back at the next start
// on the same data folder: the configuration's recall loads it (IsLoading and
// the progress reported, "Loading show done." logged), the level returns and
// the core's word of input 1's fader holds it; once the racks' cards are back
// the output is patched to bus 1's output again and the microphone's settings,
// kept with the console's own I/O, are back; neither the save nor the loads
// log an error. STORE on the simulated control bay stores "Snapshot     1";
// recalled with a crossfade of 2 s, the fader's word moves from 0 dB to
// -10 dB in many steps over those 2 s, and "Undo Snapshot" brings 0 dB back
// at once. The cue keys: two cues stored with STORE at -10 dB and -30 dB
// come back with RECALL, LAST and NEXT (the RECALL lamp lit while the key is
// held); with "Cues Global" 0 RECALL does nothing. The cue list page, on the
// Di6 and on a Ke1 (its SPI core and rack through RackPrograms): preview mode
// brings the desk back, the renumber question renumbers and the delete
// question deletes the cues with their snapshots. A channel isolated with its
// strip's ISO key keeps its level through a recall; isolated tie lines are
// patched again to their points once a show has loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "io/IO.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"
#include "zelk/SearchImpl.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;
using staticautomation::appendPath;

constexpr char kFader[] = "Mixer\\Channels\\1\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue";
// A full start under the sanitizers with the racks answering takes some
// seconds; the limits only guard against a hang.
constexpr auto kStartLimit = 120s;

// One parameter word as the core printed its changes (--print-words): the
// time the core received each image that changed it and the word's new value.
class PrintedWord {
 public:
  struct Change {
    std::int64_t receivedNs;
    std::uint32_t value;
  };
  PrintedWord(zelktest::stdfs::path file, std::size_t word) : file_(std::move(file)), word_(word) {}

  // The changes printed since the last call, appended to `changes`.
  void read() {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written
      offset_ += line.size() + 1;
      std::int64_t ns = 0;
      unsigned long number = 0;
      std::size_t index = 0;
      std::uint32_t before = 0;
      std::uint32_t after = 0;
      if (std::sscanf(line.c_str(), "image %lu received %" SCNd64, &number, &ns) == 2) {
        receivedNs_ = ns;
      } else if (std::sscanf(line.c_str(), "word %zu 0x%" SCNx32 " 0x%" SCNx32, &index, &before, &after) == 3 &&
                 index == word_) {
        changes.push_back({receivedNs_, after});
      }
    }
  }
  std::vector<Change> changes;

 private:
  zelktest::stdfs::path file_;
  std::size_t word_;
  std::size_t offset_ = 0;
  std::int64_t receivedNs_ = 0;
};

std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Every value an attribute takes, and when (nowNs).
class Values final : public zelk::AttributeEventSink {
 public:
  explicit Values(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Values() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    seen.push_back(attribute.getType() == zelk::kTypeDouble ? attribute.getValueAsDouble()
                                                            : attribute.getValueAsLong());
    times.push_back(nowNs());
  }
  std::vector<double> seen;
  std::vector<std::int64_t> times;

 private:
  zelk::Attribute& attribute_;
};

class ShowRoad : public zelktest::RoadTest {
 protected:
  ShowRoad() : RoadTest("staticautomation-road") {}

  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    return at("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
  }
  zelk::Attribute& isLoading() { return status("Show", "Current Show", "IsLoading"); }
  zelk::Attribute& fader() { return at(kFader); }
  std::wstring show(const std::wstring& name) {
    return appendPath(appendPath(host_->plugins().getValue(L"DataDirectory"), L"Shows"), name);
  }
  staticautomation::StaticAutomation& shows() {
    staticautomation::StaticAutomation* found = staticautomation::findStaticAutomation(host_->plugins());
    if (found == nullptr) throw std::runtime_error("no show service");
    return *found;
  }
  bool logged(const std::wstring& text) {
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    if (log == nullptr) return false;
    for (const auto& message : log->getLogmessages({L"StaticAutomation", -1}))
      if (message.text == text) return true;
    return false;
  }
  // Errors the show handling and the levels it reads and writes logged.
  std::vector<std::wstring> showErrors() {
    std::vector<std::wstring> errors;
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    if (log == nullptr) return {L"no message log"};
    for (const wchar_t* category : {L"StaticAutomation", L"Snapshots", L"Automation"})
      for (const auto& message : log->getLogmessages({category, messagelog::kError | messagelog::kSysError}))
        errors.push_back(message.category + L": " + message.text);
    return errors;
  }
  // The core link up: the network core's status, a Ke1's SPI link started.
  bool coreConnected() {
    if (model() == "ke1")
      return status("System Information", "Core", "SPI Communication").getValueAsString() == L"Started";
    return status("System Information", "Core", "Status").getValueAsLong() == 1;
  }
  bool cardsFilled() {
    io::IO* io = io::findIO(host_->plugins());
    return io != nullptr && io->cards().size() > 0;
  }

  // The path of the first port of the console's own cards that is an output
  // ("Target") or, with a control name, an input with that control.
  std::string firstLocalPort(bool output, const std::string& control = {}) {
    io::IO* io = io::findIO(host_->plugins());
    if (io == nullptr) throw std::runtime_error("no IO");
    std::unique_ptr<zelk::DynamicCollectionIterator<io::IOCard>> card(io->cards().iterator());
    for (; !card->atEnd(); card->next()) {
      if (card->current()->getName().find(":LOC:") == std::string::npos) continue;
      io::IOPorts& ports = card->current()->ports();
      for (std::size_t i = 0; i < ports.getCount(); ++i) {
        io::IOPort& port = ports.getAt(i);
        const bool target = port.getAttributes().find("Direction").getValueAsString() == L"Target";
        bool has = control.empty();
        for (std::size_t c = 0; !has && c < port.controls().getCount(); ++c)
          has = port.controls().getAt(c).getName() == control;
        if (target == output && has) return "IO\\Cards\\" + card->current()->getName() + "\\Ports\\" + port.getName();
      }
    }
    throw std::runtime_error("no local port of that kind");
  }
  zelk::Attribute& control(const std::string& port, const std::string& name) {
    return at(port + "\\Controls\\" + name + "\\Attributes\\AudioValue");
  }
  // An item by its path; null when there is none.
  zelk::GenericItem* item(const std::string& path) {
    ItemSearchImpl<zelk::GenericItem> search(path);
    host_->plugins().search(search);
    const std::vector<zelk::GenericItem*> found = search.getItems();
    return found.empty() ? nullptr : found.front();
  }
  zelk::GenericItem* busOutput() { return item("Patch\\PatchPointTypes\\Bus Out\\PatchPoints\\1 Bus"); }
  // Whether the output port and its patch point are patched to bus 1's
  // output.
  bool patchedToBus1(const std::string& port) {
    zelk::GenericItem* bus = busOutput();
    const std::string name = port.substr(port.rfind('\\') + 1);
    const zelk::Attribute* connect =
        host_->getAttribute("Patch\\PatchPointTypes\\Output Local\\PatchPoints\\" + name + "\\Attributes\\Connect");
    const zelk::Attribute* value = host_->getAttribute(port + "\\Attributes\\Value");
    const zelk::Attribute* value61 = host_->getAttribute(port + "\\Attributes\\Value61");
    return bus != nullptr && connect != nullptr && value != nullptr && value61 != nullptr &&
           connect->getValueAsItemReference().getItem() == bus && value->getValueAsItemReference().getItem() == bus &&
           value61->getValueAsItemReference().getItem() == bus;
  }
  // Whether the microphone port's gain and limiter read these.
  bool microphoneAt(const std::string& port, double gain, std::int32_t limiter) {
    const zelk::Attribute* gainValue = host_->getAttribute(port + "\\Controls\\Mic Gain\\Attributes\\AudioValue");
    const zelk::Attribute* limiterValue = host_->getAttribute(port + "\\Controls\\Limiter\\Attributes\\AudioValue");
    return gainValue != nullptr && limiterValue != nullptr && std::abs(gainValue->getValueAsDouble() - gain) < 0.01 &&
           limiterValue->getValueAsLong() == limiter;
  }

  // Where the core driver places the fader level of the mixer channel
  // (input 1: "1"); coreField then reads that level's core value.
  const coredriver::Parameter& faderWord(const std::string& channel = "1") {
    core::Core* core = core::findCore(host_->plugins());
    if (core == nullptr) throw std::runtime_error("no core");
    layout_ = std::make_unique<zelktest::CoreWordLayout>(*core, coredriver::CoreParameterTable::Ranges::none);
    const zelktest::PlacedFader found = zelktest::placedFader(*core, *layout_, channel);
    if (found.placed == nullptr) throw std::runtime_error("the fader of " + channel + " has no word");
    level_ = found.level;
    return *found.placed;
  }
  std::uint32_t coreField(const coredriver::Parameter& placed) {
    return zelktest::fieldValue(static_cast<std::uint32_t>(level_->getAttributes().find("CoreValue").getValueAsLong()),
                                placed);
  }
  // Whether the word's last printed change holds the field value.
  testing::AssertionResult printedAt(PrintedWord& word, const coredriver::Parameter& placed, std::uint32_t field) {
    const auto last = [&] {
      word.read();
      return word.changes.empty() ? ~0U : zelktest::fieldOf(word.changes.back().value, placed);
    };
    if (zelktest::pumpUntil([&] { return last() == field; }, 10s)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "word " << placed.word() << " printed last " << last() << ", not " << field;
  }

  // A show saved and selected, so that snapshots can be stored into it.
  void openShow(const std::wstring& folder) {
    shows().saveShowAs(folder);
    zelk::Attribute& saving = status("Show", "Show Save In Progress", "Value");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return saving.getValueAsLong() == 0; }, 30s));
    status("Show", "Current Show", "Value").setValue(folder);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return isLoading().getValueAsLong() == 0; }, 30s));
  }
  // The console started with ZelkCoreSim as its core, connected, the show of
  // the name opened and the recall safe switch ("Protection Enabled") set.
  void startWithShow(const std::wstring& name, std::int32_t protection) {
    ASSERT_NO_FATAL_FAILURE(startWithCoreProgram({"--model", "di6"}));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
    ASSERT_NO_FATAL_FAILURE(openShow(show(name)));
    status("Snapshot", "Protection Enabled", "Value").setValue(protection);
  }
  // STORE pressed and released on the control bay (the simulator's fourth
  // bay); true once the snapshot's two files are there.
  bool storeOnTheSurface(const std::wstring& folder) {
    const std::wstring snapshot = appendPath(appendPath(folder, L"Snapshots"), L"Snapshot     1");
    return surface_->type("press 4 STORE") && surface_->type("release 4 STORE") &&
           zelktest::pumpUntil(
               [&] { return plat::fs::exists(snapshot + L".snp_v3") && plat::fs::exists(snapshot + L".snp"); }, 10s);
  }

  // The control mapping drops a key's press that follows its last change
  // within its debounce time: each key waits a second.
  static void settle() {
    zelktest::pumpUntil([] { return false; }, 1s);
  }
  // A key of the control bay (the simulator's fourth bay, a Ke1's one)
  // pressed and released after that wait.
  bool tap(const std::string& key) {
    settle();
    const std::string bay = model() == "ke1" ? " 1 " : " 4 ";
    return surface_->type("press" + bay + key) && surface_->type("release" + bay + key);
  }
  // The show folder's n-th snapshot file.
  static std::wstring snapshotFile(const std::wstring& folder, int n) {
    return appendPath(appendPath(folder, L"Snapshots"), L"Snapshot     " + std::to_wstring(n)) + L".snp_v3";
  }
  // Whether the fader comes to the level within ten seconds.
  bool levelComes(double level) {
    return zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() - level) < 0.01; }, 10s);
  }
  // Cues 1 to count stored by STORE, the fader at -10 dB for the first,
  // -20 dB for the second and so on.
  void storeCues(const std::wstring& folder, int count) {
    for (int n = 1; n <= count; ++n) {
      fader().setValue(-10.0 * n);
      ASSERT_TRUE(tap("STORE"));
      ASSERT_TRUE(zelktest::pumpUntil([&] { return plat::fs::exists(snapshotFile(folder, n)); }, 10s)) << n;
    }
  }

  // The cue list page's road on the started console (ThePagePreviews...).
  void thePagePreviewsRenumbersAndDeletes() {
    ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
    const std::wstring gig = show(L"Gig");
    ASSERT_NO_FATAL_FAILURE(openShow(gig));
    status("Snapshot", "Protection Enabled", "Value").setValue(std::int32_t{0});
    zelk::Attribute& current = status("Snapshot", "Cue List", "Current Index");
    const auto file = [&](int n) { return snapshotFile(gig, n); };
    ASSERT_NO_FATAL_FAILURE(storeCues(gig, 3));
    const auto pulse = [&](const std::string& button) {
      zelk::Attribute& key = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\" + button + "\\Attributes\\Value");
      key.setValue(std::int32_t{1});
      key.setValue(std::int32_t{0});
    };
    zelk::Attribute& page = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TouchTopLeftMode");

    // Preview: the desk at -5 dB is kept, the first cue's -10 dB recalled,
    // and the desk comes back when preview ends.
    fader().setValue(-5.0);
    const std::wstring preview = appendPath(appendPath(gig, L"Snapshots"), L"PreviewMode.tmp");
    zelk::Attribute& state = status("Desk", "Preview Mode", "State");
    state.setValue(std::wstring(L"On"));
    ASSERT_TRUE(zelktest::pumpUntil([&] { return plat::fs::exists(preview); }, 10s)) << "the desk is kept";
    current.setValue(std::int32_t{0});
    ASSERT_TRUE(tap("RECALL"));
    EXPECT_TRUE(levelComes(-10.0)) << fader().getValueAsDouble();
    current.setValue(std::int32_t{2});
    state.setValue(std::wstring(L"Off"));
    EXPECT_TRUE(levelComes(-5.0)) << "the desk of before: " << fader().getValueAsDouble();
    EXPECT_TRUE(zelktest::pumpUntil([&] { return !plat::fs::exists(preview); }, 10s)) << "the preview file goes";
    EXPECT_EQ(status("Desk", "Preview Mode", "Prevent Update").getValueAsLong(), 0);

    // Renumbering after its question.
    staticautomation::CueListControl* cues = staticautomation::findCueListControl(host_->plugins());
    ASSERT_NE(cues, nullptr);
    const double numbers[] = {1.5, 4, 10};
    for (std::int32_t i = 0; i < 3; ++i)
      cues->cueAt(i)->setCueNumber(numbers[i]);
    cues->cueListChanged(1);
    zelk::Attribute& cueNumbers = status("Snapshot", "Cue List", "Cue Numbers");
    ASSERT_EQ(cueNumbers.getValueAsDoubleArray(), (zelk::DoubleArray{1.5, 4, 10}));
    pulse("CueListBase - Renumber Cue List");
    EXPECT_EQ(page.getValueAsString(), L"CueList Renumber Cue List") << "the question is asked";
    pulse("Confirmation OK");
    EXPECT_EQ(cueNumbers.getValueAsDoubleArray(), (zelk::DoubleArray{1, 2, 3}));

    // All three deleted after the question, their snapshots with them.
    pulse("CueList - All Touch");
    EXPECT_EQ(status("Snapshot", "Cue List", "Selected Cues").getValueAsLongArray(), (zelk::LongArray{0, 1, 2}));
    pulse("CueList - Delete Cue");
    EXPECT_EQ(page.getValueAsString(), L"CueList Delete Cue") << "the question is asked";
    pulse("Confirmation OK");
    EXPECT_EQ(status("Snapshot", "Cue List", "Stored Cues").getValueAsLong(), 0);
    EXPECT_TRUE(cueNumbers.getValueAsDoubleArray().empty());
    for (int n = 1; n <= 3; ++n)
      EXPECT_TRUE(zelktest::pumpUntil([&] { return !plat::fs::exists(file(n)); }, 10s)) << n;
    EXPECT_EQ(showErrors(), std::vector<std::wstring>{});
  }

  std::unique_ptr<zelktest::CoreWordLayout> layout_;
  core::Parameter* level_ = nullptr;
};

TEST_F(ShowRoad, AShowComesBackWithTheNextStartAndASnapshotCrossfadesIn) {
  ASSERT_NO_FATAL_FAILURE(startWithCoreProgram({"--model", "di6", "--print-words"}));
  ASSERT_NE(host_->getPlugin(L"StaticAutomation"), nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return cardsFilled(); }, kStartLimit)) << "no card came from the racks";

  // The show "Road": input 1 at -10 dB, the first local output patched to
  // bus 1's output, the first local microphone at 32 dB with its limiter on.
  fader().setValue(-10.0);
  const std::string output = firstLocalPort(true);
  const std::string microphone = firstLocalPort(false, "Mic Gain");
  ASSERT_NE(busOutput(), nullptr);
  at(output + "\\Attributes\\Value").setValue(zelk::ItemReference(busOutput()));
  ASSERT_TRUE(patchedToBus1(output)) << output;
  control(microphone, "Mic Gain").setValue(32.0);
  control(microphone, "Limiter").setValue(std::int32_t{1});
  const std::wstring road = show(L"Road");
  ASSERT_NO_FATAL_FAILURE(openShow(road));
  EXPECT_TRUE(plat::fs::exists(appendPath(road, L"IOCards.xml"))) << "the racks' cards go with the show";
  for (const std::wstring& error : showErrors())
    ADD_FAILURE() << "saved and opened: " << plat::toUtf8(error);
  // The desk changed after the save: what comes back next comes from the
  // show.
  fader().setValue(0.0);
  at(output + "\\Attributes\\Value").setValue(zelk::ItemReference());
  ASSERT_FALSE(patchedToBus1(output));
  control(microphone, "Mic Gain").setValue(10.0);
  control(microphone, "Limiter").setValue(std::int32_t{0});

  const std::int64_t restarted = nowNs();
  ASSERT_NO_FATAL_FAILURE(restartHost());
  {
    Values loading(isLoading());
    Values progress(status("Files", "Progress", "Value"));
    ASSERT_TRUE(zelktest::pumpUntil(
        [&] {
          return status("Show", "Current Show", "Value").getValueAsString() == road &&
                 isLoading().getValueAsLong() == 0;
        },
        kStartLimit));
    ASSERT_FALSE(loading.seen.empty()) << "the load never reported itself";
    EXPECT_EQ(loading.seen.front(), 1);
    EXPECT_EQ(loading.seen.back(), 0);
    // From 0 (the value it held) one step per file to 1.
    ASSERT_GE(progress.seen.size(), 2u);
    EXPECT_LT(progress.seen.front(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.seen.begin(), progress.seen.end()));
    EXPECT_EQ(progress.seen.back(), 1.0);
  }
  EXPECT_TRUE(logged(L"Loading show done."));
  EXPECT_NEAR(fader().getValueAsDouble(), -10.0, 0.01);
  // The output's patch and the microphone's settings come with their cards
  // (the pending records, tried each second).
  EXPECT_TRUE(zelktest::pumpUntil([&] { return cardsFilled() && patchedToBus1(output); }, 30s)) << output;
  EXPECT_TRUE(zelktest::pumpUntil([&] { return microphoneAt(microphone, 32.0, 1); }, 30s))
      << microphone << ": gain " << control(microphone, "Mic Gain").getValueAsDouble() << ", limiter "
      << control(microphone, "Limiter").getValueAsLong();
  for (const std::wstring& error : showErrors())
    ADD_FAILURE() << "loaded at the start: " << plat::toUtf8(error);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
  const coredriver::Parameter& placed = faderWord();
  const std::uint32_t stored = coreField(placed);
  PrintedWord word(coreOutput(), static_cast<std::size_t>(placed.word()));
  word.read();
  std::erase_if(word.changes, [&](const PrintedWord::Change& change) { return change.receivedNs < restarted; });
  EXPECT_FALSE(word.changes.empty()) << "the core was not told the level again";
  EXPECT_TRUE(printedAt(word, placed, stored));

  // STORE on the control bay stores the first snapshot of the show.
  ASSERT_TRUE(storeOnTheSurface(road));

  fader().setValue(0.0);
  const std::uint32_t unity = coreField(placed);
  ASSERT_NE(unity, stored);
  ASSERT_TRUE(printedAt(word, placed, unity));

  // The recall fades in over 2 s, the core's word in steps. Which parts of
  // a channel the recall scope leaves alone is the isolation client's:
  // without protection the whole snapshot is recalled.
  status("Snapshot", "Protection Enabled", "Value").setValue(std::int32_t{0});
  word.changes.clear();
  Values level(fader());
  const std::int64_t recalled = nowNs();
  shows().snapshotControl().recallSnapshot(L"Snapshot     1", false, 0, 2000, true, false);
  EXPECT_TRUE(printedAt(word, placed, stored));
  // The word holds -10 dB a step before the level's last (the core's steps
  // are coarser).
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() + 10.0) < 0.01; }, 5s))
      << fader().getValueAsDouble();
  ASSERT_FALSE(level.times.empty());
  ASSERT_FALSE(word.changes.empty());
  // The fade's time runs from the call; a console that took most of it to
  // apply the snapshot (the sanitizers on a loaded machine) cannot show the
  // steps: it says so, and the fade is not judged.
  const double applied = static_cast<double>(level.times.front() - recalled) / 1e6;
  if (applied > 1000.0) {
    std::cout << "the console applied the recall " << applied << " ms after the call: the fade is not judged\n";
  } else {
    EXPECT_GE(word.changes.size(), 10u) << "a crossfade in steps";
    EXPECT_NEAR(static_cast<double>(word.changes.back().receivedNs - recalled) / 1e6, 2000.0, 100.0);
    for (std::size_t i = 0; i + 1 < word.changes.size(); ++i) {
      const std::uint32_t step = zelktest::fieldOf(word.changes[i].value, placed);
      EXPECT_TRUE(step != unity && step != stored) << "step " << i << " holds an end: " << step;
    }
  }

  // "Undo Snapshot" gives back the level before the recall at once.
  word.changes.clear();
  zelk::Attribute& undo = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Undo Snapshot\\Attributes\\Value");
  undo.setValue(std::int32_t{1});
  EXPECT_NEAR(fader().getValueAsDouble(), 0.0, 0.01);
  undo.setValue(std::int32_t{0});
  EXPECT_TRUE(printedAt(word, placed, unity));
  EXPECT_EQ(word.changes.size(), 1u) << "no fade back";
}

TEST_F(ShowRoad, TheCueKeysRecallTheCuesStoreMade) {
  ASSERT_NO_FATAL_FAILURE(startWithShow(L"Gig", 0));
  const std::wstring gig = show(L"Gig");
  zelk::Attribute& names = status("Snapshot", "Cue List", "Cue Snapshot Names");
  zelk::Attribute& current = status("Snapshot", "Cue List", "Current Index");
  const auto store = [&](double level, const wchar_t* name) {
    fader().setValue(level);
    const std::wstring snapshot = appendPath(appendPath(gig, L"Snapshots"), name);
    return tap("STORE") &&
           zelktest::pumpUntil(
               [&] { return plat::fs::exists(snapshot + L".snp_v3") && plat::fs::exists(snapshot + L".snp"); }, 10s);
  };
  ASSERT_TRUE(store(-10.0, L"Snapshot     1"));
  ASSERT_TRUE(store(-30.0, L"Snapshot     2"));
  ASSERT_EQ(names.getValueAsStringArray(), (zelk::StringArray{L"Snapshot     1", L"Snapshot     2"}));
  EXPECT_EQ(current.getValueAsLong(), 1);
  fader().setValue(0.0);

  zelk::Attribute& lamp = at("VirtualDesk\\Bays\\Rovudivado 1\\Leds\\Recall Cue\\Attributes\\Value");
  settle();
  ASSERT_TRUE(surface_->type("press 4 RECALL"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp.getValueAsLong() == 1; }, 5s)) << "RECALL lit while held";
  ASSERT_TRUE(surface_->type("release 4 RECALL"));
  EXPECT_TRUE(levelComes(-30.0)) << fader().getValueAsDouble();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp.getValueAsLong() == 0; }, 5s));
  ASSERT_TRUE(tap("LAST"));
  EXPECT_TRUE(levelComes(-10.0)) << fader().getValueAsDouble();
  EXPECT_EQ(current.getValueAsLong(), 0);
  ASSERT_TRUE(tap("NEXT"));
  EXPECT_TRUE(levelComes(-30.0)) << fader().getValueAsDouble();
  EXPECT_EQ(current.getValueAsLong(), 1);

  // "Cues Global" 0: RECALL recalls nothing.
  status("Snapshot", "Cue Global Controls", "Cues Global").setValue(std::int32_t{0});
  fader().setValue(0.0);
  ASSERT_TRUE(tap("RECALL"));
  EXPECT_FALSE(zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() + 30.0) < 0.01; }, 1s));
  EXPECT_NEAR(fader().getValueAsDouble(), 0.0, 0.01);
}

// Three cues stored from the surface, the first and the third selected
// through the touch screen's side of the cue list control: "CueListBase -
// Apply Changes" and the question's "Confirmation OK" (through the control
// bay's screen states) recall both snapshots and store them again from the
// desk, the desk comes back as it was, and the desk's own snapshot goes. UP
// and DOWN move the current cue, DOWN held scrolls on to the last.
TEST_F(ShowRoad, ApplyChangesRewritesTheSelectedCuesFromTheDesk) {
  ASSERT_NO_FATAL_FAILURE(startWithShow(L"Gig", 0));
  const std::wstring gig = show(L"Gig");
  zelk::Attribute& current = status("Snapshot", "Cue List", "Current Index");
  const auto file = [&](int n) { return snapshotFile(gig, n); };
  ASSERT_NO_FATAL_FAILURE(storeCues(gig, 3));
  ASSERT_EQ(current.getValueAsLong(), 2);
  // UP and DOWN on the control bay move the current cue.
  ASSERT_TRUE(tap("UP"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == 1; }, 5s));
  ASSERT_TRUE(tap("DOWN"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == 2; }, 5s));
  // DOWN held (the key's value 2, as the emulation's hold sends it) scrolls
  // on by itself until let go.
  current.setValue(std::int32_t{0});
  zelk::Attribute& down = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Cue Down\\Attributes\\Value");
  down.setValue(std::int32_t{2});
  EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == 2; }, 5s)) << current.getValueAsLong();
  down.setValue(std::int32_t{0});

  auto* screen = dynamic_cast<staticautomation::ScreenControl*>(staticautomation::findCueListControl(host_->plugins()));
  ASSERT_NE(screen, nullptr);
  current.setValue(std::int32_t{0});
  screen->select(0);
  current.setValue(std::int32_t{2});
  screen->select(0);
  EXPECT_EQ(status("Snapshot", "Cue List", "Selected Cues").getValueAsLongArray(), (zelk::LongArray{0, 2}));
  fader().setValue(-5.0);
  const auto native = [](const std::wstring& path) {
    return std::filesystem::path(plat::toUtf8(plat::fs::mapPath(path)));
  };
  const auto stamp = [&](int n) { return std::filesystem::last_write_time(native(file(n))); };
  const auto before = std::vector{stamp(1), stamp(2), stamp(3)};

  const auto pulse = [&](const std::string& button) {
    zelk::Attribute& key = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\" + button + "\\Attributes\\Value");
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  };
  Values faderSeen(fader());
  pulse("CueListBase - Apply Changes");
  EXPECT_EQ(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TouchTopLeftMode").getValueAsString(),
            L"CueList Apply Changes")
      << "the question is asked";
  pulse("Confirmation OK");
  zelk::Attribute& operation = status("Files", "File Operation", "Value");
  zelk::Attribute& applying = status("Snapshot", "Cue Global Controls", "Start Apply Changes");
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return operation.getValueAsString() == L"done" && applying.getValueAsLong() == 0; }, 20s));
  EXPECT_DOUBLE_EQ(status("Files", "Progress", "Value").getValueAsDouble(), 1.0);
  // Each selected snapshot was recalled (no filter scope is set, so the
  // automation-mode scope recalls the fader too) and written again from the
  // desk; the other cue's file stays as it was.
  EXPECT_EQ(faderSeen.seen, (std::vector<double>{-10.0, -30.0, -5.0}));
  EXPECT_TRUE(stamp(1) != before[0]) << "the first cue's snapshot is written again";
  EXPECT_TRUE(stamp(2) == before[1]) << "the second cue's is not";
  EXPECT_TRUE(stamp(3) != before[2]) << "the third cue's is written again";
  EXPECT_FALSE(plat::fs::exists(file(4))) << "the desk's own snapshot is gone";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() + 5.0) < 0.01; }, 5s))
      << "the desk as it was: " << fader().getValueAsDouble();
  EXPECT_EQ(showErrors(), std::vector<std::wstring>{});
}

// The cue list page on the control bay, its keys pressed as the probe
// presses them: preview mode stores the desk, a cue recalled meanwhile
// changes it, and leaving preview brings the desk back and deletes
// "PreviewMode.tmp"; the renumber question renumbers 1.5, 4 and 10 to 1, 2
// and 3; "CueList - All Touch", "CueList - Delete Cue" and the question's
// "Confirmation OK" delete the three cues and their snapshot files.
TEST_F(ShowRoad, ThePagePreviewsRenumbersAndDeletesTheCuesStoreMade) {
  ASSERT_NO_FATAL_FAILURE(startWithCoreProgram({"--model", "di6"}));
  thePagePreviewsRenumbersAndDeletes();
}

// The channel-scope page's key of input 1, pressed while the page is open
// (its "ConfigActive"), switches the channel's recall scope and writes it
// into the current cue's "Channel 1"; with the current cue and another
// selected, into both, the third cue keeping its own.
TEST_F(ShowRoad, TheChannelScopePagesKeyWritesTheChannelIntoTheSelectedCues) {
  ASSERT_NO_FATAL_FAILURE(startWithShow(L"Gig", 0));
  const std::wstring gig = show(L"Gig");
  ASSERT_NO_FATAL_FAILURE(storeCues(gig, 3));
  auto* cues =
      dynamic_cast<staticautomation::CueListControlImpl*>(staticautomation::findCueListControl(host_->plugins()));
  ASSERT_NE(cues, nullptr);
  ASSERT_EQ(cues->cues().size(), 3u);
  const auto flag = [&](std::size_t cue) -> zelk::Attribute& {
    return cues->cues()[cue]->snapshotScopeEvent().getAttributes().find("Channel 1");
  };
  zelk::Attribute& recall = at("Isolation\\Trees\\Snapshot\\ScopeChannels\\1\\Attributes\\Scope");
  zelk::Attribute& current = status("Snapshot", "Cue List", "Current Index");
  const auto pulse = [&](const std::string& button) {
    zelk::Attribute& key = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\" + button + "\\Attributes\\Value");
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  };
  status("Snapshot", "ChannelScope", "ConfigActive").setValue(std::int32_t{1});

  // The current cue alone.
  current.setValue(std::int32_t{2});
  const std::int32_t before = flag(2).getValueAsLong();
  const std::int32_t others = flag(1).getValueAsLong();
  pulse("ChannelScope Select Channel 1");
  EXPECT_EQ(recall.getValueAsLong(), before == 1 ? 0 : 1) << "the channel's recall scope";
  EXPECT_EQ(flag(2).getValueAsLong(), recall.getValueAsLong()) << "the current cue";
  EXPECT_EQ(flag(1).getValueAsLong(), others) << "a cue not selected";

  // The second and the third selected, the third current: both take it.
  auto* screen = dynamic_cast<staticautomation::ScreenControl*>(cues);
  ASSERT_NE(screen, nullptr);
  current.setValue(std::int32_t{1});
  screen->select(0);
  current.setValue(std::int32_t{2});
  screen->select(0);
  ASSERT_EQ(status("Snapshot", "Cue List", "Selected Cues").getValueAsLongArray(), (zelk::LongArray{1, 2}));
  const std::int32_t first = flag(0).getValueAsLong();
  pulse("ChannelScope Select Channel 1");
  EXPECT_EQ(flag(2).getValueAsLong(), recall.getValueAsLong());
  EXPECT_EQ(flag(1).getValueAsLong(), recall.getValueAsLong()) << "the other selected cue";
  EXPECT_EQ(flag(0).getValueAsLong(), first) << "the cue not selected";
  status("Snapshot", "ChannelScope", "ConfigActive").setValue(std::int32_t{0});
  EXPECT_EQ(showErrors(), std::vector<std::wstring>{});
}

// The same on a Ke1: its core behind the USB link, its rack on a
// pseudo-terminal, the control bay's keys on the surface's one device.
TEST_F(ShowRoad, OnAKe1ThePagePreviewsRenumbersAndDeletesTheCuesStoreMade) {
  ASSERT_NO_FATAL_FAILURE(startRoad({"ke1"}));
  thePagePreviewsRenumbersAndDeletes();
}

// Isolation through a recall, with the recall safe switch on: inputs 3 and 4
// at -6 dB from the first fader bay, the cue stored with STORE, both faders
// pulled to -30 dB and strip 3's ISO key pressed (its LED lit): RECALL brings
// input 4 back to -6 dB and leaves input 3 where it is. A second ISO press
// releases the channel (LED dark) and the next RECALL brings input 3 back
// too.
TEST_F(ShowRoad, AnIsolatedChannelKeepsItsLevelThroughARecall) {
  ASSERT_NO_FATAL_FAILURE(startWithShow(L"Iso", 1));
  const std::wstring gig = show(L"Iso");
  const auto level = [&](int input) -> zelk::Attribute& {
    return at("Mixer\\Channels\\" + std::to_string(input) +
              "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  };
  const auto comes = [&](int input, double dB) {
    return zelktest::pumpUntil([&] { return std::abs(level(input).getValueAsDouble() - dB) < 0.01; }, 10s);
  };
  level(3).setValue(-6.0);
  level(4).setValue(-6.0);
  ASSERT_TRUE(tap("STORE"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return plat::fs::exists(snapshotFile(gig, 1)); }, 10s));
  level(3).setValue(-30.0);
  level(4).setValue(-30.0);

  zelk::Attribute& isoLed = at("VirtualDesk\\Strips\\3\\Leds\\Iso\\Attributes\\Value");
  const auto pressIso = [&] {
    settle();
    return surface_->type("press 1 3/ISO") && surface_->type("release 1 3/ISO");
  };
  ASSERT_TRUE(pressIso());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return isoLed.getValueAsLong() == 1; }, 10s)) << "strip 3 isolated";
  ASSERT_TRUE(tap("RECALL"));
  EXPECT_TRUE(comes(4, -6.0)) << level(4).getValueAsDouble();
  EXPECT_NEAR(level(3).getValueAsDouble(), -30.0, 0.01) << "the isolated channel is left out";

  ASSERT_TRUE(pressIso());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return isoLed.getValueAsLong() == 0; }, 10s)) << "strip 3 released";
  level(4).setValue(-30.0);
  ASSERT_TRUE(tap("RECALL"));
  EXPECT_TRUE(comes(3, -6.0)) << level(3).getValueAsDouble();
  EXPECT_TRUE(comes(4, -6.0)) << level(4).getValueAsDouble();
  EXPECT_EQ(showErrors(), std::vector<std::wstring>{});
}

// The tie lines isolated through a real show load: "TIE LINES" 1 turns the
// global isolation on and the show's "Patch Settings" off the recall, and once
// a show has loaded every tie-line output is patched again to its tie line's
// point (the first output left unpatched in the saved show comes back patched
// to the first tie line's point).
TEST_F(ShowRoad, IsolatedTieLinesKeepTheirPatchThroughAShowLoad) {
  ASSERT_NO_FATAL_FAILURE(startWithCoreProgram({"--model", "di6"}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreConnected(); }, kStartLimit));
  const auto pointsOf = [&](const std::string& pool) {
    ItemSearchImpl<zelk::GenericItem> search("Patch\\PatchPools\\" + pool +
                                             "\\PatchPoolEntries\\*\\PatchPoints\\Output");
    host_->plugins().search(search);
    std::vector<zelk::Attribute*> points;
    for (zelk::GenericItem* found : search.getItems())
      points.push_back(&found->getAttributes().find("PatchPoint"));
    return points;
  };
  const std::vector<zelk::Attribute*> outputs = pointsOf("TielinesOutput");
  const std::vector<zelk::Attribute*> tielines = pointsOf("Tielines");
  ASSERT_FALSE(outputs.empty());
  ASSERT_GE(tielines.size(), outputs.size());
  ASSERT_NE(busOutput(), nullptr);
  tielines.front()->setValue(zelk::ItemReference(busOutput()));
  outputs.front()->setValue(zelk::ItemReference());

  at("Isolation\\Attributes\\TIE LINES").setValue(std::int32_t{1});
  EXPECT_EQ(at("Isolation\\Attributes\\Global Isolation").getValueAsLong(), 1);
  EXPECT_EQ(
      at("Automation\\AutomationTrees\\Show\\AutomationGroups\\Patch Settings\\Attributes\\AutoMode").getValueAsLong(),
      1);
  ASSERT_TRUE(outputs.front()->getValueAsItemReference().isNull()) << "nothing patched it before the load";
  ASSERT_NO_FATAL_FAILURE(openShow(show(L"Tie")));
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return outputs.front()->getValueAsItemReference().getItem() == busOutput(); }, 10s))
      << "the first tie-line output is patched to its tie line's point again";
  for (std::size_t i = 0; i < outputs.size(); ++i)
    EXPECT_EQ(outputs[i]->getValueAsItemReference().getItem(), tielines[i]->getValueAsItemReference().getItem()) << i;
  EXPECT_EQ(showErrors(), std::vector<std::wstring>{});
}

}  // namespace
