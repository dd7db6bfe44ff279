#pragma once

// The readable copies of snapshots and the level cache's list file. Each is
// text in UTF-8 with CRLF line ends, written to a temporary file beside its
// target and renamed into place (an existing file is replaced). A file that
// cannot be written gives no file and no message: each answers whether it
// wrote. Numbers are printed as a C++ stream prints them (C locale, six
// significant digits for a double).

#include <string>
#include <string_view>
#include <vector>

#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "snapshots/SnapshotFile.h"

namespace snapshots {

// The copy of a snapshot held in a cache, to its path + ".txt": the line
// "<level>;<path>", then a line "<key>;<value>" per record (the key as the
// attribute's path where the lookup of the layout knows it, else as an
// unsigned number; arrays as "{a|b|}"; a path record as its placeholder
// line), then "*** END ***". A record that fails the cursor's checks ends
// the copy there, silently. Any thread.
bool dumpCached(const SnapshotFile& file, hashlookup::HashLookup& lookups);
// The text of that copy, with line feeds alone.
std::wstring cachedSnapshotText(const SnapshotFile& file, hashlookup::HashLookup& lookups);

// The current values of a level's long table, to path + ".txt": a line
// "<key>,<value>" per stored attribute in the table's order (the key as the
// quoted path where the long lookup knows the hash, else "#" and the hash;
// strings quoted, references as the item's quoted path or "0x" and its
// handle, arrays as "[a|b]", an empty one as "["). Main thread.
bool dumpLive(const automation::LongAutomationAttributeTable& table, const hashlookup::LongLookup& lookup,
              std::wstring_view path);

// The level cache's list of the paths it held, to
// <mainDirectory>\system\snapshots\<level>Cache.xml, in the order given.
bool writeCacheList(std::wstring_view mainDirectory, std::string_view level, const std::vector<std::wstring>& paths);

}  // namespace snapshots
