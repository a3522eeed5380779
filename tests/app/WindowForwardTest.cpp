#include "app/shell/QuickWindowDeck.h"

#include <QWindow>

#include <gtest/gtest.h>

// Ctrl+M, the tray's "Main Window" and a launch while running bring a window forward in the
// state the user left it in; a minimised window is one the user cannot see.
TEST(WindowForward, KeepsAMaximisedWindowMaximisedAndRestoresAMinimisedOne) {
    struct Case {
        Qt::WindowStates before;
        bool hidden;
        Qt::WindowStates after;
    };
    const Case cases[] = {
        {Qt::WindowMaximized, false, Qt::WindowMaximized},
        {Qt::WindowMaximized, true, Qt::WindowMaximized},
        {Qt::WindowMaximized | Qt::WindowMinimized, false, Qt::WindowMaximized},
        {Qt::WindowMinimized, false, Qt::WindowNoState},
        {Qt::WindowFullScreen, false, Qt::WindowFullScreen},
        {Qt::WindowNoState, true, Qt::WindowNoState},
    };
    for (const Case& c : cases) {
        QWindow window;
        window.resize(200, 100);
        window.setVisible(true);
        window.setWindowStates(c.before);
        if (c.hidden)
            window.setVisible(false);
        EXPECT_EQ(QuickWindowDeck::isOnScreen(&window),
                  !c.hidden && !c.before.testFlag(Qt::WindowMinimized))
            << int(c.before) << " hidden " << c.hidden;
        QuickWindowDeck::bringForward(&window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowStates(), c.after) << int(c.before) << " hidden " << c.hidden;
        EXPECT_TRUE(QuickWindowDeck::isOnScreen(&window));
    }
}
