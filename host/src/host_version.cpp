#include "host_object.h"
#include "platform/text.h"

namespace host {

// The version of this build, as the build system stamps it.
HostVersion hostVersion() {
    HostVersion version;
    version.fileVersion = {ZELK_VERSION_MAJOR, ZELK_VERSION_MINOR, ZELK_VERSION_PATCH, ZELK_VERSION_BUILD};
    version.productVersion = {ZELK_VERSION_MAJOR, ZELK_VERSION_MINOR, ZELK_VERSION_PATCH, 0};
    version.specialBuild = plat::fromUtf8(ZELK_SPECIAL_BUILD_TEXT);
    version.privateBuild = plat::fromUtf8(ZELK_PRIVATE_BUILD_TEXT);
    return version;
}

}  // namespace host
