// The self-test of the meter rules on stand-alone attributes: four test links
// driven by one test source through fixed levels, then the decay and peak
// hold of the decaying one against the clock.
//
// The shipped meter kinds have no "GuiMeter", "DeskMeter" or "OverloadMeter":
// the self-test defines the kinds it lacks itself, on the reference scales of
// the tables service its expectations rest on (20 entries, 3 dB apart from
// -36 dB to 18 dB above a floor at -130 dB; an overload lamp at 6 dB).

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "MeterLinkFactory.h"
#include "MeterLinkKinds.h"
#include "MeteringImpl.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "xml/Document.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/AttributeImpl.h"
#include "zelk/Exception.h"
#include "zelk/SelfTest.h"

namespace metering {

namespace meterselftest {

// The kinds the self-test makes when meterlinks.xml lacks them.
MeterLinkType ownType(const std::string& name) {
  // Only this kind has a value in the third field; the others leave it empty. Names not listed
  // here fall through to the overload lamp, so a new test kind needs its own line.
  if (name == "GuiMeter") return {name, "SelfTestMeter20Elements", 25.0, ""};
  if (name == "DeskMeter") return {name, "SelfTestMeter20Elements", std::nullopt, ""};
  if (name == "GrmMeter") return {name, "MeterGrm9Elems", std::nullopt, ""};
  return {name, "SelfTestMeterOvl6dB", std::nullopt, ""};
}

struct LevelCase {
  const wchar_t* name;
  double level;
  // Both arrays are ordered desk, GRM, overload, the same order as targets and levels in selfTest.
  std::array<std::int32_t, 3> expected;
  std::array<const wchar_t*, 3> messages;
};

// On the 20-entry scale the floor is entry 0 and -36 dB is entry 1, so 0 dB is (0 + 36) / 3 + 1 =
// 13. Levels between two entries take the lower one: 16 dB lies between 15 dB (18) and 18 dB (19)
// and gives 18, and 4 dB gives 14. The overload lamp is lit at 16 dB but not at 4 dB, as its
// threshold is 6 dB.
const LevelCase kLevelCases[] = {
    {L"DeskMeter test at 0.0 dB",
     0.0,
     {13, 0, 0},
     {L"set DeskMeter Led to 0.0 dB failed", L"set GrmMeter Led to 0.0 dB failed",
      L"set OverloadMeter Led to 0.0 dB failed"}},
    {L"Meter test at -130.0 dB",
     -130.0,
     {0, 0, 0},
     {L"set DeskMeter to -130.0 dB failed", L"set GrmMeter Led to -130.0 dB failed",
      L"set OverloadMeter Led to -130.0 dB failed"}},
    {L"Meter test at 16.0 dB",
     16.0,
     {18, 8, 1},
     {L"set DeskMeter to 16.0 dB failed", L"set GrmMeter Led to 16.0 dB failed",
      L"set OverloadMeter Led to 16.0 dB failed"}},
    {L"Meter test at 4.0 dB",
     4.0,
     {14, 3, 0},
     {L"set DeskMeter to 4.0 dB failed", L"set GrmMeter Led to 4.0 dB failed",
      L"set OverloadMeter Led to 4.0 dB failed"}},
};

// The bar and peak expected after one more wait; waitMs counts from the previous step, not from
// the start of the decay.
struct DecayStep {
  std::int32_t bar;
  std::int32_t peak;
  std::uint32_t waitMs;
};

// The waits add up to 1000, 1900, 2100, 3000 and 4000 ms. The peak must still stand at entry 19
// after 1900 ms and be gone at 2100 ms, while the bar keeps falling throughout.
const DecayStep kDecaySteps[] = {{15, 19, 1000}, {11, 19, 900}, {10, 0, 200}, {6, 0, 900}, {2, 0, 1000}};

// Whole seconds print without decimals: 1000 gives "1" and 1900 gives "1.9".
std::wstring seconds(std::uint32_t milliseconds) {
  std::wostringstream text;
  text << milliseconds / 1000.0;
  return text.str();
}

}  // namespace meterselftest

// Works on local attributes and links only, leaving all_ and ticking_ alone, and takes its
// services from the host argument, so it does not depend on an earlier start. Without Tables or
// Xml it returns before reporting any test.
void MeteringImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host, bool decayCheck) {
  using namespace meterselftest;
  tables::Tables* tables = tables::findTables(host);
  xml::Xml* xml = xml::findXml(host);
  if (tables == nullptr || xml == nullptr) return;
  std::map<std::string, MeterLinkType> shipped;
  try {
    auto document = xml->createDocument();
    document->load(host.getValue(L"MainDirectory") + L"\\system\\Metering\\meterlinks.xml");
    shipped = readMeterLinkTypes(*document);
  } catch (const zelk::Exception&) {
    // Without the file every test kind is the self-test's own.
  }
  zelk::Attribute* holdTime = nullptr;
  if (status::Status* status = status::findStatus(host)) {
    if (status::Category* settings = status->categories().lookup("Settings")) {
      if (status::Parameter* hold = settings->parameters().lookup("Meter Peak Hold Time"))
        holdTime = hold->getAttributes().lookup("Value");
    }
  }

  // The attributes are declared before the links bound to them, so they are destroyed after them.
  // The targets start at 5000, which no case expects, so a target that is never written cannot
  // pass, not even where 0 is expected.
  AttributeDoubleImpl<0> source("AudioValue", 0.0);
  AttributeLongImpl<0> bar("meterLed1", 5000);
  AttributeLongImpl<0> peak("peakLed1", 5000);
  AttributeLongImpl<0> desk("meterLed2", 5000);
  AttributeLongImpl<0> grm("meterLed3", 5000);
  AttributeLongImpl<0> overload("meterLed4", 5000);

  // The four links, each from its kind in the file or the self-test's own.
  const auto settingsOf = [&](const std::string& name, const char* link) {
    const auto found = shipped.find(name);
    // A kind in the file wins over the self-test's own, so the expected numbers also have to hold
    // for a shipped kind of the same name.
    const MeterLinkType type = found != shipped.end() ? found->second : ownType(name);
    return linkSettingsFor(type, *tables, holdTime, *clock_, link);
  };
  const auto configuration = [](const char* name) {
    return LinkConfiguration{name, "Led", "Test", "Meter", "", {}, {}};
  };
  // Held by its concrete type, apart from the other three, because the test also sets its peak
  // target and timing.
  std::unique_ptr<DecayMeterLink> gui;
  std::array<std::unique_ptr<MeterLink>, 3> levels;
  output.startTest(L"Meter link types");
  if (const auto settings = settingsOf("GuiMeter", "InputMeterLink")) {
    gui = std::make_unique<DecayMeterLink>(configuration("InputMeterLink"), *settings);
    gui->bindStandAlone(source, bar);
    gui->setPeak(peak);
    // The expectations in kDecaySteps go with this timing, so change the two together.
    gui->setTiming(225, 2000.0);
  }
  output.check(gui != nullptr, L"no link type GuiMeter");
  const std::array<std::pair<const char*, const char*>, 3> simple = {
      {{"DeskMeter", "deskMeterLink"}, {"GrmMeter", "GrmMeterLink"}, {"OverloadMeter", "OverloadMeterLink"}}};
  const std::array<zelk::Attribute*, 3> targets = {&desk, &grm, &overload};
  for (std::size_t i = 0; i < simple.size(); ++i) {
    // A kind without settings leaves its slot null. That fails the check below once, and the level
    // cases then skip the slot.
    if (const auto settings = settingsOf(simple[i].first, simple[i].second)) {
      levels[i] = std::make_unique<SimpleMeterLink>(configuration(simple[i].second), *settings);
      levels[i]->bindStandAlone(source, *targets[i]);
    }
    output.check(levels[i] != nullptr, L"no link type " + plat::fromUtf8(simple[i].first));
  }
  output.stopTest();

  for (const LevelCase& level : kLevelCases) {
    output.startTest(level.name);
    // The links follow the source inside its setter, so the targets can be checked at once without
    // a tick. The decaying link is bound to the same source but is not checked in these cases.
    source.setValue(level.level);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (levels[i] != nullptr) output.check(targets[i]->getValueAsLong() == level.expected[i], level.messages[i]);
    }
    output.stopTest();
  }

  if (gui == nullptr || !decayCheck) return;
  // Brings the bar and peak to the top entry, 19, before the time is taken; the drop to the floor
  // then leaves the decay as the only thing that shapes the readings.
  source.setValue(18.0);
  gui->tick();
  std::uint32_t started = clock_->now();
  std::uint32_t elapsed = 0;
  source.setValue(-130.0);
  for (const DecayStep& step : kDecaySteps) {
    const std::wstring after = seconds(elapsed + step.waitMs);
    output.startTest(L"Input Meter test after " + after + L" second(s)");
    // With the system clock the loop sleeps between reads. An injected clock is polled without
    // sleeping and must advance while it is being read, or the loop does not end.
    while (clock_->now() - started < step.waitMs) {
      if (!clockInjected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    elapsed += step.waitMs;
    // Read again rather than advanced by waitMs, so each wait starts at the real end of the last
    // one. elapsed is the nominal sum and serves only the texts.
    started = clock_->now();
    // One tick covers the whole wait, so the fall has to come from the time passed, not from the
    // number of ticks: the first one must take the bar from 19 to 15.
    gui->tick();
    output.check(bar.getValueAsLong() == step.bar, L"decay after " + after + L" seconds is wrong");
    output.check(peak.getValueAsLong() == step.peak, L"peak after " + after + L" second is wrong");
    output.stopTest();
  }
}

}  // namespace metering
