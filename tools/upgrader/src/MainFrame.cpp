#include "MainFrame.h"

#include <algorithm>
#include <cmath>

#include "UpdateDescription.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/messages.h"

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

// Colours as 0xRRGGBB.
constexpr draw::Colour hex(std::uint32_t rrggbb) {
  return draw::rgb(std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb));
}
constexpr draw::Colour kBackground = hex(0x454545);
constexpr draw::Colour kWhite = hex(0xFFFFFF);
constexpr draw::Colour kBlack = hex(0x000000);
constexpr draw::Colour kLight = hex(0xABABAB);
constexpr draw::Colour kDark = hex(0x282828);
constexpr draw::Colour kVersionText = hex(0x6E6E6E);
constexpr draw::Colour kNoteText = hex(0xAFAFAF);
constexpr draw::Colour kBarDone = hex(0xDCDCDC);
constexpr draw::Colour kBarToDo = hex(0x969696);

constexpr std::int32_t kEndCode = 0;
constexpr std::int32_t kRecall = 119, kRecallElement = 4;
constexpr std::int32_t kDown = 103, kDownElement = 260;
constexpr std::int32_t kUp = 127, kUpElement = 132;
constexpr int kF8 = 0x77;

// The three state pictures (red cross, green tick, orange warning
// triangle), 32 x 32 each, on white, which is left out when drawn.
draw::ImageStrip stateImages() {
  draw::Surface strip(96, 32);
  {
    draw::DrawContext dc(strip);
    dc.fillRect({0, 0, 96, 32}, kWhite);
    dc.selectPen({hex(0xD02020), 4});
    dc.moveTo({7, 7});
    dc.lineTo({25, 25});
    dc.moveTo({25, 7});
    dc.lineTo({7, 25});
    dc.selectPen({hex(0x20A020), 4});
    dc.moveTo({32 + 6, 17});
    dc.lineTo({32 + 13, 25});
    dc.lineTo({32 + 26, 7});
    dc.selectPen({hex(0xA05000), 1});
    dc.selectBrush({hex(0xF09020)});
    dc.polygon({{64 + 16, 3}, {64 + 30, 29}, {64 + 2, 29}});
    dc.fillRect({64 + 15, 11, 64 + 18, 22}, kBlack);
    dc.fillRect({64 + 15, 24, 64 + 18, 27}, kBlack);
  }
  return draw::ImageStrip::masked(std::move(strip), 32, 32, 3, kWhite);
}

void raisedEdge(draw::DrawContext& dc, const draw::Rect& r, bool sunken) {
  const draw::Colour topLeft = sunken ? kDark : kLight;
  const draw::Colour bottomRight = sunken ? kLight : kBlack;
  for (int i = 0; i < 2; ++i) {
    dc.fillRect({r.left + i, r.top + i, r.right - i, r.top + i + 1}, topLeft);
    dc.fillRect({r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, topLeft);
    dc.fillRect({r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, bottomRight);
    dc.fillRect({r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, bottomRight);
  }
}

void dottedRect(draw::DrawContext& dc, const draw::Rect& r, draw::Colour colour) {
  for (int x = r.left; x < r.right; x += 2) {
    dc.fillRect({x, r.top, x + 1, r.top + 1}, colour);
    dc.fillRect({x, r.bottom - 1, x + 1, r.bottom}, colour);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dc.fillRect({r.left, y, r.left + 1, y + 1}, colour);
    dc.fillRect({r.right - 1, y, r.right, y + 1}, colour);
  }
}

}  // namespace

InstallerView::InstallerView(UpdateDescription& description, bool offline)
    : description_(description), offline_(offline), images_(stateImages()), statusColour_(kWhite),
      keptColour_(kWhite) {}

void InstallerView::setWindow(plat::Hwnd hwnd) { hwnd_ = hwnd; }

void InstallerView::repaint() const {
  if (const plat::Hwnd hwnd = hwnd_.load()) {
    (void)plat::postMessage(hwnd, MainFrame::repaintMessage, 0, 0);
  }
}

void InstallerView::setButtonMode(int mode) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    buttonMode_ = mode;
  }
  repaint();
}

