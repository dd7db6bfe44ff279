#pragma once

// The messages and values a node builds: discovery answers, keep-alive
// arithmetic, set-address, value set/get, attribute and list queries and
// replies, subscriptions, event-log subscriptions and texts, recall. Each
// returns a ready message; sending it is the node's business.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lumnet/Messages.h"
#include "platform/api.h"

namespace lumnetlibrary {

// ---- Discovery, keep-alive, addressing --------------------------------------

inline constexpr std::uint16_t kKeepAlivePeriod = 10000;
inline constexpr std::uint32_t kSupervisionMs = 12000;
inline constexpr std::uint16_t kMinimumKeepAliveInterval = 250;

// The destination that addresses every device.
ZELK_EXPORT LumnetAddressImpl allDevices();

// The query sent to every device: from the own address, keep-alive 10000.
ZELK_EXPORT DiscoInfo makeDiscoQuery(const LumnetAddress& own, const BLOCK& serialNumber, const NetworkInfo& info);
// The answer to a query: flag 0x0004, to the querying node's source address.
ZELK_EXPORT DiscoInfo makeDiscoReply(const LumnetAddress& own, const LumnetAddress& querySource,
                                     const BLOCK& serialNumber, const NetworkInfo& info);
// The library's own session number and the flag mask 0x012F.
ZELK_EXPORT Hello makeHello(const LumnetAddress& own, const LumnetAddress& remote, std::uint16_t sessionNumber);

// Keep-alive interval for a period: period − 500, at least 250.
ZELK_EXPORT std::uint16_t keepAliveInterval(std::uint16_t period);
// Adopting a period while the current interval is the one given: nothing when
// the period equals the current interval, else the new interval (the caller
// restarts a running keep-alive timer with it). A running supervision timer is
// restarted with kSupervisionMs in either case.
ZELK_EXPORT std::optional<std::uint16_t> adoptKeepAlivePeriod(std::uint16_t currentInterval, std::uint16_t period);

// A dotted IPv4 text ("192.168.1.10") as a number whose most significant byte
// is the first part; nothing unless it is four decimal parts of 0 to 255.
ZELK_EXPORT std::optional<std::uint32_t> parseDottedAddress(const std::wstring& text);
// All zero but the DHCP flag: tells a device to take its address by DHCP.
ZELK_EXPORT NetworkInfo dhcpNetworkInfo();
// The recorded record with DHCP off and the three addresses replaced; nothing
// when one of the texts is not a dotted address.
ZELK_EXPORT std::optional<NetworkInfo> manualNetworkInfo(const NetworkInfo& recorded, const std::wstring& ipAddress,
                                                         const std::wstring& subnetMask, const std::wstring& gateway);
ZELK_EXPORT SetAddress makeSetAddress(const LumnetAddress& own, const LumnetAddress& remote,
                                      const BLOCK& remoteSerialNumber, std::uint16_t newDeviceNumber,
                                      const NetworkInfo& info);

// ---- State-variable values ------------------------------------------------

// One typed entry; a code that does not fit the value gives an empty list.
ZELK_EXPORT MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination,
                                    std::uint16_t stateVariable, std::uint8_t code, std::int32_t value);
ZELK_EXPORT MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination,
                                    std::uint16_t stateVariable, std::uint8_t code, double value);
ZELK_EXPORT MultiSVSet makeSetValue(const LumnetAddress& source, const LumnetAddress& destination,
                                    std::uint16_t stateVariable, std::uint8_t code, const std::wstring& value);
ZELK_EXPORT MultiSVGet makeGetValues(const LumnetAddress& own, const LumnetAddress& destination,
                                     const std::vector<std::uint16_t>& stateVariables);
// From the given source to the node's remote address; same code rule.
ZELK_EXPORT MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                                      std::uint16_t stateVariable, std::uint8_t code,
                                                      std::int32_t value);
ZELK_EXPORT MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                                      std::uint16_t stateVariable, std::uint8_t code, double value);
ZELK_EXPORT MultiSVGetInformation makeGetValuesAnswer(const LumnetAddress& source, const LumnetAddress& remote,
                                                      std::uint16_t stateVariable, std::uint8_t code,
                                                      const std::wstring& value);

