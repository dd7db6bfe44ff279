#pragma once

// The host's reads and writes of the status tree
// ("Status\Categories\<category>\Parameters\<parameter>\Attributes\<name>"):
// the one place of the host that names the plug-in "Status". Every call finds
// nothing while Status is not loaded. All of it runs on the main thread.

#include <cstdint>
#include <string>

namespace zelk {
class Attribute;
class Plugins;
}  // namespace zelk

namespace host {

// Whether the plug-in "Status" is loaded.
bool statusLoaded(zelk::Plugins& host);

// The item path of a status attribute.
std::string statusPath(const std::string& category, const std::string& parameter, const std::string& attribute);

// The status attribute, or null when Status is not loaded or holds none there.
zelk::Attribute* statusAttribute(zelk::Plugins& host, const std::string& category, const std::string& parameter,
                                 const std::string& attribute);

// The attribute of a whole status path, or null as above.
zelk::Attribute* statusAttribute(zelk::Plugins& host, const std::string& path);

// Sets a status attribute given by category, parameter and attribute when the
// status plug-in and the attribute exist; false otherwise.
bool setStatusLong(zelk::Plugins& host, const std::string& category, const std::string& parameter,
                   const std::string& attribute, std::int32_t value);

}  // namespace host
