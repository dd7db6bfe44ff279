// A stand-in for the plug-in "Events" in the host's tests: the standard event
// "MacroStopRecording", the data events "MacroStartRecording" and "MacroRun"
// and the timer event "2500ms". Fires are written to HOST_TEST_LOG. The timer
// ticks only when fired, or when the test says so: with HOST_TEST_TICK_FD
// set, every byte the test writes into that descriptor (a pipe the program
// inherits) is one tick on the main thread, so the test decides when the
// timer ticks and no clock does.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "events/ZelkEvents.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window.h"
#include "test_log.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ConsoleCommands.h"
#include "zelk/ItemImpl.h"
#include "zelk/PluginObject.h"
#include "zelktest/plugin_stub.h"

namespace {

// Builds a small tree of named events and exports it as a plug-in. Typed commands look an event up
// in the tree and fire it; standard and data events write the fire to the test log, while standard
// and timer events call their sinks. Ticks take a longer way: a byte on the descriptor is read by
// the poll source, posted to a hidden window and fired as "2500ms" when that message is
// dispatched. The commands and the poll source point back to the plug-in object, so stop has to
// undo what start set up before the object goes.
template <class Sink>
void removeFirst(std::vector<Sink*>& sinks, Sink* sink) {
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (*it == sink) {
            sinks.erase(it);
            return;
        }
    }
}

// The async variants run at once on the caller's thread, so a test needs no waiting. A delayed
// fire does nothing and returns handle 0, which leaves cancelDelayedFire nothing to do.
class FakeStandardEvent final
    : public GenericItemImpl<ItemImpl<events::StandardEvent, events::StandardEventReference, 0>, 0, 0> {
public:
    using GenericItemImpl::GenericItemImpl;
    events::DelayedFireHandle fireDelayed(events::EventSink*, std::uint32_t) override { return 0; }
    void fire(events::EventSink* originator) override {
        // The suffix tells the two kinds of fire apart: MACROSTOP passes null and logs just "event
        // MacroStopRecording".
        hosttest::logLine("event " + getName() + (originator ? " with originator" : ""));
        // Walks over a copy, because a sink may add or remove sinks from within onEvent and would
        // invalidate the iterators of sinks_. A sink removed that way is still called in the
        // current round.
        for (events::EventSink* sink : std::vector(sinks_)) {
            sink->onEvent(originator);
        }
    }
    void fireAsync(events::EventSink* originator) override { fire(originator); }
    void cancelDelayedFire(events::DelayedFireHandle) override {}
    // Duplicates are kept: a sink added twice is called twice, and one removal takes away only its
    // first entry.
    void addEventSink(events::EventSink* sink) override { sinks_.push_back(sink); }
    void removeEventSink(events::EventSink* sink) override { removeFirst(sinks_, sink); }
    void addEventSinkAsync(events::EventSink* sink) override { addEventSink(sink); }
    void removeEventSinkAsync(events::EventSink* sink) override { removeEventSink(sink); }

private:
    std::vector<events::EventSink*> sinks_;
};

// Has no clock of its own: the period is ignored and the sinks are called only when someone calls
// fire. Unlike the other two kinds, it writes nothing to the log.
class FakeTimerEvent final
    : public GenericItemImpl<ItemImpl<events::TimerEvent, events::TimerEventReference, 0>, 0, 0> {
public:
    using GenericItemImpl::GenericItemImpl;
    void addEventSink(events::EventSink* sink) override { sinks_.push_back(sink); }
    void removeEventSink(events::EventSink* sink) override { removeFirst(sinks_, sink); }
    void addEventSinkAsync(events::EventSink* sink) override { addEventSink(sink); }
    void removeEventSinkAsync(events::EventSink* sink) override { removeEventSink(sink); }
    void fire() override {
        // Copied for the same reason as in the standard event; a timer has no originator, so the
        // sinks get null.
        for (events::EventSink* sink : std::vector(sinks_)) {
            sink->onEvent(nullptr);
        }
    }
    void fireAsync() override { fire(); }
    void setPeriod(std::int32_t) override {}
    std::size_t sinkCount() const { return sinks_.size(); }

private:
    std::vector<events::EventSink*> sinks_;
};

