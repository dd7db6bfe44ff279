#pragma once

// The IO tree without its plug-in, for programs that link the plug-in's code
// (target zelk_code_IO): benchmarks and tools that build cards on a root of
// their own, from definitions read as the plug-in reads them.

#include <memory>
#include <string>

#include "io/IO.h"

namespace xml {
class Xml;
}

namespace tables {
class Table;
}

namespace io {

// Deletes what createIORoot makes.
struct IORootDeleter {
  void operator()(IO* root) const;
};
using OwnedIO = std::unique_ptr<IO, IORootDeleter>;

// A root whose cards are built from "IOControls.xml", "IOPorts.xml" and
// "IOCards.xml" of folder (ending in a separator), converting gains with
// coreGain (null: gains are not written). It watches no show. The readers'
// errors leave as exceptions.
OwnedIO createIORoot(xml::Xml& xml, const tables::Table* coreGain, const std::wstring& folder);

}  // namespace io
