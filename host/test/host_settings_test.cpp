#include "host_settings.h"

#include <gtest/gtest.h>

#include "ini_file.h"

namespace host {
namespace {

// An in-memory machine: files by path, a console flag and an app-data folder.
struct FakeMachine {
    std::map<std::wstring, std::string> files;
    bool console = false;
    std::wstring appData = L"/home/u/.local/share";

    HostEnvironment environment() {
        HostEnvironment env;
        env.readFile = [this](const std::wstring& path) -> std::optional<std::string> {
            auto found = files.find(path);
            if (found == files.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        env.isConsole = [this] { return console; };
        env.appDataFolder = [this] { return appData; };
        return env;
    }
};

HostSettings initialised(FakeMachine& machine, const wchar_t* product, std::int32_t startMode) {
    HostSettings settings;
    settings.initialise(L"/opt/zelk", 7, product, startMode, machine.environment());
    return settings;
}

TEST(IniFile, ReadingRules) {
    struct Case {
        const char* text;
        const wchar_t* product;
    };
    const Case cases[] = {
        {"ProductName=Ta2\n", L"Ta2"},
        {"productname=Ke1k\n", L"Ke1k"},                 // keys compared without regard to case
        {"ProductName==Ke1k\n", L"Ke1k"},                // a run of "=" is one separator
        {"=ProductName=Ke1k=\n", L"Ke1k"},               // "=" at either end is dropped
        {"ProductName=Ke1k=x\n", L""},                   // three parts count for nothing
        {"ProductName = Ke1k\n", L""},                   // blanks are not trimmed
        {"ProductName=Ke1\r\nProductName=Zo4", L"Zo4"},  // later line wins; CR LF lines
        {"ProductName\n", L""},
        {"ProductName=\xE9t\xE9\n", L"\u00E9t\u00E9"},  // each byte is one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniValues values;
        applyIniText(c.text, values);
        EXPECT_EQ(values.productName, c.product);
    }
}

TEST(IniFile, ALineOverNinetyNineCharactersIsCutAndEndsTheFile) {
    IniValues values;
    applyIniText("DSPConfig=" + std::string(89, 'x') + "\nProductName=Ta2\n", values);
    EXPECT_EQ(values.dspConfig, std::wstring(89, L'x'));
    EXPECT_EQ(values.productName, L"Ta2");

    IniValues cut;
    applyIniText("DSPConfig=" + std::string(95, 'y') + "\nProductName=Ta2\n", cut);
    EXPECT_EQ(cut.dspConfig, std::wstring(89, L'y'));
    EXPECT_EQ(cut.productName, L"");
}

TEST(HostSettings, ProductFromIniWinsOverCommandLine) {
    FakeMachine machine;
    machine.files[L"/opt/zelk\\Zelk.ini"] = "ProductName=Ta2\nPlatformVersion=2.10.x.7\n";
    machine.files[L"c:\\Zelk.ini"] = "ProductName=Ke1\n";
    const HostSettings settings = initialised(machine, L"Di6", 2);
    EXPECT_EQ(settings.productName(), L"Ta2");
    EXPECT_EQ(settings.platformVersion(), L"2.10.x.7");
    EXPECT_EQ(settings.getValue(L"MainDirectory"), L"/opt/zelk");
    EXPECT_EQ(settings.mainThreadId(), 7U);

    machine.files.erase(L"/opt/zelk\\Zelk.ini");
    EXPECT_EQ(initialised(machine, L"Di6", 2).productName(), L"Ke1");
    machine.files.clear();
    EXPECT_EQ(initialised(machine, L"", 2).productName(), L"Di6");
    EXPECT_EQ(initialised(machine, L"Zo4", 2).productName(), L"Zo4");
}

TEST(HostSettings, DataDirectoryByMachineAndStartMode) {
    struct Case {
        const wchar_t* product;
        std::int32_t startMode;
        bool console;
        const wchar_t* appData;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"Ze4v", 2, false, L"/a", L"/a\\Tallowmere Ke000\\Ze4v\\"},
        {L"Zo4", 2, false, L"/a", L"/a\\Tallowmere Ke\\Zo4\\"},
        {L"Di6", 2, false, L"/a", L"/a\\Tallowmere Ke\\Di6\\"},
        {L"Zo4", 0, false, L"/a", L"D:\\"},  // splash start keeps the console folder
        {L"Zo4", 1, false, L"/a", L"D:\\"},
        {L"Zo4", 2, true, L"/a", L"D:\\"},
        {L"Zo4", 2, false, L"", L"D:\\"},  // no application-data folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.startMode << " " << c.console);
        FakeMachine machine;
        machine.console = c.console;
        machine.appData = c.appData;
        const HostSettings settings = initialised(machine, c.product, c.startMode);
        EXPECT_EQ(settings.getValue(L"DataDirectory"), c.expected);
        EXPECT_EQ(settings.getValue(L"NoSuchKey"), L"");
    }
}

TEST(HostSettings, RwIniOnlyOnModelsThatKeepIt) {
    FakeMachine machine;
    machine.console = true;
    EXPECT_EQ(initialised(machine, L"Ke7k", 2).dspConfiguration(), L"128ch48kHz");
    machine.files[L"D:\\ZelkRW.ini"] = "DSPConfig=64ch96kHz\n";
    EXPECT_EQ(initialised(machine, L"Ke7k", 2).dspConfiguration(), L"64ch96kHz");
    EXPECT_EQ(initialised(machine, L"Ke5k", 1).dspConfiguration(), L"64ch96kHz");
    EXPECT_EQ(initialised(machine, L"Di6", 2).dspConfiguration(), L"");
}

TEST(HostSettings, PlatformVersionNumbers) {
    using V = std::array<std::uint32_t, 4>;
    EXPECT_EQ(parsePlatformVersion(L"2.10.x.7"), (V{2, 10, 0, 7}));
    EXPECT_EQ(parsePlatformVersion(L""), (V{0, 0, 0, 0}));
    EXPECT_EQ(parsePlatformVersion(L"..3..4.5.6.7."), (V{3, 4, 5, 6}));
    EXPECT_EQ(parsePlatformVersion(L"1.2b"), (V{1, 2, 0, 0}));
}

TEST(IniFile, RwIniTextNamesOnlyKnownSelections) {
    EXPECT_EQ(rwIniText(0), "DSPConfig=128ch48kHz\n");
    EXPECT_EQ(rwIniText(1), "DSPConfig=64ch96kHz\n");
    EXPECT_EQ(rwIniText(2), "");
}

}  // namespace
}  // namespace host
