#pragma once

// A controller over the stand-in link libraries (fake_links.cpp): the test
// reads what the hub called on each and plays their events through the
// sinks the hub gave them. The self test's pause is recorded, not waited.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationController.h"
#include "platform/library.h"
#include "platform/text.h"
#include "recording_client.h"
#include "zelk_test_env.h"

namespace hubtest {

inline const std::string kFakes = zelktest::declared("ZELK_WIRELESSHUB_FAKES");

// A folder holding only the named stand-ins (links to them).
class LibraryFolder {
public:
    explicit LibraryFolder(const std::vector<std::string>& libraries)
    {
        path_ = std::filesystem::temp_directory_path() /
                ("zelk-hub-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
        for (const auto& library : libraries)
            std::filesystem::create_symlink(kFakes + "/" + library, path_ / library);
    }
    ~LibraryFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

class HubFixture : public ::testing::Test {
protected:
    HubFixture()
        : shureFake(plat::Library::load(plat::fromUtf8(kFakes + "/libShureLink.so"))),
          sennheiserFake(plat::Library::load(plat::fromUtf8(kFakes + "/libSennheiserLink.so")))
    {
    }
    ~HubFixture() override { controller.reset(); }

    void make(const std::string& folder = kFakes)
    {
        HubOptions options;
        options.libraryFolder = folder;
        options.wait = [this](std::chrono::milliseconds time) { waited.push_back(time); };
        controller = std::make_unique<ApplicationController>(&client, &service, options);
    }

    std::vector<std::string> shureCalls() { return *shureFake.function<std::vector<std::string>*()>("FakeLinkJournal")(); }
    std::vector<std::string> sennheiserCalls()
    {
        return *sennheiserFake.function<std::vector<std::string>*()>("FakeLinkJournal")();
    }
    shurelink::IShureLinkEvents* shure()
    {
        return static_cast<shurelink::IShureLinkEvents*>(shureFake.function<void*()>("FakeLinkSink")());
    }
    ISennheiserLinkEvents* sennheiser()
    {
        return static_cast<ISennheiserLinkEvents*>(sennheiserFake.function<void*()>("FakeLinkSink")());
    }

    plat::Library shureFake, sennheiserFake;
    DeviceRepository repository;
    RepositoryService service{&repository};
    RecordingClient client;
    std::vector<std::chrono::milliseconds> waited;
    std::unique_ptr<ApplicationController> controller;
};

}  // namespace hubtest
