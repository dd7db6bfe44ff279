#include "revo_mgr.h"

#include "commands.h"
#include "events/ZelkEvents.h"
#include "host_object.h"
#include "host_status.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "platform/window.h"
#include "zelk/ExceptionImpl.h"

namespace host {
namespace {

constexpr wchar_t kMarkerFile[] = L"d:\\RevoUpdateInProgress.exists";
constexpr wchar_t kTimeZoneKey[] = L"SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation";
constexpr std::uint32_t kStepWaitMs = 300;
constexpr std::int32_t kMaxStartRequests = 10;

// Product groups; null ends each list.
constexpr const wchar_t* kUsbCoreGroup[] = {L"Ke1k", L"De2d", L"Ke3k", L"Ke1", nullptr};
constexpr const wchar_t* kSecondDriveGroup[] = {L"Ke1k", L"De2d", L"Ke3k", nullptr};
constexpr const wchar_t* kDeviceRestartGroup[] = {L"Ru2r", L"Ze4v", L"Ta6r", L"Ke1k",
                                                  L"De2d", L"Ke3k", L"Ke5k", L"Ke7k", nullptr};

zelk::Attribute& requiredStatus(Plugins& host, const std::string& category, const std::string& parameter,
                                const std::string& attribute) {
    zelk::Attribute* found = host.getAttribute(statusPath(category, parameter, attribute));
    if (found == nullptr) {
        throw NotFoundExceptionImpl("'" + category + "\\" + parameter + "\\" + attribute + "' not found");
    }
    return *found;
}

}  // namespace

std::optional<bool> deviceRestartOfBoard(const std::wstring& product) {
    if (product.find(L"CXB-6S") != std::wstring::npos) {
        return false;
    }
    for (const wchar_t* board : {L"C6B-SLH", L"SKYBAY", L"SOM-5897"}) {
        if (product.find(board) != std::wstring::npos) {
            return true;
        }
    }
    return std::nullopt;
}

RevoMgr::RevoMgr(Plugins& host, RevoServices services) : host_(host), services_(std::move(services)) {}

RevoMgr::~RevoMgr() {
    shutdown();
}

void RevoMgr::initialize() {
    if (!statusLoaded(host_)) {
        return;
    }
    hideShownameAttribute_ = &requiredStatus(host_, "Show", "Current Show", "HideShowname");
    currentShowAttribute_ = &requiredStatus(host_, "Show", "Current Show", "Value");
    currentShow_ = currentShowAttribute_->getValueAsString();
    currentShowAttribute_->addEventSink(this);
    defaultShowAttribute_ = &requiredStatus(host_, "Show", "Default Show", "Value");
    defaultShowPath_ = L"D:\\Shows\\" + defaultShowAttribute_->getValueAsString();
    isLoadingAttribute_ = &requiredStatus(host_, "Show", "Current Show", "IsLoading");
    isLoading_ = isLoadingAttribute_->getValueAsLong();
    isLoadingAttribute_->addEventSink(this);
    firstSnapshotAttribute_ = &requiredStatus(host_, "Snapshot", "First Snapshot Applied", "Value");
    firstSnapshotApplied_ = firstSnapshotAttribute_->getValueAsLong();
    firstSnapshotAttribute_->addEventSink(this);
    coreStatusAttribute_ = &requiredStatus(host_, "System Information", "Core", "Status");
    coreStatus_ = coreStatusAttribute_->getValueAsLong();
    coreStatusAttribute_->addEventSink(this);
    setStatusText(kRevoInitialized);
    requiredStatus(host_, "Hibernate", "Enabled", "Value").setValue(std::int32_t{1});

    if (auto* log = zelk::findPlugin<messagelog::ZelkMessageLog>(host_)) {
        messageLog_ = &log->messageLog();
    }
    // Without the events service nothing ticks: the steps then come only
    // on request (typed commands, other programs).
    auto* eventsPlugin = zelk::findPlugin<events::ZelkEvents>(host_);
    if (eventsPlugin == nullptr) {
        trace(L"REVO: no plug-in Events, hibernation only on request");
        return;
    }
    timer_ = &eventsPlugin->events().timerEvents().find("2500ms");
    timer_->addEventSink(this);
}

void RevoMgr::shutdown() {
    if (timer_) {
        timer_->removeEventSink(this);
    }
    for (zelk::Attribute* attribute :
         {currentShowAttribute_, isLoadingAttribute_, firstSnapshotAttribute_, coreStatusAttribute_}) {
        if (attribute) {
            attribute->removeEventSink(this);
        }
    }
    timer_ = nullptr;
    currentShowAttribute_ = isLoadingAttribute_ = firstSnapshotAttribute_ = coreStatusAttribute_ = nullptr;
    hideShownameAttribute_ = defaultShowAttribute_ = nullptr;
}

void RevoMgr::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
    if (&attribute == firstSnapshotAttribute_) {
        firstSnapshotApplied_ = attribute.getValueAsLong();
    } else if (&attribute == coreStatusAttribute_) {
        coreStatus_ = attribute.getValueAsLong();
    } else if (&attribute == isLoadingAttribute_) {
        isLoading_ = attribute.getValueAsLong();
    } else if (&attribute == currentShowAttribute_) {
        currentShow_ = attribute.getValueAsString();
    }
}

