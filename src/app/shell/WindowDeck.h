#pragma once

// The application's windows as the shell's rules see them. The Qt Quick windows play it in the
// application; tests play it with a recorder.
class WindowDeck {
public:
    enum class Window { main, history, settings };

    virtual ~WindowDeck() = default;
    // Whether the user can see a window of the application: shown and not minimised.
    virtual bool anyWindowVisible() const = 0;
    // Opens the window (made on first use) or brings it forward, and gives it the focus.
    virtual void showWindow(Window window) = 0;
    // Hides every window of the application.
    virtual void hideAll() = 0;
    // Regular: the windows have taskbar entries; accessory: none.
    virtual void setTaskbarEntry(bool shown) = 0;
    // Every window floats above others, or none does.
    virtual void setPinned(bool onTop) = 0;
};
