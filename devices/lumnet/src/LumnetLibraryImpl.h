#pragma once

// The library object: one per process, reference-counted, created by the
// export GetLumnetLibrary. Owns the network thread, its I/O service and every
// part of the protocol machinery.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "AsioTransport.h"
#include "Services.h"

namespace lumnetlibrary {

// Settings read from the environment when the library is made:
// ZELK_LUMNET_TIME_SCALE divides every protocol period (tests, simulation),
// ZELK_LUMNET_MAX_NODES bounds the node table.
struct LumnetSettings {
    std::uint32_t timeScale = 1;
    std::size_t maxNodes = 256;
    static LumnetSettings fromEnvironment();
};

class LumnetLibraryImpl final : public LumnetLibrary, private NodeReports {
public:
    explicit LumnetLibraryImpl(const LumnetSettings& settings);
    ~LumnetLibraryImpl() override;

    void start(std::uint16_t deviceAddress, bool dhcpEnabled, const std::uint8_t* macAddress,
               const std::wstring& ipAddress, const std::wstring& subnetMask, const std::wstring& gateway,
               const std::wstring& serialNumber) override;
    void stop() override;
    bool isStarted() override;
    void release() override;
    Recall& recall() override { return recall_; }
    EventLog& eventLog() override { return eventLog_; }
    Provider& provider() override { return provider_.provider(); }
    Consumer& consumer() override { return consumer_.consumer(); }
    ErrorHandling& errorHandling() override { return errorHandling_; }

    void addReference() { ++references_; }

private:
    enum class RunState { idle, starting, running, ended };

    void networkThread(std::uint64_t generation);
    void postNodeEvent(NodeEvent event, std::uint16_t device) override { handler_.postNodeEvent(event, device); }
    void postMessage(ReceivedBytes message) override { handler_.postMessage(message); }

    std::atomic<std::int32_t> references_{0};
    std::unique_ptr<std::thread> thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    RunState runState_ = RunState::idle;
    std::uint64_t generation_ = 0;

    boost::asio::io_context io_;
    AsioClock clock_;
    AsioTransport transport_;
    BLOCK serialNumber_;
    LumnetAddressImpl ownAddress_;
    NetworkInfo networkInfo_;
    MessageHandler handler_;
    NodeContext context_;
    Nodes nodes_;
    std::string localAddress_;
    NetworkThreadMarker marker_;
    RecallImpl recall_;
    EventLogImpl eventLog_;
    ProviderImpl provider_;
    ConsumerImpl consumer_;
    ErrorHandlingImpl errorHandling_;
};

}  // namespace lumnetlibrary