void InstallerView::setSelectedButton(int button) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    selected_ = button;
  }
  repaint();
}

void InstallerView::setStatus(const std::wstring& text, bool error) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    status_ = text;
    statusColour_ = kWhite;
    warning_ = warning_ || error;
  }
  repaint();
}

void InstallerView::setVersionText(const std::wstring& text) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    version_ = text;
  }
  repaint();
}

void InstallerView::setProgress(double fraction) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    progress_ = std::clamp(fraction, 0.0, 1.0);
  }
  repaint();
}

void InstallerView::saveStatus() {
  const std::lock_guard<std::mutex> hold(lock_);
  keptStatus_ = status_;
  keptColour_ = statusColour_;
}

void InstallerView::restoreStatus() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    status_ = keptStatus_;
    statusColour_ = keptColour_;
  }
  repaint();
}

int InstallerView::buttonMode() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return buttonMode_;
}

int InstallerView::selectedButton() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return selected_;
}

std::wstring InstallerView::statusText() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return status_;
}

std::wstring InstallerView::versionText() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return version_;
}

bool InstallerView::warning() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return warning_;
}

draw::Rect InstallerView::buttonRect(int button) {
  return button == 0 ? draw::Rect{centre + 150, 120, centre + 350, 160} : draw::Rect{centre + 150, 180, centre + 350, 220};
}

