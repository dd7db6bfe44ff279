/*
 * Loads the two link libraries at run time, passes the client's commands down to them and carries
 * device and channel events back up to the client. Both sinks are bound to this object and to the
 * shared service. Device events change the repository under lock_ and then go to the client;
 * channel reports copy the state under the same lock first. The lock is released before each
 * client call, so a client that calls back in cannot deadlock on it. The static-looking split into
 * report, addTo and removeFrom with a service argument lets the self test drive the same path on
 * its own repository.
 */
#include "ApplicationController.h"

#include <thread>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace {

// Goes to the platform's debug output and not to the client's log, so a library that fails to load
// is not announced to the client.
void trace(const std::string& text) { plat::debugOutput(plat::fromUtf8(text)); }

}  // namespace

ApplicationController::ApplicationController(IWirelessHubEvents* events, RepositoryService* service,
                                             HubOptions options)
    : events_(events), service_(service), options_(std::move(options))
{
    // Both sinks get their targets before any library receives a pointer to them, so an early
    // event already finds somewhere to go.
    shureSink_.bind(events_, service_, this);
    sennheiserSink_.bind(events_, service_, this);
    if (!options_.wait)
        options_.wait = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    // An empty folder gives "./libShureLink.so", which depends on the current working directory.
    const std::string folder = options_.libraryFolder.empty() ? "." : options_.libraryFolder;

    // By absolute path from the hub's own folder, never through a search path.
    shureModule_ = plat::Library::load(plat::fromUtf8(folder + "/libShureLink.so"));
    // A failure is only traced and construction goes on, so one link can work without the other.
    if (!shureModule_) {
        trace("Error: Could not load 'libShureLink.so'\n");
    } else if (auto get = shureModule_.function<void(shurelinklibrary::ShureLinkLibrary**,
                                                     shurelink::IShureLinkEvents*)>("GetShureLinkLibrary")) {
        get(&shure_, &shureSink_);
    } else {
        trace("Error: Could not get function pointer to  getShureLibrary'\n");
    }
    sennheiserModule_ = plat::Library::load(plat::fromUtf8(folder + "/libSennheiserLink.so"));
    if (!sennheiserModule_) {
        trace("Error: Could not load 'libSennheiserLink.so'\n");
    } else if (auto get = sennheiserModule_.function<void(sennheiserlinklibrary::SennheiserLinkLibrary**,
                                                          ISennheiserLinkEvents*)>("GetSennheiserLinkLibrary")) {
        get(&sennheiser_, &sennheiserSink_);
    } else {
        trace("Error: Could not get function pointer to  'getSennheiserLibrary'\n");
    }
}

ApplicationController::~ApplicationController()
{
    // Each link library ends its threads before its code is unloaded.
    if (shure_) {
        // After stop() the flag is already clear, and the library is not stopped a second time.
        if (shureStarted_)
            shure_->stop();
        shureStarted_ = false;
        // release() runs code inside the module, so it has to come before the unload.
        shure_->release();
        shure_ = nullptr;
    }
    shureModule_.unload();
    if (sennheiser_) {
        if (sennheiserStarted_)
            sennheiser_->stop();
        sennheiserStarted_ = false;
        sennheiser_->release();
        sennheiser_ = nullptr;
    }
    sennheiserModule_.unload();
}

void ApplicationController::start(const std::string& adapterName)
{
    if (shure_) {
        shure_->start(adapterName);
        // Set once start() returns, whatever its outcome: the flag means "start was called".
        // Commands ask the library's own isStarted() instead.
        shureStarted_ = true;
    }
    if (sennheiser_) {
        sennheiser_->start(adapterName);
        sennheiserStarted_ = true;
    }
}

void ApplicationController::stop()
{
    if (shure_) {
        // Cleared before the library stops, so once both flags are clear, channel reports that
        // arrive during the shutdown are dropped by report().
        shureStarted_ = false;
        shure_->stop();
    }
    if (sennheiser_) {
        sennheiserStarted_ = false;
        sennheiser_->stop();
    }
}

void ApplicationController::identify(const std::string& deviceKey, std::int32_t channel, std::int32_t value)
{
    // The key is offered to both started libraries without looking up its manufacturer. Shure
    // takes the value and no channel, Sennheiser the channel and no value.
    if (shure_ && shure_->isStarted())
        shure_->identify(deviceKey, value);
    if (sennheiser_ && sennheiser_->isStarted())
        sennheiser_->identify(deviceKey, static_cast<std::uint32_t>(channel));
}

void ApplicationController::setChannelValue(const std::string& deviceKey, std::int32_t channel, std::int32_t value)
{
    if (shure_ && shure_->isStarted())
        shure_->setChannelProperty(deviceKey, channel, value);
}

