/*
 * Builds a table service from one XML root, without a folder or a message poster, and hands it
 * over with its own deleter.
 */
#include "tables/TablesService.h"

#include "TablesImpl.h"

namespace tables {

// The cast is valid only for objects created as TablesImpl, as readTables does.
void ServiceDeleter::operator()(Tables* tables) const { delete static_cast<TablesImpl*>(tables); }

OwnedTables readTables(const xml::Node& root) {
  auto tables = std::make_unique<TablesImpl>();
  tables->addTables(root);
  return OwnedTables(tables.release());
}

}  // namespace tables