void InstallerView::paintRow(draw::DrawContext& dc, PackageInformation& entry, int top, bool stateImage,
                             double progress) {
  const int state = entry.getState();
  if (state == PackageInformation::running) {
    const int width = 490 - 40;
    const int done = static_cast<int>(std::lround(progress * width));
    dc.fillRect({40, top + 6, 40 + done, top + 24}, kBarDone);
    dc.fillRect({40 + done, top + 6, 490, top + 24}, kBarToDo);
    dc.setTextColour(kBlack);
  } else {
    dc.setTextColour(kWhite);
  }
  draw::Rect name{50, top, 280, top + 30};
  dc.drawText(entry.getName(), name, draw::text::Left | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  draw::Rect current{300, top, 380, top + 30};
  dc.drawText(entry.getDisplayedVersion(), current,
              draw::text::Center | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  draw::Rect next{400, top, 480, top + 30};
  dc.drawText(entry.getNewVersion(), next,
              draw::text::Center | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  if (stateImage) {
    if (state == PackageInformation::failed) {
      images_.draw(dc, 0, {490, top + 6});
    } else if (state == PackageInformation::installed) {
      images_.draw(dc, 1, {490, top + 6});
    }
  }
}

void InstallerView::paint(draw::DrawContext& target, draw::Size client) {
  std::wstring status, version;
  draw::Colour statusColour;
  double progress;
  bool warning;
  int buttonMode, selected;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    status = status_;
    version = version_;
    statusColour = statusColour_;
    progress = progress_;
    warning = warning_;
    buttonMode = buttonMode_;
    selected = selected_;
  }
  draw::MemoryDC buffer(target, {0, 0, client.cx, client.cy});
  draw::DrawContext& dc = buffer.dc();
  dc.fillRect({0, 0, client.cx, client.cy}, kBackground);
  dc.setTextColour(kWhite);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);

  const draw::Font small(L"Arial", 11);
  const draw::Font normal(L"Arial", 14);
  const draw::Font bold(L"Arial", 14, 700);

  dc.selectFont(small);
  dc.setTextColour(kVersionText);
  draw::Rect versionRect{centre + 280, 10, centre + 390, 50};
  dc.drawText(version, versionRect, draw::text::Center | draw::text::NoPrefix);

  draw::Rect statusRect{centre - 350, 235, centre + 350, 300};
  dc.fillRect(statusRect, kBackground);
  dc.selectFont(bold);
  dc.setTextColour(statusColour);
  draw::Rect measured = statusRect;
  const int textHeight =
      dc.drawText(status, measured, draw::text::Center | draw::text::WordBreak | draw::text::CalcRect | draw::text::NoPrefix);
  draw::Rect oneLine = statusRect;
  const int lineHeight = dc.drawText(L"X", oneLine, draw::text::SingleLine | draw::text::CalcRect);
  draw::Rect textRect = statusRect;
  if (textHeight == lineHeight) {
    dc.drawText(status, textRect, draw::text::Center | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  } else {
    dc.drawText(status, textRect, draw::text::Center | draw::text::WordBreak | draw::text::NoPrefix);
  }
  if (warning) {
    const int textTop = textHeight == lineHeight ? statusRect.top + (statusRect.height() - lineHeight) / 2 : statusRect.top;
    images_.draw(dc, 2, {statusRect.left - 42, textTop + textHeight / 2 - 16});
  }

  dc.selectFont(bold);
  dc.setTextColour(kWhite);
  draw::Rect currentTitle{300, 20, 380, 40};
  dc.drawText(L"Current", currentTitle, draw::text::Center | draw::text::SingleLine | draw::text::VCenter);
  draw::Rect newTitle{400, 20, 480, 40};
  dc.drawText(L"New", newTitle, draw::text::Center | draw::text::SingleLine | draw::text::VCenter);
  dc.selectFont(normal);
  int top = 45;
  if (DeskSoftwareInformation* desk = description_.deskSoftware()) {
    paintRow(dc, *desk, top, true, progress);
    if (!desk->currentNote.empty() || !desk->newNote.empty()) {
      dc.selectFont(small);
      dc.setTextColour(kNoteText);
      draw::Rect currentNote{300, 71, 380, 101};
      dc.drawText(desk->currentNote, currentNote, draw::text::Center | draw::text::WordBreak | draw::text::NoPrefix);
      draw::Rect newNote{400, 71, 480, 101};
      dc.drawText(desk->newNote, newNote, draw::text::Center | draw::text::WordBreak | draw::text::NoPrefix);
      dc.selectFont(normal);
    }
  }
  if (PackageInformation* shows = description_.defaultShows()) {
    top = 75;
    paintRow(dc, *shows, top, true, progress);
  }
  if (PackageInformation* libraries = description_.defaultClipboardLibraries()) {
    top += 30;
    paintRow(dc, *libraries, top, true, progress);
  }
  if (PackageInformation* database = description_.database()) {
    top += 30;
    paintRow(dc, *database, top, true, progress);
  }
  const std::wstring& model = description_.consoleModel();
  if (PackageInformation* core = description_.coreSoftware();
      core != nullptr && model != L"Ke1" && model != L"Ke1k" && model != L"De2d" && model != L"Ke3k") {
    top += 30;
    paintRow(dc, *core, top, false, progress);
  }
  if (PackageInformation* firmware = description_.deskFirmware()) {
    top += 30;
    paintRow(dc, *firmware, top, true, progress);
  }

  const auto button = [&](int number, const std::wstring& text) {
    const draw::Rect r = buttonRect(number);
    const bool chosen = selected == number;
    const bool filled = chosen && !offline_;
    dc.fillRect(r, filled ? kWhite : kBackground);
    raisedEdge(dc, r, filled);
    if (chosen && offline_) {
      dottedRect(dc, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, kWhite);
    }
    dc.setTextColour(filled ? kBlack : kWhite);
    draw::Rect textRect = r;
    dc.drawText(text, textRect, draw::text::Center | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  };
  if (buttonMode == twoButtons) {
    button(0, offline_ ? L"Cancel Installation" : L"keep current version");
    button(1, offline_ ? L"Install New Version" : L"install new version");
  } else if (buttonMode == proceedButton) {
    button(1, L"Proceed");
  }
}

MainFrame::MainFrame(UpdateDescription& description, UpdateHandler& handler, TcxUsbDevice* controlBay,
                     std::unique_ptr<TcxUsbDevices>& bays, DeviceArrivalNotifier* notifier, bool offline, Hooks hooks)
    : view_(description, offline), description_(description), handler_(handler), controlBay_(controlBay), bays_(bays),
      notifier_(notifier), offline_(offline), hooks_(std::move(hooks)) {
  if (!hooks_.startThread) {
    hooks_.startThread = [](std::function<std::uint32_t()> body) {
      return plat::Thread::start(L"UpdateThread", std::move(body));
    };
  }
  if (notifier_ != nullptr) {
    (void)notifier_->start(this);
  }
  if (controlBay_ != nullptr) {
    controlBay_->addListener(this);
    controlBay_->start();
  }
}

MainFrame::~MainFrame() {
  waitForUpdateThread();
  if (controlBay_ != nullptr) {
    controlBay_->stop();
    controlBay_->removeListener(this);
  }
  if (notifier_ != nullptr) {
    notifier_->detach();
  }
  hwnd_ = 0;
  view_.setWindow(0);
}

void MainFrame::start(const std::wstring& fileVersion) {
  hwnd_ = hwnd();
  handler_.setSink(this, plat::currentThreadId());
  view_.setWindow(hwnd());
  view_.setVersionText(L"System Installer\n" + fileVersion);
  view_.setSelectedButton(offline_ ? 1 : 0);
  if (!handler_.startCheck()) {
    finished_ = true;
    finished();
  } else if (!offline_) {
    view_.setStatus(L"Use UP, DOWN and RECALL/Enter in the Snapshot Control section to operate", false);
  }
}

int MainFrame::run() {
  plat::Msg message{};
  int result = 0;
  while (true) {
    if (!plat::getMessage(message)) {
      result = static_cast<int>(message.wParam);
      break;
    }
    if (message.hwnd == 0) {
      handler_.dispatch(message);
    } else {
      plat::dispatchMessage(message);
    }
  }
  waitForUpdateThread();
  return result;
}

// The run may still need this thread (the core step's requests), so the
// thread's messages are served until it has ended.
void MainFrame::waitForUpdateThread() {
  if (!updateThread_) {
    return;
  }
  while (!updateThread_->hasEnded()) {
    plat::Waitable* thread = updateThread_.get();
    plat::msgWaitForMultipleObjects({&thread, 1}, 200, plat::QS_ALLPOSTMESSAGE);
    plat::Msg message{};
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (message.message == plat::WM_QUIT) {
        continue;
      }
      if (message.hwnd == 0) {
        handler_.dispatch(message);
      } else {
        plat::dispatchMessage(message);
      }
    }
  }
  updateThread_->join();
  updateThread_.reset();
}

void MainFrame::keyCode(std::int32_t code) {
  if (busy_) {
    return;
  }
  switch (code) {
    case kEndCode:
      plat::postQuitMessage(0);
      break;
    case kRecall:
    case kRecallElement:
      endOrStart();
      break;
    case kDown:
    case kDownElement:
      if (!finished_) view_.setSelectedButton(1);
      break;
    case kUp:
    case kUpElement:
      if (!finished_) view_.setSelectedButton(0);
      break;
    default:
      break;
  }
}

void MainFrame::endOrStart() {
  if (view_.selectedButton() == 0 || finished_) {
    endFlag_ = true;
    plat::postQuitMessage(0);
    return;
  }
  if (updateThread_) {
    return;
  }
  busy_ = true;
  const plat::Hwnd window = hwnd();
  updateThread_ = hooks_.startThread([this, window] {
    const bool result = handler_.update();
    endFlag_ = result;
    busy_ = false;
    finished_ = true;
    (void)plat::postMessage(window, updateEndedMessage, 0, 0);
    return std::uint32_t{0};
  });
  if (!updateThread_) {
    busy_ = false;
    view_.setStatus(L"failed to create copy thread", true);
  }
}

void MainFrame::click(draw::Point at) {
  if (busy_) {
    return;
  }
  for (const int number : {1, 0}) {
    if (InstallerView::buttonRect(number).contains(at)) {
      view_.setSelectedButton(number);
      endOrStart();
      return;
    }
  }
}

std::intptr_t MainFrame::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case plat::WM_CLOSE:
      if (offline_ && !busy_) {
        plat::postQuitMessage(0);
      }
      return 0;
    case plat::WM_KEYDOWN:
      switch (wParam) {
        case gui::VK_TAB:
          if (!finished_) view_.setSelectedButton(view_.selectedButton() == 0 ? 1 : 0);
          break;
        case gui::VK_RETURN:
          keyCode(kRecall);
          break;
        case gui::VK_UP:
          keyCode(kUp);
          break;
        case gui::VK_DOWN:
          keyCode(kDown);
          break;
        case 'X':
          keyCode(kEndCode);
          break;
        case kF8:
          plat::postQuitMessage(4);
          break;
        default:
          break;
      }
      return 0;
    case gui::WM_LBUTTONDOWN:
      click(gui::unpackPoint(lParam));
      return 0;
    case repaintMessage:
    case updateEndedMessage:
      invalidate();
      return 0;
    case keyMessage:
      keyCode(static_cast<std::int32_t>(wParam));
      return 0;
    case arrivalMessage:
      baysChanged();
      return 0;
    default:
      break;
  }
  if (message >= 1027 && message <= 1031) {
    handler_.dispatch(plat::Msg{hwnd(), message, wParam, lParam});
    return 0;
  }
  return Window::onMessage(message, wParam, lParam);
}

