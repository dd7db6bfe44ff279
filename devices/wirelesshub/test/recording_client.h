#pragma once

// A hub client that writes every call as one line; channel reports also
// keep their record.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "wirelesshub/WirelessHub.h"

namespace hubtest {

class RecordingClient : public IWirelessHubEvents {
public:
    struct Report {
        std::string key;
        std::int32_t channel;
        ChannelState state;
    };

    std::vector<std::string> lines() const
    {
        std::lock_guard guard(mutex_);
        return lines_;
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : lines())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    std::vector<Report> reports() const
    {
        std::lock_guard guard(mutex_);
        return reports_;
    }
    // The newest report of the channel (called under the client's lock by
    // waitFor's predicate, so it reads without locking).
    ChannelState lastReport(const std::string& key, std::int32_t channel) const
    {
        for (auto it = reports_.rbegin(); it != reports_.rend(); ++it)
            if (it->key == key && it->channel == channel)
                return it->state;
        return {};
    }
    void clear()
    {
        std::lock_guard guard(mutex_);
        lines_.clear();
        reports_.clear();
    }
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& done, std::chrono::milliseconds limit)
    {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, limit, [&] { return done(lines_); });
    }
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds limit)
    {
        return waitFor(
            [&](const std::vector<std::string>& lines) {
                for (const auto& line : lines)
                    if (line.rfind(prefix, 0) == 0)
                        return true;
                return false;
            },
            limit);
    }

    void log(std::string text) override { add("log|" + text); }
    void tick() override { add("tick"); }
    void channelChanged(std::string key, std::int32_t channel, const ChannelState* state) override
    {
        {
            std::lock_guard guard(mutex_);
            reports_.push_back({key, channel, *state});
        }
        add("channelChanged|" + key + "|" + std::to_string(channel));
    }
    void deviceAdded(std::string key, std::string description, std::string manufacturer, std::string model,
                     std::string address, std::int32_t channels) override
    {
        add("deviceAdded|" + key + "|" + description + "|" + manufacturer + "|" + model + "|" + address + "|" +
            std::to_string(channels));
    }
    void deviceRemoved(std::string key) override { add("deviceRemoved|" + key); }

private:
    void add(std::string line)
    {
        {
            std::lock_guard guard(mutex_);
            lines_.push_back(std::move(line));
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<Report> reports_;
};

}  // namespace hubtest
