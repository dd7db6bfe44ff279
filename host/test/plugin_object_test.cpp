#include "zelk/PluginObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entry {
    std::wstring name;
    int kind;
    std::wstring productFilter;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entriesOf(const PluginDependencies& description) {
    std::vector<Entry> entries;
    for (const PluginDependency& dependency : description.dependencies) {
        entries.push_back({dependency.name, dependency.kind, dependency.productFilter});
    }
    return entries;
}

// Weak names join the strong ones from a braced list or a range; a name
// already needed strongly stays strong, and a name given twice is one entry.
TEST(PluginDependencyHelpers, WeakNamesJoinTheStrongOnesWithoutWeakeningThem) {
    PluginDependencies description = zelk::needsPlugins({L"Xml", L"Status"});
    zelk::needsPluginsWeakly(description, {L"MessageLog", L"Status"});
    const std::vector<std::wstring> more{L"Events", L"MessageLog"};
    zelk::needsPluginsWeakly(description, more);
    const wchar_t* const spelled[] = {L"Alpha"};
    zelk::needsPluginsWeakly(description, spelled);

    const std::vector<Entry> expected{{L"Alpha", PluginDependency::kWeak, L""},
                                      {L"Events", PluginDependency::kWeak, L""},
                                      {L"MessageLog", PluginDependency::kWeak, L""},
                                      {L"Status", PluginDependency::kStrong, L""},
                                      {L"Xml", PluginDependency::kStrong, L""}};
    EXPECT_EQ(entriesOf(description), expected);
    EXPECT_TRUE(description.extendedPlugins.empty());
    EXPECT_TRUE(description.products.empty());
}

}  // namespace
