// The exports of ZelkControlsLibrary over the process's one Library.

#include "controlslibrary/Library.h"
#include "zelk/ControlsLibrary.h"

namespace {

// Holds the process's one library in a function-local static, built on first use; Create fills it
// and the getters look names up in it. Image lists and fonts handed out stay its property and end
// with the next Create.
controlslibrary::Library& library() {
  static controlslibrary::Library theLibrary;
  return theLibrary;
}

}  // namespace

ZELK_CONTROL_EXPORT bool Create(const std::wstring& configurationFolder, const std::wstring& productName) {
  try {
    return library().create(configurationFolder, productName);
  } catch (...) {
    // No exception leaves the module; entries read before it stay held.
    return false;
  }
}

ZELK_CONTROL_EXPORT zelk::ImageList* GetImageList(const std::wstring& name) { return library().imageList(name); }

ZELK_CONTROL_EXPORT plat::draw::Colour GetColor(const std::wstring& name) { return library().colour(name); }

ZELK_CONTROL_EXPORT const plat::draw::Font* GetFont(const std::wstring& name) { return library().font(name); }
