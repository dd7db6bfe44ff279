#pragma once

// What the seven services of the TCP core link reach outside themselves: the
// status tree (looked up on the main thread, written from the link thread),
// the message log, the developer trace, the hardware settings and the
// neighbour plug-ins' objects (each optional). The driver fills one context
// at start; the tests fill one with plain attributes and recorders.
//
// Threads: built and filled on the main thread before the link thread runs;
// the link thread only reads the fields and calls the writers and posters.
// The status look-ups and the bindings check that they run on the thread
// that built the context (a zelk::ThreadOwner).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coredriver/CoreStatus.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Service.h"
#include "coredriver/Words.h"
#include "zelk/Attribute.h"
#include "zelk/ThreadOwnership.h"

namespace events {
class DataEvent;
}
namespace network {
class NetworkAdapter;
}

namespace coredrivertcp {

// How the link thread writes status attributes: asynchronously in the driver
// (the tree then changes on the main thread), directly where the services run
// on the thread that owns the tree (tests).
class StatusWriter {
 public:
  virtual ~StatusWriter() = default;
  virtual void set(zelk::Attribute& attribute, std::int32_t value) = 0;
  virtual void set(zelk::Attribute& attribute, const std::wstring& value) = 0;
  virtual void set(zelk::Attribute& attribute, const zelk::LongArray& value) = 0;
  virtual void set(zelk::Attribute& attribute, const zelk::StringArray& value) = 0;
};

class DirectStatusWriter final : public StatusWriter {
 public:
  void set(zelk::Attribute& attribute, std::int32_t value) override { attribute.setValue(value); }
  void set(zelk::Attribute& attribute, const std::wstring& value) override { attribute.setValue(value); }
  void set(zelk::Attribute& attribute, const zelk::LongArray& value) override { attribute.setValue(value); }
  void set(zelk::Attribute& attribute, const zelk::StringArray& value) override { attribute.setValue(value); }
};

// Through the asynchronous setters: the tree changes on the main thread.
class AsyncStatusWriter final : public StatusWriter {
 public:
  void set(zelk::Attribute& attribute, std::int32_t value) override;
  void set(zelk::Attribute& attribute, const std::wstring& value) override;
  void set(zelk::Attribute& attribute, const zelk::LongArray& value) override;
  void set(zelk::Attribute& attribute, const zelk::StringArray& value) override;
};

// A host route to the core: destination and next hop in host order.
struct HostRoute {
  std::uint32_t destination = 0;
  std::uint32_t nextHop = 0;
  std::uint32_t interfaceIndex = 0;
  std::uint32_t metric = 1;
};

// The address of a dotted text: exactly four parts, each read as a decimal
// number of which the low byte counts; any other text gives 0.0.0.0. Host order.
std::uint32_t parseDottedAddress(const std::wstring& text);

struct LinkSettings {
  std::wstring coreAddressText;
  // Host order; 0 when the text is no address.
  std::uint32_t coreAddress = 0;
  // MainDirectory + "\system\core\Core<DSP configuration>.cor" and "...\core<...>.bcf".
  std::wstring codeFilePath;
  std::wstring setupFilePath;
};

class LinkContext final : public coredriver::ServiceHost {
 public:
  // Type (the message log's codes), category, text; from any thread.
  using Poster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;
  using Trace = std::function<void(const std::wstring&)>;

  // An empty poster drops the messages; an empty trace writes to the debugger output.
  LinkContext(coredriver::StatusLookup lookup, StatusWriter& writer, Poster poster, Trace trace = {});

  // Main thread: a status attribute (zelk::NotFoundException when missing).
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) const;
  // "System Information" / "Core" / name.
  zelk::Attribute& coreStatus(const std::string& name) const;
  StatusWriter& writer() const { return writer_; }
  // A message-log entry of category "Core".
  void post(std::int32_t type, const std::wstring& text) const;
  // Follows "Display Service Changes" (null: off).
  void setTraceChanges(const coredriver::TraceCoreChanges* traceChanges) {
    builder_.check("the core link's context changed off its thread");
    traceChanges_ = traceChanges;
  }

  // The service's status attribute is bound here once (main thread) and
  // written from the link thread.
  void bindServiceAttribute(const coredriver::Service& service);

  void publishState(const coredriver::Service& service, const std::wstring& stateName) override;
  void log(LogType type, const std::wstring& text) override;
  void trace(const std::wstring& text) override;
  bool traceChanges() const override;

  LinkSettings settings;
  // The link's word image and the ring the driver's table feeds it by (the
  // parameter service's); null until the driver has laid the words out.
  std::unique_ptr<coredriver::LinkWords> words;
  // The core root's meter status "MeterValue"; null without the core.
  zelk::Attribute* meterValue = nullptr;
  // "Q47DataSend" of "Events"; null without it.
  events::DataEvent* q47Send = nullptr;
  // Fires "Q47DataReceive" with the bytes (asynchronously); empty without "Events".
  std::function<void(const std::vector<std::uint8_t>&)> fireQ47Receive;
  // The adapter named "CoreAdapter"; null when there is none.
  network::NetworkAdapter* coreAdapter = nullptr;
  // The system's IPv4 addresses (host order), in table order.
  std::function<std::vector<std::uint32_t>()> localAddresses;
  // Adds a route; its result is not looked at.
  std::function<void(const HostRoute&)> addRoute;

 private:
  zelk::ThreadOwner builder_;
  coredriver::StatusLookup lookup_;
  StatusWriter& writer_;
  Poster poster_;
  Trace trace_;
  const coredriver::TraceCoreChanges* traceChanges_ = nullptr;
  std::vector<std::pair<const coredriver::Service*, zelk::Attribute*>> serviceAttributes_;
};

}  // namespace coredrivertcp
