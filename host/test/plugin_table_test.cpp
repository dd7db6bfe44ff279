#include "plugin_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/text.h"

namespace host {
namespace {

using Log = std::vector<std::wstring>;

struct FakeSpec {
    std::wstring name;
    Relations relations;
    bool startResult = true;
};

class FakeObject : public PluginObject {
public:
    FakeObject(FakeSpec description, Log& log) : spec_(std::move(description)), log_(log) {}
    std::wstring name() override { return spec_.name; }
    Relations relations() override { return spec_.relations; }
    bool start() override {
        log_.push_back(L"start " + spec_.name);
        return spec_.startResult;
    }
    void stop() override { log_.push_back(L"stop " + spec_.name); }
    void release() override { log_.push_back(L"release " + spec_.name); }

private:
    FakeSpec spec_;
    Log& log_;
};

Relation strong(const wchar_t* name, const wchar_t* filter = L"") {
    return {name, KindStrong, filter};
}
Relation weak(const wchar_t* name) {
    return {name, KindWeak, L""};
}

class PluginTableTest : public testing::Test {
protected:
    void SetUp() override {
        table.setProductName(L"Di6");
        table.setTrace([](const std::wstring&) {});
    }
    void add(FakeSpec description) {
        const std::wstring name = description.name;
        table.registerObject(std::make_unique<FakeObject>(std::move(description), log), name);
    }
    void startAll() {
        table.buildRelations();
        table.startAll();
    }
    Log starts() const {
        Log result;
        for (const std::wstring& line : log) {
            if (line.starts_with(L"start ")) {
                result.push_back(line.substr(6));
            }
        }
        return result;
    }

