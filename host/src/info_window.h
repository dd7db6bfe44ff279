#pragma once

// The splash and info window: the product logo, the version and, while the
// plug-ins start, a progress bar with the name of the plug-in being started.
// Mode 0 is the about box of the plug-ins window (a click closes it), mode 1
// the splash of the splash and hibernate modes, mode 2 the start window of
// the normal mode. The window belongs to the thread that creates it; its
// listener (InfoWindowSink) runs on the main thread and only posts to it.

#include <cstdint>
#include <string>

#include "platform/draw/image_strip.h"
#include "platform/window/window.h"
#include "zelk/Plugins.h"
#include "zelk/PluginsEventSink.h"

namespace host {

// The progress of the plug-in starts: completions against the number of
// libraries found before the start.
class StartProgress {
public:
    void setTotal(std::int32_t total) { total_ = total; }
    // One start completed; true when this was the last one expected.
    bool complete();
    // -1 until the first completion, then completed × 100 / total, at most
    // 100 (100 also when no library was expected at all).
    std::int32_t percent() const { return percent_; }
    std::int32_t completed() const { return completed_; }

private:
    std::int32_t completed_ = 0;
    std::int32_t total_ = 0;
    std::int32_t percent_ = -1;
};


class InfoWindow final : public plat::gui::Window {
public:
    enum Mode : std::int32_t { About = 0, Splash = 1, StartWindow = 2 };

    // Creates and shows the window; the logo comes from the program folder.
    InfoWindow(std::int32_t mode, const zelk::HostSystemInformation& info, const std::wstring& caption,
               const std::wstring& programFolder);

    StartProgress& progress() { return progress_; }
    const std::wstring& statusText() const { return statusText_; }
    // The window title: "Tallowmere " and the model's display name.
    static std::wstring titleOf(const std::wstring& productName);
    // The logo file's name for the product and caption.
    static std::wstring logoFileOf(const std::wstring& productName, const std::wstring& caption);

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onPaint(plat::draw::DrawContext& dc, const plat::draw::Rect& invalid) override;
    void onFinalMessage() override;

private:
    void paintWordMark(plat::draw::DrawContext& dc);
    void paintTexts(plat::draw::DrawContext& dc);
    void paintBar(plat::draw::DrawContext& dc);

    std::int32_t mode_;
    int width_, height_, imageHeight_, textAreaHeight_;
    StartProgress progress_;
    std::wstring statusText_;
    std::wstring caption_;
    std::wstring version_;
    plat::draw::ImageStrip logo_;
};

// The start progress for an info window, on the main thread: it only posts
// to the window, so it may outlive the window (its posts then fail quietly).
class InfoWindowSink final : public zelk::PluginsEventSink {
public:
    explicit InfoWindowSink(plat::Hwnd window) : window_(window) {}
    void libraryLoading() override {}
    void pluginRegistered(const std::wstring&, const PluginVersion&, std::uintptr_t) override {}
    void pluginStarting(const std::wstring& name) override;
    void pluginStarted(const std::wstring& name, std::int32_t& state) override;
    void pluginStopping(const std::wstring& name) override;
    void pluginStateChanged(const std::wstring&, std::int32_t&) override {}
    void allPluginsStarted() override;

private:
    void postName(std::uint32_t message, const std::wstring& name);
    plat::Hwnd window_;
};

}  // namespace host
