#pragma once

// The settings and system values of the host object: fixed once at start-up,
// before any plug-in library is loaded, and only read afterwards (except
// "DSPCapacityLevel", which start-up sets just before).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace host {

// What the host asks of the machine, injected so tests run on fixtures.
struct HostEnvironment {
    // The bytes of a file in the system's path form; nullopt when it is missing.
    std::function<std::optional<std::string>(const std::wstring& path)> readFile;
    // Writes a whole file through a temporary file renamed into place.
    std::function<bool(const std::wstring& path, const std::string& bytes)> writeFileAtomically;
    std::function<bool(const std::wstring& path)> directoryExists;
    // Whether this machine is a console rather than a PC.
    std::function<bool()> isConsole;
    // The user's application-data folder; empty when it cannot be obtained.
    std::function<std::wstring()> appDataFolder;
};

// The machine's own files through the platform layer, on a PC (not a console),
// with the given application-data folder; start-up replaces the last two.
HostEnvironment fileEnvironment(const std::wstring& appDataFolder);

class HostSettings {
public:
    void initialise(const std::wstring& mainFolder, std::uint32_t mainThreadId,
                    const std::wstring& productWord, std::int32_t startMode,
                    const HostEnvironment& environment);
    // Reads one ini file into the product, platform version and DSP
    // configuration; false when the file does not exist.
    bool readIniFile(const std::wstring& path, const HostEnvironment& environment);

    // The empty string for a key that was never set.
    std::wstring getValue(const std::wstring& key) const;
    void setValue(const std::wstring& key, const std::wstring& value);

    const std::wstring& productName() const { return productName_; }
    const std::wstring& platformVersion() const { return platformVersion_; }
    const std::wstring& dspConfiguration() const { return dspConfiguration_; }
    std::uint32_t mainThreadId() const { return mainThreadId_; }
    std::int32_t startMode() const { return startMode_; }
    // The models that keep their DSP configuration in ZelkRW.ini.
    bool keepsRwIni() const;

private:
    std::wstring productName_;
    std::wstring platformVersion_;
    std::wstring dspConfiguration_;
    std::uint32_t mainThreadId_ = 0;
    std::int32_t startMode_ = 2;
    std::map<std::wstring, std::wstring> settings_;
};

// Up to four decimal numbers separated by runs of "."; a part that does not
// start with a digit, and every missing part, gives 0.
std::array<std::uint32_t, 4> parsePlatformVersion(const std::wstring& text);

// The per-user data folder of a product below the application-data folder,
// ending with a backslash.
std::wstring perUserDataFolder(const std::wstring& appData, const std::wstring& product);

}  // namespace host
