#pragma once

// The NETWORK pages of the System menu, 800 x 245 below the menu's tab row:
// the page ground, the System menu's category column on the right with
// NETWORK shown, and on the left the column of the NETWORK pages ("Address",
// "Wireless Mic", "Quillbox", "Mirroring") with the shown page's button lit
// (id 1, the page's index; another index lights none). Used on its own it is
// the Quillbox and wireless pages; the address and mirroring pages derive
// from it and draw their content between the columns (x 100 to 700) over
// DrawBackground. GUI thread only, like every control.

#include <cstdint>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace zelk {

class ZELK_EXPORT NetworkStatusScreen : public ControlImpl, public TableBase {
 public:
  explicit NetworkStatusScreen(ControlsLibrary* library);

  // The base page initialises nothing: it draws with no pen and no
  // background colour. The derived pages initialise the table base.
  void Initialize(int width, int height) override;

 protected:
  ~NetworkStatusScreen() override;

  // The ground, the category column and the page column over (0, 0)-size.
  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;
  // Id 1, the shown page's index (0 Address, 1 Wireless Mic, 2 Quillbox,
  // 3 Mirroring); no other id.
  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

  // Cell 0 of the page ground at the point.
  virtual void DrawBackground(plat::draw::DrawContext& dc, int x, int y);

  // The text of the library's status colours in a box, shared by the address
  // and mirroring pages: the box filled with the colour and the text black,
  // or (ok) the box in "Grey 90" framed in green over RGB(90, 90, 90) and
  // the text green. Single line, centred.
  void DrawStateBox(plat::draw::DrawContext& dc, const plat::draw::Rect& box, const wchar_t* state,
                    const wchar_t* colourName, bool ok) const;

 private:
  std::int32_t page_ = 0;
  ImageList* background_;
  ImageList* off_;
  ImageList* on_;
};

}  // namespace zelk
