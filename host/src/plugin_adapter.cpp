#include "plugin_adapter.h"

#include <exception>

#include "events/EventData.h"
#include "exceptionhandler/ExceptionHandler.h"
#include "messagelog/MessageLog.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/PluginInfo.h"
#include "zelk/Plugins.h"

namespace host {
namespace {

std::vector<Relation> relationsOf(const std::set<PluginDependency>& records) {
    std::vector<Relation> relations;
    for (const PluginDependency& record : records) {
        relations.push_back({record.name, static_cast<std::int32_t>(record.kind), record.productFilter});
    }
    return relations;
}

void reportFailedStart(const std::wstring& name, const std::string& what,
                       exceptionhandler::ExceptionHandler* description) {
    plat::standardErrorLine("StartZelk: " + plat::toUtf8(name) + " threw from its start: " + what);
    if (description != nullptr) {
        for (std::wstring line = description->getFirstCallStackLine(); !line.empty();
             line = description->getNextCallStackLine()) {
            plat::standardErrorLine("    " + plat::toUtf8(line));
        }
    }
}

// Counts what a plug-in's start told the message log on the main thread: a
// system error, or any message in the plug-in's own category (a plug-in that
// declines to run on this machine says so). A start that fails without
// having told why gets one system error of the host's.
class StartMessages final : public messagelog::LogmessageSink {
public:
    StartMessages(zelk::Plugins& host, std::wstring plugin) : plugin_(std::move(plugin)) {
        if (messagelog::MessageLog* log = messagelog::findMessageLog(host)) {
            subscription_ = log->subscribe(this, {messagelog::kAllCategories, -1});
        }
    }
    void onLogmessage(const events::LogmessageData& message) override {
        if (message.type == messagelog::kSysError || message.category == plugin_) {
            ++count;
        }
    }
    int count = 0;

private:
    std::wstring plugin_;
    std::unique_ptr<messagelog::MessageLogSubscription> subscription_;
};

class LibraryPlugin final : public PluginObject {
public:
    LibraryPlugin(zelk::Plugin* plugin, zelk::Plugins& host) : plugin_(plugin), host_(host) {}

    std::wstring name() override { return plugin_->name(); }

    Relations relations() override {
        const PluginDependencies description = plugin_->dependencies();
        return {relationsOf(description.dependencies), relationsOf(description.extendedPlugins),
                description.products};
    }

    bool start() override {
        const StartMessages told(host_, plugin_->name());
        std::wstring reason = L"the plug-in gave no reason";
        try {
            if (plugin_->start(host_)) {
                return true;
            }
        } catch (const zelk::Exception& error) {
            reportFailedStart(plugin_->name(), plat::toUtf8(error.getMessage()), error.getExceptionHandler());
            reason = error.getMessage();
        } catch (const std::exception& error) {
            reportFailedStart(plugin_->name(), error.what(), nullptr);
            reason = plat::fromUtf8(error.what());
        } catch (const zelk::InvalidSearchString& error) {
            reportFailedStart(plugin_->name(), "invalid search string " + error.element, nullptr);
            reason = L"invalid search string " + plat::widenBytes(error.element);
        } catch (const zelk::BadType&) {
            reportFailedStart(plugin_->name(), "bad attribute type", nullptr);
            reason = L"bad attribute type";
        } catch (...) {
            // Whatever a plug-in throws stays at its boundary: it has failed
            // to load, the others go on.
            reportFailedStart(plugin_->name(), "an exception of an unknown type", nullptr);
            reason = L"an exception of an unknown type";
        }
        // A plug-in that failed without a word in the message log gets one,
        // in its own category.
        if (told.count == 0) {
            if (messagelog::MessageLog* log = messagelog::findMessageLog(host_)) {
                log->postMessage(messagelog::kSysError, plugin_->name(), L"Starting failed: " + reason);
            }
        }
        return false;
    }

    void stop() override { plugin_->stop(); }
    void release() override { plugin_->release(); }
    zelk::Plugin* plugin() override { return plugin_; }

private:
    zelk::Plugin* plugin_;
    zelk::Plugins& host_;
};

}  // namespace

std::unique_ptr<PluginObject> makeLibraryPlugin(zelk::Plugin* plugin, zelk::Plugins& host) {
    return std::make_unique<LibraryPlugin>(plugin, host);
}

}  // namespace host
