#pragma once

// The root object of the GUI thread "ZelkGui": one bay window per bay of the
// GUI model, the emulation windows, the bay display table, and the message
// loop that turns the GUI settings the main thread posts into layouts,
// transparency, cursors and the service overlays.

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guimessage/Messages.h"
#include "guiview/BayDisplays.h"
#include "guiview/BayWindow.h"
#include "guiview/EmulationWindows.h"
#include "platform/messages.h"
#include "platform/thread.h"
#include "zelk/Plugins.h"

namespace guiview {

// What the GUI plug-in object hands the manager besides the host.
struct GuiThreadServices {
  MouseEventPublisher& publisher;
  ControlHosting& hosting;
  plat::gui::DisplayProvider& displays;
  messagelog::MessagePoster post;  // the message log, category "Gui"
  BayDisplays::Sleep sleep;        // the wait for displays
};

// The GUI settings by number, as the settings object posts them.
enum Setting : std::int32_t {
  kTransparency = 0,
  kShowDebugInfo = 1,
  kScreenResolution = 2,
  kRefreshRate = 3,
  kShowTouchScreenTemplate = 4,
  kCursorVisible = 5,
  kDisplayMode = 6,
  kEmulationEnabled = 7,
  kEmulationBayIndex = 8,
  kFadersEmulationVisible = 9,
  kNavigationVisible = 10,
  kRovudivadoEmulationVisible = 11,
};

class BayWindows {
 public:
  // On the GUI thread: the product name and private build come from the
  // host's system information; the bays are mapped to their displays.
  BayWindows(zelk::Plugins& host, plat::ThreadId guiThread, GuiThreadServices services, PanelSizes sizes);
  ~BayWindows();

  // One bay window per bay, then the emulation windows; exceptions of window
  // creation leave it.
  bool createBayWindows(const std::vector<EmulatedBay>& bays, zelk::Attribute* powerDown,
                        zelk::Attribute* mainWindowActive);
  // Until the thread's quit message or, when given, the stop event.
  void runMessageLoop(plat::Waitable* stop = nullptr);
  // One fetched message: display changes and GUI settings; true when it was one of those.
  bool handle(const plat::Msg& msg);
  void relayout();

  const std::vector<std::unique_ptr<BayWindow>>& bayWindows() const { return windows_; }
  EmulationWindows& emulationWindows() { return emulation_; }
  const BayDisplayTable& bayDisplayTable() const { return table_; }
  std::int32_t layoutMode() const { return mode_; }
  bool emulationEnabled() const { return emulationEnabled_; }
  // Layouts run so far (the start runs one, once every setting has arrived).
  int layouts() const { return layouts_; }

 private:
  void setting(const guimessage::GuiSettingChangedMessageBase& message);
  template <class F>
  void everyWindow(F&& f) {
    for (auto& w : windows_)
      f(*w);
    emulation_.forEachGroupWindow(f);
  }
  void place(std::size_t index, plat::draw::Rect rect, bool toDisplay);

  std::vector<std::unique_ptr<BayWindow>> windows_;
  std::int32_t mode_ = 0;
  bool emulationEnabled_ = false;
  std::int32_t screenWidth_ = 0, screenHeight_ = 0;
  EmulationWindows emulation_;
  GuiThreadServices services_;
  zelk::Plugins& host_;
  BayDisplays displays_;
  BayDisplayTable table_;
  std::wstring product_;
  std::string productTitle_;
  std::bitset<12> started_;
  int layouts_ = 0;
};

}  // namespace guiview
