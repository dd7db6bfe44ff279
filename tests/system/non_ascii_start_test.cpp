// The shipped program folder copied to a folder whose name is beyond ASCII
// and started as StartZelk, once with a model and once with a product name
// beyond ASCII in Zelk.ini: paths and names reach the file system as UTF-8,
// so the start goes on to the plug-ins and the program ends as usual.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zelktest/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The build's program folder, file by file: hard links where the file system
// allows them (fast, and the program's own path is the link's), else copies.
void copyProgramFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::error_code linkError;
        fs::create_hard_link(entry.path(), target, linkError);
        if (linkError) {
            fs::copy_file(entry.path(), target);
        }
    }
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NonAsciiStart : public testing::Test {
protected:
    // Copies the program folder below a folder named with "é" and "ö", with a
    // Zelk.ini holding the product line (the file's bytes as they stand).
    void SetUp() override {
        program_ = scratch_.path() / "Programme \xc3\xa9t\xc3\xa9 f\xc3\xb6r" / "Zelk";
        copyProgramFolder(std::getenv("ZELK_OUT_DIR"), program_);
        for (const char* folder : {"c", "d", "data", "root", "registry"}) {
            fs::create_directories(scratch_.path() / folder);
        }
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    // Starts StartZelk headless with its output in a file.
    void launch(const std::string& productLine) {
        fs::remove(program_ / "Zelk.ini");
        std::ofstream(program_ / "Zelk.ini", std::ios::binary) << productLine << "\r\n";
        const std::string file = (program_ / "StartZelk").string();
        const std::string output = this->output().string();
        std::vector<std::string> environment{
            "XDG_DATA_HOME=" + (scratch_.path() / "data").string(),
            "ZELK_DATA_ROOT=" + (scratch_.path() / "root").string(),
            "ZELK_REGISTRY_ROOT=" + (scratch_.path() / "registry").string(),
            "ZELK_DRIVE_C=" + (scratch_.path() / "c").string(),
            "ZELK_DRIVE_D=" + (scratch_.path() / "d").string(),
            "HOME=" + scratch_.path().string(),
            "ASAN_OPTIONS=detect_leaks=0"};
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<char*> argv{const_cast<char*>(file.c_str()), nullptr};
            std::vector<char*> envp;
            for (std::string& entry : environment) {
                envp.push_back(entry.data());
            }
            envp.push_back(nullptr);
            execve(file.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        child_ = pid;
    }

    // Waits until the start of all plug-ins is over, then asks the program
    // to end; the exit code, or nullopt when it did not end in time.
    std::optional<int> startAndEnd() {
        const auto deadline = Clock::now() + std::chrono::seconds(90);
        while (fileText(output()).find("Total start-up time") == std::string::npos) {
            int status = 0;
            if (Clock::now() > deadline || waitpid(child_, &status, WNOHANG) == child_) {
                child_ = 0;
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(child_, SIGTERM);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path output() const { return scratch_.path() / "output.txt"; }

    zelktest::ScratchFolder scratch_{"non-ascii-start"};
    fs::path program_;
    pid_t child_ = 0;
};

TEST_F(NonAsciiStart, AModelStartsEveryPluginFromTheFolder) {
    launch("ProductName=Di6");
    EXPECT_EQ(startAndEnd(), 0) << fileText(output());
    const std::string text = fileText(output());
    for (const fs::directory_entry& library : fs::directory_iterator(program_ / "bin_release")) {
        const std::string file = library.path().filename().string();  // ZelkName.so
        const std::string name = file.substr(4, file.size() - 7);
        if (name == "CoreDriverUSB") continue;  // made for the USB consoles only: not started on a Di6
        if (name == "AudioPlayer") continue;    // made for the Ke1k, De2d and Ke3k only
        if (name == "ZAZO") continue;           // made for the models with ZAZO groups only
        EXPECT_NE(text.find("\n" + name + " : ok ("), std::string::npos) << name << "\n" << text;
    }
    EXPECT_TRUE(fs::exists(scratch_.path() / "data" / "Tallowmere Ke" / "Di6" / "Logfiles" / "Zelk.log"));
    EXPECT_EQ(text.find("window thread ended"), std::string::npos) << text;  // the splash was made
}

TEST_F(NonAsciiStart, AProductNameBeyondAsciiGoesOnToThePlugins) {
    // The ini file is 8-bit text: the byte 0xE9 is the product's "é".
    launch("ProductName=Caf\xe9");
    EXPECT_EQ(startAndEnd(), 0) << fileText(output());
    const std::string text = fileText(output());
    // Xml needs nothing of the product; the configuration of the others knows
    // only the twelve models, so they may fail, but they are tried.
    EXPECT_NE(text.find("Xml : ok ("), std::string::npos) << text;
    EXPECT_NE(text.find("Status : starting..."), std::string::npos) << text;
    EXPECT_EQ(text.find("window thread ended"), std::string::npos) << text;
}

}  // namespace
