#pragma once

// The sinks of each registering thread, kept by its hand-back window: Lists
// holds one window's lists of sinks (zelk/ListenerList.h) and says whether
// they are all empty. A window's entry is made when its thread adds a sink and
// goes with the last of them, but not while a delivery walks it: deliveries
// may nest (removing a sink first delivers what waits for the window), so they
// are counted. The table is locked for its look-ups only; an entry's lists are
// added to, removed from and walked on the window's thread alone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "HandBack.h"
#include "zelk/ListenerList.h"

namespace lumnetlibrary {

template <class Lists>
class WindowSinks {
public:
    template <class Sink>
    using List = zelk::detail::ListenerList<Sink>;
    // Runs on the window's thread for each event, with the window's lists.
    using Deliver = std::function<void(Lists& lists, HandBack::Event& event)>;

    WindowSinks(std::wstring className, std::uint32_t message, Deliver deliver)
        : deliver_(std::move(deliver)),
          handBack_(std::move(className), message,
                    [this](plat::Hwnd window, HandBack::Event& event) { this->deliver(window, event); })
    {
    }
    WindowSinks(const WindowSinks&) = delete;
    WindowSinks& operator=(const WindowSinks&) = delete;

    // On the registering thread.
    template <class Sink>
    void add(List<Sink> Lists::*list, Sink* sink)
    {
        if (sink == nullptr) {
            return;
        }
        const plat::Hwnd window = handBack_.acquire();
        if (window == 0) {
            return;
        }
        Entry* entry = nullptr;
        {
            std::lock_guard lock(mutex_);
            entry = &table_[window];
        }
        (entry->lists.*list).add(sink);
    }

    template <class Sink>
    void remove(List<Sink> Lists::*list, Sink* sink)
    {
        handBack_.release([&](plat::Hwnd window) {
            Entry* entry = find(window);
            if (entry == nullptr) {
                return false;
            }
            const bool known = (entry->lists.*list).remove(sink);
            eraseIfUnused(window);
            return known;
        });
    }

    // From any thread.
    void postToAll(const std::function<std::shared_ptr<HandBack::Event>()>& make) { handBack_.postToAll(make); }

    // The windows that have an entry now.
    std::size_t entries() const
    {
        std::lock_guard lock(mutex_);
        return table_.size();
    }

private:
    struct Entry {
        Lists lists;
        int delivering = 0;
    };

    Entry* find(plat::Hwnd window)
    {
        std::lock_guard lock(mutex_);
        auto it = table_.find(window);
        return it == table_.end() ? nullptr : &it->second;
    }

    void eraseIfUnused(plat::Hwnd window)
    {
        std::lock_guard lock(mutex_);
        auto it = table_.find(window);
        if (it != table_.end() && it->second.delivering == 0 && it->second.lists.empty()) {
            table_.erase(it);
        }
    }

    void deliver(plat::Hwnd window, HandBack::Event& event)
    {
        Entry* entry = find(window);
        if (entry == nullptr) {
            return;
        }
        // A sink may remove the last sinks of its window while it is called.
        struct Delivering {
            WindowSinks& sinks;
            plat::Hwnd window;
            Entry& entry;
            ~Delivering()
            {
                --entry.delivering;
                sinks.eraseIfUnused(window);
            }
        } delivering{*this, window, *entry};
        ++entry->delivering;
        deliver_(entry->lists, event);
    }

    Deliver deliver_;
    mutable std::mutex mutex_;
    std::map<plat::Hwnd, Entry> table_;
    HandBack handBack_;
};

}  // namespace lumnetlibrary
