/*
 * Owns the bay windows on the GUI thread and decides where they stand. The constructor fills the
 * bay-to-display table, createBayWindows makes one window per bay from it, and runMessageLoop then
 * feeds queued messages through handle. Setting messages change the windows, the emulation or the
 * stored screen size and mode, and relayout turns that stored state into positions. No setting
 * causes a layout until all twelve have arrived once; after that, only those that affect geometry
 * do. A display mode change lays the windows out at any time.
 */
#include "guiview/BayWindows.h"

#include <algorithm>

#include "GuiTrace.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/window/messages.h"
#include "zelk/HandlerGuard.h"

namespace guiview {

namespace draw = plat::draw;
namespace gui = plat::gui;
using guimodel::traceGui;

BayWindows::BayWindows(zelk::Plugins& host, plat::ThreadId guiThread, GuiThreadServices services, PanelSizes sizes)
    : emulation_(guiThread, host.getSystemInformation().productName, std::move(sizes)),
      services_(std::move(services)),
      host_(host),
      displays_(services_.displays, host.getSystemInformation().productName, services_.post, services_.sleep) {
  const zelk::HostSystemInformation info = host.getSystemInformation();
  product_ = info.productName;
  const std::wstring title = info.privateBuild.empty() ? product_ : product_ + L" (" + info.privateBuild + L")";
  for (wchar_t c : title)
    productTitle_.push_back(char(c));
  // The table is filled before any window exists, because createBayWindows reads each bay's
  // display from it.
  displays_.mapBaysToDisplays(mappingMethodFor(product_), table_);
}

// The windows are undocked while they still exist; clearing windows_ first would leave the
// emulation to undock windows already destroyed.
BayWindows::~BayWindows() {
  emulation_.undockBayWindows();
  windows_.clear();
  table_.clear();
}

// Bay order is the shared index: windows_[i], handles[i] and bays[i] belong together, and place
// relies on the same numbering.
bool BayWindows::createBayWindows(const std::vector<EmulatedBay>& bays, zelk::Attribute* powerDown,
                                  zelk::Attribute* mainWindowActive) {
  std::vector<plat::Hwnd> handles;
  for (std::size_t i = 0; i < bays.size(); ++i) {
    // Table keys start at one while window indexes start at zero, so bay 0 is looked up under key
    // 1. A bay without an entry still gets a window, with an empty display name.
    const auto found = table_.find(std::int32_t(i + 1));
    const std::wstring display = found != table_.end() ? found->second : std::wstring();
    windows_.push_back(std::make_unique<BayWindow>(bays[i].model, display, draw::Rect{}, std::int32_t(i),
                                                   services_.publisher, services_.hosting, std::set<std::string>{},
                                                   bays[i].toggleRedraw));
    handles.push_back(windows_.back()->hwnd());
  }
  emulation_.createEmulationWindows(bays, handles, services_.publisher, services_.hosting, powerDown, mainWindowActive,
                                    productTitle_);
  // This is only the starting mode; a later kDisplayMode setting overwrites it.
  mode_ = product_ == L"Ke1" ? 4 : 0;
  return true;
}

void BayWindows::runMessageLoop(plat::Waitable* stop) {
  plat::Msg msg;
  // Without a stop event only a quit message ends the loop, when getMessage returns false.
  if (stop == nullptr) {
    while (plat::getMessage(msg)) {
      handle(msg);
      plat::dispatchMessage(msg);
    }
    return;
  }
  // The stop event ends the loop even when the queue is too full to take a
  // quit message (a display wait holds the thread while changes pile up);
  // what waits in the queue then is still run, so each message frees what
  // it carries.
  plat::Waitable* const objects[] = {stop};
  bool stopped = false;
  // A quit message is noted but does not break off the drain, so messages queued behind it are
  // still handled and dispatched.
  const auto drain = [&] {
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        stopped = true;
        continue;
      }
      handle(msg);
      plat::dispatchMessage(msg);
    }
  };
  while (!stopped) {
    drain();
    // The queue is emptied before each wait. With a single object, WAIT_OBJECT_0 means the stop
    // event; new messages give a different result, and the loop goes round to drain them.
    if (!stopped &&
        plat::msgWaitForMultipleObjects(objects, plat::INFINITE, plat::QS_ALLINPUT) == plat::WAIT_OBJECT_0) {
      stopped = true;
      drain();
    }
  }
}

