#pragma once

// Sinks that write down what they are told, for the table tests.

#include <string>
#include <vector>

#include "lumnet/LumnetLibrary.h"

namespace lumnettest {

using namespace lumnetlibrary;

struct RecordingConsumer : ConsumerEventSink {
    std::vector<std::wstring> calls;
    void note(const wchar_t* what, const LumnetAddress& a)
    {
        calls.push_back(std::wstring(what) + L" " + std::to_wstring(a.device()) + L"." +
                        std::to_wstring(a.virtualDevice()) + L"." + std::to_wstring(a.object()));
    }
    void nodeConnectFailed(const LumnetAddress& a) override { note(L"connectFailed", a); }
    void nodeConnected(const LumnetAddress& a) override { note(L"connected", a); }
    void nodeDisconnected(const LumnetAddress& a) override { note(L"disconnected", a); }
    void nodeRemoved(const LumnetAddress& a) override { note(L"removed", a); }
    void virtualDeviceListEntry(const LumnetAddress& a, const std::uint8_t* vd, const std::uint16_t* c) override
    {
        note((L"vd " + std::to_wstring(*vd) + L"/" + std::to_wstring(*c)).c_str(), a);
    }
    void objectListEntry(const LumnetAddress& a, const std::uint32_t* o) override
    {
        note((L"object " + std::to_wstring(*o)).c_str(), a);
    }
    void stateVariableListEntry(const LumnetAddress& a, const std::uint16_t* id, const std::uint16_t* c) override
    {
        note((L"sv " + std::to_wstring(*id) + L"/" + std::to_wstring(*c)).c_str(), a);
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, const std::wstring& v) override
    {
        note((L"attribute " + std::to_wstring(*id) + L"=" + v).c_str(), a);
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, double v) override
    {
        note((L"attribute " + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, std::int32_t v) override
    {
        note((L"attribute " + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                const std::wstring& v) override
    {
        note((L"svattribute " + std::to_wstring(*sv) + L"/" + std::to_wstring(*id) + L"=" + v).c_str(), a);
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                double v) override
    {
        note((L"svattribute " + std::to_wstring(*sv) + L"/" + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                std::int32_t v) override
    {
        note((L"svattribute " + std::to_wstring(*sv) + L"/" + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, const std::wstring& v) override
    {
        note((L"value " + std::to_wstring(*id) + L"=" + v).c_str(), a);
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, double v) override
    {
        note((L"value " + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, std::int32_t v) override
    {
        note((L"value " + std::to_wstring(*id) + L"=" + std::to_wstring(v)).c_str(), a);
    }
};

struct NullProvider : ProviderEventSink {
    int calls = 0;
    std::vector<std::wstring> seen;
    void subscribeAll(const LumnetAddress&, const LumnetAddress&, bool) override { ++calls; }
    void unsubscribeAll(const LumnetAddress&, const LumnetAddress&) override { ++calls; }
    void locate(const LumnetAddress&, std::uint16_t) override { ++calls; }
    void getVirtualDeviceList(const LumnetAddress&) override { ++calls; }
    void setValue(const LumnetAddress&, std::uint16_t, const std::wstring&) override { ++calls; }
    void setValue(const LumnetAddress&, std::uint16_t, double) override { ++calls; }
    void setValue(const LumnetAddress&, std::uint16_t, std::int32_t) override { ++calls; }
    void getValue(const LumnetAddress&, const LumnetAddress&, std::uint16_t) override { ++calls; }
    void getAttributes(const LumnetAddress&, const LumnetAddress&, const std::uint16_t*, std::int32_t) override
    {
        ++calls;
    }
};

}  // namespace lumnettest