// A fire ends in the log, since data sinks are accepted but not kept. The first word tells the
// overloads apart: "log" and "data" are followed by the text in UTF-8, "bytes" by the event name
// alone. MACRORUN, for example, gives "data MacroRun Default".
class FakeDataEvent final
    : public GenericItemImpl<ItemImpl<events::DataEvent, events::DataEventReference, 0>, 0, 0> {
public:
    using GenericItemImpl::GenericItemImpl;
    void fire(const events::LogmessageData& data) override {
        hosttest::logLine("log " + getName() + " " + plat::toUtf8(data.text));
    }
    void fire(const events::StringData& data) override {
        hosttest::logLine("data " + getName() + " " + plat::toUtf8(data.text));
    }
    void fire(const events::Data&) override { hosttest::logLine("bytes " + getName()); }
    void fireAsync(const events::LogmessageData& data) override { fire(data); }
    void fireAsync(const events::StringData& data) override { fire(data); }
    void fireAsync(const events::Data& data) override { fire(data); }
    void addEventSink(events::DataEventSink*) override {}
    void removeEventSink(events::DataEventSink*) override {}
    void addEventSinkAsync(events::DataEventSink*) override {}
    void removeEventSinkAsync(events::DataEventSink*) override {}
};

class FakeStandardEvents final
    : public GenericCollectionImpl<CollectionImpl<events::StandardEvents, events::StandardEvent, FakeStandardEvent>> {
public:
    const std::string& getName() const override { return name_; }
    events::StandardEvent* create(const std::string& name) override {
        // The collection takes ownership; the caller gets a plain pointer to the stored event and
        // must not delete it.
        return &append(std::make_unique<FakeStandardEvent>(name));
    }

private:
    std::string name_ = "StandardEvents";
};

class FakeTimerEvents final
    : public GenericCollectionImpl<CollectionImpl<events::TimerEvents, events::TimerEvent, FakeTimerEvent>> {
public:
    const std::string& getName() const override { return name_; }
    // The period is dropped here, so the 2500 passed by the root has no effect on when the event
    // fires.
    events::TimerEvent* create(const std::string& name, std::int32_t) override {
        return &append(std::make_unique<FakeTimerEvent>(name));
    }

private:
    std::string name_ = "TimerEvents";
};

class FakeDataEvents final
    : public GenericCollectionImpl<CollectionImpl<events::DataEvents, events::DataEvent, FakeDataEvent>> {
public:
    const std::string& getName() const override { return name_; }
    events::DataEvent* create(const std::string& name) override {
        return &append(std::make_unique<FakeDataEvent>(name));
    }

private:
    std::string name_ = "DataEvents";
};

// Only the fixed collections exist; the host never asks for the others.
class FakeEventsRoot final : public GenericItemImpl<ItemImpl<events::Events, events::EventsReference, 0>, 0, 0> {
public:
    // The typed commands and the tick handler look these events up by exactly these names, so a
    // rename has to be made in both places.
    FakeEventsRoot() : GenericItemImpl("Events") {
        standard_.create("MacroStopRecording");
        timers_.create("2500ms", 2500);
        data_.create("MacroStartRecording");
        data_.create("MacroRun");
    }
    const events::StandardEvents& standardEvents() const override { return standard_; }
    events::StandardEvents& standardEvents() override { return standard_; }
    const events::TimerEvents& timerEvents() const override { return timers_; }
    events::TimerEvents& timerEvents() override { return timers_; }
    const events::DataEvents& dataEvents() const override { return data_; }
    events::DataEvents& dataEvents() override { return data_; }
    // A reference cannot say "none", so an unexpected request for a collection that does not exist
    // ends in an exception.
    const events::DirectoryChangeEvents& directoryChangeEvents() const override { throw std::logic_error("none"); }
    events::DirectoryChangeEvents& directoryChangeEvents() override { throw std::logic_error("none"); }
    const events::OneTimeTimerEvents& oneTimeTimerEvents() const override { throw std::logic_error("none"); }
    events::OneTimeTimerEvents& oneTimeTimerEvents() override { throw std::logic_error("none"); }

private:
    FakeStandardEvents standard_;
    FakeTimerEvents timers_;
    FakeDataEvents data_;
};

constexpr wchar_t kTickClass[] = L"FakeEventsTicks";

