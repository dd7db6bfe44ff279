#include "lumnet/Address.h"

namespace lumnetlibrary {

namespace util {

LumnetAddressUtil::LumnetAddressUtil(const LumnetAddress& other)
    : device_(other.device()), virtualDevice_(other.virtualDevice()), object_(other.object())
{
}

LumnetAddressUtil::LumnetAddressUtil(std::uint16_t device) : device_(device) {}

bool LumnetAddressUtil::equals(const LumnetAddress& other) const
{
    return device_ == other.device() && virtualDevice_ == other.virtualDevice() && object_ == other.object();
}

}  // namespace util

std::uint32_t LumnetAddressValue::object() const
{
    return (std::uint32_t{object_[0]} << 16) | (std::uint32_t{object_[1]} << 8) | object_[2];
}

void LumnetAddressValue::setObject(std::uint32_t object)
{
    object_[0] = static_cast<std::uint8_t>(object >> 16);
    object_[1] = static_cast<std::uint8_t>(object >> 8);
    object_[2] = static_cast<std::uint8_t>(object);
}

LumnetAddressImpl::LumnetAddressImpl(std::uint16_t device) : LumnetAddressImpl(device, 0, 0) {}

LumnetAddressImpl::LumnetAddressImpl(std::uint16_t device, std::uint8_t virtualDevice)
    : LumnetAddressImpl(device, virtualDevice, 0)
{
}

LumnetAddressImpl::LumnetAddressImpl(std::uint16_t device, std::uint8_t virtualDevice, std::uint32_t object)
{
    value_.setDevice(device);
    value_.setVirtualDevice(virtualDevice);
    value_.setObject(object);
}

LumnetAddressImpl::LumnetAddressImpl(const LumnetAddress& other)
    : LumnetAddressImpl(other.device(), other.virtualDevice(), other.object())
{
}

bool operator==(const LumnetAddressImpl& a, const LumnetAddressImpl& b)
{
    return a.device() == b.device() && a.virtualDevice() == b.virtualDevice() && a.object() == b.object();
}

}  // namespace lumnetlibrary