bool RevoMgr::inGroup(const wchar_t* const* group) const {
    const std::wstring product = host_.settings().productName();
    for (; *group != nullptr; ++group) {
        if (product == *group) {
            return true;
        }
    }
    return false;
}

bool RevoMgr::systemReady() const {
    return isLoading_ == 0 && (!inGroup(kUsbCoreGroup) || coreStatus_ == 1);
}

bool RevoMgr::showIsDefault() const {
    return defaultShowPath_ == currentShow_;
}

void RevoMgr::onEvent(events::EventSink*) {
    if (!state_.resumed) {
        if (!state_.phase1Prepared && !state_.phase2Prepared && firstSnapshotApplied_ == 1 && systemReady()) {
            broadcastPrepare();
        }
        if (!state_.resumed) {
            if (state_.phase1Prepared && !state_.phase2Prepared && systemReady() && showIsDefault()) {
                broadcastPrepare();
            } else if (!state_.startRequested && state_.phase1Prepared && state_.phase2Prepared &&
                       isLoading_ == 0 && showIsDefault() && state_.startRequestCount < kMaxStartRequests) {
                broadcastStart();
            }
        }
    }
    if (state_.resumed && systemReady() && hideShownameAttribute_) {
        hideShownameAttribute_->setValue(std::int32_t{0});
    }
}

void RevoMgr::broadcastPrepare() {
    services_.broadcast(plat::registerWindowMessage(kPrepareHibernateMessage), 0, 0);
}

void RevoMgr::broadcastStart() {
    services_.broadcast(plat::registerWindowMessage(kStartHibernateMessage), 0, 0);
    ++state_.startRequestCount;
    state_.startRequested = true;
}

void RevoMgr::prepare() {
    if (state_.phase1Prepared && state_.phase2Prepared) {
        trace(L"REVO: Prepared phase 1 & 2");
        return;
    }
    if (!state_.phase1Prepared && !state_.phase2Prepared) {
        setStatusText(kRevoPreparing1);
        state_.phase = 1;
        trace(L"REVO: Preparing Phase 1");
    }
    if (state_.phase1Prepared && !state_.phase2Prepared) {
        setStatusText(kRevoPreparing2);
        state_.phase = 2;
        trace(L"REVO: Preparing Phase 2");
    }
    host_.prepareHibernate(state_.phase);
    services_.wait(kStepWaitMs);
    if (state_.phase == 1) {
        state_.phase1Prepared = true;
        setStatusText(kRevoPrepared1);
        trace(L"REVO: Prepared Phase 1");
    } else if (state_.phase == 2) {
        trace(L"REVO: Prepared Phase 2");
        resetStatusAfterPhase2();
        state_.phase2Prepared = true;
        setStatusText(kRevoPrepared2);
        trace(L"REVO: Prepared Phase 2");
    }
    services_.wait(kStepWaitMs);
}

// The state the stored image must not carry into every later start.
void RevoMgr::resetStatusAfterPhase2() {
    setStatus("Show", "Current Show", "HideShowname", 1);
    setStatus("Core", "Parameter Communication", "SendCoreStatus", -1);
    setStatus("Core", "Parameter Communication", "SendQ47mCommand", -1);
    setStatus("Snapshot", "First Snapshot Applied", "Value", -1);
    setStatus("System Information", "MessageLog", "Clear Command", 1);
    setStatus("System Information", "MessageLog", "Clear Command", 0);
    for (const char* parameter : {"Local I/O", "Desk", "1 Stagebox", "2 Stagebox", "3 Stagebox", "4 Stagebox",
                                  "5 Stagebox", "6 Stagebox"}) {
        setStatus("System Information", parameter, "Status", -1);
    }
}

