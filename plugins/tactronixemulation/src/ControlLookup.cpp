/*
 * Turns a point on an emulated bay into the "Value" attribute of the control drawn there, or null
 * when there is none. ControlLookup::resolve picks a method by the window kind; that method tests
 * the point against the fixed pixel ranges of the geometry header or, for layout areas, against
 * the buttons of the layout, and then looks the control up by name in the strip or bay. The free
 * strip functions do these lookups and accept a null strip. Fader hits also depend on the current
 * motor position, because the grab zone moves with the cap.
 */
#include "ControlLookup.h"

#include <cstdio>

#include "EmulationLayout.h"
#include "physicaldesk/PhysicalDesk.h"

namespace tactronixemulation {

namespace g = geometry;
using geometry::WindowKind;

namespace {

// Works for buttons, touches, knobs, faders and motors alike, since it needs just lookup and
// getAttributes. A control the collection lacks gives null, so callers can pass names without
// checking first.
template <class Collection>
zelk::Attribute* valueOf(Collection& controls, const std::string& name) {
  auto* control = controls.lookup(name);
  return control != nullptr ? control->getAttributes().lookup("Value") : nullptr;
}

zelk::Attribute* bayButton(physicaldesk::Bay* bay, const std::string& name) {
  return bay != nullptr ? valueOf(bay->buttons(), name) : nullptr;
}

// x within the strip under the point.
std::int32_t stripX(const BayInfo& under, std::int32_t pitch) { return under.x - under.stripIndex * pitch; }

// "TACTRONIX TOUCH " with the cell's column and row, the row in two digits.
std::string touchCellName(const char* prefix, std::int32_t column, std::int32_t row) {
  char digits[16];
  // The column is not padded, so column 3, row 7 becomes "307" and column 2, row 18 becomes "218".
  // These digits must match the names of the desk's controls exactly, or the lookup finds nothing.
  std::snprintf(digits, sizeof digits, "%d%02d", column, row);
  return prefix + std::string(digits);
}

}  // namespace

zelk::Attribute* stripButton(physicaldesk::Strip* strip, const std::string& name) {
  return strip != nullptr ? valueOf(strip->buttons(), name) : nullptr;
}

zelk::Attribute* stripTouch(physicaldesk::Strip* strip, const std::string& name) {
  return strip != nullptr ? valueOf(strip->touches(), name) : nullptr;
}

zelk::Attribute* stripKnob(physicaldesk::Strip* strip, const std::string& name) {
  return strip != nullptr ? valueOf(strip->knobs(), name) : nullptr;
}

// This is the fader's own value; resolve returns the touch named "FADER" instead, which is a
// separate control in the strip's touches.
zelk::Attribute* stripFader(physicaldesk::Strip* strip) {
  return strip != nullptr ? valueOf(strip->faders(), "FADER") : nullptr;
}

// Reads the motor, not the fader. Without a strip or motor the answer is 0, which places the cap
// at the bottom of its travel.
std::int32_t faderPosition(physicaldesk::Strip* strip) {
  const zelk::Attribute* motor = strip != nullptr ? valueOf(strip->motors(), "FADER") : nullptr;
  return motor != nullptr ? motor->getValueAsLong() : 0;
}

zelk::Attribute* ControlLookup::resolve(const BayInfo& under, const View& view, std::int32_t& code) const {
  // Cleared before the first return, so a miss does not leave the caller with the code of an
  // earlier point.
  code = 0;
  // The methods below rely on this check: ke1TouchScreen uses the bay without testing it again.
  if (under.bay == nullptr) return nullptr;
  switch (under.window) {
    case WindowKind::kTouchScreen:
      return view.ke1 ? ke1TouchScreen(under) : touchScreen(under);
    case WindowKind::kFaderBay:
      return faderBay(under);
    case WindowKind::kNavigation:
      return navigation(under);
    case WindowKind::kControlBay:
      return layoutArea(under, view.fadersVisible ? "BottomLeft" : "TopLeft", code);
    case WindowKind::kMasterSection:
      // With the faders hidden the whole master window is one layout area, and the fixed pixel
      // ranges of masterSection do not apply.
      return view.fadersVisible ? masterSection(under, view, code) : layoutArea(under, "TopRight", code);
    default:
      return nullptr;
  }
}

zelk::Attribute* ControlLookup::touchScreen(const BayInfo& under) const {
  if (under.strip == nullptr) return nullptr;
  const std::int32_t xs = stripX(under, g::kStripPitch);
  const std::int32_t y = under.y;
  // On strip 1, x 160 gives xs 60 and so column 60 / 25 + 1 = 3; y 160 gives row 7, hence
  // "TACTRONIX TOUCH 307". The range ends at 299, so the rows run from 1 to 12.
  if (g::kTouchGridRows.holds(y))
    return stripButton(under.strip, touchCellName("TACTRONIX TOUCH ", xs / g::kTouchCell + 1, y / g::kTouchCell + 1));
  for (const auto& [row, name] : {std::pair{g::kTactronix1Row, "TACTRONIX 1"}, {g::kTactronix2Row, "TACTRONIX 2"}}) {
    if (row.holds(y))
      return xs < g::kEncoderButtonWidth ? stripButton(under.strip, name) : stripTouch(under.strip, name);
  }
  return nullptr;
}

zelk::Attribute* ControlLookup::ke1TouchScreen(const BayInfo& under) const {
  const zelk::Attribute* type = under.bay->getAttributes().lookup("Bay Type");
  const bool faderBay = type != nullptr && type->getValueAsString() == L"DazedazoKe1";
  // Shifting y once lets the same ranges serve both bay types. On the shifted bay the top 75
  // pixels become negative; the range tests must come before the division, since -1 / 25 is 0 and
  // would pass for row 1.
  const std::int32_t y = faderBay ? under.y - g::kKe1FaderBayTouchOffset : under.y;
  // Right of the strips the buttons belong to the bay. x 1639 is still column 1 and x 1640 is
  // column 2; a point left of 1600 without a strip hits nothing.
  if (under.strip == nullptr) {
    if (!g::kKe1TouchGridRows.holds(y) || under.x < g::kKe1RightTouchLeft) return nullptr;
    const std::int32_t column = under.x - g::kKe1RightTouchLeft <= g::kKe1RightTouchFirstColumnLast ? 1 : 2;
    return bayButton(under.bay, touchCellName("RIGHT TACTRONIX TOUCH ", column, y / g::kTouchCell + 1));
  }
  const std::int32_t xs = stripX(under, g::kStripPitch);
  if (g::kKe1TouchGridRows.holds(y))
    return stripButton(under.strip, touchCellName("TACTRONIX TOUCH ", xs / g::kTouchCell + 1, y / g::kTouchCell + 1));
  if (g::kKe1TactronixRow.holds(y))
    return xs < g::kEncoderButtonWidth ? stripButton(under.strip, "TACTRONIX 1")
                                       : stripTouch(under.strip, "TACTRONIX 1");
  return nullptr;
}

zelk::Attribute* ControlLookup::faderBay(const BayInfo& under) const {
  if (under.strip == nullptr) return nullptr;
  const std::int32_t xs = stripX(under, g::kStripPitch);
  const std::int32_t y = under.y;
  if (y < g::kFaderBayEncoderBelowY)
    return g::kFaderBayEncoderX.holds(xs) ? stripTouch(under.strip, "ENCODER") : nullptr;
  if (g::kFaderBayFunctionRow.holds(y))
    return stripButton(under.strip, xs < g::kFaderBayFunctionButtonWidth ? "F" : "ISO");
  if (g::kFaderBayOnRow.holds(y)) return stripButton(under.strip, "ON");
  if (g::kFaderBayFaderRows.holds(y)) {
    // The zone is recomputed for each call. At position 260 the cap has moved 193 * 259 / 519 = 96
    // pixels down, so y 335 to 391 grabs it; the rest of the fader's track gives null.
    const g::Span cap = g::faderCapZone(faderPosition(under.strip), g::kFaderTravel, g::kFaderCapOffsets);
    return xs <= g::kFaderBayFaderLastX && cap.holds(y) ? stripTouch(under.strip, "FADER") : nullptr;
  }
  if (g::kFaderBaySoloRow.holds(y)) return stripButton(under.strip, "SOLO SEL");
  return nullptr;
}

zelk::Attribute* ControlLookup::navigation(const BayInfo& under) const {
  if (under.strip == nullptr) return nullptr;
  const std::int32_t xs = stripX(under, g::kNavigationStripPitch);
  const std::int32_t y = under.y;
  if (g::kNavigationOnRow.holds(y)) return stripButton(under.strip, "ON");
  if (g::kNavigationFaderRows.holds(y)) {
    // Same calculation with the shorter travel: the zone is 100 to 108 at position 519 and 144 to
    // 152 at position 0.
    const g::Span cap =
        g::faderCapZone(faderPosition(under.strip), g::kNavigationFaderTravel, g::kNavigationCapOffsets);
    return xs <= g::kNavigationFaderLastX && cap.holds(y) ? stripTouch(under.strip, "FADER") : nullptr;
  }
  if (g::kNavigationSoloRow.holds(y)) return stripButton(under.strip, "SOLO SEL");
  return nullptr;
}

zelk::Attribute* ControlLookup::masterSection(const BayInfo& under, const View& view, std::int32_t& code) const {
  const std::int32_t x = under.x;
  const std::int32_t y = under.y;
  // When shown, the rotaries own the whole band above y 115: a point between two of them ends here
  // with null and does not fall through to the keys below.
  if (y < g::kMasterRotariesBelowY && view.rotariesVisible) {
    for (const auto& [span, name] :
         {std::pair{g::kMasterBlendX, "BLEND"}, {g::kMasterTrimX, "TRIM"}, {g::kMasterPhonesX, "PHONES"}}) {
      if (span.holds(x)) return stripTouch(under.strip, name);
    }
    return nullptr;
  }
  if (!view.rotariesVisible) {
    if (y < g::kMasterSetupUserBelowY)
      return g::kMasterSetupUserX.holds(x) ? bayButton(under.bay, "SETUP user definable") : nullptr;
    if (g::kMasterFunctionRow.holds(y)) {
      for (std::size_t k = 0; k < std::size(g::kMasterFunctionX); ++k) {
        // The index counts from 0 and the key names from 1, so x 124 matches k 2 and gives "F3".
        if (g::kMasterFunctionX[k].holds(x)) return bayButton(under.bay, "F" + std::to_string(k + 1));
      }
      return nullptr;
    }
  }
  // The two halves must be told apart before the rows are tested, because their rows overlap: at y
  // 150, x 110 is "ISO master" while x 270 is "SETUP monitoring".
  const bool strips = x < g::kMasterMonitoringFromX;
  if (strips && g::kMasterIsoRow.holds(y))
    return g::kMasterIsoX.holds(x) ? bayButton(under.bay, "ISO master") : nullptr;
  if (strips && g::kMasterOnRow.holds(y)) {
    if (g::kMasterOnLrX.holds(x)) return bayButton(under.bay, "ON LR");
    return g::kMasterOnCX.holds(x) ? bayButton(under.bay, "ON C") : nullptr;
  }
  // Applies to both halves, as the monitoring side has a fader too. There is no column test as in
  // faderBay; having a strip under the point is enough.
  if (g::kFaderBayFaderRows.holds(y) && under.strip != nullptr) {
    const g::Span cap = g::faderCapZone(faderPosition(under.strip), g::kFaderTravel, g::kFaderCapOffsets);
    return cap.holds(y) ? stripTouch(under.strip, "FADER") : nullptr;
  }
  if (strips && g::kMasterSelectRow.holds(y)) {
    // Leaving before code is set keeps it at 0 for a point beside the key.
    if (!g::kMasterSelectX.holds(x)) return nullptr;
    code = 1;
    return bayButton(under.bay, "SEL master");
  }
  if (!strips && g::kMasterSetupMonitoringRow.holds(y)) {
    if (!g::kMasterSetupMonitoringX.holds(x)) return nullptr;
    code = 1;
    return bayButton(under.bay, "SETUP monitoring");
  }
  // Shares its rows with "SEL master", but this button belongs to the strip and not to the bay, so
  // a strip is required.
  if (!strips && g::kMasterSelectRow.holds(y) && under.strip != nullptr)
    return g::kMasterMonitorBX.holds(x) ? stripButton(under.strip, "MNTR B") : nullptr;
  if (y >= g::kMasterBussesFromY) return layoutArea(under, "BottomRightBusses", code);
  return nullptr;
}

zelk::Attribute* ControlLookup::layoutArea(const BayInfo& under, const char* areaName, std::int32_t& code) const {
  const LayoutArea* area = layout_.area(areaName);
  // The area takes the window's client coordinates unchanged. An unknown area name and a point
  // between buttons both end as null.
  const LayoutButton* button = area != nullptr ? area->buttonAt(under.x, under.y) : nullptr;
  if (button == nullptr) return nullptr;
  // A layout button the bay lacks presses nothing (the content lint refuses it).
  zelk::Attribute* control = bayButton(under.bay, button->name);
  // Set only once the control is found, so a null from here leaves the code at the 0 that resolve
  // put there.
  if (control != nullptr) code = button->actionCode();
  return control;
}

}  // namespace tactronixemulation
