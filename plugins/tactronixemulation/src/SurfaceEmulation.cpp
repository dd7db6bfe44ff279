/*
 * Turns mouse reports from the "Gui" status attributes into values on the physical desk's
 * controls. A changed attribute reaches changed, which picks the handler; the handler asks
 * bayInfoAt for the bay, window and strip under the point, and a press asks controlAt for the
 * control there. The pressed control is kept in held, so its release is written to the same
 * control, and while the left button holds one, moves go to drag. Other moves restart a timer
 * whose event shows the help text. The sinks and that timer refer to this object, so the
 * destructor has to take them back.
 */
#include "SurfaceEmulation.h"

#include <algorithm>
#include <utility>

#include "EmulationParts.h"
#include "events/Events.h"
#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace tactronixemulation {

namespace {

using geometry::WindowKind;

constexpr char kMouseEvent[] = "MouseEvent";
constexpr char kDisplayMode[] = "DisplayMode";
// Appended to the main directory as it is, so it brings its own leading separator.
constexpr wchar_t kLayoutPath[] = L"\\system\\emulation\\buttons.xml";
// Pressed, released, turned or moved by the emulation: the surface's context.
constexpr std::int32_t kSurfaceContext = 2;

}  // namespace

// The help texts of start mode 2: the text shown, the resting time, and per
// physical-desk attribute the name of the help attribute that explains it.
struct SurfaceEmulation::HelpTexts {
  zelk::Attribute& current;
  zelk::Attribute& timeout;
  // Keyed by the address of the explained attribute, so a lookup needs no path. A null key is not
  // entered, which lets showHelpUnderMouse look up a null control and find nothing.
  std::map<const zelk::Attribute*, std::string> helpOf;

  HelpTexts(status::Status& status, zelk::Plugins& host)
      : current(statusAttribute(status, "Offline Editor", "Help", "Current Help Text")),
        timeout(statusAttribute(status, "Offline Editor", "Help", "Timeout Value")) {
    zelk::Attributes& texts =
        status.categories().find("Offline Editor").parameters().find("Help Texts").getAttributes();
    // The first string of a help attribute is the path of the attribute it explains. Entries of
    // another type, empty arrays and paths the host does not resolve are skipped; when two entries
    // explain the same attribute, emplace keeps the first.
    for (std::size_t i = 0; i < texts.getCount(); ++i) {
      zelk::Attribute& text = texts.getAt(i);
      if (text.getType() != zelk::kTypeStringArray || text.getValueAsStringArray().empty()) continue;
      if (const zelk::Attribute* explained = host.getAttribute(plat::toUtf8(text.getValueAsStringArray()[0])))
        helpOf.emplace(explained, text.getName());
    }
  }
};

