// The library object behind GetShureLinkLibrary and the set requests of its
// setters.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/debug_output.h"
#include "shurelink/ShureLink.h"
#include "shurelink/ShureLinkController.h"

namespace shurelink {

DmpAddressEncoder::DmpAddressEncoder(ShureLinkController* controller, IShureLinkEvents* sink)
    : controller_(controller), sink_(sink)
{
    fillModelTable(models_);
}

void DmpAddressEncoder::setChannelProperty(const acn::Cid& cid, std::int32_t channel, std::int32_t value)
{
    controller_->postSetRequest(cid, channelAddress(kChannelProperty, channel), static_cast<std::uint8_t>(value));
}

void DmpAddressEncoder::setChannelLevel(const acn::Cid& cid, std::int32_t channel, std::int32_t value)
{
    controller_->postSetRequest(cid, channelAddress(kChannelLevel, channel), static_cast<std::uint8_t>(value));
}

void DmpAddressEncoder::identify(const acn::Cid& cid, std::int32_t value)
{
    controller_->postSetRequest(cid, kIdentify, static_cast<std::uint8_t>(value));
}

namespace {

class ShureLinkImpl final : public shurelinklibrary::ShureLinkLibrary {
public:
    explicit ShureLinkImpl(IShureLinkEvents* sink) : sink_(sink) {}

    void addReference() { ++references_; }

    void start(std::string adapterName) override
    {
        if (controller_)
            return;
        controller_ = std::make_unique<ShureLinkController>(sink_, std::move(adapterName));
        plat::debugOutput(L"xxx ShureLinkImpl::start\n");
        controller_->setRunning(true);
        if (controller_->start())
            started_ = true;
    }

    void stop() override
    {
        if (controller_) {
            controller_->shutdown();
            controller_.reset();
        }
        started_ = false;
    }

    bool isStarted() override { return started_; }

    void release() override;

    void dumpStatus(std::ostream* out) override
    {
        if (controller_ && out)
            controller_->dumpStatus(*out);
    }

    void setChannelProperty(std::string cid, std::int32_t channel, std::int32_t value) override
    {
        if (const auto device = deviceCid(cid))
            controller_->encoder().setChannelProperty(*device, channel, value);
    }

    void setChannelLevel(std::string cid, std::int32_t channel, std::int32_t value) override
    {
        if (const auto device = deviceCid(cid))
            controller_->encoder().setChannelLevel(*device, channel, value);
    }

    void identify(std::string cid, std::int32_t value) override
    {
        if (const auto device = deviceCid(cid))
            controller_->encoder().identify(*device, value);
    }

private:
    // Only while started. A text that can't be read whole keeps the bytes
    // read so far; no receiver has such a CID, so the request is dropped.
    std::optional<acn::Cid> deviceCid(const std::string& text) const
    {
        if (!started_ || !controller_)
            return std::nullopt;
        acn::Cid cid;
        acn::cidFromText(text.c_str(), cid);
        return cid;
    }

    std::atomic<std::int32_t> references_{1};
    std::atomic<bool> started_{false};
    IShureLinkEvents* sink_;
    std::unique_ptr<ShureLinkController> controller_;
};

std::mutex singletonLock;
ShureLinkImpl* singleton = nullptr;

void ShureLinkImpl::release()
{
    std::lock_guard guard(singletonLock);
    if (--references_ > 0)
        return;
    // A link still running is stopped before the object goes.
    stop();
    singleton = nullptr;
    delete this;
}

}  // namespace
}  // namespace shurelink

extern "C" void GetShureLinkLibrary(shurelinklibrary::ShureLinkLibrary** out, shurelink::IShureLinkEvents* events)
{
    using shurelink::singleton;
    std::lock_guard guard(shurelink::singletonLock);
    if (!singleton)
        singleton = new shurelink::ShureLinkImpl(events);
    else
        singleton->addReference();
    if (out)
        *out = singleton;
}
