#pragma once

// What the function-key tests share: a host with the real Xml, Status,
// VirtualDesk and Tables plug-ins on a program folder of the test's own, the
// hand-ticked events double and the recording message log; the control bay
// "Rovudivado 1" with the keys, LEDs and setup buttons, built by the test;
// and a double of the bay's screen state machine that follows the menu
// buttons the definitions press, as the state machines do.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FunctionKeySetupImpl.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace functionkeytest {

inline constexpr char kBay[] = "Rovudivado 1";
inline constexpr char kFxSelected[] = "Menu - FX - Selected";
inline constexpr char kFxReverix[] = "Menu - FX - Reverix";
inline constexpr char kScrollUp[] = "Setup Function Key Scroll Function List Up";
inline constexpr char kScrollDown[] = "Setup Function Key Scroll Function List Down";

// The menu of the bay in small: "Menu" opens the menu, "Menu FX" in the menu
// the effect list, "Select Effect <n>" there (or on an effect page) effect n.
// Every press (value 1) is journaled with the value the journaled LED has then.
class ScreenStateDouble final : public zelk::AttributeEventSink {
 public:
  ScreenStateDouble(virtualdesk::Bay& bay, zelk::Attribute& watchedLed);
  ~ScreenStateDouble();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // "<button>" for each press, with " (lit)" when the LED was lit.
  std::vector<std::string> presses;

 private:
  virtualdesk::Bay& bay_;
  zelk::Attribute& led_;
  std::vector<zelk::Attribute*> buttons_;
};

// One function as the shipped file writes an effect page: "Menu" twice while
// not in the menu, "Menu FX" in the menu, "Select Effect <n>" on the effect
// list; it ends on the effect page with "SelectedItem" n.
std::string fxDefinition(int effect, const std::string& firstCheck = "NotEqual");
std::string definitionsFile(const std::string& definitions, const std::string& rootAttributes = "");
// The table "F Key Functions": "Not Assigned", then the names.
std::string functionTable(const std::vector<std::string>& names);

class FunctionKeyFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds "Rovudivado 1" with every control the engine and the double use
  // but the ones named in without (button or LED names, or attribute names).
  virtualdesk::Bay& makeBay(const std::vector<std::string>& without = {});
  // Starts the host's plug-ins on the files written so far.
  void startPlugins();
  // Ends the engine and the plug-ins, for another start in the same test;
  // the log forgets what it holds.
  void stopAll();
  // A new engine set up on the host's plug-ins; its result in setUpResult.
  functionkeysetup::FunctionKeySetupImpl& startEngine();

  zelk::Attribute& button(const std::string& name);
  zelk::Attribute& led(const std::string& name);
  zelk::Attribute& bayAttribute(const std::string& name);
  zelk::Attribute& setupAttribute(const std::string& name);
  void press(const std::string& name);
  std::string state();
  std::vector<std::int32_t> leds();
  std::vector<std::wstring> assignments();
  std::int32_t selectedFunction();
  std::vector<std::wstring> faults() const;

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  zelktest::RecordingMessageLog log;
  virtualdesk::VirtualDesk* desk = nullptr;
  status::Status* status = nullptr;
  std::unique_ptr<ScreenStateDouble> machine;
  std::unique_ptr<functionkeysetup::FunctionKeySetupImpl> engine;
  bool setUpResult = false;
};

}  // namespace functionkeytest