SurfaceEmulation::SurfaceEmulation(const EmulationServices& services)
    : host_(services.host),
      model_(plat::toUtf8(services.host.getSystemInformation().productName)),
      leftButton_(statusAttribute(services.status, "Gui", kMouseEvent, "LeftButton")),
      rightButton_(statusAttribute(services.status, "Gui", kMouseEvent, "RightButton")),
      position_(statusAttribute(services.status, "Gui", kMouseEvent, "Position")),
      wheelChanged_(statusAttribute(services.status, "Gui", kMouseEvent, "Wheel Changed")),
      wheel_(statusAttribute(services.status, "Gui", kMouseEvent, "Wheel")),
      shift_(statusAttribute(services.status, "Gui", kMouseEvent, "Shift")),
      ctrl_(statusAttribute(services.status, "Gui", kMouseEvent, "Ctrl")),
      desk_(services.desk),
      view_{statusAttribute(services.status, "Gui", kDisplayMode, "EmulationBayIndex"),
            statusAttribute(services.status, "Gui", kDisplayMode, "FadersEmulationVisible")},
      rotariesVisible_(statusAttribute(services.status, "Gui", kDisplayMode, "MonitoringRotariesVisible")),
      powerDown_(statusAttribute(services.status, "Gui", "ActivatePowerDown", "Value")),
      left_{leftButton_},
      right_{rightButton_},
      screens_(services.screens),
      mouseMoveTimeout_(services.events.standardEvents().find("MouseMoveTimeout")) {
  // The first bay whose type contains the name becomes the control bay. Without one controlBay_
  // stays -1, which powerDown tests before it uses the index.
  for (std::size_t i = 0; i < desk_.bays().getCount(); ++i) {
    const zelk::Attribute* type = desk_.bays().getAt(i).getAttributes().lookup("Bay Type");
    if (type != nullptr && type->getValueAsString().find(L"Rovudivado") != std::wstring::npos) {
      controlBay_ = static_cast<std::int32_t>(i);
      break;
    }
  }
  const bool startMode2 = services.host.getSystemInformation().startMode == 2;
  shortcuts_ =
      std::make_unique<KeyboardShortcuts>(services.host, services.status, *this, *this, controlBay_, startMode2);
  // Started without a switch, this is the PC's offline editor: help texts, and the online mode, which
  // starts offline ("Mode" 0: the core driver leaves the core alone until the PC goes online). A console
  // (and a PC run that plays one beside a core) starts with the splash switch and keeps the configured "Mode".
  if (startMode2) {
    help_ = std::make_unique<HelpTexts>(services.status, services.host);
    if (services.network != nullptr)
      online_ = std::make_unique<OnlineMode>(services.status, *services.network, services.reportError);
  }
  const std::wstring mainDirectory = services.host.getValue(L"MainDirectory");
  statusAttribute(services.status, "Offline Editor", "Status", "MainDirectory").setValue(mainDirectory);
  layout_.read(services.xml, mainDirectory + kLayoutPath, services.reportFault);

  // Registered at the end, when the members the handlers use are set. A constructor that throws
  // runs no destructor, so sinks added earlier would stay registered for an object that no longer
  // exists.
  for (zelk::Attribute* watched : {&position_, &leftButton_, &rightButton_, &wheelChanged_, &powerDown_})
    watched->addEventSink(this);
  mouseMoveTimeout_.addEventSink(this);
}

SurfaceEmulation::~SurfaceEmulation() {
  // A help event still waiting would call a destroyed object, so it is cancelled by its handle; 0
  // means that none is waiting.
  mouseMoveTimeout_.removeEventSink(this);
  if (pendingHelp_ != 0) mouseMoveTimeout_.cancelDelayedFire(pendingHelp_);
  online_.reset();
  // From here on help_ is null, and the handlers that use it test for that, so a report arriving
  // before the sinks are removed below does no harm to the help texts.
  help_.reset();
  shortcuts_.reset();
  for (zelk::Attribute* watched : {&powerDown_, &position_, &wheelChanged_, &rightButton_, &leftButton_})
    watched->removeEventSink(this);
}