void MainFrame::onPaint(draw::DrawContext& dc, const draw::Rect&) { view_.paint(dc, clientSize()); }

void MainFrame::showMessage(const std::wstring& text) { view_.setStatus(text, false); }
void MainFrame::showError(const std::wstring& text) { view_.setStatus(text, true); }
void MainFrame::saveMessage() { view_.saveStatus(); }
void MainFrame::restoreMessage() { view_.restoreStatus(); }
void MainFrame::setProgress(double fraction) { view_.setProgress(fraction); }
void MainFrame::refresh() { view_.repaint(); }

void MainFrame::postCoreAction(Action* action) {
  if (const plat::Hwnd window = hwnd_.load()) {
    (void)UpdateHandler::postCoreAction(window, action);
  }
}

void MainFrame::finished() { view_.setButtonMode(offline_ ? InstallerView::proceedButton : InstallerView::noButton); }

void MainFrame::postKey(std::int32_t code) {
  if (const plat::Hwnd window = hwnd_.load()) {
    (void)plat::postMessage(window, keyMessage, static_cast<std::uintptr_t>(code), 0);
  }
}

void MainFrame::onKey(std::int32_t, std::int32_t element, std::int32_t state) {
  if (state == 0) {
    postKey(element);
  }
}

void MainFrame::onElement(std::int32_t, std::int32_t element, std::int32_t state) {
  if (state == 1 || state == 2) {
    postKey(element);
  }
}

