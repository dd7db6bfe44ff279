#pragma once

// The upgrader's window: which parts of the package are installed at which
// versions, the choice between keeping the current version and installing the
// new one, the update run's progress and messages, and the end of the program.
// On a console it covers the top of the screen and is worked with the UP, DOWN
// and RECALL keys of the surface's Snapshot Control section or a keyboard; on
// a PC it is a small captioned window worked with the mouse or the keyboard.
//
// Threads: created, started and destroyed on the window thread, which runs
// the message loop. The update thread, the bays' reader threads and the
// device notifier call in from their own threads: their work is posted to the
// window thread. The view's members are read and written under its lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "DeviceArrivalNotifier.h"
#include "TcxUsbDevice.h"
#include "UpdateHandler.h"
#include "platform/draw/context.h"
#include "platform/draw/image_strip.h"
#include "platform/thread.h"
#include "platform/window/window.h"

class UpdateDescription;

// The picture of the window, painted from its members.
class InstallerView {
 public:
  enum ButtonMode { noButton = 0, twoButtons = 1, proceedButton = 2 };
  static constexpr int centre = 400;

  InstallerView(UpdateDescription& description, bool offline);

  void setWindow(plat::Hwnd hwnd);
  void setButtonMode(int mode);
  void setSelectedButton(int button);
  void setStatus(const std::wstring& text, bool error);
  void setVersionText(const std::wstring& text);
  void setProgress(double fraction);
  void saveStatus();
  void restoreStatus();
  int buttonMode() const;
  int selectedButton() const;
  std::wstring statusText() const;
  std::wstring versionText() const;
  bool warning() const;
  // Asks the window to paint again (message 1025).
  void repaint() const;

  void paint(plat::draw::DrawContext& dc, plat::draw::Size client);

  static plat::draw::Rect buttonRect(int button);

 private:
  void paintRow(plat::draw::DrawContext& dc, PackageInformation& entry, int top, bool stateImage, double progress);

  mutable std::mutex lock_;
  UpdateDescription& description_;
  bool offline_;
  plat::draw::ImageStrip images_;
  std::atomic<plat::Hwnd> hwnd_{0};
  int buttonMode_ = twoButtons;
  plat::draw::Colour statusColour_;
  std::wstring status_;
  std::wstring version_;
  double progress_ = 0.0;
  bool warning_ = false;
  std::wstring keptStatus_;
  plat::draw::Colour keptColour_;
  int selected_ = 0;
};

class MainFrame : public plat::gui::Window,
                  public UpdateHandlerEventSink,
                  public TcxUsbDeviceEvents,
                  public DeviceNotificationEventSink {
 public:
  static constexpr std::uint32_t repaintMessage = 1025;
  // The window's own posts from other threads.
  static constexpr std::uint32_t keyMessage = plat::WM_APP + 40;      // wParam: key code
  static constexpr std::uint32_t arrivalMessage = plat::WM_APP + 41;  // a bay came or went
  static constexpr std::uint32_t updateEndedMessage = plat::WM_APP + 42;

  // What the frame reaches outside itself.
  struct Hooks {
    // Opens the bay list again after a device arrived or went.
    std::function<std::unique_ptr<TcxUsbDevices>()> openBays;
    // Starts the update thread; null when it cannot be created.
    std::function<std::unique_ptr<plat::Thread>(std::function<std::uint32_t()>)> startThread;
  };

  MainFrame(UpdateDescription& description, UpdateHandler& handler, TcxUsbDevice* controlBay,
            std::unique_ptr<TcxUsbDevices>& bays, DeviceArrivalNotifier* notifier, bool offline, Hooks hooks);
  ~MainFrame() override;

  // After create: the start of the window (the handler's sink, version text,
  // the initial button, the start check).
  void start(const std::wstring& fileVersion);
  // Runs the message loop until it ends; its code. The update thread has
  // ended when it returns.
  int run();

  bool endFlag() const { return endFlag_.load(); }
  bool busy() const { return busy_.load(); }
  bool finishedFlag() const { return finished_.load(); }
  InstallerView& view() { return view_; }
  TcxUsbDevice* controlBay() const { return controlBay_; }

  // Key codes of the surface and the keyboard; window thread.
  void keyCode(std::int32_t code);

  // UpdateHandlerEventSink
  void showMessage(const std::wstring& text) override;
  void showError(const std::wstring& text) override;
  void saveMessage() override;
  void restoreMessage() override;
  void setProgress(double fraction) override;
  void refresh() override;
  void postCoreAction(Action* action) override;
  void finished() override;

  // TcxUsbDeviceEvents (reader threads)
  void onKey(std::int32_t address, std::int32_t element, std::int32_t state) override;
  void onValue(std::int32_t, std::int32_t, std::int32_t) override {}
  void onBytes(std::int32_t, std::int32_t, std::int32_t) override {}
  void onElement(std::int32_t address, std::int32_t element, std::int32_t state) override;
  virtual void setSnapshotLeds(bool lit);

  // DeviceNotificationEventSink (the notifier's thread)
  void deviceArrived() override;
  void deviceRemoved() override;

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onPaint(plat::draw::DrawContext& dc, const plat::draw::Rect& invalid) override;

 private:
  void postKey(std::int32_t code);
  void endOrStart();
  void click(plat::draw::Point at);
  void baysChanged();
  void waitForUpdateThread();

  InstallerView view_;
  UpdateDescription& description_;
  UpdateHandler& handler_;
  TcxUsbDevice* controlBay_;
  std::unique_ptr<TcxUsbDevices>& bays_;
  DeviceArrivalNotifier* notifier_;
  bool offline_;
  Hooks hooks_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> endFlag_{false};
  std::atomic<plat::Hwnd> hwnd_{0};
  std::unique_ptr<plat::Thread> updateThread_;
};