// Finds the window handle at the point, then the touch-screen bay that lists this handle, and last
// the strip from the client coordinates. The result can stop halfway: bay and window may be set
// while strip is null, so callers that need a strip test it separately.
BayInfo SurfaceEmulation::bayInfoAt(std::int32_t screenX, std::int32_t screenY) {
  BayInfo info;
  if (windows_ == nullptr || screens_ == nullptr) return info;
  const WindowHit hit = windows_->windowAt(screenX, screenY);
  if (hit.handle == 0) return info;
  std::int32_t kind = -1;
  std::size_t bayIndex = 0;
  for (; bayIndex < screens_->bays().getCount() && kind < 0; ++bayIndex) {
    const zelk::Attribute* handles = screens_->bays().getAt(bayIndex).getAttributes().lookup("Window Handles");
    if (handles == nullptr || handles->getType() != zelk::kTypeLongArray) continue;
    const zelk::LongArray& windows = handles->getValueAsLongArray();
    // The place in the handle array is the window kind: a match at index k means the WindowKind
    // with the value k.
    for (std::size_t k = 0; k < windows.size() && k < geometry::kWindowKinds; ++k) {
      if (windows[k] != 0 && windows[k] == hit.handle) {
        kind = static_cast<std::int32_t>(k);
        break;
      }
    }
  }
  // The loop has already stepped past the matching bay: a match in bay 2 leaves bayIndex at 3,
  // hence the - 1. With no bays kind is still -1, and the test for it comes first, so 0 - 1 is not
  // reached. The same index must also exist on the physical desk.
  if (kind < 0 || bayIndex - 1 >= desk_.bays().getCount()) return info;
  info.bayIndex = static_cast<std::int32_t>(bayIndex - 1);
  info.bay = &desk_.bays().getAt(bayIndex - 1);
  info.window = static_cast<WindowKind>(kind);
  info.x = hit.clientX;
  info.y = hit.clientY;
  const std::int32_t strips = static_cast<std::int32_t>(info.bay->strips().getCount());
  const std::int32_t last = model_ == "Ke1" ? geometry::kKe1LastStrip : strips - 1;
  std::int32_t strip = -1;
  switch (info.window) {
    case WindowKind::kTouchScreen:
    case WindowKind::kFaderBay:
      // The test for x >= 0 is needed because integer division rounds toward zero: a small
      // negative x would give strip 0. Points beyond the last strip hit none.
      if (info.x >= 0 && info.x / geometry::kStripPitch <= last) strip = info.x / geometry::kStripPitch;
      break;
    case WindowKind::kNavigation:
      // Unlike above, a point to the right of the last strip counts as the last strip. On a bay
      // without strips last is -1, and the range test below rejects it.
      if (info.x >= 0) strip = std::min(info.x / geometry::kNavigationStripPitch, last);
      break;
    case WindowKind::kMasterSection: {
      const std::int32_t offset = model_ == "Ke1" ? geometry::kKe1MasterStripOffset : 0;
      // The rotary row wins over the strips while the rotaries are visible; when they are hidden,
      // the point is tried against the strip rows instead.
      if (info.y >= geometry::kMasterRotariesTop && info.y <= geometry::kMasterRotariesBottom &&
          rotariesVisible_.getValueAsLong() == 1) {
        strip = geometry::kMasterRotaryStrip + offset;
      } else if (info.y >= geometry::kMasterStripsTop && info.y <= geometry::kMasterStripsBottom) {
        // An x between two spans leaves strip at -1, so the gap hits no strip.
        for (const geometry::MasterStripSpan& span : geometry::kMasterStripSpans) {
          if (info.x >= span.left && info.x <= span.right) strip = span.strip + offset;
        }
      }
      break;
    }
    default:
      break;
  }
  if (strip >= 0 && strip < strips) {
    info.stripIndex = strip;
    info.strip = &info.bay->strips().getAt(static_cast<std::size_t>(strip));
  }
  return info;
}

// A position that does not hold exactly two numbers gives an empty BayInfo, the same answer as a
// point outside the emulated windows.
BayInfo SurfaceEmulation::mouseInfo() {
  const zelk::LongArray& position = position_.getValueAsLongArray();
  return position.size() == 2 ? bayInfoAt(position[0], position[1]) : BayInfo{};
}

zelk::Attribute* SurfaceEmulation::controlAt(const BayInfo& under, std::int32_t& code) const {
  const ControlLookup::View view{model_ == "Ke1", view_.fadersVisible.getValueAsLong() == 1,
                                 rotariesVisible_.getValueAsLong() == 1};
  return lookup_.resolve(under, view, code);
}

void SurfaceEmulation::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a mouse or power-down report was not handled", [&] { changed(attribute); });
}

// The attributes are told apart by address, not by name. "Wheel Changed" and the power-down value
// act at 1, so setting them back to 0 triggers nothing.
void SurfaceEmulation::changed(zelk::Attribute& attribute) {
  if (&attribute == &leftButton_) {
    buttonChanged(left_);
  } else if (&attribute == &rightButton_) {
    buttonChanged(right_);
  } else if (&attribute == &position_) {
    positionChanged();
  } else if (&attribute == &wheelChanged_) {
    if (wheelChanged_.getValueAsLong() == 1) wheelTurned();
  } else if (&attribute == &powerDown_) {
    if (powerDown_.getValueAsLong() == 1) powerDown();
  }
}

