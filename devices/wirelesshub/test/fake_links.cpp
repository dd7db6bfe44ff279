// Stand-ins for the two link libraries, built as libShureLink.so and
// libSennheiserLink.so in a folder of their own: they write every call of
// the hub into a journal and hand the test the sink the hub gave them.
// "fail" as the adapter name makes a start fail.

#include <string>
#include <vector>

#include "sennheiserlink/SennheiserLink.h"
#include "shurelink/ShureLink.h"

namespace {

std::vector<std::string> journal;
void* sink = nullptr;
int references = 0;
bool started = false;

void note(std::string line) { journal.push_back(std::move(line)); }
std::string n(std::int64_t v) { return std::to_string(v); }

// What both stand-ins do alike: starting, stopping and the last release.
template <class Link>
class FakeLinkBase : public Link {
public:
    void start(std::string adapter) override
    {
        note("start " + adapter);
        started = adapter != "fail";
    }
    void stop() override
    {
        note("stop");
        started = false;
    }
    bool isStarted() override { return started; }
    void release() override
    {
        note("release");
        if (--references == 0)
            delete this;
    }
};

#ifdef FAKE_SHURE
class FakeLink final : public FakeLinkBase<shurelinklibrary::ShureLinkLibrary> {
public:
    void dumpStatus(std::ostream*) override { note("dumpStatus"); }
    void setChannelProperty(std::string cid, std::int32_t channel, std::int32_t value) override
    {
        note("setChannelProperty " + cid + " " + n(channel) + " " + n(value));
    }
    void setChannelLevel(std::string cid, std::int32_t channel, std::int32_t value) override
    {
        note("setChannelLevel " + cid + " " + n(channel) + " " + n(value));
    }
    void identify(std::string cid, std::int32_t value) override { note("identify " + cid + " " + n(value)); }
};
FakeLink* instance = nullptr;
#else
class FakeLink final : public FakeLinkBase<sennheiserlinklibrary::SennheiserLinkLibrary> {
public:
    void reserved(std::uint32_t) override {}
    void setOutputLevel(std::string key, std::uint32_t output, std::int32_t level) override
    {
        note("setOutputLevel " + key + " " + n(output) + " " + n(level));
    }
    void identify(std::string key, std::uint32_t receiver) override { note("identify " + key + " " + n(receiver)); }
};
FakeLink* instance = nullptr;
#endif

}  // namespace

#ifdef FAKE_SHURE
extern "C" __attribute__((visibility("default"))) void GetShureLinkLibrary(shurelinklibrary::ShureLinkLibrary** out,
                                                                          shurelink::IShureLinkEvents* events)
#else
extern "C" __attribute__((visibility("default"))) void GetSennheiserLinkLibrary(
    sennheiserlinklibrary::SennheiserLinkLibrary** out, ISennheiserLinkEvents* events)
#endif
{
    if (references++ == 0) {
        instance = new FakeLink;
        sink = events;
        journal.clear();
        started = false;
    }
    note("get");
    *out = instance;
}

extern "C" __attribute__((visibility("default"))) std::vector<std::string>* FakeLinkJournal() { return &journal; }
extern "C" __attribute__((visibility("default"))) void* FakeLinkSink() { return sink; }
