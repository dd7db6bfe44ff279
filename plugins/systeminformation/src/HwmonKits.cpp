// Both kits over /sys/class/hwmon: each chip is a folder hwmonN with its
// "name" and its readings temp1_input (millidegrees) and fanN_input (rpm).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "SensorKits.h"

namespace systeminformation {

namespace hwmon {

namespace stdfs = std::filesystem;

// Holds paths, not readings, so each read opens the file again and gets the current value. An
// empty entry means no chip offered that reading.
struct Chips {
  std::optional<stdfs::path> cpuTemp;
  std::optional<stdfs::path> systemTemp;
  std::optional<stdfs::path> fan1;
  std::optional<stdfs::path> fan2;
};

// Gives an empty string if the file is missing or empty; findChips then treats the chip as a
// non-CPU one.
std::string firstWord(const stdfs::path& file) {
  std::ifstream in(file);
  std::string word;
  in >> word;
  return word;
}

bool isCpuChip(const std::string& name) { return name == "coretemp" || name == "k10temp"; }

// The chips in name order, so every start picks the same ones.
Chips findChips(const std::string& sysRoot) {
  std::vector<stdfs::path> folders;
  std::error_code error;
  // With the error code, a missing folder yields an empty loop instead of an exception.
  for (const auto& entry : stdfs::directory_iterator(stdfs::path(sysRoot) / "class" / "hwmon", error)) {
    folders.push_back(entry.path());
  }
  // Directory order is unspecified. The sort compares text, so hwmon10 comes before hwmon2.
  std::sort(folders.begin(), folders.end());
  Chips chips;
  for (const stdfs::path& folder : folders) {
    std::error_code ignored;
    const stdfs::path temp = folder / "temp1_input";
    if (stdfs::exists(temp, ignored)) {
      if (isCpuChip(firstWord(folder / "name"))) {
        // A second CPU chip is dropped here and doesn't become the system temperature.
        if (!chips.cpuTemp) chips.cpuTemp = temp;
      } else if (!chips.systemTemp) {
        chips.systemTemp = temp;
      }
    }
    // The two fans are searched for independently and may come from different chips.
    if (!chips.fan1 && stdfs::exists(folder / "fan1_input", ignored)) chips.fan1 = folder / "fan1_input";
    if (!chips.fan2 && stdfs::exists(folder / "fan2_input", ignored)) chips.fan2 = folder / "fan2_input";
  }
  return chips;
}

// A missing path, an unreadable file and text that is no number all give 0, the same as a real
// reading of 0.
std::int64_t readNumber(const std::optional<stdfs::path>& file) {
  if (!file) return 0;
  std::ifstream in(*file);
  std::int64_t value = 0;
  return (in >> value) ? value : 0;
}

std::int32_t wholeDegrees(const std::optional<stdfs::path>& file) {
  const std::int64_t milli = readNumber(file);
  // Rounds to the nearest degree, halves away from zero: 45499 gives 45, 45500 gives 46 and -1500
  // gives -2.
  return static_cast<std::int32_t>((milli + (milli >= 0 ? 500 : -500)) / 1000);
}

std::int32_t rpm(const std::optional<stdfs::path>& file) {
  // Clamped before the cast, so a negative value becomes 0 and a huge one can't wrap.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(readNumber(file), 0, INT32_MAX));
}

// The bit lies within the mask 0xFF00 that MainboardInformation tests after initial().
constexpr std::int32_t kNotReady = 0x0100;

class HwmonSensorKit final : public SensorKit {
 public:
  explicit HwmonSensorKit(std::string sysRoot) : sysRoot_(std::move(sysRoot)) {}
  std::int32_t initial() override {
    chips_ = findChips(sysRoot_);
    return chips_.cpuTemp && chips_.systemTemp && chips_.fan1 && chips_.fan2 ? 0 : kNotReady;
  }
  void release() override { chips_ = {}; }
  std::int32_t fan1() override { return rpm(chips_.fan1); }
  std::int32_t fan2() override { return rpm(chips_.fan2); }
  std::int32_t sysTemp() override { return wholeDegrees(chips_.systemTemp); }
  std::int32_t cpuTemp() override { return wholeDegrees(chips_.cpuTemp); }

 private:
  std::string sysRoot_;
  Chips chips_;
};

class HwmonBoardKit final : public BoardKit {
 public:
  explicit HwmonBoardKit(std::string sysRoot) : sysRoot_(std::move(sysRoot)) {}
  std::int32_t open() override {
    chips_ = findChips(sysRoot_);
    // Fans aren't required here, as this kit delivers temperatures only; 1 is the success value
    // its user compares with.
    return chips_.cpuTemp && chips_.systemTemp ? 1 : 0;
  }
  void close() override { chips_ = {}; }
  // Any other index leaves the caller's reading unchanged.
  void thermSensorValue(std::int32_t index, std::int32_t& reading) override {
    if (index == 0) reading = wholeDegrees(chips_.cpuTemp);
    if (index == 1) reading = wholeDegrees(chips_.systemTemp);
  }

 private:
  std::string sysRoot_;
  Chips chips_;
};

}  // namespace hwmon

std::unique_ptr<SensorKit> makeHwmonSensorKit(const std::string& sysRoot) {
  return std::make_unique<hwmon::HwmonSensorKit>(sysRoot);
}

std::unique_ptr<BoardKit> makeHwmonBoardKit(const std::string& sysRoot) {
  return std::make_unique<hwmon::HwmonBoardKit>(sysRoot);
}

}  // namespace systeminformation
