#include "LumnetLibraryImpl.h"

#include <chrono>
#include <cstdlib>
#include <random>

#include "Trace.h"
#include "lumnet/Builders.h"
#include "platform/text.h"

namespace lumnetlibrary {

namespace {

std::mutex singletonMutex;
LumnetLibraryImpl* singleton = nullptr;

// How long stop lets the last writes (Goodbye) go out before it ends the thread.
constexpr auto kStopGrace = std::chrono::seconds(2);

}  // namespace

LumnetSettings LumnetSettings::fromEnvironment()
{
    LumnetSettings settings;
    if (const char* scale = std::getenv("ZELK_LUMNET_TIME_SCALE")) {
        settings.timeScale = static_cast<std::uint32_t>(std::max(1L, std::strtol(scale, nullptr, 10)));
    }
    if (const char* maxNodes = std::getenv("ZELK_LUMNET_MAX_NODES")) {
        settings.maxNodes = static_cast<std::size_t>(std::max(1L, std::strtol(maxNodes, nullptr, 10)));
    }
    return settings;
}

LumnetLibraryImpl::LumnetLibraryImpl(const LumnetSettings& settings)
    : clock_(io_, settings.timeScale),
      transport_(io_),
      serialNumber_(16, 0),
      context_{ownAddress_, networkInfo_, serialNumber_, clock_, transport_},
      nodes_(context_, *this, settings.maxNodes),
      marker_(io_),
      recall_(transport_.datagrams(), ownAddress_, marker_),
      eventLog_(handler_),
      provider_(handler_, nodes_, ownAddress_, marker_),
      consumer_(handler_, nodes_, ownAddress_, marker_)
{
}

LumnetLibraryImpl::~LumnetLibraryImpl() { stop(); }

void LumnetLibraryImpl::start(std::uint16_t deviceAddress, bool dhcpEnabled, const std::uint8_t* macAddress,
                              const std::wstring& ipAddress, const std::wstring& subnetMask,
                              const std::wstring& gateway, const std::wstring& serialNumber)
{
    if (isStarted()) {
        errorHandling_.report(L"Lumnet library is started already. Do not call start twice!");
        return;
    }
    if (thread_) {
        // The previous thread ended on its own; collect it first.
        stop();
    }
    ownAddress_ = LumnetAddressImpl(deviceAddress);
    networkInfo_ = NetworkInfo{};
    if (macAddress != nullptr) {
        std::copy_n(macAddress, 6, networkInfo_.mac);
    }
    networkInfo_.dhcp = dhcpEnabled;
    networkInfo_.ipAddress = parseDottedAddress(ipAddress).value_or(0);
    networkInfo_.subnetMask = parseDottedAddress(subnetMask).value_or(0);
    networkInfo_.gateway = parseDottedAddress(gateway).value_or(0);
    localAddress_ = plat::narrowLow8(ipAddress);
    serialNumber_.assign(16, 0);
    for (std::size_t i = 0; i < serialNumber.size() && i < 16; ++i) {
        serialNumber_[i] = static_cast<std::uint8_t>(serialNumber[i] & 0xFF);
    }

    std::unique_lock lock(mutex_);
    runState_ = RunState::starting;
    const std::uint64_t generation = ++generation_;
    thread_ = std::make_unique<std::thread>([this, generation] { networkThread(generation); });
    changed_.wait(lock, [this] { return runState_ != RunState::starting; });
}

void LumnetLibraryImpl::networkThread(std::uint64_t generation)
{
    auto finish = [this](RunState state) {
        std::lock_guard lock(mutex_);
        runState_ = state;
        changed_.notify_all();
    };
    try {
        marker_.set();
        resetSequenceCounter();
        std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        const auto session = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 32767)(random));
        nodes_.start(localAddress_, session);
    } catch (const std::exception& error) {
        errorHandling_.report(plat::fromUtf8(error.what()));
        nodes_.dropAllNodes();
        marker_.clear();
        finish(RunState::ended);
        return;
    }
    finish(RunState::running);
    try {
        io_.run();
    } catch (const std::exception& error) {
        errorHandling_.report(plat::fromUtf8(error.what()));
    }
    io_.restart();
    nodes_.dropAllNodes();
    marker_.clear();
    (void)generation;
    finish(RunState::ended);
}

void LumnetLibraryImpl::stop()
{
    if (thread_) {
        std::unique_lock lock(mutex_);
        if (runState_ == RunState::running) {
            const std::uint64_t generation = generation_;
            boost::asio::post(io_, [this, generation] {
                if (generation == generation_) {
                    nodes_.stop();
                    marker_.clear();
                }
            });
            // A peer that reads nothing must not hold the stop for ever.
            if (!changed_.wait_for(lock, kStopGrace, [this] { return runState_ == RunState::ended; })) {
                io_.stop();
            }
        }
        lock.unlock();
        thread_->join();
        thread_.reset();
        io_.restart();
    }
    std::lock_guard lock(mutex_);
    runState_ = RunState::idle;
}

bool LumnetLibraryImpl::isStarted()
{
    std::lock_guard lock(mutex_);
    return runState_ == RunState::running;
}

void LumnetLibraryImpl::release()
{
    std::lock_guard lock(singletonMutex);
    if (--references_ == 0) {
        if (singleton == this) {
            singleton = nullptr;
        }
        delete this;
    }
}

}  // namespace lumnetlibrary

extern "C" lumnetlibrary::LumnetLibrary** GetLumnetLibrary(lumnetlibrary::LumnetLibrary** library)
{
    using namespace lumnetlibrary;
    std::lock_guard lock(singletonMutex);
    if (singleton == nullptr) {
        singleton = new LumnetLibraryImpl(LumnetSettings::fromEnvironment());
    }
    singleton->addReference();
    if (library != nullptr) {
        *library = singleton;
    }
    return library;
}
