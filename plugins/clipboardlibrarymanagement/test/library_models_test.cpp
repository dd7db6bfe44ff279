// "ClipboardLibraryManagement" started by the host on the shipped
// configuration for every model (checks of the program models_test,
// zelktest/model_checks.h): it starts after its neighbours and logs
// nothing, "Local" (in the data folder) holds "DEFAULT LIBRARY" with the thirteen types and
// their delivered entries, and the type folders are on disk once the Files
// worker has made them; the library screen shows the default library's
// types on the local side and the entry selection is handed out.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelktest/files_drain.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace library_models {

namespace clm = clipboardlibrarymanagement;

template <class T>
std::vector<std::string> namesOf(const zelk::DynamicCollection<T>& collection) {
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<T>> it(collection.iterator());
  for (; !it->atEnd(); it->next()) {
    names.push_back(it->current()->getName());
  }
  return names;
}

class LibrariesOnAModel {
 public:
  explicit LibrariesOnAModel(const zelktest::StartedModel& model) : model_(model) {}

  void startsAfterItsNeighboursAndLogsNothing() {
    model_.expectStartedAfter(L"ClipboardLibraryManagement", {L"Status", L"VirtualDesk", L"GraphicalUI", L"Events",
                                                              L"Xml", L"MessageLog", L"Clipboard", L"Files"});
    auto* log = messagelog::findMessageLog(model_.host().plugins());
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->getLogmessages({L"ClipboardLibraryManagement", -1}).empty());
  }

  void localHoldsTheDefaultLibraryWithEveryTypeAndItsEntries() {
    clm::ClipboardLibraryManagement* root = clm::findClipboardLibraryManagement(model_.host().plugins());
    ASSERT_NE(root, nullptr);
    const auto& collections = root->libraryCollections();
    ASSERT_EQ(namesOf<clm::ClipboardLibrariesCollection>(collections), std::vector<std::string>{"Local"});
    // The host's data folder ends in its separator: "Libraries" follows it.
    const std::wstring data = model_.host().plugins().getValue(L"DataDirectory");
    ASSERT_TRUE(data.ends_with(L"\\"));
    EXPECT_EQ(collections.get("Local").getAttributes().find("Directory").getValueAsString(), data + L"Libraries");
    const auto& libraries = collections.get("Local").libraries();
    ASSERT_TRUE(libraries.contains("DEFAULT LIBRARY"));
    const auto& library = libraries.get("DEFAULT LIBRARY");
    EXPECT_EQ(library.getAttributes().find("IsDefaultLibrary").getValueAsLong(), 1);
    EXPECT_EQ(library.getAttributes().find("ClipboardLibraryTime").getValueAsString(), L" ");
    const std::vector<std::string> types = {"InputChannel", "EQ",  "Dynamics", "Gate", "Deesser", "Compressor",
                                            "Limiter",      "GEQ", "FX",       "DEQ",  "Misc",    "OutputChannel",
                                            "LRC Master"};
    ASSERT_EQ(namesOf<clm::ClipboardLibraryType>(library.types()), types);
    for (const std::string& type : types) {
      const auto& entries = library.types().get(type).entries();
      EXPECT_TRUE(entries.contains("_FLAT " + type)) << type;
    }
    for (const char* type : {"EQ", "Compressor", "Gate"}) {
      EXPECT_EQ(
          namesOf<clm::ClipboardLibraryTypeEntry>(library.types().get(type).entries()),
          (std::vector<std::string>{"_Acoustic Guitar", std::string("_FLAT ") + type, "_Kick", "_Snare", "_Vocal"}));
    }
    // The type folders are made on the Files worker: a request after theirs
    // completes after them.
    files::Files* files = files::findFiles(model_.host().plugins());
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(zelktest::drainFiles(*files, model_.scratch() / "sentinel"));
    const std::wstring folder = library.types().libraryPath();
    for (const std::string& type : types) {
      EXPECT_TRUE(plat::fs::isFolder(folder + L"\\" + plat::fromUtf8(type))) << type;
    }
  }

  void theScreenShowsTheDefaultLibrarysTypes() {
    zelk::Plugins& host = model_.host().plugins();
    auto* plugin = zelk::findPlugin<clm::ZelkClipboardLibraryManagement>(host);
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(plugin->clipboardLibraryTypeEntrySelection(), nullptr);
    EXPECT_EQ(plugin->clipboardLibraryTypeEntrySelection()->getName(), "ClipboardLibraryTypeEntrySelection");
    status::Status* status = status::findStatus(host);
    ASSERT_NE(status, nullptr);
    const auto value = [&](const char* parameter, const char* attribute = "Value") -> const zelk::Attribute& {
      return status->categories()
          .find("Clipboard Library")
          .parameters()
          .find(parameter)
          .getAttributes()
          .find(attribute);
    };
    EXPECT_EQ(value("ClipboardLibraryMenuLevel").getValueAsString(), L"ClipboardLibraryTypes");
    EXPECT_EQ(value("CurrentWorkingDirectory", "CurrentClipboardLibrary").getValueAsString(), L"DEFAULT LIBRARY");
    const zelk::StringArray& rows = value("ClipboardLibraries Local").getValueAsStringArray();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), L"%nam%InputChannel%tim% %");
    EXPECT_EQ(rows.back(), L"%nam%LRC Master%tim% %");
    EXPECT_EQ(value("ClipboardLibraryIndex Local").getValueAsLong(), 0);
  }

 private:
  zelktest::StartedModel model_;  // a copy: the one given lives for the constructor only
};

const zelktest::ModelChecks<LibrariesOnAModel> kLibraryChecks{
    "ClipboardLibraryManagement",
    {
        {"StartsAfterItsNeighboursAndLogsNothing", &LibrariesOnAModel::startsAfterItsNeighboursAndLogsNothing},
        {"LocalHoldsTheDefaultLibraryWithEveryTypeAndItsEntries",
         &LibrariesOnAModel::localHoldsTheDefaultLibraryWithEveryTypeAndItsEntries},
        {"TheScreenShowsTheDefaultLibrarysTypes", &LibrariesOnAModel::theScreenShowsTheDefaultLibrarysTypes},
    }};

}  // namespace library_models