// A state of 1 is a new press, 2 a control still held, and less than 1 a release. The press finds
// a control and keeps it in held; the later states are passed on to that control without a new
// search.
void SurfaceEmulation::buttonChanged(MouseButton& button) {
  clearHelp();
  const std::int32_t state = button.state.getValueAsLong();
  const zelk::LongArray position = position_.getValueAsLongArray();
  const BayInfo under = mouseInfo();
  if (&button == &left_) {
    // Anything but a 1 with a valid position forgets the left press; drag finds no bay in
    // pressInfo_ then and returns at once.
    const bool pressed = state == 1 && position.size() == 2;
    pressX_ = pressed ? position[0] : -1;
    pressY_ = pressed ? position[1] : -1;
    pressInfo_ = pressed ? under : BayInfo{};
    if (state != 1) faderStart_ = -1;
  }
  if (state != 1) {
    // A release reaches the held control wherever the mouse is; a held state
    // (2) only over the surface.
    if (button.held == nullptr || (under.bay == nullptr && state >= 1)) return;
    button.held->setValue(state, kSurfaceContext);
    // After a 2 the control stays in held, so the release that follows still reaches it.
    if (state < 1) button.held = nullptr;
    return;
  }
  if (under.bay == nullptr) return;
  const bool ctrl = ctrl_.getValueAsLong() == 1;
  // With Ctrl down the press skips this choice and goes on to the control lying under the mouse in
  // the strip.
  if (under.window == WindowKind::kNavigation && !ctrl) {
    // The navigation strip chooses the bay shown: its faders from the lower
    // part of the strip, its screens from the upper part.
    view_.bayIndex.setValue(under.bayIndex);
    view_.fadersVisible.setValue(std::int32_t{under.y > geometry::kNavigationFaderViewBelowY});
    return;
  }
  // A press while a control is still held lets the old one go first; overwriting held would leave
  // it pressed for good. One that stands at 2 gets -1, another gets 0.
  if (button.held != nullptr) {
    button.held->setValue(std::int32_t{button.held->getValueAsLong() == 2 ? -1 : 0}, kSurfaceContext);
    button.held = nullptr;
  }
  std::int32_t code = kNoAction;
  zelk::Attribute* control = controlAt(under, code);
  if (control == nullptr) return;
  control->setValue(std::int32_t{1}, kSurfaceContext);
  button.held = control;
  view_.showControlBay(code, controlBay_);
  // A grabbed fader cap moves from where the fader stands. (Also in the
  // master section: from -1 its fader would jump to the bottom.)
  if (&button == &left_ && control == stripTouch(under.strip, "FADER")) faderStart_ = faderPosition(under.strip);
}

// While the left button holds a control, moves belong to the drag and neither help text nor timer
// is touched.
void SurfaceEmulation::positionChanged() {
  if (left_.held != nullptr) {
    drag(position_.getValueAsLongArray());
    return;
  }
  std::int32_t code = kNoAction;
  if (shownHelp_ != nullptr && controlAt(mouseInfo(), code) != shownHelp_) clearHelp();
  // Each move drops the waiting event and starts a new one, so the text appears after the mouse
  // has rested for the whole delay.
  if (pendingHelp_ != 0) {
    mouseMoveTimeout_.cancelDelayedFire(pendingHelp_);
    pendingHelp_ = 0;
  }
  if (help_ != nullptr) {
    // A negative delay counts as 0; cast to unsigned, -1 would become 4294967295.
    const std::int32_t delay = help_->timeout.getValueAsLong();
    pendingHelp_ = mouseMoveTimeout_.fireDelayed(this, static_cast<std::uint32_t>(delay > 0 ? delay : 0));
  }
}

