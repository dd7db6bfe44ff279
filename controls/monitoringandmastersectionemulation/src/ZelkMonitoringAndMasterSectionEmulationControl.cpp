// ZelkMonitoringAndMasterSectionEmulationControl: the monitoring and master
// section of the emulated control bay, bottom right: the three monitoring
// rotaries' rings or, in their place, the user-definable F keys; the
// monitoring keys and lamps; the three master faders and the monitor fader
// with their scales; the fader-page, GANG, SOLO CLEAR and section-toggle keys.
// The F keys and the fader-page keys are the layout areas "BottomRightFKeys"
// and "BottomRightBusses" of buttons.xml and labels.xml; the rest is fixed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/EmulationControl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr std::int32_t kFirstLed = 30;
// One past the last lamp: the lamps are 30 to 46, and id 47 is not accepted by SetAttribute.
constexpr std::int32_t kLastLed = 47;
// The section toggle shows what a press would bring.
const std::wstring kToggleLed = L"LED_39";
const std::wstring kToggleToUserKeys = L"SHOW USER DEFINABLE%n%BUTTONS";

// Attributes fill the plain fields and the LED table; Initialize reads the two layout files into
// the areas; Draw combines both, looking up each layout button's lamp by its index name. The
// program folder and model name therefore have to be stored before Initialize, while lamp, ring
// and fader values may change at any time between draws.
class ZelkMonitoringAndMasterSectionEmulationControl final : public zelk::ControlImpl,
                                                             public zelk::ControlBase,
                                                             public zelk::EmulationControl {
 public:
  explicit ZelkMonitoringAndMasterSectionEmulationControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        EmulationControl(library),
        scaleMonitor_(library->GetImageList(L"Emulation Fader Scale Monitor")),
        scaleMaster_(library->GetImageList(L"Emulation Fader Scale Master")),
        ringLr_(library->GetImageList(L"Emulation Led Ring LR dark")),
        ringC_(library->GetImageList(L"Emulation Led Ring C dark")) {
    // The two boundary names are entered beside the lamp names, so a layout may refer to them too.
    // This one shares slot 0 with LED_30.
    ledIndex_[L"FIRST_LED_INDEX"] = kFirstLed;
    for (std::int32_t n = kFirstLed; n < kLastLed; ++n)
      ledIndex_[L"LED_" + std::to_wstring(n)] = n;
    ledIndex_[L"LAST_LED_INDEX"] = kLastLed;
    // One slot per name: 17 lamps and the two boundary names make 19. SetAttribute writes slots 0
    // to 16 only, so LAST_LED_INDEX, at slot 17, always reads as unlit.
    ledStates_.assign(ledIndex_.size(), 0);
  }

  void Initialize(int width, int height) override {
    // Buttons must come before labels: ReadButtonsFile creates the areas, and ReadLabelsFile skips
    // an area that does not exist yet.
    ReadButtonsFile();
    ReadLabelsFile();
    ControlBase::Initialize(width, height, L"Field Bright");
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect whole{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, whole);
    draw::DrawContext& dc = memory.dc();
    zelk::ControlsLibrary& colours = *library();
    dc.fillRect(whole, colours.GetColor(L"Emulation Window Background"));
    dc.fillRect({20, 130, 220, 598}, colours.GetColor(L"Emulation Fader Window Background Odd"));
    dc.fillRect({236, 115, 330, 598}, colours.GetColor(L"Emulation Fader Window Background Even"));
    // The rings win over the F keys in the same space. With the rings hidden and no F key area
    // read, the space keeps the window background.
    if (rotariesVisible_) {
      drawRotaries(dc);
    } else if (fKeys_) {
      drawArea(dc, *fKeys_);
    }
    DrawElement(dc, {260, 120, 306, 166}, L"TYPE_ROUND", L"SETUP", setupMonitoring_ == 1,
                setupMonitoring_ == 1 ? L"ROUND_BLUE_LIGHT" : L"ROUND_WHITE_LIGHT");
    DrawElement(dc, {99, 138, 130, 169}, L"TYPE_RECTANGULAR_SMALL", L"ISO", isoMaster_ == 1,
                isoMaster_ == 1 ? L"RECTSMALL_RED_LIGHT" : L"RECTSMALL_WHITE_LIGHT");
    drawCell(dc, L"Emulation On Button", onLr_ == 1 ? L"ON_GREEN_LIGHT" : L"ON_WHITE_LIGHT", {48, 185});
    drawCell(dc, L"Emulation On Button", onC_ == 1 ? L"ON_GREEN_LIGHT" : L"ON_WHITE_LIGHT", {133, 185});
    // The scale goes down before the three faders, so that they lie on top of it where they
    // overlap.
    if (scaleMaster_ != nullptr) scaleMaster_->Draw(dc, 0, {35, 234}, 0);
    DrawFader(dc, {38, 267, 38, 460}, masterFaders_[0]);
    DrawFader(dc, {82, 267, 82, 460}, masterFaders_[1]);
    DrawFader(dc, {147, 267, 147, 460}, masterFaders_[2]);
    DrawLabelText(dc, L"MASTERS", {20, 550, 200, 598}, 2);
    // AFL takes precedence when both flags are 1; the lamp shows one state at a time.
    drawCell(dc, L"Emulation Led AFL PFL",
             afl_ == 1   ? L"AFLPFL_AFL"
             : pfl_ == 1 ? L"AFLPFL_PFL"
                         : L"AFLPFL_NONE",
             {253, 185});
    drawCell(dc, L"Emulation Button Select Master", selMaster_ != 0 ? L"SELMASTER_BLUE" : L"SELMASTER_WHITE",
             {76, 498});
    drawCell(dc, L"Emulation Button Monitor B", monitorB_ != 0 ? L"MTRB_YELLOW" : L"MTRB_WHITE", {253, 498});
    if (scaleMonitor_ != nullptr) scaleMonitor_->Draw(dc, 0, {265, 234}, 0);
    DrawFader(dc, {268, 267, 268, 460}, monitorFader_);
    DrawLabelText(dc, L"MNTR A/B", {236, 550, 330, 598}, 2);
    // Drawn in both states of the section, unlike the F keys, so its keys stay in view while the
    // rings are shown.
    if (faderPages_) drawArea(dc, *faderPages_);
    DrawFrame(dc, whole, false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 2:
        return value.store(programFolder_);
      case 4:
        return value.store(modelName_);
      case 5:
        return value.store(blendRing_);
      case 6:
        return value.store(trimRing_);
      case 7:
        return value.store(phonesRing_);
      case 8: {
        // Read into a local first because the field is a bool: a value that cannot be stored
        // leaves the flag as it was, and any number other than 1 hides the rings.
        std::int32_t visible = 0;
        if (!value.store(visible)) return false;
        rotariesVisible_ = visible == 1;
        return true;
      }
      case 10:
        return value.store(selMaster_);
      case 11:
        return value.store(monitorB_);
      case 12:
        return value.store(onLr_);
      case 13:
        return value.store(onC_);
      case 14:
        return value.store(setupMonitoring_);
      case 15:
        return value.store(isoMaster_);
      case 16:
        return value.store(afl_);
      case 17:
        return value.store(pfl_);
      case 20:
      case 21:
      case 22:
        // Ids 20, 21 and 22 become indexes 0, 1 and 2, the faders from left to right.
        return value.store(masterFaders_[std::size_t(id - 20)]);
      case 23:
        return value.store(monitorFader_);
      default:
        // Lamp ids are the LED numbers themselves: id 39 goes to slot 9, the one ledState finds
        // for "LED_39". The fixed ids above must stay below 30 to keep clear of this range.
        if (id >= kFirstLed && id < kLastLed) return value.store(ledStates_[std::size_t(id - kFirstLed)]);
        return false;
    }
  }

 private:
  void ReadButtonsFile() {
    const std::wstring path = zelk::EmulationLayoutPath(programFolder_, L"buttons.xml");
    const std::optional<plat::XmlDocument> layout = zelk::LoadEmulationLayout(path);
    // If the layout cannot be loaded, the areas stay as they are, which on the first Initialize
    // means null and undrawn.
    if (!layout) return;
    std::int32_t lacking = 0;
    for (const plat::XmlNode& node : zelk::EmulationLayoutAreas(*layout)) {
      std::unique_ptr<zelk::Area>* into = areaFor(zelk::EmulationAreaName(node));
      if (into == nullptr) continue;
      *into = std::make_unique<zelk::Area>(modelName_);
      // A fresh Area replaces the previous one, so a repeated Initialize does not pile up buttons;
      // if a name occurs twice in the file, the later area's buttons remain.
      lacking += (*into)->ReadButtons(node);
    }
    zelk::TraceIncompleteRecords(path, lacking);
  }

  void ReadLabelsFile() {
    const std::wstring path = zelk::EmulationLayoutPath(programFolder_, L"labels.xml");
    const std::optional<plat::XmlDocument> layout = zelk::LoadEmulationLayout(path);
    if (!layout) return;
    std::int32_t lacking = 0;
    for (const plat::XmlNode& node : zelk::EmulationLayoutAreas(*layout)) {
      std::unique_ptr<zelk::Area>* into = areaFor(zelk::EmulationAreaName(node));
      // Labels are added to the area the buttons file made; an area named only in the labels file
      // is passed over.
      if (into != nullptr && *into) lacking += (*into)->ReadLabels(node);
    }
    zelk::TraceIncompleteRecords(path, lacking);
  }

  // Returns the address of the owning pointer, not the area, so that ReadButtonsFile can put a new
  // Area into it. Null means the area belongs to another part of the layout, and both readers skip
  // it.
  std::unique_ptr<zelk::Area>* areaFor(const std::wstring& name) {
    if (name == L"BottomRightFKeys") return &fKeys_;
    if (name == L"BottomRightBusses") return &faderPages_;
    return nullptr;
  }

  // The LED state of a lamp's index name; unlit (0) for a name the table
  // does not hold.
  std::int32_t ledState(const std::wstring& ledIndex) const {
    const auto found = ledIndex_.find(ledIndex);
    if (found == ledIndex_.end()) return 0;
    const std::size_t slot = std::size_t(found->second - kFirstLed);
    // The bound check keeps a name whose number lies beyond the table at unlit instead of reading
    // past the end.
    return slot < ledStates_.size() ? ledStates_[slot] : 0;
  }

  void drawArea(draw::DrawContext& dc, const zelk::Area& area) const {
    for (const zelk::EmulationButton& button : area.buttons()) {
      const bool active = ledState(button.ledIndex) == 1;
      // While the rings are visible only the fader-page area passes through here, so the replaced
      // caption can appear only on a toggle key placed in that area. With the rings hidden, the
      // layout's own caption is used.
      const std::wstring& caption =
          button.ledIndex == kToggleLed && rotariesVisible_ ? kToggleToUserKeys : button.caption;
      DrawElement(dc, zelk::GridRectangle(button.column, button.row), button.shape, caption, active,
                  active ? button.activeLed : button.inactiveLed);
    }
    // Labels follow the buttons, so they lie on top where the grid places overlap. They have no
    // lamp, hence the fixed inactive state and empty LED name.
    for (const zelk::EmulationLabel& label : area.labels())
      DrawElement(dc, zelk::GridRectangle(label.column, label.row), label.shape, label.text, false, L"");
  }

  void drawRotaries(draw::DrawContext& dc) const {
    dc.fillRect({20, 15, 330, 115}, library()->GetColor(L"Emulation Fader Window Background Even"));
    // The stored ring value is used directly as the picture's cell number, so ids 5, 6 and 7 have
    // to carry cell numbers. Blend and phones share one image list; trim has its own.
    if (ringLr_ != nullptr) ringLr_->Draw(dc, blendRing_, {32, 25}, 0);
    DrawLabelText(dc, L"SOLO BLEND", {28, 101, 118, 116}, 1);
    DrawLabelText(dc, L"-20dB", {27, 15, 120, 28}, 0);
    DrawLabelText(dc, L"OFF", {32, 93, 47, 103}, 0);
    DrawLabelText(dc, L"-10dB", {93, 93, 123, 103}, 0);
    if (ringC_ != nullptr) ringC_->Draw(dc, trimRing_, {137, 25}, 0);
    DrawLabelText(dc, L"SOLO TRIM", {143, 101, 210, 116}, 1);
    DrawLabelText(dc, L"0dB", {143, 15, 210, 28}, 0);
    DrawLabelText(dc, L"-10db", {128, 93, 158, 103}, 0);
    DrawLabelText(dc, L"+10dB", {197, 93, 227, 103}, 0);
    if (ringLr_ != nullptr) ringLr_->Draw(dc, phonesRing_, {243, 25}, 0);
    DrawLabelText(dc, L"PHONES", {250, 101, 320, 116}, 1);
    DrawLabelText(dc, L"0dB", {247, 15, 320, 28}, 0);
    DrawLabelText(dc, L"OFF", {235, 93, 265, 103}, 0);
    DrawLabelText(dc, L"+20dB", {304, 93, 334, 103}, 0);
  }

  // A printed caption of the section, centred on one line: size 0 small,
  // 1 normal, 2 big (any other keeps the font).
  void DrawLabelText(draw::DrawContext& dc, const std::wstring& caption, draw::Rect box, int size) const {
    static const wchar_t* const kFonts[] = {L"Emulation Label Small", L"Emulation Label", L"Emulation Label Big"};
    if (size >= 0 && size <= 2) selectFont(dc, kFonts[size]);
    dc.setTextColour(library()->GetColor(L"Emulation Window Indication"));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.drawText(caption, box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }

  void drawCell(draw::DrawContext& dc, const wchar_t* listName, const wchar_t* cellName, draw::Point at) const {
    // List and cell are looked up by name at each draw, so the callers need not know any cell
    // numbers; a list that is not there draws nothing.
    if (zelk::ImageList* images = list(listName)) images->Draw(dc, GetCellIndex(cellName), at, 0);
  }

  // Starts true, so the rings are shown until id 8 brings something else.
  bool rotariesVisible_ = true;
  std::wstring programFolder_;
  std::wstring modelName_;
  std::int32_t blendRing_ = 0, trimRing_ = 0, phonesRing_ = 0;
  std::int32_t selMaster_ = 0, monitorB_ = 0, onLr_ = 0, onC_ = 0, setupMonitoring_ = 0, isoMaster_ = 0, afl_ = 0,
               pfl_ = 0;
  std::int32_t masterFaders_[3] = {0, 0, 0};
  std::int32_t monitorFader_ = 0;
  // Slot = LED number - 30; the size is fixed in the constructor, and both SetAttribute and
  // ledState rely on that offset.
  std::vector<std::int32_t> ledStates_;
  zelk::ImageList* scaleMonitor_;
  zelk::ImageList* scaleMaster_;
  zelk::ImageList* ringLr_;
  zelk::ImageList* ringC_;
  std::map<std::wstring, std::int32_t> ledIndex_;
  // Both areas are owned here and stay null until ReadButtonsFile meets their names, so Draw tests
  // them first.
  std::unique_ptr<zelk::Area> fKeys_;
  std::unique_ptr<zelk::Area> faderPages_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMonitoringAndMasterSectionEmulationControl)
