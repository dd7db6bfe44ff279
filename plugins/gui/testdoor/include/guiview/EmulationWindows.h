#pragma once

// On a PC there is no console surface and there are no bay displays: the
// touch screens are shown in one ordinary application window, the emulation
// main window, with further bay windows per bay for the navigation preview,
// the fader emulation and, for the control bay, the left and right parts of
// the control-bay emulation. While emulation is enabled the console bay
// windows are docked into the main window, all at one place, with the
// selected bay on top. The panels' sizes come from
// system/gui/EmulationWindows.xml.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiview/BayWindow.h"
#include "platform/thread.h"
#include "platform/window/window.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace guiview {

struct PanelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
using PanelSizes = std::map<std::string, PanelSize>;

// Reads the panel sizes of the running model from the sizes file (the Xml
// service's failures leave it).
PanelSizes loadPanelSizes(zelk::Plugins& host);

// What the emulation windows need of one bay of the GUI model.
struct EmulatedBay {
  guimodel::Bay* model = nullptr;            // may be absent in tests
  std::string bayType;                       // "Rovudivado" marks the control bay
  zelk::Attribute* windowHandles = nullptr;  // the graphical-UI bay's "Window Handles"
  zelk::Attribute* toggleRedraw = nullptr;   // its "Toggle Redraw"
};

class EmulationWindows;

// The horizontal scroll requests of the main window.
enum class ScrollRequest { LineLeft, LineRight, PageLeft, PageRight, Thumb };

class EmulationWindow final : public plat::gui::Window {
 public:
  EmulationWindow(EmulationWindows& owner, plat::ThreadId guiThread, const std::string& productTitle);
  void setProductTitle(const std::string& title);
  std::int32_t modelNumber() const { return modelNumber_; }
  void setNarrowTitle(const std::string& title);
  // The content size the layout wants; the window gets it, the scroll extent grows to it.
  void resizeTo(std::int32_t width, std::int32_t height);
  void scrollToOrigin();
  void scroll(ScrollRequest request, std::int32_t thumb = 0);
  std::int32_t scrollPosition() const { return position_; }
  std::int32_t horizontalOffset() const { return offset_; }
  // The horizontal range: 0 to the extent width, the window's width as page.
  std::int32_t extentWidth() const { return extentWidth_; }

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

 private:
  void moveContent(std::int32_t by);

  EmulationWindows& owner_;
  plat::ThreadId guiThread_;
  std::string productTitle_;
  std::int32_t modelNumber_ = 0;
  std::int32_t extentWidth_ = 0, extentHeight_ = 0;
  std::int32_t position_ = 0;  // the horizontal scroll position
  std::int32_t offset_ = 0;    // how far the content is scrolled (right is positive)
  bool restored_ = true, maximised_ = false;
};

class EmulationWindows {
 public:
  EmulationWindows(plat::ThreadId guiThread, std::wstring productName, PanelSizes sizes);
  ~EmulationWindows();

  // Creates the three window groups, publishes each bay's five window
  // handles (consoleWindows[i] is bay i's console bay window) and docks the
  // groups into the main window.
  bool createEmulationWindows(const std::vector<EmulatedBay>& bays, const std::vector<plat::Hwnd>& consoleWindows,
                              MouseEventPublisher& publisher, ControlHosting& hosting, zelk::Attribute* powerDown,
                              zelk::Attribute* mainWindowActive, const std::string& productTitle);
  void dockBayWindows(std::vector<std::unique_ptr<BayWindow>>& bayWindows);
  void undockBayWindows();
  bool docked() const { return docked_ != nullptr; }
  void layoutWindows();
  void selectBay(std::int32_t index);
  void setFadersEmulationVisible(bool visible);
  void setNavigationVisible(bool visible);
  void setRovudivadoEmulationVisible(bool visible);
  void setScreenSize(std::int32_t width, std::int32_t height);
  // Applies to every window of the three groups.
  template <class F>
  void forEachGroupWindow(F&& f) {
    for (auto* group : {&navigation_, &faders_, &controlBay_})
      for (auto& w : *group)
        f(*w);
  }

  // The main window's event sink.
  void closed();
  void activated(bool active);
  void postSelectedBay();

  EmulationWindow& mainWindow() { return *main_; }
  std::int32_t selectedBay() const { return selected_; }
  const std::vector<std::unique_ptr<BayWindow>>& navigationPreviews() const { return navigation_; }
  const std::vector<std::unique_ptr<BayWindow>>& faderEmulations() const { return faders_; }
  const std::vector<std::unique_ptr<BayWindow>>& controlBayEmulations() const { return controlBay_; }
  PanelSize panel(const std::string& name) const;
  // The size of the content the last layout wanted.
  PanelSize contentSize() const { return content_; }

 private:
  plat::ThreadId guiThread_;
  std::unique_ptr<EmulationWindow> main_;
  std::vector<std::unique_ptr<BayWindow>> navigation_, faders_, controlBay_;
  std::vector<std::unique_ptr<BayWindow>>* docked_ = nullptr;
  std::int32_t selected_ = 0;
  bool fadersVisible_ = false, controlBayVisible_ = false, navigationVisible_ = false;
  PanelSizes sizes_;
  std::int32_t screenWidth_ = 0, screenHeight_ = 0;
  zelk::Attribute* powerDown_ = nullptr;
  zelk::Attribute* mainWindowActive_ = nullptr;
  std::string productTitle_;
  PanelSize content_;
};

}  // namespace guiview
