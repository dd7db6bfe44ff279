#include "main_loop.h"

#include <sstream>

#include "host_object.h"
#include "host_status.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "power_window.h"
#include "report_writer.h"
#include "revo_mgr.h"
#include "self_test_output.h"
#include "zelk/Attribute.h"

namespace host {
namespace {

constexpr std::uint32_t kHoldMs = 500;
constexpr std::uint32_t kVkShift = 0x10, kVkControl = 0x11;
constexpr std::uint32_t kVkLeftShift = 0xA0, kVkRightShift = 0xA1, kVkLeftControl = 0xA2,
                        kVkRightControl = 0xA3;

// The plug-in name or path a request from the plug-ins window carries.
std::unique_ptr<std::wstring> takeHeapString(std::uintptr_t wParam) { return plat::takeOwned<std::wstring>(wParam); }

}  // namespace

KeyboardHandler::KeyboardHandler(Plugins& host, KeyTimers timers, std::uint32_t mainThreadId)
    : host_(host), timers_(std::move(timers)), mainThreadId_(mainThreadId), matcher_(commandNames()) {
    readWords();
}

void KeyboardHandler::readWords() {
    const auto& names = commandNames();
    words_.assign(names.begin(), names.end());
    for (std::wstring& word : host_.commandTable().words()) {
        words_.push_back(std::move(word));
    }
    matcher_.setNames({words_.begin(), words_.end()});
    wordsVersion_ = host_.commandTable().version();
}

KeyboardHandler::~KeyboardHandler() {
    for (const auto& [key, hold] : holds_) {
        if (!hold.held) {
            timers_.cancel(hold.timer);
        }
    }
}

std::optional<std::wstring> KeyboardHandler::onKey(std::uint32_t message, std::uint32_t virtualKey,
                                                   std::intptr_t keyData) {
    if (!statusLoaded(host_)) {
        return std::nullopt;
    }
    const bool down = message == plat::WM_KEYDOWN;
    if (zelk::Attribute* scan = statusAttribute(host_, "Keyboard", "ExternalKeyboardScanCode", "Value")) {
        // Element 0 is the key's scan code, bits 16 to 23 of the key data.
        const auto scanCode = static_cast<std::int32_t>((static_cast<std::uintptr_t>(keyData) >> 16) & 0xFF);
        scan->setValue(zelk::LongArray{scanCode, down ? 1 : 0});
    }
    std::optional<std::wstring> command;
    if (!down) {
        if (host_.commandTable().version() != wordsVersion_) {
            readWords();
        }
        if (const auto index = matcher_.feed(virtualKey)) {
            command = words_.at(*index);
        }
    }
    if (virtualKey != 255) {
        down ? keyDown(virtualKey) : keyUp(virtualKey);
    }
    return command;
}

void KeyboardHandler::setKeyValue(std::uint32_t virtualKey, std::int32_t value) {
    if (zelk::Attribute* values =
            statusAttribute(host_, "Keyboard", "ExternalKeyboard", "VirtualKeyValues")) {
        if (virtualKey < values->getValueAsLongArray().size()) {
            values->setValueAt(virtualKey, value);
        }
    }
}

void KeyboardHandler::keyDown(std::uint32_t virtualKey) {
    if (virtualKey == kVkShift || virtualKey == kVkControl ||
        (virtualKey >= kVkLeftShift && virtualKey <= kVkRightControl)) {
        modifiersDown_.insert(virtualKey);
    }
    if (holds_.count(virtualKey)) {
        return;  // an auto-repeated key-down of a held key
    }
    const auto anyDown = [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return modifiersDown_.count(a) || modifiersDown_.count(b) || modifiersDown_.count(c);
    };
    if (zelk::Attribute* shift = statusAttribute(host_, "Keyboard", "ExternalKeyboard", "Shift")) {
        shift->setValue(std::int32_t{anyDown(kVkShift, kVkLeftShift, kVkRightShift) ? 1 : 0});
    }
    if (zelk::Attribute* ctrl = statusAttribute(host_, "Keyboard", "ExternalKeyboard", "Ctrl")) {
        ctrl->setValue(std::int32_t{anyDown(kVkControl, kVkLeftControl, kVkRightControl) ? 1 : 0});
    }
    setKeyValue(virtualKey, 1);
    Hold hold;
    hold.serial = nextSerial_++;
    // The timer thread only posts; the hold itself is touched on this thread.
    const std::uint32_t thread = mainThreadId_;
    const std::uint64_t serial = hold.serial;
    hold.timer = timers_.start(
        [thread, virtualKey, serial] {
            plat::postThreadMessage(thread, kMsgKeyHeld, virtualKey, static_cast<std::intptr_t>(serial));
        },
        kHoldMs);
    if (hold.timer != 0) {
        holds_.emplace(virtualKey, hold);
    }
}

void KeyboardHandler::keyUp(std::uint32_t virtualKey) {
    modifiersDown_.erase(virtualKey);
    const auto found = holds_.find(virtualKey);
    if (found == holds_.end()) {
        return;
    }
    const bool held = found->second.held;
    if (!held) {
        timers_.cancel(found->second.timer);
    }
    holds_.erase(found);
    setKeyValue(virtualKey, held ? -1 : 0);
}

void KeyboardHandler::onKeyHeld(std::uint32_t virtualKey, std::uint64_t serial) {
    const auto found = holds_.find(virtualKey);
    // A hold released before its message arrived was a short press.
    if (found == holds_.end() || found->second.serial != serial || found->second.held) {
        return;
    }
    found->second.held = true;
    setKeyValue(virtualKey, 2);
}

MainLoop::MainLoop(Plugins& host, LoopServices services)
    : host_(host),
      services_(std::move(services)),
      commands_{host, services_.reports, services_.console, services_.startProgram, false, false,
                services_.hibernation},
      keyboard_(std::make_unique<KeyboardHandler>(host, services_.keyTimers, host.getMainThreadId())) {}

MainLoop::~MainLoop() = default;

void MainLoop::run(plat::Waitable& windowThread, plat::ThreadId windowThreadId, plat::Waitable* stopRequest) {
    plat::Waitable* objects[] = {&windowThread, stopRequest};
    const std::size_t count = stopRequest ? 2 : 1;
    for (;;) {
        plat::Msg message;
        while (plat::peekMessage(message, plat::PM_REMOVE)) {
            handle(message, windowThreadId);
            plat::dispatchMessage(message);
        }
        const std::uint32_t woke =
            plat::msgWaitForMultipleObjects(std::span(objects, count), plat::INFINITE, plat::QS_ALLEVENTS);
        if (woke == plat::WAIT_OBJECT_0 || woke == plat::WAIT_FAILED) {
            break;
        }
        if (count == 2 && woke == plat::WAIT_OBJECT_0 + 1) {
            plat::standardErrorLine("StartZelk: termination requested, stopping the plug-ins");
            host_.exit(0);
        }
    }
}

void MainLoop::handle(const plat::Msg& message, plat::ThreadId windowThreadId) {
    if (message.hwnd != 0) {
        return;
    }
    // Requests of other programs come from the request socket as thread
    // messages of the registered numbers.
    if (const auto power = powerThreadMessage(message.message); power && *power != kMsgPowerEvent) {
        handlePower(*power, message.wParam);
        return;
    }
    switch (message.message) {
        case plat::WM_QUIT: plat::postThreadMessage(windowThreadId, plat::WM_QUIT, message.wParam, 0); break;
        case plat::WM_KEYDOWN:
        case plat::WM_KEYUP:
            if (auto command = keyboard_->onKey(message.message, static_cast<std::uint32_t>(message.wParam),
                                                message.lParam)) {
                runTypedCommand(*command, commands_);
            }
            break;
        case kMsgTestPlugin: {
            const auto name = takeHeapString(message.wParam);
            runSelfTest(name ? name.get() : nullptr);
            break;
        }
        case kMsgTestAllPlugins: runSelfTest(nullptr); break;
        case kMsgUnloadPlugin:
            if (const auto name = takeHeapString(message.wParam)) {
                host_.unloadPlugin(*name);
            }
            break;
        case kMsgReloadPlugins:
            takeHeapString(message.wParam);
            host_.reloadPlugins();
            break;
        case kMsgToggleDisplayMode: toggleDisplayMode(); break;
        case kMsgPowerEvent:
        case kMsgPrepareHibernate:
        case kMsgStartHibernate: handlePower(message.message, message.wParam); break;
        case kMsgKeyHeld:
            keyboard_->onKeyHeld(static_cast<std::uint32_t>(message.wParam),
                                 static_cast<std::uint64_t>(message.lParam));
            break;
        case kMsgShowDependencies:
            if (const auto name = takeHeapString(message.wParam); name && services_.showDependencies) {
                services_.showDependencies(*name, dependencyRows(host_, *name));
            }
            break;
        case kMsgLoadPlugin:
            if (const auto path = takeHeapString(message.wParam)) {
                host_.loadPlugin(*path);
            }
            break;
        case kMsgSystemReport:
            if (services_.reports) {
                services_.reports->writeSystemReport();
            }
            break;
        default: break;
    }
}

void MainLoop::runSelfTest(const std::wstring* name) {
    std::wostringstream text;
    SelfTestLogfileOutput output(text);
    // The host's self-test mode: a plug-in may run its long checks (the
    // meters' wall-clock decay) only while it is set.
    host_.setValue(L"SelfTestMode", L"1");
    if (name) {
        host_.testPlugin(*name, output);
    } else {
        host_.testAllPlugins(output);
    }
    host_.setValue(L"SelfTestMode", L"");
    output.writeSummary();
    const std::wstring title = name ? L"Testing " + *name : L"Testing all plugins";
    if (services_.showSelfTest) {
        services_.showSelfTest(title, text.str());
    } else {
        plat::standardErrorLine(plat::toUtf8(title) + '\n' + plat::toUtf8(text.str()));
    }
}

void MainLoop::handlePower(std::uint32_t message, std::uintptr_t wParam) {
    if (message == kMsgPowerEvent && services_.reports) {
        services_.reports->restart();
    }
    if (services_.hibernation == nullptr) {
        return;
    }
    switch (message) {
        case kMsgPowerEvent: services_.hibernation->powerEvent(static_cast<std::uint32_t>(wParam)); break;
        case kMsgPrepareHibernate: services_.hibernation->prepare(); break;
        case kMsgStartHibernate: services_.hibernation->start(); break;
        default: break;
    }
}

void MainLoop::toggleDisplayMode() {
    zelk::Attribute* emulation = statusAttribute(host_, "Gui", "DisplayMode", "EmulationEnabled");
    if (emulation == nullptr) {
        return;
    }
    const bool switchingOn = emulation->getValueAsLong() == 0;
    emulation->setValue(std::int32_t{switchingOn ? 1 : 0});
    if (switchingOn) {
        setStatusLong(host_, "Gui", "CursorVisible", "Value", 1);
    }
}

}  // namespace host
