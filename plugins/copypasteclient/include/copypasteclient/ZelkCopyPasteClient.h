#pragma once

// The plug-in "CopyPasteClient": the surface side of copy and paste (the
// copy and paste modes of the select keys, the strips' copy switches, the
// copy buffers, paste and undo, copy to and paste from a library). It
// offers nothing to other plug-ins beyond its name; it has no item tree.

#include "zelk/Plugin.h"

namespace copypasteclient {

class ZelkCopyPasteClient : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"CopyPasteClient";

 protected:
  ~ZelkCopyPasteClient() override = default;
};

}  // namespace copypasteclient
