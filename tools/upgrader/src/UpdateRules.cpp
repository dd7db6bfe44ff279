#include "upgrader/UpdateRules.h"

#include <array>

namespace updaterules {

namespace {

const wchar_t* const kM1 =
    L"Update succeeded. REMOVE STICK, STAGEBOX, KEYBOARD and LUMNET connection and press RECALL to continue.\n"
    L"Do not touch console again until it has restarted and then switched itself OFF!";
const wchar_t* const kM2 =
    L"Update succeeded. REMOVE STICK, STAGEBOX, KEYBOARD and LUMNET connection and press RECALL to shut down the "
    L"console.\nSwitch on console and do not touch console again until it has restarted and then switched itself OFF!";
const wchar_t* const kM3 =
    L"Update succeeded. REMOVE STICK, KEYBOARD and LUMNET connection and press RECALL to shut down the console.\n"
    L"Switch on console and do not touch console again until it has restarted and then switched itself OFF!";
const wchar_t* const kM4 =
    L"Update succeeded. REMOVE STICK and press RECALL to shut down the console (update will be completed during boot "
    L"up).";
const wchar_t* const kM5 =
    L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to shut down the console (update will be "
    L"completed during boot up).";
const wchar_t* const kM6 = L"Update succeeded. REMOVE STICK and press RECALL to restart the console.";
const wchar_t* const kM7 = L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to restart the console.";

}  // namespace

int modelGroup(const std::wstring& model) {
  struct Member {
    const wchar_t* model;
    int group;
  };
  static const std::array<Member, 12> members{{{L"Ke1", 1},
                                               {L"Ke1k", 2},
                                               {L"De2d", 2},
                                               {L"Ke3k", 2},
                                               {L"Ru2r", 3},
                                               {L"Ze4v", 3},
                                               {L"Ke5k", 3},
                                               {L"Ta6r", 3},
                                               {L"Ke7k", 3},
                                               {L"Ta2", 4},
                                               {L"Zo4", 4},
                                               {L"Di6", 4}}};
  for (const Member& member : members) {
    if (model == member.model) {
      return member.group;
    }
  }
  return 0;
}

bool hasNetworkCore(const std::wstring& model) {
  const int group = modelGroup(model);
  return group != 1 && group != 2;
}

std::wstring continueSuffix(bool offline) {
  return offline ? L". Press 'Proceed' to continue." : L". Press RECALL to continue.";
}

std::wstring secondContinueSuffix(bool offline) {
  return offline ? L" Press 'Proceed' to continue." : L" Press RECALL to continue.";
}

std::vector<std::wstring> modelList(const std::wstring& consoleModel, bool offline) {
  if (offline) {
    return {L"Ke1k", L"De2d", L"Ru2r", L"Ke3k", L"Ze4v", L"Ke5k", L"Ta6r", L"Ke7k"};
  }
  return {consoleModel};
}

bool commitWanted(const std::wstring& model, const PackageContent& content) {
  const int group = modelGroup(model);
  return content.deskSoftware || content.defaultShows || content.clipboardLibraries ||
         (hasNetworkCore(model) && content.coreSoftware) || ((group == 2 || group == 3) && content.deskFirmware);
}

std::vector<std::wstring> finalMessages(const RunOutcome& outcome) {
  const int group = modelGroup(outcome.model);
  const bool c = outcome.committed;
  std::vector<std::wstring> shown;
  if (outcome.firmwareCleared) {
    if (group == 1 && c) shown.emplace_back(kM1);
    if (group == 2 && c) shown.emplace_back(kM2);
    if (group == 3 && c) {
      shown.emplace_back(kM3);
    } else if ((group == 2 || group == 3) && !c) {
      shown.emplace_back(kM4);
    } else if (group == 4) {
      shown.emplace_back(kM5);
    }
    return shown;
  }
  if (outcome.onlyUpgrader) {
    return {L"Installing new Desk Updater succeeded. Press RECALL to continue."};
  }
  if (outcome.writeFilterVolume) {
    if ((group == 1 || group == 2) && c) shown.emplace_back(kM1);
    if (group == 3 && c) {
      shown.emplace_back(kM3);
    } else if ((group == 2 || group == 3) && !c) {
      shown.emplace_back(kM6);
    } else if (group == 4) {
      shown.emplace_back(kM7);
    }
    return shown;
  }
  if (outcome.offline) {
    return {L"Installation succeeded. Press 'Proceed' to continue."};
  }
  return {L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to continue."};
}

}  // namespace updaterules
