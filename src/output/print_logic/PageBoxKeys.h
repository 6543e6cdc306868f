#pragma once

#include <Qt>

namespace mc {

// What a key pressed in the preview's page-number box does to the page viewer. Keys without an
// action are left to the box's own editing rules.
class PageBoxKeys {
public:
    enum class Action {
        None,
        GoToTypedPage, // Enter: leave the box's value as the page to show
        PageUp, // at the top of a page: the bottom of the previous page; else up 10 steps
        PageDown, // at the bottom of a page: the top of the next page; else down 10 steps
        LastPage, // Ctrl+End
        ScrollToBottom, // End, also with other modifiers than Ctrl alone
        FirstPage, // Ctrl+Home
        ScrollToTop, // Home, also with other modifiers than Ctrl alone
        ScrollLeft,
        ScrollUp,
        ScrollRight,
        ScrollDown,
    };

    // The keypad flag is ignored; Home and End go to a page only with exactly Ctrl held.
    static Action action(int key, Qt::KeyboardModifiers modifiers);
};

} // namespace mc
