#pragma once

// The update run's decisions that depend only on the console model and on
// what the run did: the model groups, whether the write filter is committed,
// the texts that end a successful run, and the suffixes every error text ends
// with.
//
// Threads: no state; any thread.

#include <string>
#include <vector>

namespace updaterules {

// 1: Ke1; 2: Ke1k, De2d, Ke3k; 3: Ru2r, Ze4v, Ke5k, Ta6r, Ke7k; 4: Ta2, Zo4,
// Di6; 0 for any other text (compared exactly).
int modelGroup(const std::wstring& model);

// Whether the model's DSP core is reached over the network, so the package's
// core software is installed by the run (all but groups 1 and 2).
bool hasNetworkCore(const std::wstring& model);

// ". Press RECALL to continue." on a console, ". Press 'Proceed' to continue." offline.
std::wstring continueSuffix(bool offline);
// The same after a text that ends with its own full stop (no first ".").
std::wstring secondContinueSuffix(bool offline);

// The models the per-model data steps install: the eight models of the PC
// edition offline, the console's own model on a console.
std::vector<std::wstring> modelList(const std::wstring& consoleModel, bool offline);

struct PackageContent {
  bool deskSoftware = false;
  bool defaultShows = false;
  bool clipboardLibraries = false;
  bool coreSoftware = false;
  bool deskFirmware = false;
};

// Whether the run commits the write filter after the core step.
bool commitWanted(const std::wstring& model, const PackageContent& content);

struct RunOutcome {
  std::wstring model;
  bool firmwareCleared = false;  // F: a desk-firmware entry and bays cleared
  bool committed = false;        // C: the write filter's changes were committed
  bool onlyUpgrader = false;
  bool writeFilterVolume = false;  // the console names a write-filter volume
  bool offline = false;
};

// The texts shown, in order, after a successful run; the last one is the one
// that stays.
std::vector<std::wstring> finalMessages(const RunOutcome& outcome);

}  // namespace updaterules
