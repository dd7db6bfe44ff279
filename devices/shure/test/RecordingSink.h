/*
 * Each callback, written out or generated by one of the three macros, builds its line and passes
 * it to add(), which stores it under the mutex and wakes the waiters. Readers copy the list under
 * the same mutex, so a result stays usable while other threads keep calling. The wait functions
 * look at the stored calls too, not just at new ones, so clear() is what separates one phase of a
 * test from the next.
 */
#pragma once

// An event sink that writes every call as one line ("onLog|text",
// "onChannelLong2000114|cid|1|300") and notes the thread of each, so tests
// can wait for a line and check what came in which order.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shurelink/ShureLinkEvents.h"

namespace shurelink::test {

class RecordingSink : public IShureLinkEvents {
public:
    struct Call {
        std::string line;
        std::thread::id thread;
    };

    std::vector<Call> calls() const
    {
        std::lock_guard guard(mutex_);
        return calls_;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        // The loop runs over a copy, so the mutex is not held while the lines are gathered.
        for (const Call& c : calls())
            out.push_back(c.line);
        return out;
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const Call& c : calls())
            if (c.line.rfind(prefix, 0) == 0)
                out.push_back(c.line);
        return out;
    }
    // Does not notify, so a predicate that waits for an empty list is not woken by it.
    void clear()
    {
        std::lock_guard guard(mutex_);
        calls_.clear();
    }
    // Waits until the predicate holds for the calls so far, or the time runs out.
    bool waitFor(const std::function<bool(const std::vector<Call>&)>& done, std::chrono::milliseconds limit)
    {
        std::unique_lock guard(mutex_);
        // The predicate is tried before the first wait, so a condition already met returns at
        // once. It runs with the mutex held and must use the vector it is given: calls() or
        // lines() inside it would lock the same mutex again. The result is false if the time ran
        // out with the predicate still false.
        return changed_.wait_for(guard, limit, [&] { return done(calls_); });
    }
    // A matching line from before the call counts as well.
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds limit)
    {
        return waitFor(
            [&](const std::vector<Call>& calls) {
                for (const Call& c : calls)
                    if (c.line.rfind(prefix, 0) == 0)
                        return true;
                return false;
            },
            limit);
    }

    void onLog(std::string text) override { add("onLog|" + text); }
    void onDeviceConnected(std::string cid, std::string model) override { add("onDeviceConnected|" + cid + "|" + model); }
    void onDeviceDisconnected(std::string cid, std::string model) override
    {
        add("onDeviceDisconnected|" + cid + "|" + model);
    }
    void onDeviceRefused(std::string cid, std::string model) override { add("onDeviceRefused|" + cid + "|" + model); }
    void onTick() override { add("onTick"); }
// The method's own name becomes the first field of the line, and override makes the compiler
// reject a name or signature the interface does not have.
#define ZELK_DEVICE_TEXT(name) \
    void name(std::string cid, std::string text) override { add(std::string(#name) + "|" + cid + "|" + text); }
#define ZELK_CHANNEL_TEXT(name)                                                    \
    void name(std::string cid, std::uint8_t channel, std::string text) override    \
    {                                                                              \
        add(std::string(#name) + "|" + cid + "|" + std::to_string(channel) + "|" + text); \
    }
// std::to_string writes a byte as a number, not as a character: channel 1 with value 300 ends in
// "|1|300".
#define ZELK_CHANNEL_VALUE(name, Type)                                                      \
    void name(std::string cid, std::uint8_t channel, Type value) override                   \
    {                                                                                       \
        add(std::string(#name) + "|" + cid + "|" + std::to_string(channel) + "|" + std::to_string(value)); \
    }
    ZELK_DEVICE_TEXT(onDeviceText1000000)
    ZELK_DEVICE_TEXT(onDeviceText1000012)
    ZELK_DEVICE_TEXT(onDeviceTextReserved)
    ZELK_CHANNEL_TEXT(onChannelText2000001)
    ZELK_CHANNEL_VALUE(onChannelByte2000102, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelByte2000104, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelLong2000114, std::uint32_t)
    ZELK_CHANNEL_VALUE(onChannelLong2000118, std::uint32_t)
    ZELK_CHANNEL_VALUE(onChannelLong200011A, std::uint32_t)
    ZELK_CHANNEL_VALUE(onChannelByte2000120, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelByte2000610, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelValueReserved, std::uint32_t)
    ZELK_CHANNEL_VALUE(onChannelByte2000613, std::uint8_t)
    ZELK_CHANNEL_TEXT(onChannelText2000802)
    ZELK_CHANNEL_VALUE(onChannelLong2000804, std::uint32_t)
    ZELK_CHANNEL_VALUE(onChannelByte200080E, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelWord2000810, std::uint16_t)
    ZELK_CHANNEL_VALUE(onChannelWord2000812, std::uint16_t)
    ZELK_CHANNEL_VALUE(onChannelWord2000813, std::uint16_t)
    ZELK_CHANNEL_VALUE(onChannelByte2000815, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelByte2001100, std::uint8_t)
    ZELK_CHANNEL_VALUE(onChannelWord200110A, std::uint16_t)
    ZELK_CHANNEL_VALUE(onChannelByte200081B, std::uint8_t)
#undef ZELK_DEVICE_TEXT
#undef ZELK_CHANNEL_TEXT
#undef ZELK_CHANNEL_VALUE

private:
    void add(std::string line)
    {
        {
            std::lock_guard guard(mutex_);
            calls_.push_back({std::move(line), std::this_thread::get_id()});
        }
        // Notified after the lock is released, so a woken waiter need not block on it. No wake-up
        // is lost, since the push was made under the mutex the waiter checks with.
        changed_.notify_all();
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

}  // namespace shurelink::test
