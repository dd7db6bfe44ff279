// "Selection" on a started model with every plug-in of the program folder and
// the shipped system tree: it starts after its dependencies and before map
// logic, every channel whose strip template has a select key and lamp gets
// one (counted against the shipped mixer and virtual-desk descriptions), and
// map logic's VCA assignment runs through it on the select keys; checks of
// the program models_test (zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace selection_models {

std::string readShipped(const char* relative) {
  std::ifstream in(std::filesystem::path(zelktest::shippedProgramFolder()) / "system" / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text between the first open and close after from; empty when none.
std::string between(const std::string& text, const std::string& open, const std::string& close, std::size_t& from) {
  const std::size_t begin = text.find(open, from);
  if (begin == std::string::npos) return from = std::string::npos, std::string();
  const std::size_t end = text.find(close, begin + open.size());
  if (end == std::string::npos) return from = std::string::npos, std::string();
  from = end + close.size();
  return text.substr(begin + open.size(), end - begin - open.size());
}

// The virtual strip templates with a button and an LED "Select".
std::set<std::string> templatesWithSelectKey() {
  const std::string strips = readShipped("VirtualDesk/Strips.xml");
  std::set<std::string> found;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::string strip = between(strips, "<VirtualStrip>", "</VirtualStrip>", at);
    if (at == std::string::npos) break;
    std::size_t name = 0;
    const std::string templateName = between(strip, "<Name>", "</Name>", name);
    const std::string selectButton = "<Button><Name>Select</Name>";
    const std::string selectLed = "<Led><Name>Select</Name>";
    if (strip.find(selectButton) != std::string::npos && strip.find(selectLed) != std::string::npos)
      found.insert(templateName);
  }
  return found;
}

// How many channels of the model's mixer description are of a type whose
// strip template has a select key and lamp.
std::size_t channelsWithSelectKey(const std::wstring& model) {
  const std::set<std::string> templates = templatesWithSelectKey();
  const std::string mixers = readShipped("Mixer/Mixers.xml");
  std::size_t at = 0;
  while (at != std::string::npos) {
    const std::string mixer = between(mixers, "<Mixer>", "</Mixer>", at);
    std::size_t name = 0;
    if (between(mixer, "<Name>", "</Name>", name) != plat::toUtf8(model)) continue;
    std::size_t count = 0;
    for (std::size_t channel = 0; channel != std::string::npos;) {
      const std::string entry = between(mixer, "<Channel>", "</Channel>", channel);
      if (channel == std::string::npos) break;
      std::size_t type = 0;
      if (templates.contains(between(entry, "<Type>", "</Type>", type))) ++count;
    }
    return count;
  }
  return 0;
}

// A setup mode of the check's own that shows every channel selected.
class EveryChannel final : public selection::SelectionMediator {
 public:
  const selection::SelectedChannels& selectedItems() const override { return all; }
  void clear(mixer::Channel*) override {}
  bool select(mixer::Channel&) override { return false; }
  bool deselect(mixer::Channel&) override { return false; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return false; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  selection::SelectedChannels all;
};

class SelectionOnEveryModel {
 public:
  explicit SelectionOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()), model_(model.model()) {
    for (const wchar_t* plugin :
         {L"Selection", L"TreeFactory", L"Events", L"Status", L"VirtualDesk", L"Mixer", L"MapLogic"})
      startedAt_[plugin] = model.startedAt(plugin);
  }

  void setUp() {
    zelkhost::InProcessHost& host = *host_;
    selection_ = selection::findSelection(host.plugins());
    ASSERT_NE(selection_, nullptr) << "Selection did not start";
    mixer_ = mixer::findMixer(host.plugins());
    desk_ = virtualdesk::findVirtualDesk(host.plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    active_ = host.getAttribute("Status\\Categories\\Desk\\Parameters\\Selection Active\\Attributes\\Value");
    ASSERT_NE(active_, nullptr);
  }

  // After its dependencies, before map logic, whose setup modes register
  // with it.
  void startsAfterItsDependencies() {
    const std::size_t at = startedAt_[L"Selection"];
    for (const wchar_t* before : {L"TreeFactory", L"Events", L"Status", L"VirtualDesk", L"Mixer"})
      EXPECT_LT(startedAt_[before], at) << plat::toUtf8(before);
    EXPECT_LT(at, startedAt_[L"MapLogic"]);
    for (const wchar_t* mode : {L"VCA Assign", L"VCA Assign Setup", L"Mute Group Assign", L"Mute Safe"})
      EXPECT_TRUE(selection_->isRegistered(mode)) << plat::toUtf8(mode);
    EXPECT_EQ(selection_->activeMode(), L"");
    EXPECT_EQ(active_->getValueAsLong(), 0);
  }

  // A mode showing every channel lights one select lamp per channel whose
  // strip template has a select key and lamp.
  void everyChannelWithSelectKeyIsBound() {
    EveryChannel every;
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i)
      every.all.insert(&mixer_->channels().getAt(i));
    selection_->registerMediator(L"Every Channel", every);
    selection_->activate(L"Every Channel");
    EXPECT_EQ(active_->getValueAsLong(), 1);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < desk_->strips().getCount(); ++i) {
      virtualdesk::Led* led = desk_->strips().getAt(i).leds().lookup("Select");
      if (led != nullptr && led->getAttributes().find("Value").getValueAsLong() == 1) ++lit;
    }
    const std::size_t expected = channelsWithSelectKey(model_);
    EXPECT_GT(expected, 0u);
    EXPECT_EQ(lit, expected);
    selection_->unregisterMediator(L"Every Channel", every);
    EXPECT_EQ(selection_->activeMode(), L"");
    EXPECT_EQ(active_->getValueAsLong(), 0);
  }

  // On the control bay's screen "VCA Mute Group", the select key of "3 VCA"
  // and then input 5's assign input 5 to that VCA, and the select lamps show
  // both; a second press takes it out again and leaving the screen ends the
  // modes.
  void vcaAssignmentRunsOnTheSelectKeys() {
    virtualdesk::Bay* bay = desk_->bays().lookup("Rovudivado 1");
    ASSERT_NE(bay, nullptr);
    zelk::Attribute& screen = bay->getAttributes().find("CurrentSetupScreen");
    const std::wstring before = screen.getValueAsString();
    mixer::Channel& input = mixer_->channels().find("5");
    zelk::Attribute& assign = input.getAttributes().find("VCA Assign");
    const std::int32_t assigned = assign.getValueAsLong();

    screen.setValue(std::wstring(L"VCA Mute Group"));
    EXPECT_EQ(selection_->activeMode(), L"VCA Assign Setup");
    press("3 VCA");
    EXPECT_EQ(selection_->activeMode(), L"VCA Assign");
    press("5");
    EXPECT_NE(assign.getValueAsLong(), assigned);
    EXPECT_TRUE(selection_->isSelected(L"VCA Assign", input));
    EXPECT_EQ(lit(), (std::set<std::string>{"3 VCA", "5"}));

    press("5");
    EXPECT_EQ(assign.getValueAsLong(), assigned);
    EXPECT_EQ(lit(), std::set<std::string>{"3 VCA"});
    screen.setValue(before == L"VCA Mute Group" ? std::wstring() : before);
    EXPECT_EQ(selection_->activeMode(), L"");
    EXPECT_EQ(active_->getValueAsLong(), 0);
    EXPECT_EQ(lit(), std::set<std::string>{});
  }

 private:
  void press(const std::string& strip) {
    zelk::Attribute& key = desk_->strips().find(strip).buttons().find("Select").getAttributes().find("Value");
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }
  std::set<std::string> lit() const {
    std::set<std::string> on;
    for (std::size_t i = 0; i < desk_->strips().getCount(); ++i) {
      const virtualdesk::Strip& strip = desk_->strips().getAt(i);
      const virtualdesk::Led* led = strip.leds().lookup("Select");
      if (led != nullptr && led->getAttributes().find("Value").getValueAsLong() == 1) on.insert(strip.getName());
    }
    return on;
  }

  zelkhost::InProcessHost* host_;
  std::wstring model_;
  std::map<std::wstring, std::size_t> startedAt_;
  selection::Selection* selection_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  zelk::Attribute* active_ = nullptr;
};

const zelktest::ModelChecks<SelectionOnEveryModel> kSelectionChecks{
    "Selection",
    {
        {"StartsAfterItsDependencies", &SelectionOnEveryModel::startsAfterItsDependencies},
        {"EveryChannelWithSelectKeyIsBound", &SelectionOnEveryModel::everyChannelWithSelectKeyIsBound},
        {"VcaAssignmentRunsOnTheSelectKeys", &SelectionOnEveryModel::vcaAssignmentRunsOnTheSelectKeys, {L"Di6"}},
    }};

}  // namespace selection_models
