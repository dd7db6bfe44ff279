#pragma once

// The configuration "\system\network\network.xml" below the main folder:
// the predefined adapters by PCI location and the switches.

#include <string>

#include "NetworkImpl.h"

namespace xml {
class Xml;
}

namespace network {

// Errors are posted (SYSERROR, "Network") and end the reading; what was read
// before the error is kept.
NetworkConfiguration readConfiguration(xml::Xml& xml, const std::wstring& mainDirectory, const MessagePoster& post);

}  // namespace network
