#include "info_window.h"

#include <algorithm>
#include <filesystem>

#include "platform/draw/surface.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"

namespace host {
namespace {

namespace draw = plat::draw;

constexpr std::uint32_t kMsgStarting = 1026;  // wParam: heap std::wstring
constexpr std::uint32_t kMsgStarted = 1027;
constexpr std::uint32_t kMsgStopping = 1029;  // wParam: heap std::wstring
constexpr std::uint32_t kMsgSplashAllStarted = 1030;

constexpr draw::Colour kBackground = draw::rgb(45, 45, 45);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kGrey = draw::rgb(190, 190, 190);

struct Geometry {
    int width, height, imageHeight, textAreaHeight;
};

Geometry geometryOf(std::int32_t mode) {
    switch (mode) {
        case InfoWindow::About: return {400, 320, 220, 100};
        case InfoWindow::Splash: return {450, 250, 150, 100};
        default: return {450, 280, 150, 130};
    }
}

plat::gui::WindowStyle styleOf(std::int32_t mode) {
    plat::gui::WindowStyle style;
    style.frame = plat::gui::Frame::Plain;
    style.background = kBackground;
    style.topmost = mode == InfoWindow::Splash;
    if (mode == InfoWindow::StartWindow) {
        style.opacity = 220;
    } else if (mode == InfoWindow::Splash) {
        style.colourKey = kBackground;
    }
    // The about box is opaque: its black word mark and its white texts
    // would each vanish on some of what lies behind a keyed background.
    return style;
}

draw::Rect placement(std::int32_t mode, const Geometry& g) {
    const auto screens = plat::gui::displays();
    const draw::Rect screen = screens.empty() ? draw::Rect{0, 0, 1920, 1080} : screens.front().bounds;
    const int centreY = mode == InfoWindow::Splash ? screen.height() / 4 : screen.height() / 2;
    const int left = screen.left + screen.width() / 2 - g.width / 2;
    const int top = screen.top + centreY - g.height / 2;
    return {left, top, left + g.width, top + g.height};
}

std::wstring versionLine(const zelk::HostSystemInformation& info) {
    return L"Version " + std::to_wstring(info.productVersion[0]) + L"." + std::to_wstring(info.productVersion[1]) +
           L"." + std::to_wstring(info.productVersion[2]) + L" - " + info.specialBuild;
}

std::unique_ptr<std::wstring> takeName(std::uintptr_t wParam) {
    return plat::takeOwned<std::wstring>(wParam);
}

}  // namespace

bool StartProgress::complete() {
    ++completed_;
    // No library expected: the start is complete however it came about.
    percent_ = total_ > 0 ? std::min(completed_ * 100 / total_, 100) : 100;
    return completed_ == total_;
}

std::wstring InfoWindow::titleOf(const std::wstring& productName) {
    static const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"Ke1k", L"Ke1000"}, {L"De2d", L"Ke2000"}, {L"Ke3k", L"Ke3000"}, {L"Ze4v", L"Ke400"},
        {L"Ke5k", L"Ke5000"}, {L"Ta6r", L"Ke600"},  {L"Ke7k", L"Ke7000"}};
    for (const auto& [product, display] : names) {
        if (productName == product) {
            return std::wstring(L"Tallowmere ") + display;
        }
    }
    return L"Tallowmere " + productName;
}

std::wstring InfoWindow::logoFileOf(const std::wstring& productName, const std::wstring& caption) {
    return (caption.empty() ? L"Logo Release " : L"Logo ") + productName + L".bmp";
}

InfoWindow::InfoWindow(std::int32_t mode, const zelk::HostSystemInformation& info, const std::wstring& caption,
                       const std::wstring& programFolder)
    : mode_(mode), caption_(caption), version_(versionLine(info)) {
    const Geometry g = geometryOf(mode);
    width_ = g.width;
    height_ = g.height;
    imageHeight_ = g.imageHeight;
    textAreaHeight_ = g.textAreaHeight;
    if (mode != About) {
        // The program folder, not the current one: the logo belongs to the installation.
        // The path's bytes are its UTF-8 text: a product or folder name
        // beyond ASCII must not depend on the locale.
        const std::wstring logo = programFolder + L"/" + logoFileOf(info.productName, caption);
        if (auto picture = draw::Surface::loadBmp(std::filesystem::path(plat::toUtf8(logo)))) {
            logo_ = draw::ImageStrip::plain(std::move(*picture), width_, imageHeight_, 1);
        }
    }
    create(styleOf(mode), titleOf(info.productName), placement(mode, g));
}

void InfoWindowSink::postName(std::uint32_t message, const std::wstring& name) {
    auto copy = std::make_unique<std::wstring>(name);
    plat::postOwned(window_, message, copy);
}

void InfoWindowSink::pluginStarting(const std::wstring& name) {
    postName(kMsgStarting, name);
}

void InfoWindowSink::pluginStarted(const std::wstring&, std::int32_t&) {
    plat::postMessage(window_, kMsgStarted, 0, 0);
}

void InfoWindowSink::pluginStopping(const std::wstring& name) {
    postName(kMsgStopping, name);
}

