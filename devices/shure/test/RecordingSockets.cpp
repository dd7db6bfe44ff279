/*
 * Takes the place of the network below the stack: sends pile up in a list until take() hands it
 * over, while opens, closes and group joins only change records the tests can query. One mutex
 * guards these records, because a thread may be waiting in receive() while the test calls in.
 */
#include "RecordingSockets.h"

#include <chrono>
#include <utility>

namespace shurelink::acn::test {

bool RecordingSockets::findAdapter(const std::string& name, std::uint32_t& address, std::uint32_t& mask)
{
    if (name != adapterName)
        return false;
    address = adapterAddress;
    mask = adapterMask;
    return true;
}

int RecordingSockets::openUdp(std::uint16_t port, std::uint32_t, int)
{
    std::lock_guard guard(mutex_);
    if (failOpen)
        return -1;
    open_.emplace_back(nextHandle_, port);
    // Handles count up from 100 and are not reused, so an old interruption cannot hit a later
    // socket.
    return nextHandle_++;
}

void RecordingSockets::interrupt(int handle)
{
    std::lock_guard guard(mutex_);
    // Remembered for good: a receive() that starts after the interruption also returns at once.
    interrupted_.insert(handle);
    wake_.notify_all();
}

void RecordingSockets::close(int handle)
{
    std::lock_guard guard(mutex_);
    std::erase_if(open_, [&](const auto& entry) { return entry.first == handle; });
}

// Groups are kept in one set for all handles, so a single leave undoes any number of joins.
int RecordingSockets::setMembership(int, std::uint32_t group, std::uint32_t, bool join, bool)
{
    std::lock_guard guard(mutex_);
    if (join)
        groups_.insert(group);
    else
        groups_.erase(group);
    return 0;
}

int RecordingSockets::sendTo(int handle, TransportAddress to, const std::uint8_t* data, std::size_t length)
{
    std::lock_guard guard(mutex_);
    sent_.push_back(SentDatagram{handle, to, std::vector<std::uint8_t>(data, data + length)});
    return int(length);
}

int RecordingSockets::receive(int handle, std::uint8_t*, std::size_t, int timeoutMs, TransportAddress&,
                              std::uint32_t&)
{
    std::unique_lock guard(mutex_);
    // Waiting releases the mutex, so sends go on meanwhile. No datagram ever arrives: -1 means
    // interrupted, 0 that the time ran out.
    const bool woken = wake_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                      [&] { return interrupted_.count(handle) > 0; });
    return woken ? -1 : 0;
}

std::vector<SentDatagram> RecordingSockets::take()
{
    std::lock_guard guard(mutex_);
    return std::exchange(sent_, {});
}

std::set<std::uint32_t> RecordingSockets::joinedGroups() const
{
    std::lock_guard guard(mutex_);
    return groups_;
}

std::size_t RecordingSockets::openCount() const
{
    std::lock_guard guard(mutex_);
    return open_.size();
}

std::uint16_t RecordingSockets::portOf(int handle) const
{
    std::lock_guard guard(mutex_);
    for (const auto& [h, port] : open_)
        if (h == handle)
            return port;
    return 0;
}

}  // namespace shurelink::acn::test