    Log log;
    PluginTable table;
};

TEST_F(PluginTableTest, DependenciesStartFirstAndWeakOnesChangeNothing) {
    add({L"A", {{strong(L"B"), weak(L"Unknown")}, {}, {}}});
    add({L"B", {}});
    add({L"C", {{strong(L"Unknown")}, {}, {}}});
    startAll();
    EXPECT_EQ(table.startOrder(), (Log{L"B", L"A"}));
    EXPECT_EQ(table.stateOf(L"A"), StateLoaded);
    EXPECT_EQ(table.stateOf(L"C"), StateMissingDependencies);
    EXPECT_EQ(table.stateOf(L"Nothing"), StateNotLoaded);
    EXPECT_NE(table.loadedObject(L"A"), nullptr);
    EXPECT_EQ(table.loadedObject(L"C"), nullptr);
}

TEST_F(PluginTableTest, ProductFiltersAndProductSets) {
    struct Case {
        const wchar_t* product;
        std::int32_t filtered;  // depends on a missing plug-in only for some models
        std::int32_t limited;   // made for some models only
    };
    const Case cases[] = {
        {L"Di6", StateLoaded, StateNotForProduct},
        {L"Ke1k", StateMissingDependencies, StateLoaded},
        {L"Ke1", StateMissingDependencies, StateLoaded},  // the filter is a substring test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product);
        Log events;
        PluginTable models;
        models.setTrace([](const std::wstring&) {});
        models.setProductName(c.product);
        models.registerObject(std::make_unique<FakeObject>(
                                  FakeSpec{L"F", {{strong(L"Usb", L"Ke1,Ke1k,De2d,Ke3k")}, {}, {}}}, events),
                              L"F");
        models.registerObject(std::make_unique<FakeObject>(
                                  FakeSpec{L"L", {{}, {}, {L"Ke1", L"Ke1k", L"De2d", L"Ke3k"}}}, events),
                              L"L");
        models.buildRelations();
        models.startAll();
        EXPECT_EQ(models.stateOf(L"F"), c.filtered);
        EXPECT_EQ(models.stateOf(L"L"), c.limited);
        models.stopAll({});
        // Every object is released, started or not.
        EXPECT_EQ(std::count(events.begin(), events.end(), L"release L"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), L"release F"), 1);
    }
}

TEST_F(PluginTableTest, AFailedDependencyPassesItsStateOnlyWhenStartedForTheDependant) {
    add({L"A", {{strong(L"Z")}, {}, {}}});
    add({L"Z", {}, false});
    add({L"Zz", {{strong(L"Z")}, {}, {}}});
    startAll();
    EXPECT_EQ(table.stateOf(L"Z"), StateFailed);
    EXPECT_EQ(table.stateOf(L"A"), StateFailed);                // Z started on its behalf
    EXPECT_EQ(table.stateOf(L"Zz"), StateMissingDependencies);  // Z had failed before
    EXPECT_EQ(table.startOrder(), (Log{L"Z"}));
}

TEST_F(PluginTableTest, ExtensionsFollowTheirBase) {
    add({L"B", {}});
    add({L"X", {{}, {strong(L"B")}, {}}});
    add({L"A", {{}, {strong(L"C")}, {}}});  // extends C, which sorts after it
    add({L"C", {}});
    add({L"E", {{}, {strong(L"Gone")}, {}}});  // extends a plug-in that is not there
    add({L"W", {{}, {weak(L"Gone")}, {}}});
    startAll();
    // A pulls C forward and C's extension step starts A; B is followed by X.
    EXPECT_EQ(table.startOrder(), (Log{L"C", L"A", L"B", L"X", L"W"}));
    EXPECT_EQ(table.stateOf(L"E"), StateNotLoaded);  // returns 5, entry untouched
    EXPECT_EQ(table.startPlugin(L"E"), StateMissingExtensions);
    EXPECT_EQ(table.stateOf(L"A"), StateLoaded);
}

TEST_F(PluginTableTest, AFailingExtensionMarksItsBase) {
    add({L"Base", {}});
    add({L"Ext", {{}, {strong(L"Base")}, {}}, false});
    startAll();
    EXPECT_EQ(table.stateOf(L"Base"), StateMissingExtensions);
    EXPECT_EQ(table.stateOf(L"Ext"), StateFailed);
}

TEST_F(PluginTableTest, CyclesEndAsMissingDependencies) {
    add({L"A", {{strong(L"B")}, {}, {}}});
    add({L"B", {{strong(L"A")}, {}, {}}});
    add({L"P", {{}, {strong(L"Q")}, {}}});
    add({L"Q", {{}, {strong(L"P")}, {}}});
    add({L"S", {{weak(L"T")}, {}, {}}});
    add({L"T", {{weak(L"S")}, {}, {}}});
    startAll();
    EXPECT_EQ(table.stateOf(L"A"), StateMissingDependencies);
    EXPECT_EQ(table.stateOf(L"B"), StateMissingDependencies);
    EXPECT_EQ(table.stateOf(L"P"), StateMissingDependencies);
    EXPECT_EQ(table.stateOf(L"Q"), StateMissingDependencies);
    EXPECT_EQ(table.stateOf(L"S"), StateLoaded);  // a weak cycle still starts
    EXPECT_EQ(table.stateOf(L"T"), StateLoaded);
    EXPECT_EQ(starts(), (Log{L"T", L"S"}));
}

TEST_F(PluginTableTest, AnExtensionOfTwoBasesOneDependingOnTheOtherStartsAfterBoth) {
    add({L"Mixer", {}});
    add({L"Core", {{strong(L"Mixer")}, {}, {}}});
    add({L"TreeFactory", {{weak(L"Core"), weak(L"Mixer")}, {weak(L"Core"), weak(L"Mixer")}, {}}});
    startAll();
    EXPECT_EQ(table.startOrder(), (Log{L"Mixer", L"Core", L"TreeFactory"}));
    for (const wchar_t* name : {L"Mixer", L"Core", L"TreeFactory"}) {
        EXPECT_EQ(table.stateOf(name), StateLoaded) << plat::toUtf8(name);
    }
    EXPECT_EQ(starts(), table.startOrder());  // each started once
}

// The dependency records of the plug-ins that build and drive the model
// trees, as the shipped libraries declare them (sets in name order).
std::vector<FakeSpec> modelTreePlugins() {
    const std::set<std::wstring> tcpModels{L"Ta2", L"Ru2r", L"Zo4", L"Ze4v", L"Ke5k", L"Di6", L"Ta6r", L"Ke7k"};
    const std::set<std::wstring> usbModels{L"Ke1", L"Ke1k", L"De2d", L"Ke3k"};
    const std::vector<Relation> trees{weak(L"ControlMapping"), weak(L"Core"), weak(L"Mixer"), weak(L"PhysicalDesk"),
                                      weak(L"VirtualDesk")};
    return {
        {L"BusAssign", {{strong(L"Mixer"), strong(L"Status"), strong(L"TreeFactory"), strong(L"Xml")}, {}, {}}},
        {L"ControlMapping", {}},
        {L"Core",
         {{strong(L"Events"), strong(L"MessageLog"), strong(L"Mixer"), strong(L"Status"), strong(L"Tables"),
           strong(L"Xml")},
          {},
          {}}},
        {L"CoreDriverTCP",
         {{strong(L"BusAssign"), strong(L"Core"), strong(L"Events"), strong(L"MessageLog"), strong(L"Mixer"),
           strong(L"Network"), strong(L"Status"), strong(L"Tables"), strong(L"TreeFactory"), strong(L"Xml")},
          {},
          tcpModels}},
        {L"CoreDriverUSB",
         {{strong(L"BusAssign"), strong(L"Core"), strong(L"Events"), strong(L"Files"), strong(L"MessageLog"),
           strong(L"Status"), weak(L"SystemInformation"), strong(L"Tables"), strong(L"TreeFactory"), strong(L"Xml")},
          {},
          usbModels}},
        {L"Events", {{strong(L"Status")}, {}, {}}},
        {L"Files", {{strong(L"Events"), strong(L"MessageLog"), strong(L"Status")}, {}, {}}},
        {L"Isolation", {{strong(L"Mixer"), strong(L"Xml")}, {}, {}}},
        {L"MessageLog", {{strong(L"Events"), weak(L"PerformanceCounter"), strong(L"Status")}, {}, {}}},
        {L"Mixer", {}},
        {L"Network",
         {{strong(L"Events"), strong(L"MessageLog"), strong(L"SystemInformation"), strong(L"Xml")}, {}, {}}},
        {L"PhysicalDesk", {}},
        {L"RizeDuzuvu",
         {{strong(L"Events"), strong(L"MessageLog"), strong(L"PhysicalDesk"), strong(L"Status"),
           strong(L"TreeFactory"), strong(L"VirtualDesk"), strong(L"Xml")},
          {strong(L"PhysicalDesk"), strong(L"VirtualDesk")},
          {}}},
        {L"Status", {{strong(L"Xml")}, {}, {}}},
        {L"StripLogic",
         {{strong(L"Mixer"), strong(L"PhysicalDesk"), strong(L"VirtualDesk"), strong(L"Xml")}, {}, {}}},
        {L"SystemInformation", {{strong(L"Events"), strong(L"Status")}, {}, {}}},
        {L"Tables", {{strong(L"MessageLog"), strong(L"Xml")}, {}, {}}},
        {L"TreeFactory", {trees, trees, {}}},
        {L"VirtualDesk", {}},
        {L"Xml", {}},
    };
}

TEST_F(PluginTableTest, TheModelTreePluginsStartInDependencyOrderOnEveryModel) {
    // The tree factory comes right after the last of the trees it extends,
    // the surface driver (extending both desks, depending on the tree
    // factory) right after it; one core driver per model.
    const Log builtTrees{L"Mixer",        L"ControlMapping", L"Xml",         L"Status",      L"Events",
                         L"MessageLog",   L"Tables",         L"Core",        L"PhysicalDesk", L"VirtualDesk",
                         L"TreeFactory",  L"RizeDuzuvu",     L"BusAssign"};
    const auto then = [&builtTrees](const Log& rest) {
        Log order = builtTrees;
        order.insert(order.end(), rest.begin(), rest.end());
        return order;
    };
    const struct {
        const wchar_t* product;
        Log order;
        const wchar_t* otherDriver;
    } cases[] = {
        {L"Di6",
         then({L"SystemInformation", L"Network", L"CoreDriverTCP", L"Files", L"Isolation", L"StripLogic"}),
         L"CoreDriverUSB"},
        {L"Ke1k",
         then({L"Files", L"SystemInformation", L"CoreDriverUSB", L"Isolation", L"Network", L"StripLogic"}),
         L"CoreDriverTCP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.product));
        Log calls;
        PluginTable models;
        models.setTrace([](const std::wstring&) {});
        models.setProductName(c.product);
        const std::vector<FakeSpec> specs = modelTreePlugins();
        for (const FakeSpec& description : specs) {
            models.registerObject(std::make_unique<FakeObject>(description, calls), description.name);
        }
        models.buildRelations();
        models.startAll();
        EXPECT_EQ(models.startOrder(), c.order);
        EXPECT_EQ(models.stateOf(c.otherDriver), StateNotForProduct);
        for (const FakeSpec& description : specs) {
            if (description.name == c.otherDriver) {
                continue;
            }
            EXPECT_EQ(models.stateOf(description.name), StateLoaded) << plat::toUtf8(description.name);
            // Every present dependency and base started before it.
            const auto position = [&models](const std::wstring& name) {
                return std::find(models.startOrder().begin(), models.startOrder().end(), name);
            };
            for (const auto* set : {&description.relations.dependencies, &description.relations.extended}) {
                for (const Relation& before : *set) {
                    if (models.entries().count(before.name) != 0) {
                        EXPECT_LT(position(before.name), position(description.name))
                            << plat::toUtf8(before.name) << " before " << plat::toUtf8(description.name);
                    }
                }
            }
        }
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::wstring& line) {
                      return line.starts_with(L"start ");
                  }),
                  static_cast<long>(c.order.size()));  // no plug-in started twice
    }
}