// The result tells whether the message was one of ours; the loop ignores it and dispatches every
// message anyway. Failures inside the guarded calls do not change the result.
bool BayWindows::handle(const plat::Msg& msg) {
  if (msg.message == gui::WM_DEVMODECHANGE) {
    zelk::runGuarded(L"Gui", L"the bay windows were not laid out again", [&] { relayout(); });
    return true;
  }
  // Settings are posted to the thread and not to a window, so a message that carries a window
  // handle is left alone even if its number matches.
  if (msg.hwnd != 0 || msg.message != guimessage::GuiSettingChangedMessageBase::number) return false;
  // The received object is held by a local pointer, so it lives just as long as the setting is
  // being applied.
  const auto message = guimessage::receive(msg.message, msg.wParam);
  if (const auto* changed = dynamic_cast<const guimessage::GuiSettingChangedMessageBase*>(message.get()))
    zelk::runGuarded(L"Gui", L"a GUI setting was not applied", [&] { setting(*changed); });
  return true;
}

// Applies one setting and decides whether the windows must be laid out again. The starting flag is
// read before this setting's bit is set, so the message that completes the twelve still counts as
// part of the start and triggers the first layout, whatever its kind. A setting repeated during
// the start sets a bit already set and brings the layout no nearer.
void BayWindows::setting(const guimessage::GuiSettingChangedMessageBase& message) {
  const std::int32_t number = message.setting();
  // The number becomes an index into started_, so anything outside 0 to 11 has to be dropped
  // first.
  if (number < 0 || number > 11) return;
  // At most one of the two casts succeeds. A message that holds no single integer reads as value 0
  // in the cases below.
  const auto* single = dynamic_cast<const guimessage::GuiSettingChangedMessage<std::int32_t>*>(&message);
  const auto* array = dynamic_cast<const guimessage::GuiSettingChangedMessage<zelk::LongArray>*>(&message);
  const std::int32_t value = single ? single->value() : 0;
  // The start posts every setting once: the first layout waits for all twelve.
  const bool starting = !started_.all();
  started_.set(std::size_t(number));
  bool layout = false;
  switch (number) {
    case kTransparency: {
      // Values are pulled into range first: 130 becomes 100, and -5 becomes 0, which removes
      // transparency instead of setting it.
      const std::int32_t percent = std::clamp(value, 0, 100);
      everyWindow([&](BayWindow& w) { percent != 0 ? w.setTransparency(percent) : w.clearTransparency(); });
      break;
    }
    case kShowDebugInfo:
      everyWindow([&](BayWindow& w) { w.setShowDebugInfo(value != 0); });
      break;
    case kScreenResolution:
      // A rejected value keeps the previous size and asks for no layout, but its bit in started_
      // is already set, so it does not hold up the first layout.
      if (!array || array->value().size() < 2) {
        traceGui(L"a ScreenResolution of fewer than two elements was ignored");
        break;
      }
      screenWidth_ = array->value()[0];
      screenHeight_ = array->value()[1];
      emulation_.setScreenSize(screenWidth_, screenHeight_);
      layout = true;
      break;
    case kShowTouchScreenTemplate:
      for (auto& w : windows_)
        w->setShowTouchScreenTemplate(value != 0);
      break;
    case kCursorVisible:
      everyWindow([&](BayWindow& w) { w.setCursorVisible(value != 0); });
      break;
    case kDisplayMode:
      mode_ = value;
      layout = true;
      break;
    case kEmulationEnabled:
      emulationEnabled_ = value != 0;
      layout = true;
      break;
    case kEmulationBayIndex:
      emulation_.selectBay(value);
      break;
    case kFadersEmulationVisible:
      emulation_.setFadersEmulationVisible(value != 0);
      break;
    case kNavigationVisible:
      emulation_.setNavigationVisible(value != 0);
      break;
    case kRovudivadoEmulationVisible:
      emulation_.setRovudivadoEmulationVisible(value != 0);
      break;
    default:
      break;  // the refresh rate is the main thread's
  }
  // During the start the layout flag is ignored, since mode, size and emulation state may not all
  // be known yet.
  if (starting) {
    if (started_.all()) relayout();
  } else if (layout) {
    relayout();
  }
}

