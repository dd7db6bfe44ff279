#pragma once

// The gallery's sheet of the controls library of one model: every image
// list cell by cell with its name, cell count and size (small cells twice as
// large), the palette as named swatches, and each font's name written in
// itself.

#include "controlgallery/ContactSheet.h"
#include "controlslibrary/Library.h"

namespace controlgallery {

ContactSheet librarySheet(controlslibrary::Library& library);

}  // namespace controlgallery