TEST_F(PluginTableTest, StopAllRunsInReverseStartOrderIncludingFailures) {
    add({L"A", {{strong(L"B")}, {}, {}}});
    add({L"B", {}});
    add({L"C", {}, false});
    add({L"D", {{strong(L"Missing")}, {}, {}}});
    startAll();
    log.clear();
    int between = 0;
    table.stopAll([&between] { ++between; });
    EXPECT_EQ(log,
              (Log{L"stop C", L"release C", L"stop A", L"release A", L"stop B", L"release B", L"release D"}));
    EXPECT_EQ(between, 3);
    EXPECT_TRUE(table.startOrder().empty());
    EXPECT_EQ(table.stateOf(L"A"), StateLoaded);  // states stay
}

TEST_F(PluginTableTest, UnloadStopsDependantsFirstAndStartAllBringsThemBack) {
    const std::vector<FakeSpec> specs{{L"Core", {}},
                                      {L"Mixer", {{strong(L"Core")}, {}, {}}},
                                      {L"Desk", {{strong(L"Mixer")}, {}, {}}},
                                      {L"CoreExt", {{}, {strong(L"Core")}, {}}},
                                      {L"UsesExt", {{strong(L"Core")}, {}, {}}}};
    for (const FakeSpec& description : specs) {
        add(description);
    }
    startAll();
    Log unloaded;
    const auto record = [&unloaded](const std::wstring& name) { unloaded.push_back(name); };
    table.unloadPlugin(L"Core", record);
    EXPECT_EQ(unloaded, (Log{L"Desk", L"Mixer", L"UsesExt", L"Core"}));
    EXPECT_EQ(table.stateOf(L"Core"), StateStopped);
    EXPECT_EQ(table.stateOf(L"CoreExt"), StateLoaded);  // extensions stay
    table.unloadPlugin(L"Core", record);
    EXPECT_EQ(unloaded.size(), 4U);  // not running any more: nothing happens

    for (const FakeSpec& description : specs) {
        if (description.name != L"CoreExt") {
            add(description);  // the reloaded libraries' new objects
        }
    }
    log.clear();
    table.startAll();
    EXPECT_EQ(starts(), (Log{L"Core", L"Mixer", L"Desk", L"UsesExt"}));
    EXPECT_EQ(table.stateOf(L"Desk"), StateLoaded);
}

TEST_F(PluginTableTest, RegistrationOfADuplicateName) {
    add({L"A", {}});
    add({L"A", {}});  // replaces the first, which is released
    EXPECT_EQ(log, (Log{L"release A"}));
    startAll();
    log.clear();
    table.registerObject(std::make_unique<FakeObject>(FakeSpec{L"A", {}}, log), L"A");
    EXPECT_EQ(log, (Log{L"release A"}));  // a running A wins
    EXPECT_EQ(table.stateOf(L"A"), StateLoaded);
}

}  // namespace
}  // namespace host