// Works on the strip stored at the press, so the drag goes on when the mouse leaves that strip.
// The held control is recognised by comparing it with the strip's touch attributes; held is not
// null here, so a control the strip lacks does not match.
void SurfaceEmulation::drag(const zelk::LongArray& position) {
  physicaldesk::Strip* strip = pressInfo_.strip;
  if (pressInfo_.bay == nullptr || strip == nullptr || position.size() != 2) return;
  // Up and right turn up.
  const std::int32_t dy = pressY_ - position[1];
  // Screen y grows downward, so dy is positive for up, while dx is negative for right. From a
  // press at (100, 200) to (103, 195) dy is 5 and dx is -3, and the knob below gets dy - dx = 8
  // steps.
  const std::int32_t dx = pressX_ - position[0];
  for (const char* name : {"TACTRONIX 1", "TACTRONIX 2", "BLEND", "TRIM", "PHONES", "ENCODER"}) {
    if (stripTouch(strip, name) != left_.held) continue;
    // A relative turn: the press position follows the mouse.
    const std::int32_t step =
        shift_.getValueAsLong() == 1 ? geometry::kDragEncoderFineStep : geometry::kDragEncoderStep;
    if (zelk::Attribute* knob = stripKnob(strip, name)) knob->setValue((dy - dx) * step, kSurfaceContext);
    // Without this the way already counted would count again: moves of 5 and then 3 would turn 5 +
    // 8 instead of 5 + 3.
    pressX_ = position[0];
    pressY_ = position[1];
    return;
  }
  if (stripTouch(strip, "FADER") != left_.held) return;
  // The fader follows the mouse from where the cap was grabbed.
  const std::int32_t travel =
      pressInfo_.window == WindowKind::kNavigation ? geometry::kNavigationFaderTravel : geometry::kFaderTravel;
  // The press position stays put here, so dy is the whole way since the grab and rounding does not
  // add up over many moves. Multiplying before dividing keeps small moves from becoming 0. Half
  // the travel upward adds half the range to faderStart_.
  const std::int32_t value = (geometry::kFaderMaximum + 1) * dy / travel + faderStart_;
  if (zelk::Attribute* fader = stripFader(strip))
    fader->setValue(std::clamp(value, std::int32_t{0}, geometry::kFaderMaximum), kSurfaceContext);
}

void SurfaceEmulation::wheelTurned() {
  clearHelp();
  const BayInfo under = mouseInfo();
  if (under.bay == nullptr || under.strip == nullptr) return;
  const std::int32_t turn = wheel_.getValueAsLong();
  // Shift refines the wheel's fader steps; the knobs receive the turn unscaled.
  const bool fine = shift_.getValueAsLong() == 1;
  const bool ke1 = model_ == "Ke1";
  const std::int32_t y = under.y;
  // A knob turned under its touch: the touch sets carry no context.
  auto turnKnob = [&](const char* name) {
    zelk::Attribute* knob = stripKnob(under.strip, name);
    if (knob == nullptr) return;
    zelk::Attribute* touch = stripTouch(under.strip, name);
    if (touch != nullptr) touch->setValue(std::int32_t{1});
    knob->setValue(turn, kSurfaceContext);
    if (touch != nullptr) touch->setValue(std::int32_t{0});
  };
  const bool touchWindow = under.window == WindowKind::kTouchScreen;
  const bool faderWindow = under.window == WindowKind::kFaderBay;
  // The upper part of the fader bay window uses the same knob rows as the touch screen. A y
  // between the rows turns nothing and does not fall through to the fader.
  if (touchWindow || (faderWindow && y < geometry::kFaderBayWheelFaderFromY)) {
    if (y < geometry::kWheelEncoderBelowY) {
      turnKnob("ENCODER");
    } else if (geometry::kTactronix1Row.holds(y)) {
      turnKnob("TACTRONIX 1");
    } else if (geometry::kTactronix2Row.holds(y)) {
      turnKnob(ke1 ? "TACTRONIX 1" : "TACTRONIX 2");
    } else if (ke1 && geometry::kKe1Tactronix3Row.holds(y)) {
      turnKnob("TACTRONIX 1");
    }
    return;
  }
  if (faderWindow || under.window == WindowKind::kNavigation) {
    const bool navigation = under.window == WindowKind::kNavigation;
    const std::int32_t pitch = navigation ? geometry::kNavigationStripPitch : geometry::kStripPitch;
    const std::int32_t width = navigation ? geometry::kNavigationWheelFaderWidth : geometry::kFaderBayWheelFaderWidth;
    const geometry::Span rows = navigation ? geometry::kNavigationWheelFaderRows : geometry::kFaderBayWheelFaderRows;
    // The difference is the distance from the strip's left edge: with a pitch of 100, x = 230 in
    // strip 2 lies 30 in. The wheel moves the fader just within the given width and rows.
    if (under.x - under.stripIndex * pitch >= width || !rows.holds(y)) return;
    zelk::Attribute* fader = stripFader(under.strip);
    if (fader == nullptr) return;
    const std::int32_t step = fine ? geometry::kWheelFaderFineStep : geometry::kWheelFaderStep;
    const std::int32_t value =
        std::clamp(faderPosition(under.strip) + turn * step, std::int32_t{0}, geometry::kFaderMaximum);
    zelk::Attribute* touch = stripTouch(under.strip, "FADER");
    if (touch != nullptr) touch->setValue(std::int32_t{1});
    fader->setValue(value, kSurfaceContext);
    if (touch != nullptr) touch->setValue(std::int32_t{0});
    return;
  }
  // The three knobs sit on the one strip under the mouse, so x alone tells them apart. No touch is
  // written around the turn here.
  if (under.window == WindowKind::kMasterSection && rotariesVisible_.getValueAsLong() == 1 &&
      y <= geometry::kMasterRotariesBottom) {
    for (const auto& [span, name] : {std::pair{geometry::kMasterBlendX, "BLEND"},
                                     {geometry::kMasterTrimX, "TRIM"},
                                     {geometry::kMasterPhonesX, "PHONES"}}) {
      zelk::Attribute* knob = span.holds(under.x) ? stripKnob(under.strip, name) : nullptr;
      if (knob != nullptr) knob->setValue(turn, kSurfaceContext);
    }
  }
}

