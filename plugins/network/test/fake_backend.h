/*
 * Answers the plug-in's reads from maps keyed by interface index and keeps what it is told to
 * write. An accepted list write also replaces the map's entry, so a later read returns it, while
 * temporary adds and deletes return a scripted code and leave the maps alone. A change travels in
 * two parts: flags under the mutex say what changed, and the eventfd wakes whoever waits on it.
 * The helpers at the end build links and address pairs for the scripts.
 */
#pragma once

// A scripted system for the tests: interfaces, addresses and gateways held
// in memory, every write recorded, and a descriptor the test makes readable
// to report a change.

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Backend.h"

namespace network::test {

class FakeBackend final : public AdapterBackend {
 public:
  // Non-blocking, so that readChanges() returns at once when nothing has been reported.
  FakeBackend() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~FakeBackend() override { close(fd_); }

  std::vector<LinkInfo> linkList;
  // Reads use operator[], so an index that was never scripted gives an empty list and not a
  // failure.
  std::map<std::uint32_t, std::vector<IPConfigurationPair>> addressMap;
  std::map<std::uint32_t, std::vector<IPv4Address>> gatewayMap;
  std::map<std::uint32_t, bool> dhcp;
  // The link list is outside this switch: links() still answers when it is false.
  bool reachable = true;       // false: every read fails
  // Applies to the two whole-list writes. The temporary calls follow addResult and deleteResult
  // instead.
  bool refuseWrites = false;   // writes fail
  std::int32_t addResult = kResultOk;
  std::int32_t deleteResult = kResultOk;

  std::vector<std::vector<IPConfigurationPair>> addressWrites;
  std::vector<std::vector<IPv4Address>> gatewayWrites;
  std::vector<std::wstring> temporaryAdds;
  std::vector<std::wstring> temporaryDeletes;
  std::vector<std::vector<std::wstring>> dhcpRuns;

  // Flags are joined and not replaced, so reports made before a read add up: (true, false)
  // followed by (false, true) is read as both.
  void reportChange(bool addresses, bool routes) {
    {
      std::lock_guard lock(mutex_);
      pending_.addresses = pending_.addresses || addresses;
      pending_.routes = pending_.routes || routes;
    }
    // An eventfd takes an 8-byte count. It is written after the flags are set, so a reader that
    // wakes up finds them.
    const std::uint64_t one = 1;
    (void)!write(fd_, &one, sizeof one);
  }
  std::size_t dhcpRunCount() {
    std::lock_guard lock(mutex_);
    return dhcpRuns.size();
  }

  std::vector<LinkInfo> links() override { return linkList; }
  std::optional<std::vector<IPConfigurationPair>> addresses(std::uint32_t index) override {
    if (!reachable) {
      return std::nullopt;
    }
    return addressMap[index];
  }
  std::optional<std::vector<IPv4Address>> gateways(std::uint32_t index) override {
    if (!reachable) {
      return std::nullopt;
    }
    return gatewayMap[index];
  }
  std::optional<bool> dhcpEnabled(std::uint32_t index) override {
    if (!reachable) {
      return std::nullopt;
    }
    return dhcp[index];
  }
  // The list is recorded before the refusal is decided, so a test can see an attempt that failed.
  bool setAddresses(std::uint32_t index, const std::vector<IPConfigurationPair>& list) override {
    std::lock_guard lock(mutex_);
    addressWrites.push_back(list);
    if (!refuseWrites) {
      addressMap[index] = list;
    }
    return !refuseWrites;
  }
  bool setGateways(std::uint32_t index, const std::vector<IPv4Address>& list) override {
    gatewayWrites.push_back(list);
    if (!refuseWrites) {
      gatewayMap[index] = list;
    }
    return !refuseWrites;
  }
  std::int32_t addAddress(std::uint32_t, const IPv4Address& address, const IPv4Address&) override {
    temporaryAdds.push_back(address.text);
    return addResult;
  }
  std::int32_t deleteAddress(std::uint32_t, const IPv4Address& address, const IPv4Address&) override {
    temporaryDeletes.push_back(address.text);
    return deleteResult;
  }
  std::int32_t runDhcpClient(const std::vector<std::wstring>& arguments) override {
    std::lock_guard lock(mutex_);
    dhcpRuns.push_back(arguments);
    return 0;
  }
  int changeDescriptor() override { return fd_; }
  // One read resets the eventfd however many reports were written to it. It comes before the flags
  // are taken: a report that falls between the two steps leaves the descriptor readable, which
  // costs an extra wake-up with no flags but loses no change.
  Changes readChanges() override {
    std::uint64_t count = 0;
    (void)!read(fd_, &count, sizeof count);
    std::lock_guard lock(mutex_);
    const Changes seen = pending_;
    pending_ = {};
    return seen;
  }

 private:
  int fd_;
  std::mutex mutex_;
  Changes pending_;
};

// Every link gets the same MAC address and driver text, so tests tell links apart by index and
// name.
inline LinkInfo ethernet(std::uint32_t index, const std::string& name, std::int32_t bus = 0, std::int32_t device = 0,
                         std::int32_t function = 0) {
  LinkInfo link;
  link.index = index;
  link.name = name;
  link.ethernet = true;
  link.hasDevice = true;
  link.description = L"e1000e";
  link.macText = L"00:1A:2B:3C:4D:5E";
  link.bus = bus;
  link.device = device;
  link.function = function;
  return link;
}

inline IPConfigurationPair pair(const wchar_t* address, const wchar_t* mask) {
  return {IPv4Address(address), IPv4Address(mask)};
}

}  // namespace network::test
