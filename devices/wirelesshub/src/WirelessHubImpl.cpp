// The library object behind GetWirelessMicLibrary.

#include <atomic>
#include <memory>
#include <mutex>

#include "ApplicationController.h"
#include "platform/library.h"
#include "platform/text.h"

namespace {

// The folder of this library's file, where the link libraries lie beside it.
std::string ownFolder()
{
    const std::string path = plat::toUtf8(plat::modulePathOf(reinterpret_cast<const void*>(&GetWirelessMicLibrary)));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class WirelessHubImpl final : public wirelesshublibrary::WirelessHubLibrary {
public:
    explicit WirelessHubImpl(IWirelessHubEvents* events)
        : repository_(std::make_unique<DeviceRepository>()),
          service_(std::make_unique<RepositoryService>(repository_.get())),
          controller_(std::make_unique<ApplicationController>(events, service_.get(), HubOptions{ownFolder(), {}}))
    {
    }
    ~WirelessHubImpl() override
    {
        controller_.reset();
        repository_.reset();
        service_.reset();
    }

    void addReference() { ++references_; }

    void start(std::string adapterName) override
    {
        adapterName_ = adapterName;
        controller_->start(adapterName);
        started_ = true;
    }
    void stop() override
    {
        started_ = false;
        controller_->stop();
    }
    bool isStarted() override { return started_; }
    void release() override;
    void identify(std::string deviceKey, std::int32_t channel, std::int32_t value) override
    {
        controller_->identify(deviceKey, channel, value);
    }
    void setChannelValue(std::string deviceKey, std::int32_t channel, std::int32_t value) override
    {
        controller_->setChannelValue(deviceKey, channel, value);
    }
    void setOutputLevel(std::string deviceKey, std::int32_t channel, std::int32_t value) override
    {
        controller_->setOutputLevel(deviceKey, channel, value);
    }
    void runUnitTest(std::int32_t testIndex, std::int32_t& result) override
    {
        controller_->runUnitTest(testIndex, result);
    }

private:
    std::atomic<std::int32_t> references_{1};
    std::atomic<bool> started_{false};
    std::unique_ptr<DeviceRepository> repository_;
    std::unique_ptr<RepositoryService> service_;
    std::unique_ptr<ApplicationController> controller_;
    std::string adapterName_;
};

std::mutex singletonLock;
WirelessHubImpl* singleton = nullptr;

void WirelessHubImpl::release()
{
    std::lock_guard guard(singletonLock);
    if (--references_ > 0)
        return;
    singleton = nullptr;
    delete this;
}

}  // namespace

extern "C" void GetWirelessMicLibrary(wirelesshublibrary::WirelessHubLibrary** out, IWirelessHubEvents* events)
{
    std::lock_guard guard(singletonLock);
    if (!singleton)
        singleton = new WirelessHubImpl(events);
    else
        singleton->addReference();
    if (out)
        *out = singleton;
}
