#pragma once

// The question and progress dialogs of the touch screens, 800 x 300: the
// textured ground, a title on one line, a white rule below it and the
// message broken at word ends; the question dialogs add their answer keys
// (a key whose label is empty is left out), the progress dialog its bar.
// The keys are the screen's touch fields; the dialogs only draw them.
//
// A dialog class derives from DialogScreen, stores its texts into the
// protected members and calls DrawDialog, then DrawAnswerKey or
// DrawProgressBar, in its Draw. GUI thread only, like every control.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace zelk {

class ZELK_EXPORT DialogScreen : public ControlImpl, public ControlBase {
 public:
  explicit DialogScreen(ControlsLibrary* library);

  void Initialize(int width, int height) override;

  // The right edge of the bar's fill for the progress: 101 + 598 x the
  // progress cut toward zero; a progress below 0 or not a number fills as
  // 0 (nothing), one above 1 as 1 (the whole bar), so the fill never leaves
  // the bar's frame.
  static int ProgressRight(double progress);

 protected:
  ~DialogScreen() override;

  // The ground, the title, the rule and the message into the context.
  void DrawDialog(plat::draw::DrawContext& dc) const;
  // An answer key of the label at the rectangle's top left, its caption
  // white and centred; nothing for an empty label.
  void DrawAnswerKey(plat::draw::DrawContext& dc, const plat::draw::Rect& key, const std::wstring& label) const;
  // The bar's frame at (100, 200) and the fill of the progress in
  // RGB(190, 190, 190) inside (101, 201)-(699, 211).
  void DrawProgressBar(plat::draw::DrawContext& dc, double progress) const;

  std::wstring _title, _message;

 private:
  ImageList* background_;
  ImageList* key_;
  ImageList* bar_;
};

}  // namespace zelk
