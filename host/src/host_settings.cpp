#include "host_settings.h"

#include <array>
#include <string_view>

#include "ini_file.h"
#include "platform/fs.h"

namespace host {
namespace {

constexpr std::array<std::wstring_view, 8> kKe000Products{L"Ru2r", L"Ke1k", L"De2d", L"Ke3k",
                                                          L"Ze4v", L"Ke5k", L"Ta6r", L"Ke7k"};

}  // namespace

void HostSettings::initialise(const std::wstring& mainFolder, std::uint32_t mainThreadId,
                              const std::wstring& productWord, std::int32_t startMode,
                              const HostEnvironment& environment) {
    setValue(L"MainDirectory", mainFolder);
    mainThreadId_ = mainThreadId;
    startMode_ = startMode;
    if (!readIniFile(mainFolder + L"\\Zelk.ini", environment)) {
        readIniFile(L"c:\\Zelk.ini", environment);
    }
    // A product named by Zelk.ini wins over the command line.
    if (productName_.empty()) {
        productName_ = productWord.empty() ? std::wstring(L"Di6") : productWord;
    }
    setValue(L"DataDirectory", L"D:\\");
    if (startMode == 2 && !environment.isConsole()) {
        const std::wstring appData = environment.appDataFolder();
        if (!appData.empty()) {
            setValue(L"DataDirectory", perUserDataFolder(appData, productName_));
        }
    }
    if (keepsRwIni()) {
        readIniFile(getValue(L"DataDirectory") + L"ZelkRW.ini", environment);
        if (dspConfiguration_.empty()) {
            dspConfiguration_ = L"128ch48kHz";
        }
    }
}

bool HostSettings::readIniFile(const std::wstring& path, const HostEnvironment& environment) {
    const std::optional<std::string> bytes = environment.readFile(path);
    if (!bytes) {
        return false;
    }
    IniValues values{productName_, platformVersion_, dspConfiguration_};
    applyIniText(*bytes, values);
    productName_ = values.productName;
    platformVersion_ = values.platformVersion;
    dspConfiguration_ = values.dspConfig;
    return true;
}

std::wstring HostSettings::getValue(const std::wstring& key) const {
    const auto found = settings_.find(key);
    return found == settings_.end() ? std::wstring() : found->second;
}

void HostSettings::setValue(const std::wstring& key, const std::wstring& value) {
    settings_[key] = value;
}

bool HostSettings::keepsRwIni() const {
    return productName_ == L"Ke5k" || productName_ == L"Ke7k";
}

std::array<std::uint32_t, 4> parsePlatformVersion(const std::wstring& text) {
    std::array<std::uint32_t, 4> numbers{};
    std::size_t part = 0;
    std::size_t pos = text.find_first_not_of(L'.');
    while (pos != std::wstring::npos && part < numbers.size()) {
        std::uint32_t value = 0;
        for (std::size_t i = pos; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
            value = value * 10U + static_cast<std::uint32_t>(text[i] - L'0');
        }
        numbers[part++] = value;
        const std::size_t dot = text.find(L'.', pos);
        pos = dot == std::wstring::npos ? dot : text.find_first_not_of(L'.', dot);
    }
    return numbers;
}

std::wstring perUserDataFolder(const std::wstring& appData, const std::wstring& product) {
    bool ke000 = false;
    for (std::wstring_view name : kKe000Products) {
        ke000 = ke000 || product == name;
    }
    return appData + L"\\" + (ke000 ? L"Tallowmere Ke000" : L"Tallowmere Ke") + L"\\" + product + L"\\";
}

HostEnvironment fileEnvironment(const std::wstring& appDataFolder) {
    HostEnvironment environment;
    environment.readFile = [](const std::wstring& path) -> std::optional<std::string> {
        auto bytes = plat::fs::readFile(path);
        return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
    };
    environment.writeFileAtomically = [](const std::wstring& path, const std::string& bytes) {
        return plat::fs::writeFileAtomically(path, bytes).ok();
    };
    environment.directoryExists = [](const std::wstring& path) { return plat::fs::isFolder(path); };
    environment.isConsole = [] { return false; };
    environment.appDataFolder = [appDataFolder] { return appDataFolder; };
    return environment;
}

}  // namespace host
