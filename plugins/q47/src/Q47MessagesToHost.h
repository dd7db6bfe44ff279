#pragma once

// The frames a module sends, as messages: each kind of reply is a class that
// hands itself to its own operation of the listener interface.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace q47 {

class Q47ModTypeMessageToHost;
class Q47FwVerMessageToHost;
class Q47StatusMessageToHost;
class Q47CommandMessageToHost;
class Q47FumbleMessageToHost;
class Q47WellnessMessageToHost;
class Q47ErrorMessageToHost;

// What the hub and the stage boxes hear of the modules; every operation does
// nothing unless overridden.
class Q47MessageToHostEvents {
 public:
  virtual void onModType(const Q47ModTypeMessageToHost&) {}
  virtual void onFwVer(const Q47FwVerMessageToHost&) {}
  virtual void onStatus(const Q47StatusMessageToHost&) {}
  virtual void onCommand(const Q47CommandMessageToHost&) {}
  virtual void onFumble(const Q47FumbleMessageToHost&) {}
  virtual void onWellness(const Q47WellnessMessageToHost&) {}
  virtual void onError(const Q47ErrorMessageToHost&) {}

 protected:
  ~Q47MessageToHostEvents() = default;
};

class Q47MessageToHostBase {
 public:
  explicit Q47MessageToHostBase(std::uint8_t module) : module_(module) {}
  virtual ~Q47MessageToHostBase() = default;
  std::uint8_t module() const { return module_; }
  virtual void dispatch(Q47MessageToHostEvents& listener) const = 0;

 private:
  std::uint8_t module_;
};

class Q47ModTypeMessageToHost final : public Q47MessageToHostBase {
 public:
  Q47ModTypeMessageToHost(std::uint8_t module, std::uint8_t moduleType)
      : Q47MessageToHostBase(module), moduleType_(moduleType) {}
  std::uint8_t moduleType() const { return moduleType_; }
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onModType(*this); }

 private:
  std::uint8_t moduleType_;
};

class Q47FwVerMessageToHost final : public Q47MessageToHostBase {
 public:
  Q47FwVerMessageToHost(std::uint8_t module, std::uint8_t first, std::uint8_t second);
  std::uint8_t major() const { return major_; }
  std::uint8_t minor() const { return minor_; }
  std::uint8_t build() const { return build_; }
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onFwVer(*this); }

 private:
  std::uint8_t major_, minor_, build_;
};

// A slot's status or command field: the slot and its bytes rebuilt from the
// nibble pairs (none when the pairs were odd or missing).
class Q47DataMessageToHost : public Q47MessageToHostBase {
 public:
  Q47DataMessageToHost(std::uint8_t module, std::span<const std::uint8_t> data);
  std::uint8_t slot() const { return slot_; }
  const std::vector<std::uint8_t>& payload() const { return payload_; }

 private:
  std::uint8_t slot_;
  std::vector<std::uint8_t> payload_;
};

class Q47StatusMessageToHost final : public Q47DataMessageToHost {
 public:
  using Q47DataMessageToHost::Q47DataMessageToHost;
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onStatus(*this); }
};

class Q47CommandMessageToHost final : public Q47DataMessageToHost {
 public:
  using Q47DataMessageToHost::Q47DataMessageToHost;
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onCommand(*this); }
};

class Q47FumbleMessageToHost final : public Q47MessageToHostBase {
 public:
  Q47FumbleMessageToHost(std::uint8_t module, std::uint8_t flags) : Q47MessageToHostBase(module), flags_(flags) {}
  std::uint8_t slot() const { return flags_ & 0x0F; }
  bool firstSlotFlag() const { return (flags_ & 0x10) != 0; }
  // The slot is usable.
  bool secondSlotFlag() const { return (flags_ & 0x20) != 0; }
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onFumble(*this); }

 private:
  std::uint8_t flags_;
};

class Q47WellnessMessageToHost final : public Q47MessageToHostBase {
 public:
  Q47WellnessMessageToHost(std::uint8_t module, std::uint8_t flags) : Q47MessageToHostBase(module), flags_(flags) {}
  std::uint8_t flags() const { return flags_; }
  bool moduleGone() const { return (flags_ & 0x01) != 0; }
  bool rxOverflow() const { return (flags_ & 0x02) != 0; }
  bool txOverflow() const { return (flags_ & 0x04) != 0; }
  bool bit4() const { return (flags_ & 0x10) != 0; }
  bool rescanSlots() const { return (flags_ & 0x40) != 0; }
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onWellness(*this); }

 private:
  std::uint8_t flags_;
};

class Q47ErrorMessageToHost final : public Q47MessageToHostBase {
 public:
  Q47ErrorMessageToHost(std::uint8_t module, std::uint8_t code);
  std::uint8_t code() const { return code_; }
  const std::wstring& text() const { return text_; }
  void dispatch(Q47MessageToHostEvents& listener) const override { listener.onError(*this); }

 private:
  std::uint8_t code_;
  std::wstring text_;
};

// The text a module's error code stands for; a code the table lacks gives
// "Unknown Error" followed by the code in hex.
std::wstring q47ErrorText(std::uint8_t code);

// The message of a checked frame (command and the data bytes after it), or
// null when the command is unknown or the data count breaks its rule.
std::unique_ptr<Q47MessageToHostBase> makeMessageToHost(std::uint8_t module, std::uint8_t command,
                                                        std::span<const std::uint8_t> data);

}  // namespace q47