void SurfaceEmulation::onEvent(events::EventSink*) {
  zelk::runGuarded(kModule, L"the help text was not shown", [&] {
    // The event has fired, so its handle is used up; cleared first, it is not cancelled by the
    // next move even if showing the text fails.
    pendingHelp_ = 0;
    showHelpUnderMouse();
  });
}

void SurfaceEmulation::showHelpUnderMouse() {
  if (help_ == nullptr) return;
  const BayInfo under = mouseInfo();
  zelk::Attribute* control = nullptr;
  std::int32_t code = kNoAction;
  if (under.window == WindowKind::kFaderBay || under.window == WindowKind::kControlBay ||
      under.window == WindowKind::kMasterSection)
    control = controlAt(under, code);
  // Remembered even when the control has no text, so that positionChanged can tell when the mouse
  // leaves it. Outside the three windows above it is null and the text becomes empty.
  shownHelp_ = control;
  const auto help = help_->helpOf.find(control);
  help_->current.setValue(help != help_->helpOf.end() ? plat::widenBytes(help->second) : std::wstring());
}

// Leaves a waiting timer running, so a mouse that stays at rest after a click or a wheel turn can
// still bring the text up.
void SurfaceEmulation::clearHelp() {
  shownHelp_ = nullptr;
  if (help_ != nullptr) help_->current.setValue(std::wstring());
}

void SurfaceEmulation::powerDown() {
  if (controlBay_ >= 0) {
    zelk::Attribute& power = desk_.bays()
                                 .getAt(static_cast<std::size_t>(controlBay_))
                                 .buttons()
                                 .find("POWER ON")
                                 .getAttributes()
                                 .find("Value");
    // A press and its release in one go, as a short push of the button; the view then turns to the
    // control bay's screens.
    power.setValue(std::int32_t{1}, kSurfaceContext);
    power.setValue(std::int32_t{0}, kSurfaceContext);
  }
  view_.bayIndex.setValue(controlBay_);
  view_.fadersVisible.setValue(std::int32_t{0});
}

}  // namespace tactronixemulation
