#pragma once

// Lumnet addresses: a device number, a virtual device inside it and a 24-bit
// object address inside that. Device 0xFFFF with virtual device 0 and object 0
// addresses every device.

#include <array>
#include <cstdint>

#include "platform/api.h"

namespace lumnetlibrary {

class ZELK_EXPORT LumnetAddress {
public:
    virtual ~LumnetAddress() = default;
    virtual std::uint16_t device() const = 0;
    virtual std::uint8_t virtualDevice() const = 0;
    // The object address in the low 24 bits; the high 8 bits are always 0.
    virtual std::uint32_t object() const = 0;
};

// The address every device answers to.
inline constexpr std::uint16_t kAllDevices = 0xFFFF;

namespace util {

// Value class for keys and copies of an address.
class ZELK_EXPORT LumnetAddressUtil : public LumnetAddress {
public:
    LumnetAddressUtil() = default;
    LumnetAddressUtil(const LumnetAddress& other);  // NOLINT: a copy of any address
    LumnetAddressUtil(const LumnetAddressUtil& other) = default;
    explicit LumnetAddressUtil(std::uint16_t device);
    LumnetAddressUtil& operator=(const LumnetAddressUtil& other) = default;

    std::uint16_t device() const override { return device_; }
    std::uint8_t virtualDevice() const override { return virtualDevice_; }
    std::uint32_t object() const override { return object_; }
    // True when all three parts are equal.
    bool equals(const LumnetAddress& other) const;

private:
    std::uint16_t device_ = 0;
    std::uint8_t virtualDevice_ = 0;
    std::uint32_t object_ = 0;
};

}  // namespace util

// The packed 6-byte form: device number, virtual device, object address as
// three bytes, most significant first.
class ZELK_EXPORT LumnetAddressValue {
public:
    std::uint16_t device() const { return device_; }
    std::uint8_t virtualDevice() const { return virtualDevice_; }
    std::uint32_t object() const;
    void setDevice(std::uint16_t device) { device_ = device; }
    void setVirtualDevice(std::uint8_t virtualDevice) { virtualDevice_ = virtualDevice; }
    // Keeps the low 24 bits.
    void setObject(std::uint32_t object);

private:
    std::uint16_t device_ = 0;
    std::uint8_t virtualDevice_ = 0;
    std::array<std::uint8_t, 3> object_{};
};

class ZELK_EXPORT LumnetAddressImpl : public LumnetAddress {
public:
    LumnetAddressImpl() = default;
    explicit LumnetAddressImpl(std::uint16_t device);
    LumnetAddressImpl(std::uint16_t device, std::uint8_t virtualDevice);
    LumnetAddressImpl(std::uint16_t device, std::uint8_t virtualDevice, std::uint32_t object);
    explicit LumnetAddressImpl(const LumnetAddress& other);
    LumnetAddressImpl(const LumnetAddressImpl& other) = default;
    LumnetAddressImpl& operator=(const LumnetAddressImpl& other) = default;

    std::uint16_t device() const override { return value_.device(); }
    std::uint8_t virtualDevice() const override { return value_.virtualDevice(); }
    std::uint32_t object() const override { return value_.object(); }
    void setDevice(std::uint16_t device) { value_.setDevice(device); }
    void setVirtualDevice(std::uint8_t virtualDevice) { value_.setVirtualDevice(virtualDevice); }
    // Keeps the low 24 bits.
    void setObject(std::uint32_t object) { value_.setObject(object); }

private:
    LumnetAddressValue value_;
};

ZELK_EXPORT bool operator==(const LumnetAddressImpl& a, const LumnetAddressImpl& b);

}  // namespace lumnetlibrary
