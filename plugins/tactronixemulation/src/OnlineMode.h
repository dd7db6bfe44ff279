#pragma once

// Online mode of the PC edition: a write of 1 to "Request Mode Change" of
// "Offline Editor" / "Status" adds "IP Address" with the mask 255.255.255.0
// to the PC's adapter in the console's network (going online, "Mode" 1) or
// removes it from every adapter that has it (going offline, "Mode" 0); the
// request is set back to 0 either way. An address that is not a plain dotted
// IPv4 address (four numbers of 0 to 255) is refused with an error message
// and never written to the adapter. With several enabled adapters the one
// the network configuration names "CoreAdapter" is used. At the end an
// online PC removes its address.
//
// Main thread only; the adapter operations run inside the notification.

#include <functional>
#include <string>

#include "zelk/Attribute.h"

namespace network {
class Network;
class NetworkAdapter;
}  // namespace network
namespace status {
class Status;
}

namespace tactronixemulation {

// Takes the text of each error (an ERROR of the category "Virtual KE").
using ErrorReporter = std::function<void(const std::wstring&)>;

class OnlineMode final : public zelk::AttributeEventSink {
 public:
  static constexpr wchar_t kNoAdapter[] = L"No enabled network adapter found or cable disconnected.";
  static constexpr wchar_t kMask[] = L"255.255.255.0";

  // zelk::NotFoundException when a status attribute is missing.
  OnlineMode(status::Status& status, network::Network& network, ErrorReporter reportError);
  ~OnlineMode();
  OnlineMode(const OnlineMode&) = delete;
  OnlineMode& operator=(const OnlineMode&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void requested();
  void goOnline(const std::wstring& address);
  // True when every removal succeeded.
  bool goOffline(const std::wstring& address);
  network::NetworkAdapter* consoleAdapter();

  zelk::Attribute& request_;
  zelk::Attribute& mode_;
  zelk::Attribute& address_;
  network::Network& network_;
  ErrorReporter reportError_;
  // The address added when going online: the one removed at the end.
  std::wstring added_;
};

}  // namespace tactronixemulation
