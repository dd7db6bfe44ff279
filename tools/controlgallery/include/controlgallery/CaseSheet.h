#pragma once

// The gallery's sheet of one control library: each case of its gallery table
// (controls/<library>/cases.tsv, read as the completeness check reads it)
// painted by the built module over a model's controls library, under the
// case's name, at its placed size and twice as large beside it.

#include <filesystem>
#include <string>
#include <vector>

#include "controlgallery/ContactSheet.h"
#include "controlscheck/Completeness.h"
#include "controlslibrary/Library.h"

namespace controlgallery {

// The sheet; throws std::runtime_error when the module does not load or makes
// no control. A value a control refuses is named in the case's caption; the
// cases' program folder is the one given.
ContactSheet caseSheet(const std::wstring& name, const std::filesystem::path& module,
                       const std::vector<controlscheck::Case>& cases, controlslibrary::Library& library,
                       const std::wstring& programFolder);

}  // namespace controlgallery
