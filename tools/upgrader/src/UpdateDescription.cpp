#include "UpdateDescription.h"

#include <algorithm>

#include "FileOperation.h"
#include "platform/version.h"
#include "platform/xml.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/SystemFolders.h"

namespace {

const wchar_t* const kDescriptionFile = L"UpdateDescription5.xml";

[[noreturn]] void missing(const std::wstring& section, const std::wstring& child) {
  throw deskupdater::XmlExceptionImpl(L"Missing element Update/" + section + L"/" + child);
}

std::optional<std::wstring> optionalText(const plat::XmlNode& parent, const std::wstring& expression) {
  const auto node = parent.selectSingle(expression);
  return node ? std::optional<std::wstring>(node->text()) : std::nullopt;
}

std::wstring requiredText(const plat::XmlNode& section, const std::wstring& child) {
  const auto text = optionalText(section, child);
  if (!text) {
    missing(section.name(), child);
  }
  return *text;
}

// The predicate an element passes when it names no model or names this one
// within its "ProductName" (so "Ke1k" passes on a Ke1 console).
std::wstring modelFilter(const std::wstring& model) {
  return L"[not(@ProductName) or contains(@ProductName, \"" + model + L"\")]";
}

void replaceFirst(std::wstring& text, const std::wstring& placeholder, const std::wstring& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::wstring::npos) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::wstring fileVersionText(const std::wstring& path) {
  // As the item tree reads a version block: pieces between "," and "." read
  // as unsigned numbers, a missing or unreadable piece 0.
  const auto texts = plat::readFileVersionBlock(path);
  const std::wstring version = texts && texts->fileVersion ? *texts->fileVersion : std::wstring();
  std::uint32_t numbers[4] = {0, 0, 0, 0};
  std::size_t piece = 0;
  std::size_t start = version.find_first_not_of(L",.");
  while (start != std::wstring::npos && piece < 4) {
    const std::size_t end = version.find_first_of(L",.", start);
    const std::size_t stop = std::min(end, version.size());
    std::size_t i = start;
    while (i < stop && version[i] == L' ') {
      ++i;
    }
    std::uint64_t number = 0;
    for (; i < stop && version[i] >= L'0' && version[i] <= L'9' && number <= 0xffffffffULL; ++i) {
      number = number * 10 + static_cast<std::uint64_t>(version[i] - L'0');
    }
    numbers[piece++] = number <= 0xffffffffULL ? static_cast<std::uint32_t>(number) : 0;
    start = end == std::wstring::npos ? end : version.find_first_not_of(L",.", end);
  }
  std::wstring text;
  for (std::size_t i = 0; i < 4; ++i) {
    text += (i == 0 ? L"" : L".") + std::to_wstring(numbers[i]);
  }
  return text;
}

UpdateDescription::UpdateDescription(const std::wstring& packagePath, int archiveKind, const std::wstring& unpackFolder,
                                     std::int32_t lowestBayFirmwareVersion, const std::wstring& consoleModel,
                                     const std::wstring& ewfVolumeName, bool onlyUpgrader,
                                     const UpgraderSettings& settings)
    : packagePath_(packagePath), archiveKind_(archiveKind), unpackFolder_(unpackFolder), consoleModel_(consoleModel),
      ewfVolumeName_(ewfVolumeName), onlyUpgrader_(onlyUpgrader), settings_(settings) {
  const auto archive = createCompressedFile(archiveKind, settings.zipPassword);
  if (!archive->open(packagePath, nullptr)) {
    return;
  }
  // Checked before anything is taken out: the whole description is read
  // into memory.
  if (archive->fileSize(kDescriptionFile).value_or(0) > maxDescriptionBytes) {
    throw deskupdater::XmlExceptionImpl(std::wstring(kDescriptionFile) + L" is larger than " +
                                        std::to_wstring(maxDescriptionBytes / (1024 * 1024)) + L" MB");
  }
  archive->extractFile(kDescriptionFile, unpackFolder);
  const std::wstring path = unpackFolder + L"\\" + kDescriptionFile;
  plat::XmlDocument document;
  if (const auto error = document.loadFile(path)) {
    throw deskupdater::XmlExceptionImpl(L"Error while parsing " + path + L":" + error->reason);
  }
  try {
    read(document.node(), *archive, lowestBayFirmwareVersion);
  } catch (const plat::XmlError& error) {
    // Only a console model that breaks the model filter gets here.
    throw deskupdater::XmlExceptionImpl(L"Error while reading " + path + L":" + error.description());
  }
}

UpdateDescription::~UpdateDescription() = default;

void UpdateDescription::read(const plat::XmlNode& document, CompressedFile& archive,
                             std::int32_t lowestBayFirmwareVersion) {
  coreAddress_ = optionalText(document, L"Update/IpAddress").value_or(L"");
  targetProducts_ = optionalText(document, L"Update/TargetProducts").value_or(L"");
  if (const auto section = document.selectSingle(L"Update/DeskSoftware")) {
    readDeskSoftware(*section, archive);
  }
  if (const auto section = document.selectSingle(L"Update/DefaultShows")) {
    defaultShows_ = readFolderEntry<DefaultShowsInformation>(*section);
    defaultShows_->replaceMnoWithMono = section->selectSingle(L"ReplaceMnoWithMono").has_value();
  }
  if (const auto section = document.selectSingle(L"Update/DefaultClipboardLibraries")) {
    clipboardLibraries_ = readFolderEntry<DefaultClipboardLibrariesInformation>(*section);
  }
  if (const auto section = document.selectSingle(L"Update/CoreSoftware")) {
    readCoreSoftware(*section);
  }
  if (const auto section = document.selectSingle(L"Update/DB")) {
    database_ = readFolderEntry<DBInformation>(*section);
  }
  auto firmware = document.selectSingle(L"Update/DeskFirmware");
  if (!firmware) {
    firmware = document.selectSingle(L"Update/Xdos");
  }
  if (firmware) {
    readDeskFirmware(*firmware, lowestBayFirmwareVersion);
  }
}

std::wstring UpdateDescription::withPlaceholders(std::wstring target) const {
  replaceFirst(target, L"%PROGRAM_FILES%", programFilesFolder(settings_));
  replaceFirst(target, L"%APP_DATA%", appDataFolder());
  return target;
}

void UpdateDescription::readDeskSoftware(const plat::XmlNode& section, CompressedFile& archive) {
  auto entry = std::make_unique<DeskSoftwareInformation>(requiredText(section, L"Name"));
  entry->sourcePath = requiredText(section, L"SourcePath");
  entry->mainFileName = requiredText(section, L"MainFileName");
  const auto target = optionalText(section, L"TargetPath" + modelFilter(consoleModel_));
  if (!target) {
    missing(L"DeskSoftware", L"TargetPath");
  }
  entry->targetPath = withPlaceholders(*target);

  const FileOperation files;
  std::wstring current = unknownVersion;
  const std::wstring installed = entry->targetPath + L"\\" + entry->mainFileName;
  if (files.pathExists(installed)) {
    current = fileVersionText(installed);
    entry->currentNote = files.fileTimeText(installed);
  }

  const std::wstring archiveEntry = entry->sourcePath + archive.pathSeparator() + entry->mainFileName;
  archive.extractFile(archiveEntry, unpackFolder_);
  std::wstring next = unknownVersion;
  const std::wstring extracted = unpackFolder_ + L"\\" + archiveEntry;
  if (files.pathExists(extracted)) {
    next = fileVersionText(extracted);
    entry->newNote = files.fileTimeText(extracted);
    const auto block = plat::readFileVersionBlock(extracted);
    entry->force = block && block->specialBuild && block->specialBuild->find(L'~') != std::wstring::npos;
  }
  entry->setVersions(current, next);
  if (onlyUpgrader_) {
    entry->setCurrentVersion(fileVersionText(ownProgramPath()));
  }
  deskSoftware_ = std::move(entry);
}

template <typename Entry>
std::unique_ptr<Entry> UpdateDescription::readFolderEntry(const plat::XmlNode& section) {
  auto entry = std::make_unique<Entry>(requiredText(section, L"Name"));
  entry->sourcePath = requiredText(section, L"SourcePath");
  const std::wstring next = requiredText(section, L"Version");
  for (const plat::XmlNode& target : section.selectAll(L"TargetPath")) {
    const auto model = target.attribute(L"ProductName");
    entry->targetFolders[model ? model->text() : consoleModel_] = withPlaceholders(target.text());
  }
  const FileOperation files;
  for (const auto& [model, folder] : entry->targetFolders) {
    const auto markers = files.listFolder(folder, L"*.version", FileOperation::files | FileOperation::folders);
    std::wstring installed = unknownVersion;
    if (!markers.empty()) {
      const std::wstring name = markers.front().substr(markers.front().find_last_of(L"\\/") + 1);
      installed = name.substr(0, name.rfind(L'.'));
    }
    entry->installedVersions[model] = installed;
    entry->setVersions(installed, next);
  }
  if (entry->targetFolders.empty()) {
    entry->setVersions(L"", next);
  }
  return entry;
}

void UpdateDescription::readCoreSoftware(const plat::XmlNode& section) {
  auto entry = std::make_unique<CoreSoftwareInformation>(requiredText(section, L"Name"));
  entry->sourcePath = requiredText(section, L"SourcePath");
  entry->mainFileName = requiredText(section, L"MainFileName");
  entry->type = requiredText(section, L"Type");
  entry->path = requiredText(section, L"Path");
  entry->permissions = requiredText(section, L"Permissions");
  entry->setVersions(L"", requiredText(section, L"Version"));
  const auto actions = section.selectSingle(L"Actions");
  if (!actions) {
    missing(L"CoreSoftware", L"Actions");
  }
  const std::wstring parameter = L"*type*" + entry->type + L"*path*" + entry->path + L"/" + entry->mainFileName;
  for (const plat::XmlNode& word : actions->selectAll(L"Action")) {
    if (auto action = createAction(word.text())) {
      action->setParameter(parameter);
      entry->actions.push_back(std::move(action));
    }
  }
  coreSoftware_ = std::move(entry);
}

void UpdateDescription::readDeskFirmware(const plat::XmlNode& section, std::int32_t lowestBayFirmwareVersion) {
  auto entry = std::make_unique<DeskFirmwareInformation>(requiredText(section, L"Name"));
  const std::wstring current = std::to_wstring(lowestBayFirmwareVersion);
  const auto main = optionalText(section, L"MainFileName" + modelFilter(consoleModel_));
  if (!main) {
    entry->setVersions(current, L"none");
  } else {
    entry->mainFileName = *main;
    entry->sourcePath = requiredText(section, L"SourcePath");
    entry->targetPath = requiredText(section, L"TargetPath");
    // "xdos1234.H86" gives "1234".
    entry->setVersions(current, main->size() > 8 ? main->substr(4, main->size() - 8) : std::wstring());
  }
  deskFirmware_ = std::move(entry);
}

bool UpdateDescription::isTargetProduct() const {
  std::size_t start = 0;
  while (start <= targetProducts_.size()) {
    std::size_t end = targetProducts_.find(L',', start);
    if (end == std::wstring::npos) {
      end = targetProducts_.size();
    }
    if (end > start && targetProducts_.compare(start, end - start, consoleModel_) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}
