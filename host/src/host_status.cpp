#include "host_status.h"

#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace host {

bool statusLoaded(zelk::Plugins& host) {
    return host.getPlugin(status::ZelkStatus::pluginName) != nullptr;
}

std::string statusPath(const std::string& category, const std::string& parameter, const std::string& attribute) {
    return "Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + attribute;
}

zelk::Attribute* statusAttribute(zelk::Plugins& host, const std::string& category, const std::string& parameter,
                                 const std::string& attribute) {
    return statusAttribute(host, statusPath(category, parameter, attribute));
}

zelk::Attribute* statusAttribute(zelk::Plugins& host, const std::string& path) {
    return statusLoaded(host) ? host.getAttribute(path) : nullptr;
}

bool setStatusLong(zelk::Plugins& host, const std::string& category, const std::string& parameter,
                   const std::string& attribute, std::int32_t value) {
    zelk::Attribute* found = statusAttribute(host, category, parameter, attribute);
    if (found != nullptr) {
        found->setValue(value);
    }
    return found != nullptr;
}

}  // namespace host
