#pragma once

// The gallery's sheets of the controls library of one model: every image
// list cell by cell with its name, cell count and size (small cells twice as
// large); and the palette as named swatches with each font's name written in
// itself (two sheets, for one would outgrow what a picture may hold).

#include "controlgallery/ContactSheet.h"
#include "controlslibrary/Library.h"

namespace controlgallery {

ContactSheet librarySheet(controlslibrary::Library& library);
ContactSheet paletteSheet(controlslibrary::Library& library);

}  // namespace controlgallery
