#include "plugin_details.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "host_object.h"
#include "platform/text.h"

namespace host {
namespace {

std::wstring dependencyStateText(std::int32_t state) {
    static const wchar_t* const texts[] = {L"not loaded",     L"loading ...",          L"loaded",
                                           L"failed to load", L"missing dependencies", L"missing extensions"};
    return state >= 0 && state <= 5 ? texts[state] : L"missing";
}

void addDependants(Plugins& host, const PluginTable::RelationMap& relations, const std::wstring& name,
                   const wchar_t* type, std::vector<DetailRow>& rows) {
    const auto found = relations.find(name);
    if (found == relations.end()) {
        return;
    }
    for (const auto& [dependant, kind] : found->second) {
        rows.push_back({{dependant, dependencyStateText(host.stateOf(dependant)), type}});
    }
}

}  // namespace

std::vector<DetailRow> dependencyRows(Plugins& host, const std::wstring& name) {
    std::vector<DetailRow> rows;
    if (zelk::Plugin* plugin = host.getPlugin(name)) {
        for (const PluginDependency& dependency : plugin->dependencies().dependencies) {
            const wchar_t* type = dependency.kind == PluginDependency::kStrong ? L"strong"
                                  : dependency.kind == PluginDependency::kWeak ? L"weak"
                                                                               : L"";
            rows.push_back({{dependency.name, dependencyStateText(host.stateOf(dependency.name)), type}});
        }
    }
    for (const std::wstring& loaded : host.getLoadedPlugins()) {
        zelk::Plugin* other = host.getPlugin(loaded);
        if (other && other->dependencies().extendedPlugins.count(PluginDependency(name))) {
            rows.push_back({{loaded, dependencyStateText(host.stateOf(loaded)), L"extension"}});
        }
    }
    addDependants(host, host.table().directDependants(), name, L"direct dependant", rows);
    addDependants(host, host.table().indirectDependants(), name, L"indirect dependant", rows);
    return rows;
}

}  // namespace host
