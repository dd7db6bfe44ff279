#pragma once

// The mixer description, "\system\Mixer\Mixers.xml": one "Mixer" template per
// console model, named by the product name, with its channels, system modules
// and effects. It is parsed once and shared by the mixer builder and the
// virtual-desk builder; each walk points the entries at its own templates
// right before it runs, so the sharing changes nothing they build.

#include <string>

#include "treefactory/DescriptionReader.h"

namespace treefactory {

// The folder followed by a path that begins with a backslash.
inline std::wstring descriptionPath(const std::wstring& programFolder, const wchar_t* suffix) {
  return programFolder + suffix;
}

struct MixerDescription {
  // Reads the file below the program folder in one parse; raises what the
  // reader raises.
  explicit MixerDescription(const std::wstring& programFolder);

  Types channels{L"Mixers", L"Mixer", L"Channels", L"Channel"};
  Types systemModules{L"Mixers", L"Mixer", L"SystemModules", L"SystemModule"};
  Types effects{L"Mixers", L"Mixer", L"Effects", L"Effect"};
};

}  // namespace treefactory
