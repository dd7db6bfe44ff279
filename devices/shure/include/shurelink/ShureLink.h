#pragma once

// The library ShureLink (lib/libShureLink.so): finds Shure wireless receivers
// on one network adapter, keeps an ACN session with each and reports their
// properties to the event sink (shurelink/ShureLinkEvents.h). Its one export,
// GetShureLinkLibrary, hands out a reference-counted singleton; the sink of
// the first call is the one that hears everything. Loaded by WirelessHub.
//
// Texts are narrow and passed by value. No operation reports an error.

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/api.h"
#include "shurelink/ShureLinkEvents.h"

namespace shurelinklibrary {

// Called from one user thread at a time.
class ZELK_EXPORT ShureLinkLibrary {
public:
    // Starts the link on the Linux interface of that name (its first IPv4
    // address). A second start does nothing until stop, also after a failed
    // one (no such interface, or no address on it).
    virtual void start(std::string adapterName) = 0;
    // Ends and joins the link's threads; after a successful start the sink's
    // onLog hears "PROT : Shutting down ShureLink" and "PROT : ShureLink shut down".
    virtual void stop() = 0;
    virtual bool isStarted() = 0;
    // Drops one reference; the last one stops a running link and deletes
    // the object.
    virtual void release() = 0;
    // The device table, one line per device; nothing without a link.
    virtual void dumpStatus(std::ostream* out) = 0;
    // Writes the low byte of value to property 0x2000104 of the channel.
    // Only while started; a CID text no receiver has sends nothing.
    virtual void setChannelProperty(std::string cid, std::int32_t channel, std::int32_t value) = 0;
    // Writes the low byte of value to property 0x2000102 of the channel.
    virtual void setChannelLevel(std::string cid, std::int32_t channel, std::int32_t value) = 0;
    // Writes the low byte of value to the device property 0x1000021.
    virtual void identify(std::string cid, std::int32_t value) = 0;
    virtual ~ShureLinkLibrary() = default;
};

}  // namespace shurelinklibrary

// Stores the singleton in *out (made on the first call with events as its
// sink; later calls add a reference and ignore their events argument).
extern "C" ZELK_EXPORT void GetShureLinkLibrary(shurelinklibrary::ShureLinkLibrary** out,
                                                shurelink::IShureLinkEvents* events);
using GetShureLinkLibraryFunction = void (*)(shurelinklibrary::ShureLinkLibrary**, shurelink::IShureLinkEvents*);
