#include "host_object.h"
#include "zelk/PluginVersion.h"

namespace host {

HostVersion hostVersion() {
    const VersionInformation information(nullptr);
    HostVersion version;
    std::copy(std::begin(information.fileVersion), std::end(information.fileVersion),
              version.fileVersion.begin());
    std::copy(std::begin(information.productVersion), std::end(information.productVersion),
              version.productVersion.begin());
    version.specialBuild = information.specialBuild;
    version.privateBuild = information.privateBuild;
    return version;
}

}  // namespace host
