/*
 * Sends each trace text to the newest capture or, without one, to the chosen destination, and
 * writes the program's own lines to standard error regardless. One process-wide Trace holds the
 * destination and the captures; its mutex is held through each write, which keeps texts and lines
 * from mixing. The destination is settled by an explicit call or by the first uncaptured text.
 */
#include "platform/debug_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/handle.h"
#include "platform/standard_error.h"
#include "platform/text.h"

namespace plat {

// Shared by the capture and the trace's list. Writers lock the trace first and then this mutex;
// text() takes this one alone, so the order cannot deadlock.
struct DebugOutputCapture::State {
    mutable std::mutex mutex;
    std::wstring text;
};

namespace {

// Process-wide and never destroyed: threads may trace while the process
// runs its exit handlers.
struct Trace {
    std::mutex mutex;
    bool chosen = false;
    bool off = false;
    UniqueFd file;  // invalid: standard error
    std::vector<std::shared_ptr<DebugOutputCapture::State>> captures;
};

Trace& trace() {
    static auto* instance = new Trace;
    return *instance;
}

// Under the trace's lock.
bool chooseLocked(Trace& t, const std::wstring& destination) {
    if (destination.empty() || destination == L"stderr") {
        t.file.reset();
        t.off = false;
    } else if (destination == L"off") {
        t.file.reset();
        t.off = true;
    } else {
        // Opened before anything in t changes, so a failure keeps the old destination.
        int fd = ::open(toUtf8(destination).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        t.file.reset(fd);
        t.off = false;
    }
    t.chosen = true;
    return true;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take only part: if 12 of 30 bytes go, the next call offers the remaining 18.
        ssize_t now = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (now <= 0) {
            return;  // a trace never stops its writer
        }
        written += static_cast<std::size_t>(now);
    }
}

}  // namespace

void debugOutput(std::wstring_view text) {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    if (!t.captures.empty()) {
        std::shared_ptr<DebugOutputCapture::State> capture = t.captures.back();
        std::lock_guard captureLock(capture->mutex);
        capture->text.append(text);
        return;
    }
    if (!t.chosen) {
        const char* variable = std::getenv("ZELK_TRACE");
        // A file that cannot be opened leaves the trace on standard error.
        if (!chooseLocked(t, variable == nullptr ? std::wstring() : fromUtf8(variable))) {
            // Sets chosen too, so a bad path is not tried again for every text.
            chooseLocked(t, L"stderr");
        }
    }
    if (t.off) {
        return;
    }
    writeAll(t.file ? t.file.get() : STDERR_FILENO, toUtf8(text));
}

void standardErrorLine(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.push_back('\n');
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    writeAll(STDERR_FILENO, bytes);
}

bool setDebugOutputDestination(const std::wstring& destination) {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    return chooseLocked(t, destination);
}

DebugOutputCapture::DebugOutputCapture() : state_(std::make_shared<State>()) {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    t.captures.push_back(state_);
}

DebugOutputCapture::~DebugOutputCapture() {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    // Erased by identity, not popped, because captures may end in any order.
    std::erase(t.captures, state_);
}

std::wstring DebugOutputCapture::text() const {
    std::lock_guard lock(state_->mutex);
    return state_->text;
}

}  // namespace plat