// Two libraries of one plug-in name count twice in the total but complete
// once: the end of all starts hides the window as well.
void InfoWindowSink::allPluginsStarted() {
    plat::postMessage(window_, kMsgSplashAllStarted, 0, 0);
}

std::intptr_t InfoWindow::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case kMsgStarting: statusText_ = L"Loading " + *takeName(wParam); break;
        case kMsgStopping: statusText_ = L"Stopping " + *takeName(wParam); break;
        case kMsgStarted:
            statusText_.clear();
            if (progress_.complete()) {
                show(false);
            }
            break;
        case kMsgSplashAllStarted: show(false); break;
        case plat::gui::WM_LBUTTONDOWN:
            if (mode_ == About) {
                destroy();
            }
            return 0;
        default: return Window::onMessage(message, wParam, lParam);
    }
    invalidate();
    return 0;
}

void InfoWindow::onFinalMessage() {
    if (mode_ == About) {
        delete this;
    }
}

void InfoWindow::onPaint(draw::DrawContext& dc, const draw::Rect&) {
    dc.fillRect({0, 0, width_, height_}, kBackground);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (mode_ == About) {
        dc.fillRect({0, 0, width_, imageHeight_}, kWhite);
        paintWordMark(dc);
    } else {
        logo_.draw(dc, 0, {0, 0});
        dc.selectFont(draw::Font(L"Arial", -30, 700));
        dc.setTextColour(kWhite);
        draw::Rect captionArea{0, 85, width_, imageHeight_};
        dc.drawText(caption_, captionArea, draw::text::SingleLine | draw::text::Center | draw::text::VCenter);
    }
    paintTexts(dc);
    paintBar(dc);
    if (!statusText_.empty()) {
        dc.selectFont(draw::Font(L"Arial", -12));
        dc.setTextColour(kGrey);
        dc.setTextAlign(draw::TextAlign::Centre);
        dc.textOut({width_ / 2, imageHeight_ + textAreaHeight_ * 75 / 100}, statusText_);
    }
    if (mode_ == StartWindow) {
        dc.frameRect({0, 0, width_ - 1, height_ - 1}, draw::rgb(145, 145, 145), 3);
    }
}

// The product's word mark: its second letter in red, underlined, with the
// motto below.
void InfoWindow::paintWordMark(draw::DrawContext& dc) {
    const std::wstring word = L"Zelk";
    dc.selectFont(draw::Font(L"Bitstream Vera Sans Mono", -80, 700));
    dc.setTextAlign(draw::TextAlign::Left);
    const draw::Size whole = dc.textExtent(word);
    const int first = dc.textExtent(word.substr(0, 1)).cx;
    const int second = dc.textExtent(word.substr(1, 1)).cx;
    const int left = width_ / 2 - whole.cx / 2;
    const int top = imageHeight_ / 2 - whole.cy / 2;
    dc.setTextColour(draw::rgb(0, 0, 0));
    dc.textOut({left, top}, word.substr(0, 1));
    dc.setTextColour(draw::rgb(255, 0, 0));
    dc.textOut({left + first, top}, word.substr(1, 1));
    dc.setTextColour(draw::rgb(0, 0, 0));
    dc.textOut({left + first + second, top}, word.substr(2));
    dc.selectPen({draw::rgb(0, 0, 0), 2});
    dc.moveTo({left, imageHeight_ / 2 + whole.cy / 2 + 3});
    dc.lineTo({width_ / 2 + whole.cx / 2, imageHeight_ / 2 + whole.cy / 2 + 2});
    dc.selectFont(draw::Font(L"Bitstream Vera Sans Mono", -45, 700));
    dc.textOut({left, imageHeight_ / 2 + whole.cy / 2 + 6}, L"'tes-l&");
}

void InfoWindow::paintTexts(draw::DrawContext& dc) {
    dc.selectFont(draw::Font(L"Arial", -11));
    dc.setTextColour(kWhite);
    dc.setTextAlign(draw::TextAlign::Centre);
    const int y = imageHeight_ + textAreaHeight_ * 10 / 100 - 7;
    dc.textOut({width_ / 2, y}, L"Copyright \u00a9 Tallowmere.");
    dc.textOut({width_ / 2, y + 15}, L"All rights reserved.");
    dc.textOut({width_ / 2, y + 30}, version_);
}

void InfoWindow::paintBar(draw::DrawContext& dc) {
    const std::int32_t percent = progress_.percent();
    if (percent == -1) {
        return;
    }
    draw::Rect bar{width_ * 25 / 100, imageHeight_ + textAreaHeight_ * 60 / 100, width_ * 75 / 100, 0};
    bar.bottom = bar.top + 10;
    dc.selectBrush({kWhite});
    dc.selectPen({kWhite, 1});
    dc.rectangle(bar);
    dc.selectPen({draw::rgb(0, 0, 0), 1});
    dc.rectangle(bar.inflated(1, 1));
    draw::Rect filled = bar.inflated(-1, -1);
    filled.right -= filled.width() * (100 - percent) / 100;
    dc.fillRect(filled, kGrey);
}

}  // namespace host
