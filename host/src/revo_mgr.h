#pragma once

// The hibernation manager. In hibernate mode it watches the status tree and
// a 2.5-second timer event and, once the first snapshot is applied and the
// default show is current, requests the two preparation phases and the
// hibernation itself. The requests travel as the registered messages
// "ZelkPrepareHibernate" and "ZelkStartHibernate", so other programs can
// make the same requests; the main loop hands them back as its messages 1031
// and 1032, and a power broadcast as 1030. After a resume it attaches drives
// and devices again and tells every plug-in. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console_control.h"
#include "events/EventSinks.h"
#include "zelk/Attribute.h"

namespace messagelog {
class MessageLog;
}
namespace events {
class TimerEvent;
}

namespace host {

class Plugins;

// The power broadcast's event code of an automatic resume.
inline constexpr std::uint32_t kPowerResumeAutomatic = 18;

// The names of the two registered request messages.
inline constexpr wchar_t kPrepareHibernateMessage[] = L"ZelkPrepareHibernate";
inline constexpr wchar_t kStartHibernateMessage[] = L"ZelkStartHibernate";

// The hibernation manager's status texts, in the order a hibernation walks them.
inline constexpr wchar_t kRevoInitialized[] = L"Initialized";
inline constexpr wchar_t kRevoPreparing1[] = L"Preparing Phase 1...";
inline constexpr wchar_t kRevoPrepared1[] = L"Prepared Phase 1";
inline constexpr wchar_t kRevoPreparing2[] = L"Preparing Phase 2...";
inline constexpr wchar_t kRevoPrepared2[] = L"Prepared Phase 2";
inline constexpr wchar_t kRevoHibernating[] = L"Hibernating...";
inline constexpr wchar_t kRevoStartFailed[] = L"Start Hibernate failed";
inline constexpr wchar_t kRevoResuming[] = L"Resuming...";
inline constexpr wchar_t kRevoResumed[] = L"Resumed";

struct RevoServices {
    // The machine; not owned, outlives the manager.
    ConsoleControl* console = nullptr;
    // Posts a registered or power message to every top-level window of the
    // process (the power-message window among them).
    std::function<void(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)> broadcast;
    // The developer trace; stderr when not set.
    std::function<void(const std::wstring& line)> trace;
    // Blocks the main thread for the fixed waits between steps.
    std::function<void(std::uint32_t ms)> wait;
    // A millisecond tick for the elapsed times in the trace.
    std::function<std::uint32_t()> tickMs;
};

class RevoMgr final : public zelk::AttributeEventSink, public events::EventSink {
public:
    RevoMgr(Plugins& host, RevoServices services);
    // Unsubscribes what initialize subscribed.
    ~RevoMgr();
    RevoMgr(const RevoMgr&) = delete;
    RevoMgr& operator=(const RevoMgr&) = delete;

    // Hibernate mode only: subscribes to the status tree and the timer event
    // "2500ms". Without the plug-in "Status" it does nothing, without
    // "Events" it only watches; a status name or the timer missing throws
    // zelk::NotFoundException.
    void initialize();
    void shutdown();

    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
    // The timer's decision which request to make, every 2.5 seconds.
    void onEvent(events::EventSink* originator) override;

    void broadcastPrepare();
    void broadcastStart();
    // Message 1031: the next preparation phase.
    void prepare();
    // Message 1032: detaches drives and devices and hibernates; returns after
    // the resume (or the failure).
    void start();
    // Message 1030: only the automatic resume (18) is acted on.
    void powerEvent(std::uint32_t code);

    // Drives, devices and tools around the hibernation.
    bool boardNeedsDeviceRestart();
    bool unmountDrive(const std::wstring& drive);
    bool mountDataDrive();
    bool mountSecondDrive();
    std::int32_t disableSurfaceDevices();
    std::int32_t enableSurfaceDevices();
    std::int32_t rescanUsbDevices();
    std::int32_t controlMidiService(const std::wstring& verb);

    struct State {
        std::int32_t phase = 0;
        bool phase1Prepared = false;
        bool phase2Prepared = false;
        bool startRequested = false;
        bool resumed = false;
        std::int32_t startRequestCount = 0;
    };
    const State& state() const { return state_; }

private:
    bool systemReady() const;
    bool showIsDefault() const;
    void setStatusText(const std::wstring& text);
    void postError(const std::wstring& text);
    void resetStatusAfterPhase2();
    void setStatus(const std::string& category, const std::string& parameter, const std::string& attribute,
                   std::int32_t value);
    bool hibernateAndResume();
    void keepStandardTimeInTheImage();
    void attachAfterResume();
    bool mountDrive(const std::wstring& device, const std::wstring& drive);
    std::int32_t timedStep(const std::wstring& description, const std::function<std::int32_t()>& step);
    bool inGroup(const wchar_t* const* group) const;
    void trace(const std::wstring& line) const;

    Plugins& host_;
    RevoServices services_;
    events::TimerEvent* timer_ = nullptr;
    zelk::Attribute* firstSnapshotAttribute_ = nullptr;
    zelk::Attribute* coreStatusAttribute_ = nullptr;
    zelk::Attribute* hideShownameAttribute_ = nullptr;
    zelk::Attribute* isLoadingAttribute_ = nullptr;
    zelk::Attribute* currentShowAttribute_ = nullptr;
    zelk::Attribute* defaultShowAttribute_ = nullptr;
    messagelog::MessageLog* messageLog_ = nullptr;
    std::wstring defaultShowPath_;
    std::wstring currentShow_;
    std::int32_t firstSnapshotApplied_ = -1;
    std::int32_t coreStatus_ = -1;
    std::int32_t isLoading_ = 0;
    State state_;
};

// The board check on the board's product text (leading blanks removed):
// whether the surface devices must be restarted around a hibernation, or
// nothing for a board this system does not know.
std::optional<bool> deviceRestartOfBoard(const std::wstring& baseBoardProduct);

}  // namespace host
