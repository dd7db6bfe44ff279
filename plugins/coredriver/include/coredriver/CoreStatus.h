#pragma once

// The health of the core links in the status tree: the SPI link's state, the
// I/O-system links' states, one communication flag per I/O-system address
// (0..6) and the overall core "Status" computed from them. The core driver
// that runs the links owns it and hands it to them.
//
// Threads: init, unsubscribe, the synchronous setters and the overall rule
// run on the main thread; the link threads use the ...Async setters, which
// change the tree through the asynchronous attribute operations. Every
// setter and the overall rule hold the object's lock for their whole run.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "zelk/Attribute.h"

namespace coredriver {

// Finds a status attribute by status category, status parameter and
// attribute name; throws the item tree's NotFoundException when one is missing.
using StatusLookup =
    std::function<zelk::Attribute&(const std::string& category, const std::string& parameter, const std::string& name)>;

class CoreStatus final : public zelk::AttributeEventSink {
 public:
  enum LinkState : std::int32_t { uninitialized = 0, stopped = 1, started = 2, failed = 3 };
  static constexpr std::size_t kAddresses = 7;

  CoreStatus() = default;
  ~CoreStatus();

  // "Uninitialized", "Stopped", "Started", "Failed"; "Uninitialized" for any other value.
  static const wchar_t* stateText(std::int32_t state);

  // Binds the attributes, writes their initial values, then watches the
  // four attributes the overall rule reads.
  void init(const StatusLookup& lookup);
  void unsubscribe();

  // Writes "SPI Communication" only when the state differs from the last one.
  void setSpiState(std::int32_t state);
  void setSpiStateAsync(std::int32_t state);
  std::int32_t spiState() const;
  // The flag is kept only while the SPI link is started (else 0); the whole
  // array is written. An address outside 0..6 is ignored.
  void setQ47Communication(std::int32_t address, std::int32_t value);
  void setQ47CommunicationAsync(std::int32_t address, std::int32_t value);
  // Address 0 is the local rack: "Q47Int Communication", "Q47Service" and
  // "Q47BackService"; any other address writes "Q47Ext Communication".
  void setQ47LinkState(std::int32_t address, std::int32_t state);
  void setQ47LinkStateAsync(std::int32_t address, std::int32_t state);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct Bound {
    zelk::Attribute* status = nullptr;
    zelk::Attribute* spi = nullptr;
    zelk::Attribute* q47 = nullptr;
    zelk::Attribute* q47Int = nullptr;
    zelk::Attribute* q47Service = nullptr;
    zelk::Attribute* q47BackService = nullptr;
    zelk::Attribute* q47Ext = nullptr;
  };
  bool setSpi(std::int32_t state);
  bool storeFlag(std::int32_t address, std::int32_t value);
  zelk::LongArray flags() const;
  void computeStatus();

  mutable std::recursive_mutex lock_;
  std::int32_t spiState_ = uninitialized;
  std::array<std::int32_t, kAddresses> communication_{};
  Bound bound_;
  bool subscribed_ = false;
};

}  // namespace coredriver