void ApplicationController::setOutputLevel(const std::string& deviceKey, std::int32_t channel, std::int32_t value)
{
    if (shure_ && shure_->isStarted())
        shure_->setChannelLevel(deviceKey, channel, value);
    if (sennheiser_ && sennheiser_->isStarted())
        sennheiser_->setOutputLevel(deviceKey, static_cast<std::uint32_t>(channel), value);
}

void ApplicationController::reportChannel(int channel, const std::string& deviceKey)
{
    report(*service_, channel, deviceKey);
}

void ApplicationController::report(RepositoryService& service, int channel, const std::string& deviceKey)
{
    // One library is enough: a missing other one must not silence it.
    if (!shureStarted_ && !sennheiserStarted_)
        return;
    // The client gets a pointer to this local copy, which is valid only until channelChanged
    // returns.
    ChannelState state;
    {
        std::lock_guard guard(lock_);
        state = service.channelState(deviceKey, channel);
    }
    if (events_)
        events_->channelChanged(deviceKey, channel, &state);
}

void ApplicationController::deviceAdded(int channelCount, const std::string& deviceKey, const std::string& description,
                                        const std::string& manufacturer, const std::string& model,
                                        const std::string& address)
{
    addTo(*service_, channelCount, deviceKey, description, manufacturer, model, address);
}

void ApplicationController::deviceRemoved(const std::string& deviceKey)
{
    removeFrom(*service_, deviceKey);
}

void ApplicationController::addTo(RepositoryService& service, int channelCount, const std::string& deviceKey,
                                  const std::string& description, const std::string& manufacturer,
                                  const std::string& model, const std::string& address)
{
    {
        std::lock_guard guard(lock_);
        // The model is not stored here; it only travels on to the client.
        service.addDevice(channelCount, deviceKey, description, manufacturer, address);
    }
    if (events_)
        events_->deviceAdded(deviceKey, description, manufacturer, model, address, channelCount);
}

void ApplicationController::removeFrom(RepositoryService& service, const std::string& deviceKey)
{
    // Only a device the client was told of is reported gone, and only once:
    // a receiver that refuses the connection again and again was never added.
    bool removed = false;
    {
        std::lock_guard guard(lock_);
        removed = service.removeDevice(deviceKey);
    }
    if (removed && events_)
        events_->deviceRemoved(deviceKey);
}

void ApplicationController::runUnitTest(std::int32_t testIndex, std::int32_t& result)
{
    if (testIndex != 0) {
        result = -1;
        return;
    }
    // Remains -1 if the test throws; 0 means the test ran, not that it passed.
    result = -1;
    const bool passed = unitTest1();
    result = 0;
    if (events_)
        events_->log(passed ? "Unit Test 1 : passed !" : "Unit Test 1 : failed !");
}

bool ApplicationController::unitTest1()
{
    if (events_)
        events_->log("Unit Test 1 : Create/Delete devices in repository");
    // A repository of its own: the receivers the links found are neither
    // counted nor removed.
    DeviceRepository repository;
    RepositoryService service(&repository);
    const char* keys[] = {"00000001", "00000002", "00000003"};
    // Each key is added twice, directly and through addTo, so the expected count of 3 also
    // requires that a repeated key is not counted again.
    for (int i = 0; i < 3; ++i) {
        service.addDevice(4, keys[i], "Test " + std::to_string(i + 1), "SHURE", "");
        addTo(service, 4, keys[i], "Test" + std::to_string(i + 1), "SHURE", "", "");
    }
    // Two values go straight into the repository and are read back through the service, which
    // shows that both work on the same data. The 9999 on channel 0 of the second device must leave
    // the 1000 on channel 0 of the first untouched.
    repository.setCarrier("00000001", 0, 1000);
    repository.setCarrier("00000001", 1, 2000);
    service.setCarrier("00000001", 2, 3000);
    service.setCarrier("00000001", 3, 4000);
    service.setCarrier("00000002", 0, 9999);
    const std::int32_t a = service.carrier("00000001", 0);
    const std::int32_t b = service.carrier("00000001", 1);
    const std::int32_t c = service.carrier("00000002", 0);
    const int d = service.deviceCount();
    report(service, 0, "00000001");
    // Blocks the calling thread, without lock_ held, between the client's added and removed calls
    // for the test devices.
    options_.wait(std::chrono::milliseconds(1000));
    int counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        removeFrom(service, keys[i]);
        counts[i] = service.deviceCount();
    }
    return a == 1000 && b == 2000 && c == 9999 && d == 3 && counts[0] == 2 && counts[1] == 1 && counts[2] == 0;
}
