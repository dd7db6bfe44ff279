#include "PackageInformation.h"

std::wstring PackageInformation::getName() const {
  const std::lock_guard guard(lock_);
  return name_;
}

std::wstring PackageInformation::getDisplayedVersion() const {
  const std::lock_guard guard(lock_);
  return displayed_;
}

std::wstring PackageInformation::getNewVersion() const {
  const std::lock_guard guard(lock_);
  return new_;
}

std::wstring PackageInformation::getCurrentVersion() const {
  const std::lock_guard guard(lock_);
  return current_;
}

void PackageInformation::setCurrentVersion(const std::wstring& version) {
  const std::lock_guard guard(lock_);
  current_ = version;
  displayed_ = version;
}

void PackageInformation::showCurrent() {
  const std::lock_guard guard(lock_);
  displayed_ = current_;
}

void PackageInformation::showNew() {
  const std::lock_guard guard(lock_);
  displayed_ = new_;
}

void PackageInformation::setVersions(const std::wstring& current, const std::wstring& next) {
  const std::lock_guard guard(lock_);
  current_ = current;
  new_ = next;
  displayed_ = current;
}

int PackageInformation::getState() const {
  const std::lock_guard guard(lock_);
  return state_;
}

void PackageInformation::setState(int state) {
  const std::lock_guard guard(lock_);
  state_ = state;
}

std::wstring FolderPackageInformation::getInstalledVersion(const std::wstring& model) const {
  const auto found = installedVersions.find(model);
  return found != installedVersions.end() ? found->second : unknownVersion;
}
