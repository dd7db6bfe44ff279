/*
 * Loads a control module, has it make one fresh control per case, feeds that control the case's
 * values, sizes it and paints it into a picture. The control asks its library through a recording
 * wrapper that stands in front of the real one. Each picture then goes onto the sheet beside its
 * double, under a caption that also names refused values.
 */
#include "controlgallery/CaseSheet.h"

#include <stdexcept>

#include "platform/draw/context.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Control.h"

namespace controlgallery {

namespace draw = plat::draw;

namespace {

struct Released {
  // A control goes back through its own Release(), not through delete.
  void operator()(zelk::Control* control) const { control->Release(); }
};

// The case at its size beside itself at twice the size, on the sheet's ground.
draw::Surface pair(const draw::Surface& picture) {
  const int gap = ContactSheet::kGap;
  // A 100 x 40 case gives 314 x 80: the picture at 0, the 200 x 80 double from x = 114.
  draw::Surface both(picture.width() * 3 + gap, picture.height() * 2);
  both.fill(ContactSheet::kGround);
  draw::DrawContext dc(both);
  dc.blit(picture, {0, 0, picture.width(), picture.height()}, {0, 0});
  const draw::Surface big = ContactSheet::scaled(picture, 2);
  dc.blit(big, {0, 0, big.width(), big.height()}, {picture.width() + gap, 0});
  return both;
}

}  // namespace

ContactSheet caseSheet(const std::wstring& name, const std::filesystem::path& module,
                       const std::vector<controlscheck::Case>& cases, controlslibrary::Library& library,
                       const std::wstring& programFolder) {
  // Declared before the controls, so the module stays loaded until the last of them is released.
  plat::Library loaded = plat::Library::load(plat::fromUtf8(module.string()));
  auto* create = loaded ? loaded.function<CreateControlFunction>("CreateControl") : nullptr;
  if (create == nullptr) throw std::runtime_error(module.string() + " does not load as a control library");
  controlscheck::Asked asked;
  controlscheck::RecordingLibrary controls(library, asked);
  ContactSheet sheet;
  sheet.heading(name + L" for the " + library.productName() + L": " + std::to_wstring(cases.size()) + L" cases");
  for (const controlscheck::Case& each : cases) {
    std::unique_ptr<zelk::Control, Released> control(create(&controls));
    if (!control) throw std::runtime_error(plat::toUtf8(name) + " makes no control");
    std::wstring caption = each.name;
    for (const controlscheck::Value& value : each.values)
      if (!controlscheck::feed(*control, value, {programFolder, library.productName()}))
        caption += L" (id " + std::to_wstring(value.id) + L" refused)";
    control->Initialize(each.size.cx, each.size.cy);
    draw::Surface picture(each.size.cx, each.size.cy);
    // What the control leaves unpainted shows as black.
    picture.fill(draw::rgb(0, 0, 0));
    {
      draw::DrawContext dc(picture);
      control->Paint(dc, each.size.cx, each.size.cy, false);
    }
    sheet.tile(caption, pair(picture));
  }
  return sheet;
}

}  // namespace controlgallery
