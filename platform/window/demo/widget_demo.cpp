// cmake --build build --target platform_window_demo && build/demo-bin/platform_window_demo /tmp/widgets.png
//
// Draws every widget of the window layer into one headless window and writes
// its picture to the PNG file named on the command line, so a person can see
// how the widgets look without a display.

#include <cstdio>
#include <string>

#include "platform/message_queue.h"
#include "platform/window/list_view.h"
#include "platform/window/widgets.h"

namespace {

using namespace plat;
using namespace plat::gui;

// Handles the posted messages first, since they may change what a widget shows, then paints
// whatever is invalid.
void settle() {
    Msg msg;
    while (peekMessage(msg, PM_REMOVE)) dispatchMessage(msg);
    updateWindows();
}

void fillList(ListView& list) {
    struct Row {
        const wchar_t *name, *status, *time, *version, *base, *order;
    };
    const Row rows[] = {
        {L"Core", L"loaded", L"112 ms", L"5.2.0.1817 (Release)", L"0x7f3a1000", L"1"},
        {L"Xml", L"loaded", L"18 ms", L"5.2.0.1817 (Release)", L"0x7f3b2000", L"2"},
        {L"MessageLog", L"loaded", L"6 ms", L"5.2.0.1817 (Release)", L"0x7f3c3000", L"3"},
        {L"Mixer", L"loading ...", L"0 ms", L"5.2.0.1817 (Release)", L"0x7f3d4000", L""},
        {L"Mirroring", L"failed to load", L"41 ms", L"5.2.0.1817 (Debug)", L"0x7f3e5000", L"4"},
        {L"Snapshots", L"not loaded", L"", L"5.2.0.1817 (Release)", L"0x7f3f6000", L""},
    };
    // The list is created with sorting on, so the rows end up as Core, MessageLog, Mirroring,
    // Mixer, Snapshots, Xml, whatever the order above.
    for (const auto& r : rows) list.insertRow({r.name, r.status, r.time, r.version, r.base, r.order});
    // Fitting measures the cells, so it has to follow the inserts; it also replaces the widths
    // given at creation.
    for (int c = 0; c < list.columnCount(); ++c) list.fitColumn(c);
    // Looked up by name, ignoring ASCII case, because sorting decides the row's index.
    list.select(list.findRow(L"mixer"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
        return 2;
    }
    // Must come before the first window, after which the thread can no longer choose its back end.
    useBackend(Backend::Headless);
    // Declared before the widgets, so it is destroyed after them: locals go in reverse order.
    Window frame;
    frame.create({}, L"Widgets", {0, 0, 720, 500});

    Label title;
    title.create(frame.hwnd(), {12, 8, 708, 36}, L"Plug-ins of this console");
    title.setFont(draw::Font(L"Arial", -18, 700));

    ListView list;
    list.create(frame.hwnd(), {12, 40, 708, 220},
                {{L"Plugin Name"}, {L"Status"}, {L"Load Time (0 s)", 80, ListView::Align::Right}, {L"Version"},
                 {L"Base address"}, {L"Load order", 80, ListView::Align::Right}},
                true);
    fillList(list);

    Button test, stop, pressed;
    test.create(frame.hwnd(), {12, 232, 112, 260}, L"&Test", 1);
    stop.create(frame.hwnd(), {122, 232, 222, 260}, L"Stop", 2);
    pressed.create(frame.hwnd(), {232, 232, 332, 260}, L"Pressed", 3);
    // Only the press is posted, with no release after it, so the button is still down when the
    // picture is taken. The point is in the button's own client coordinates.
    postMessage(pressed.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, packPoint({5, 5}));

    Label progressLabel;
    progressLabel.create(frame.hwnd(), {350, 232, 450, 260}, L"Loading Mixer", plat::draw::text::SingleLine |
                                                                                     plat::draw::text::VCenter |
                                                                                     plat::draw::text::Right);
    ProgressBar progress;
    progress.create(frame.hwnd(), {460, 238, 708, 254});
    progress.setPosition(60);

    TextView output;
    output.create(frame.hwnd(), {12, 270, 708, 466});
    output.setText(
        L"Testing Xml\n  Test case 'Load' succeeded.\n  Test case 'XPath' succeeded.\n"
        L"  Test case 'Product filter' failed.\n    Reason: entry for Ke1k read for Ke1\n"
        L"  Total: 3  failed: 1  succeeded: 2\nTesting Events\n no tests defined!\n");
    // These follow setText because it replaces all lines. Together with the eight lines above they
    // are too many for the view's 196 pixels, so the picture shows it scrolled to the end.
    for (int i = 1; i <= 12; ++i) output.appendLine(L"  Test case 'Timer " + std::to_wstring(i) + L"' succeeded.");

    StatusBar status;
    status.create(frame.hwnd(), L"Ready");

    // The PNG shows what has been painted so far; without this step the posted press and the
    // pending paints would be missing from it.
    settle();
    if (!frame.writePng(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
