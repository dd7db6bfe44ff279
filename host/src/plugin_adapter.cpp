#include "plugin_adapter.h"

#include <exception>
#include <iostream>

#include "exceptionhandler/ExceptionHandler.h"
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
    std::cerr << "StartZelk: " << plat::toUtf8(name) << " threw from its start: " << what << '\n';
    if (description != nullptr) {
        for (std::wstring line = description->getFirstCallStackLine(); !line.empty();
             line = description->getNextCallStackLine()) {
            std::cerr << "    " << plat::toUtf8(line) << '\n';
        }
    }
}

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
        try {
            return plugin_->start(host_);
        } catch (const zelk::Exception& error) {
            reportFailedStart(plugin_->name(), plat::toUtf8(error.getMessage()), error.getExceptionHandler());
        } catch (const std::exception& error) {
            reportFailedStart(plugin_->name(), error.what(), nullptr);
        } catch (const zelk::InvalidSearchString& error) {
            reportFailedStart(plugin_->name(), "invalid search string " + error.element, nullptr);
        } catch (const zelk::BadType&) {
            reportFailedStart(plugin_->name(), "bad attribute type", nullptr);
        } catch (...) {
            // Whatever a plug-in throws stays at its boundary: it has failed
            // to load, the others go on.
            reportFailedStart(plugin_->name(), "an exception of an unknown type", nullptr);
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
