// ZelkMatrixPositionControl: where a matrix source is taken from, with a
// picture set for channel sources and one for bus sources (whose cells beyond
// the fourth show the fourth).

#include <algorithm>
#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;

constexpr int kLastBusCell = 3;

class ZelkMatrixPositionControl final : public zelk::ControlImpl, public zelk::ControlBase, public zelk::EncoderBase {
 public:
  explicit ZelkMatrixPositionControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    const bool odd = _stripNumber != -1 && _stripNumber % 2 != 0;
    ControlBase::Initialize(width, height, odd ? L"MTX Dark" : L"MTX Bright");
    if (_backgroundImages != 0) SetImageLists(_backgroundActive, _backgroundInactive, width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {4, &_connectedType},
                            {5, &_positionCell},
                            {6, &_channelList},
                            {7, &_busList},
                            {8, &_fieldDescription},
                            {9, &_fieldSubDescription},
                            {10, &_backgroundInactive},
                            {11, &_backgroundActive},
                            {12, &_backgroundImages}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    if (_backgroundImages != 0) {
      DrawImage(true, dc, 0, {0, 0}, 0);
    } else {
      dc.fillRect(field, backgroundColour());
    }
    if (_connectedType == 0) return;
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, L"MTX Indication", true, false, false,
                         false);
    if (_positionCell == -1) return;
    FillBlackPatch(dc, library());
    zelk::ImageList* list = _connectedType == 1   ? library()->GetImageList(_channelList)
                            : _connectedType == 2 ? library()->GetImageList(_busList)
                                                  : nullptr;
    if (list != nullptr)
      list->DrawAlpha(dc, _connectedType == 2 ? std::min(_positionCell, kLastBusCell) : _positionCell, {7, 20});
  }

 private:
  // The definitions feed the connected type and the background flag before
  // the first paint; a field without them shows nothing connected.
  std::int32_t _stripNumber = 0, _connectedType = 0, _positionCell = -1;
  std::wstring _channelList, _busList, _fieldDescription, _fieldSubDescription, _backgroundInactive, _backgroundActive;
  std::int32_t _backgroundImages = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMatrixPositionControl)
