#pragma once

// The write filter as this system offers it. Linux consoles have none: there
// is no library to load and no protected volume, so no volume is ever open
// and every operation answers that it did nothing, as on a PC, where the
// console settings name no write-filter volume and the entry never asks.

#include <string>

#include "WriteFilter.h"

class EwfManager : public WriteFilter {
 public:
  explicit EwfManager(std::wstring volumeName) : volumeName_(std::move(volumeName)) {}

  bool allVolumesProtected() override { return false; }
  bool revoActive() override { return false; }
  bool activateRevo() override { return false; }
  bool deactivateRevo() override { return false; }
  bool commit() override { return false; }
  void close() override {}

  const std::wstring& volumeName() const { return volumeName_; }

 private:
  std::wstring volumeName_;
};
