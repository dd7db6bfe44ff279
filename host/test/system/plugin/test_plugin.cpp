// A small plug-in for the host's tests. Its name and relations come from the
// build; what its start does comes from the environment, so one library can
// start, fail, throw, crash or end the program:
//   HOST_TEST_LOG             file that receives "start <name>", "stop <name>", ...
//   HOST_TEST_START_<name>    "fail", "fail-told" (it posts a system error of its own
//                             first), "throw" (a framework exception), "throw-std"
//                             (a standard one), "throw-int" (no exception class),
//                             "crash", "exit=<code>", "sleep=<ms>" or "wait=<file>"
//                             (the start ends once the file exists, at the latest
//                             after a minute)
//   HOST_TEST_STOP_<name>     "throw"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "messagelog/MessageLog.h"
#include "node_tree.h"
#include "platform/text.h"
#include "test_log.h"
#include "zelk/Attribute.h"
#include "zelk/ConsoleCommands.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"
#include "zelk/Search.h"
#include "zelk/SelfTest.h"

namespace {

using hosttest::logLine;

// Writes every value an attribute takes to the log, with a prefix.
class ValueLogger final : public zelk::AttributeEventSink {
public:
    explicit ValueLogger(std::string prefix) : prefix_(std::move(prefix)) {}
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
        logLine(prefix_ + " " +
                (attribute.getType() == zelk::kTypeString ? plat::toUtf8(attribute.getValueAsString())
                                                          : std::to_string(attribute.getValueAsLong())));
    }

private:
    std::string prefix_;
};

// The plug-in named Status carries the parts of the status tree the host
// uses and logs the hibernation manager's status; the one named Core has the
// core driver's "RestartCore" and logs its values.
std::unique_ptr<hosttest::NodeImpl> makeRoot(ValueLogger& logger) {
    const std::wstring name = TEST_PLUGIN_NAME;
    if (name == L"Status") {
        auto root = hosttest::makeStatusTree();
        auto& hibernate = static_cast<hosttest::NodeImpl&>(root->children().find("Hibernate"));
        hibernate.children().find("Status").getAttributes().find("Value").addEventSink(&logger);
        return root;
    }
    if (name == L"Core") {
        auto root = std::make_unique<hosttest::NodeImpl>("Core", "None");
        root->getAttributes().add("RestartCore", 0).addEventSink(&logger);
        return root;
    }
    return nullptr;
}

std::string behaviour(const char* when) {
    const char* value =
        std::getenv((std::string("HOST_TEST_") + when + "_" + plat::toUtf8(TEST_PLUGIN_NAME)).c_str());
    return value ? value : "";
}

std::set<PluginDependency> records(const wchar_t* names, int kind) {
    std::set<PluginDependency> result;
    std::wstring list = names;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(L',', pos);
        end = end == std::wstring::npos ? list.size() : end;
        PluginDependency record(list.substr(pos, end - pos));
        record.kind = kind;
        result.insert(record);
        pos = end + 1;
    }
    return result;
}

// A real access violation, not one the undefined-behaviour checker reports
// and ends on its own.
__attribute__((no_sanitize("undefined"), noinline)) void writeThroughNull() {
    int* volatile nowhere = nullptr;
    *nowhere = 1;
}

class TestPlugin final : public zelk::Plugin {
public:
    PluginDependencies dependencies() override {
        PluginDependencies description;
        description.dependencies = records(TEST_PLUGIN_DEPENDS, 0);
        for (const PluginDependency& weak : records(TEST_PLUGIN_WEAK, 1)) {
            description.dependencies.insert(weak);
        }
        description.extendedPlugins = records(TEST_PLUGIN_EXTENDS, 0);
        return description;
    }

    bool start(zelk::Plugins& host) override {
        const std::string what = behaviour("START");
        logLine("start " + plat::toUtf8(name()));
        if (what == "fail") {
            return false;
        }
        if (what == "fail-told") {
            if (messagelog::MessageLog* log = messagelog::findMessageLog(host)) {
                log->postMessage(messagelog::kSysError, name(), L"its own reason");
            }
            return false;
        }
        if (what == "throw") {
            throw NotFoundExceptionImpl("deliberate failure of the test plug-in");
        }
        if (what == "throw-std") {
            throw std::runtime_error("deliberate failure of the test plug-in");
        }
        if (what == "throw-int") {
            throw 42;
        }
        if (what == "crash") {
            writeThroughNull();
        }
        if (what.rfind("sleep=", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(what.c_str() + 6)));
        }
        if (what.rfind("wait=", 0) == 0) {
            const std::filesystem::path release(what.substr(5));
            for (int i = 0; i < 6000 && !std::filesystem::exists(release); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (what.rfind("exit=", 0) == 0) {
            host.exit(std::atoi(what.c_str() + 5));
        }
        host_ = &host;
        if (name() == L"Core") {
            // The core's RESTARTCORE pulses its root's "RestartCore".
            commands_.add(host, L"RESTARTCORE", [this] {
                zelk::Attribute& restart = root_->getAttributes().find("RestartCore");
                restart.setValue(std::int32_t{1});
                restart.setValue(std::int32_t{0});
            });
        }
        return true;
    }

    void stop() override {
        commands_.clear();
        logLine("stop " + plat::toUtf8(name()));
        if (behaviour("STOP") == "throw") {
            throw NotFoundExceptionImpl("deliberate failure of the test plug-in's stop");
        }
    }

    void release() override;

    std::wstring name() override { return TEST_PLUGIN_NAME; }

    PluginVersion version() override { return makePluginVersion(); }

    void search(zelk::ConstSearch& search) const override { checkAndLog(search.current(), "const search"); }
    void search(zelk::Search& search) override { checkAndLog(search.current(), "search"); }
    const zelk::GenericItem* getRoot() const override { return root_.get(); }
    zelk::GenericItem* getRoot() override { return root_.get(); }

    void selfTest(zelk::SelfTest& output, zelk::Plugins&) override {
        output.startTest(L"host object kept");
        output.check(host_ != nullptr, L"start did not keep the host object");
        output.stopTest();
    }

    void resume() override { logLine("resume " + plat::toUtf8(name())); }
    void prepareHibernate(std::int32_t phase) override {
        logLine("prepare " + std::to_string(phase) + " " + plat::toUtf8(name()));
    }

private:
    void checkAndLog(const std::string& element, const char* kind) const {
        if (plat::widenBytes(element) != TEST_PLUGIN_NAME) {
            throw zelk::InvalidSearchString{element};
        }
        logLine(std::string(kind) + " " + element);
    }

    zelk::Plugins* host_ = nullptr;
    zelk::TypedCommands commands_;
    ValueLogger logger_{std::wstring(TEST_PLUGIN_NAME) == L"Status" ? "hibernate" : "RestartCore"};
    std::unique_ptr<hosttest::NodeImpl> root_ = makeRoot(logger_);
};

void TestPlugin::release() {
    logLine("release " + plat::toUtf8(name()));
    zelk::PluginSingleton<TestPlugin>::release(this);
}

}  // namespace

ZELK_EXPORT_PLUGIN(TestPlugin)