// ---- Attributes and lists ---------------------------------------------------

// The attribute ids 0 to 22.
ZELK_EXPORT GetAttributes makeDeviceAttributeQuery(const LumnetAddress& own, const LumnetAddress& remote);
// The attribute ids 0, 1 and 2.
ZELK_EXPORT GetAttributes makeShortAttributeQuery(const LumnetAddress& own, const LumnetAddress& destination);
// For each state variable the attribute ids 0 to 10.
ZELK_EXPORT MultiSVGetAttributes makeSVAttributeQuery(const LumnetAddress& own, const LumnetAddress& destination,
                                                      const std::vector<std::uint16_t>& stateVariables);
ZELK_EXPORT GetVDList makeVDListQuery(const LumnetAddress& own, const LumnetAddress& destination);
ZELK_EXPORT GetObjectList makeObjectListQuery(const LumnetAddress& own, const LumnetAddress& destination);
ZELK_EXPORT GetSVList makeSVListQuery(const LumnetAddress& own, const LumnetAddress& destination);
// Byte fields 0, a store value of code 9 with the empty string, an empty text.
ZELK_EXPORT DescribeVD makeDescribeQuery(const LumnetAddress& own, const LumnetAddress& destination);
// One VDInfo per pair of the two lists, in order (the shorter list ends it).
ZELK_EXPORT GetVDListInformation makeVDListReply(const LumnetAddress& source, const LumnetAddress& destination,
                                                 const std::vector<std::uint8_t>& virtualDevices,
                                                 const std::vector<std::uint16_t>& classIds);

// The attribute values a device collects for one reply. Owned by one node.
class ZELK_EXPORT PendingAttributes {
public:
    // False (and nothing added) when the code does not fit the value.
    bool add(std::uint16_t id, std::uint8_t code, std::int32_t value);
    bool add(std::uint16_t id, std::uint8_t code, double value);
    bool add(std::uint16_t id, std::uint8_t code, const std::wstring& value);
    bool add(std::uint16_t id, std::uint8_t code, const BLOCK& value);
    bool empty() const { return list_.count() == 0; }
    // The reply holding every pending value, and the list emptied; null when
    // nothing is pending.
    std::unique_ptr<GetAttributesInformation> takeReply(const LumnetAddress& source, const LumnetAddress& remote);

private:
    EntryList list_;
};

// ---- Subscriptions and event log ------------------------------------------

// One SubscriptionInfo per id (type 0, the own address, the same id, value given).
ZELK_EXPORT MultiSVSubscribe makeSubscribe(const LumnetAddress& own, const LumnetAddress& destination,
                                           const std::vector<std::uint16_t>& stateVariables, std::uint16_t value);
ZELK_EXPORT MultiSVUnSubscribe makeUnsubscribe(const LumnetAddress& own, const LumnetAddress& destination,
                                               const std::vector<std::uint16_t>& stateVariables);
// Type 1, value 50, option bits 1 when the flag is set.
ZELK_EXPORT SVSubscribeAll makeSubscribeAll(const LumnetAddress& own, const LumnetAddress& destination, bool flag);
ZELK_EXPORT SVUnSubscribeAll makeUnsubscribeAll(const LumnetAddress& own, const LumnetAddress& destination);
ZELK_EXPORT SubscribeEventLog makeEventLogSubscribe(const LumnetAddress& own, const LumnetAddress& remote);
ZELK_EXPORT UnSubscribeEventLog makeEventLogUnsubscribe(const LumnetAddress& own, const LumnetAddress& remote);
// "Node <source device> reported: <message text>" for each record of level 0, in order.
ZELK_EXPORT std::vector<std::wstring> eventLogTexts(const RequestEventLogInformation& message);

// ---- Recall -----------------------------------------------------------------

// Kind, number, empty text, last byte 0.
ZELK_EXPORT RecallMessage makeRecall(const LumnetAddress& own, const LumnetAddress& destination, std::uint8_t kind,
                                     std::uint16_t number);
// Kind 5 to every device.
ZELK_EXPORT RecallMessage makeVenueRecall(const LumnetAddress& own, std::uint16_t number);

}  // namespace lumnetlibrary