// An index past the last window is ignored, so relayout can name fixed windows without knowing how
// many bays there are. With toDisplay, the monitor under the rectangle's horizontal middle
// supplies the top edge: {1280, 0, 2560, 1024} looks for x 1920, keeps left and right, and takes
// that monitor's top with a height of screenHeight_.
void BayWindows::place(std::size_t index, draw::Rect rect, bool toDisplay) {
  if (index >= windows_.size()) return;
  if (toDisplay) {
    const auto display = BayDisplays::findMonitorAt(displays_.enumerateMonitors(), rect.left + rect.width() / 2);
    if (display) rect = {rect.left, display->rect.top, rect.right, display->rect.top + screenHeight_};
  }
  windows_[index]->setRect(rect);
  windows_[index]->show(true);
}

// Rebuilds every position from the stored settings, so it can be called again at any time. Enabled
// emulation takes precedence over the display mode; otherwise the windows are undocked before they
// are placed.
void BayWindows::relayout() {
  ++layouts_;
  if (emulationEnabled_) {
    emulation_.dockBayWindows(windows_);
    return;
  }
  emulation_.undockBayWindows();
  const std::int32_t w = screenWidth_, h = screenHeight_;
  switch (mode_) {
    case 1:
      for (std::size_t i = 0; i < windows_.size(); ++i) {
        const auto x = std::int32_t(i);
        place(i, {x * w, 0, (x + 1) * w, h}, true);
      }
      break;
    case 2:
      for (std::size_t i = 0; i < windows_.size(); ++i) {
        const auto x = std::int32_t(i);
        // The first two windows get an empty rectangle, and place changes only top and bottom, so
        // their width stays zero. Window 2 then starts at x 0 and window 3 at w.
        place(i, i < 2 ? draw::Rect{} : draw::Rect{(x - 2) * w, 0, (x - 1) * w, h}, true);
      }
      break;
    case 3:
      // With w = 1280, window 3 covers 1280 to 2560 and window 4 covers 2560 to 3840.
      place(3, {1280, 0, 1280 + w, h}, false);
      if (windows_.size() >= 5) place(4, {1280 + w, 0, 1280 + 2 * w, h}, false);
      break;
    case 4: {
      const auto monitors = displays_.enumerateMonitors();
      // Points into monitors, which therefore has to stay alive until the rectangles are computed.
      const MonitorInfo* chosen = nullptr;
      for (const MonitorInfo& m : monitors)
        if (m.rect.width() == 1680 && m.rect.height() == 1050) {
          chosen = &m;
          break;
        }
      // No exact match: the largest area wins, and the first of equals is kept because the
      // comparison is strict. The product is taken in 64 bits so that large sizes cannot overflow.
      if (!chosen)
        for (const MonitorInfo& m : monitors)
          if (!chosen || std::int64_t(m.rect.width()) * m.rect.height() >
                             std::int64_t(chosen->rect.width()) * chosen->rect.height())
            chosen = &m;
      if (!chosen) break;  // no display: the windows keep their places
      const draw::Rect top{chosen->rect.left, chosen->rect.top, chosen->rect.left + w, chosen->rect.top + h};
      // Window 1 is the upper one and window 0 sits directly below it. For a monitor at 1920, 0
      // with w = 1280 and h = 1024, they get {1920, 0, 3200, 1024} and {1920, 1024, 3200, 2048}.
      place(1, top, false);
      place(0, top.offset(0, h), false);
      break;
    }
    default: {
      // Mode 0 and unknown modes end here. The wait comes first because fitToDisplay needs the
      // displays; with an empty table the windows are neither moved nor shown.
      displays_.waitForDisplays(windows_.size());
      if (!table_.empty())
        for (auto& window : windows_) {
          window->fitToDisplay();
          window->show(true);
        }
      break;
    }
  }
}

}  // namespace guiview