void RevoMgr::start() {
    if (state_.resumed) {
        return;
    }
    if (!state_.phase2Prepared) {
        trace(L"Start Hibernate failed, prepare application first !");
        state_.startRequested = false;
        return;
    }
    setStatusText(kRevoHibernating);
    keepStandardTimeInTheImage();
    if (statusLoaded(host_)) {
        setStatus("Show", "Current Show", "HideShowname", 1);
        setStatus("System Information", "MessageLog", "Clear Command", 1);
        setStatus("System Information", "MessageLog", "Clear Command", 0);
    }
    if (!services_.console->hibernationAllowed()) {
        setStatusText(kRevoStartFailed);
        postError(L"Start to hibernate failed, access denied !");
        trace(L"Start to hibernate failed, access denied");
        state_.startRequested = false;
        return;
    }
    if (!hibernateAndResume()) {
        setStatusText(kRevoStartFailed);
        state_.startRequested = false;
        return;
    }
    state_.phase1Prepared = state_.phase2Prepared = state_.startRequested = false;
    state_.resumed = true;
    setStatusText(kRevoResuming);
    const std::wstring dashes(45, L'-');
    for (const std::wstring& line : {dashes, std::wstring(L"------------ RESUME FROM HIBERNATE-----------"),
                                     dashes, std::wstring(L"Startup from Suspend State...")}) {
        trace(line);
    }
    attachAfterResume();
    // Linux has no resume broadcast of its own: the manager gives the one
    // the rest of the resume handling waits for.
    services_.broadcast(plat::WM_POWERBROADCAST, kPowerResumeAutomatic, 0);
}

// Detaches, hibernates and, after a failure past the detaching, attaches
// again: a console left without its data drive could not save shows.
bool RevoMgr::hibernateAndResume() {
    const bool secondDrive = inGroup(kSecondDriveGroup);
    const bool dataDrive = unmountDrive(L"D:");
    const bool second = secondDrive && unmountDrive(L"E:");
    if (!dataDrive) {
        postError(L"Start to hibernate failed, could not unmount data drive !");
        trace(L"REVO: Start to hibernate failed, could not unmount data drive, Error=" +
              std::to_wstring(services_.console->lastError()));
        if (second) {
            mountSecondDrive();
        }
        return false;
    }
    const bool devices = inGroup(kDeviceRestartGroup) && boardNeedsDeviceRestart();
    if (devices) {
        disableSurfaceDevices();
        controlMidiService(L"stop");
    }
    trace(L"Start hibernating...");
    if (services_.console->hibernate()) {
        return true;
    }
    postError(L"Start to hibernate failed, access denied !");
    trace(L"Start Hibernate failed in 'SetSuspendState', Error=" + std::to_wstring(services_.console->lastError()));
    attachAfterResume();
    return false;
}

void RevoMgr::attachAfterResume() {
    mountDataDrive();
    if (inGroup(kSecondDriveGroup)) {
        mountSecondDrive();
    }
    if (inGroup(kDeviceRestartGroup) && boardNeedsDeviceRestart()) {
        rescanUsbDevices();
        enableSurfaceDevices();
        controlMidiService(L"start");
    }
}

// The stored image is restored at every power-on: a daylight-saving switch
// made once would be made again and again. The settings live in the
// system's own store and change nothing when it has no such key.
void RevoMgr::keepStandardTimeInTheImage() {
    if (plat::registry::keyExists(kTimeZoneKey)) {
        (void)plat::registry::writeNumber(kTimeZoneKey, L"DaylightBias", 0);
        (void)plat::registry::writeNumber(kTimeZoneKey, L"DynamicDaylightTimeDisabled", 1);
    }
}

void RevoMgr::powerEvent(std::uint32_t code) {
    if (code != kPowerResumeAutomatic) {
        return;
    }
    state_.resumed = true;
    host_.resumeAll();
    if (plat::fs::exists(kMarkerFile) && plat::fs::deleteFile(kMarkerFile).ok()) {
        trace(std::wstring(L"Deleted file ") + kMarkerFile);
    }
    trace(L"REVO: Resumed from Hibernate");
    setStatusText(kRevoResumed);
}

void RevoMgr::setStatusText(const std::wstring& text) {
    if (zelk::Attribute* status = statusAttribute(host_, "Hibernate", "Status", "Value")) {
        status->setValue(text);
    }
}

void RevoMgr::setStatus(const std::string& category, const std::string& parameter, const std::string& attribute,
                        std::int32_t value) {
    if (!setStatusLong(host_, category, parameter, attribute, value)) {
        trace(L"REVO: no status attribute " + plat::widenBytes(statusPath(category, parameter, attribute)));
    }
}

void RevoMgr::postError(const std::wstring& text) {
    if (messageLog_) {
        messageLog_->postMessage(messagelog::kError, L"Revo", text);
    }
}

void RevoMgr::trace(const std::wstring& line) const {
    if (services_.trace) {
        services_.trace(line);
    } else {
        plat::standardErrorLine(plat::toUtf8(line));
    }
}

}  // namespace host