// The event tree is a member and exists before start and after stop; only the commands and the
// tick machinery come and go between the two.
class FakeEvents final : public zelktest::PluginStub<events::ZelkEvents> {
public:
    FakeEvents() : PluginStub(L"Events") {}
    events::Events& events() override { return root_; }
    bool start(zelk::Plugins& host) override {
        // The macro recorder's typed commands, as the Events plug-in adds them.
        commands_.add(host, L"MACROSTART",
                      [this] { root_.dataEvents().find("MacroStartRecording").fire(events::StringData{L"Default"}); });
        commands_.add(host, L"MACROSTOP", [this] { root_.standardEvents().find("MacroStopRecording").fire(nullptr); });
        commands_.add(host, L"MACRORUN",
                      [this] { root_.dataEvents().find("MacroRun").fire(events::StringData{L"Default"}); });
        const char* descriptor = std::getenv("HOST_TEST_TICK_FD");
        // Without the variable, or if the window class cannot be registered, ticks_ stays 0 and
        // the timer fires only on direct calls. The plug-in starts successfully either way.
        if (descriptor != nullptr && plat::registerClass({kTickClass, &FakeEvents::tick, nullptr})) {
            tickFd_ = std::atoi(descriptor);
            ::fcntl(tickFd_, F_SETFL, ::fcntl(tickFd_, F_GETFL) | O_NONBLOCK);
            // The window gives the posted ticks an address. It and its user data are set before
            // the poll source is added, so the first tick already finds the object.
            ticks_ = plat::createWindow(kTickClass);
            plat::setWindowUserData(ticks_, reinterpret_cast<std::intptr_t>(this));
            // The descriptor was made non-blocking first, because readTicks reads until nothing is
            // left and would otherwise hold up the main thread.
            source_ = plat::addPollSource(tickFd_, [this] { readTicks(); });
        }
        return true;
    }
    void stop() override {
        commands_.clear();
        // A non-zero window marks that start set the ticks up; resetting it below makes a second
        // stop skip this part.
        if (ticks_ != 0) {
            // Taken down in reverse: first the source, so that nothing posts to a destroyed
            // window, then the window, then the class it was using.
            plat::removePollSource(source_);
            plat::destroyWindow(ticks_);
            plat::unregisterClass(kTickClass);
            ticks_ = 0;
        }
    }
    void release() override { zelk::PluginSingleton<FakeEvents>::release(this); }
    const zelk::GenericItem* getRoot() const override { return &root_; }
    zelk::GenericItem* getRoot() override { return &root_; }

private:
    // Lies in the range from WM_APP upwards that is left to applications, so it does not collide
    // with system messages.
    static constexpr std::uint32_t kTick = plat::WM_APP + 1;

    // The poll source runs inside every peek: each byte read becomes a
    // posted tick, fired when the main loop comes to it.
    void readTicks() {
        char bytes[16];
        ssize_t got = 0;
        // Empties the pipe in pieces of up to 16 bytes. Twenty waiting bytes take two reads, of 16
        // and 4, and post twenty ticks; the next read returns -1 and ends the loop with the source
        // still in place.
        while ((got = ::read(tickFd_, bytes, sizeof bytes)) > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                plat::postMessage(ticks_, kTick, 0, 0);
            }
        }
        if (got == 0) {  // the test closed its end: no more ticks
            // A pipe at its end stays readable, so the source would otherwise be called again
            // without ever delivering a byte.
            plat::removePollSource(source_);
            source_ = 0;
        }
    }

    // A window procedure is a plain function without an object, so it gets the plug-in back from
    // the window's user data. Other messages go on to the default handling.
    static std::intptr_t tick(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        if (message == kTick) {
            auto* self = reinterpret_cast<FakeEvents*>(plat::windowUserData(hwnd));
            self->root_.timerEvents().find("2500ms").fire();
            return 0;
        }
        return plat::defWindowProc(hwnd, message, wParam, lParam);
    }

    FakeEventsRoot root_;
    zelk::TypedCommands commands_;
    // 0 means that no tick window exists; stop relies on it.
    plat::Hwnd ticks_ = 0;
    int tickFd_ = -1;
    plat::PollSourceId source_ = 0;
};

}  // namespace

ZELK_EXPORT_PLUGIN(FakeEvents)
