#pragma once

// The gallery's sheets of the controls library of one model: every image
// list cell by cell with its name, cell count and size (small cells twice as
// large); and the palette as named swatches with each font's name written in
// itself (three sheets, for fewer would outgrow what a picture may hold).

#include "controlgallery/ContactSheet.h"
#include "controlslibrary/Library.h"

namespace controlgallery {

// The image lists are shown on kListSheets sheets, each a part of them in
// the library's order (one sheet of all would outgrow what a picture that is
// read back may hold, 16 M pixels); part counts from 0.
inline constexpr int kListSheets = 3;
ContactSheet librarySheet(controlslibrary::Library& library, int part);
ContactSheet paletteSheet(controlslibrary::Library& library);

}  // namespace controlgallery