void MainFrame::setSnapshotLeds(bool lit) {
  if (controlBay_ != nullptr) {
    (void)controlBay_->setSnapshotLeds(lit);
  }
}

void MainFrame::deviceArrived() {
  if (const plat::Hwnd window = hwnd_.load()) {
    (void)plat::postMessage(window, arrivalMessage, 0, 0);
  }
}

void MainFrame::deviceRemoved() { deviceArrived(); }

void MainFrame::baysChanged() {
  if (controlBay_ != nullptr) {
    controlBay_->stop();
    controlBay_->removeListener(this);
    controlBay_ = nullptr;
  }
  bays_.reset();
  if (hooks_.openBays) {
    bays_ = hooks_.openBays();
  }
  std::int32_t lowest = 0;
  if (bays_) {
    for (const auto& bay : bays_->devices()) {
      if (bay->kind() == surfacebay::BayKind::control || bay->kind() == surfacebay::BayKind::ke1MainBay) {
        controlBay_ = bay.get();
        bay->addListener(this);
        bay->start();
        (void)bay->setSnapshotLeds(true);
      }
    }
    lowest = bays_->lowestFirmwareVersion();
  }
  if (DeskFirmwareInformation* firmware = description_.deskFirmware()) {
    firmware->setCurrentVersion(std::to_wstring(lowest));
  }
  invalidate();
  update();
  if (lowest != 0) {
    handler_.bayArrivalEvent().set();
  }
}
