#pragma once

// The colours, fonts and image lists every control draws with, each under a
// name, as the controls library ZelkControlsLibrary holds them. A control
// receives the GUI's implementation of ControlsLibrary from CreateControl and
// asks it by name on every paint; what it answers belongs to the library and
// lives until the GUI unloads it. Names are compared exactly. GUI thread only.
//
// The controls library itself exports four unmangled functions: Create reads
// its configuration folder once (on the main thread, before the GUI thread
// exists) and answers whether all of it was read; the other three answer
// look-ups afterwards.

#include <string>

#include "platform/api.h"
#include "platform/draw/font.h"
#include "platform/draw/types.h"
#include "zelk/Control.h"
#include "zelk/ImageList.h"

namespace zelk {

class ZELK_EXPORT ControlsLibrary {
 public:
  // Null for a name the library does not hold.
  virtual ImageList* GetImageList(const std::wstring& name) = 0;
  // A fixed colour (black) for a name the library does not hold.
  virtual plat::draw::Colour GetColor(const std::wstring& name) = 0;
  // Null for a name the library does not hold: the context's font stays.
  virtual const plat::draw::Font* GetFont(const std::wstring& name) = 0;

 protected:
  ~ControlsLibrary() = default;
};

}  // namespace zelk

// The exports of ZelkControlsLibrary.
ZELK_CONTROL_EXPORT bool Create(const std::wstring& configurationFolder, const std::wstring& productName);
ZELK_CONTROL_EXPORT zelk::ImageList* GetImageList(const std::wstring& name);
ZELK_CONTROL_EXPORT plat::draw::Colour GetColor(const std::wstring& name);
ZELK_CONTROL_EXPORT const plat::draw::Font* GetFont(const std::wstring& name);
extern "C" {
using ControlsLibraryCreateFunction = bool(const std::wstring& configurationFolder, const std::wstring& productName);
using ControlsLibraryGetImageListFunction = zelk::ImageList*(const std::wstring& name);
using ControlsLibraryGetColorFunction = plat::draw::Colour(const std::wstring& name);
using ControlsLibraryGetFontFunction = const plat::draw::Font*(const std::wstring& name);
}
