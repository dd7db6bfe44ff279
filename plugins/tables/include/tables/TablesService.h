#pragma once

// Value and string tables without the plug-in, for programs that link the
// plug-in's code (target zelk_code_Tables): benchmarks and tools that need a
// table of their own, read as the plug-in reads the files of its folder.

#include <memory>

#include "tables/Tables.h"

namespace xml {
class Node;
}

namespace tables {

// Deletes what readTables makes.
struct ServiceDeleter {
  void operator()(Tables* tables) const;
};

using OwnedTables = std::unique_ptr<Tables, ServiceDeleter>;

// The tables of one tables document's root element; the errors of the
// plug-in's reading of a file leave as exceptions.
OwnedTables readTables(const xml::Node& root);

}  // namespace tables
