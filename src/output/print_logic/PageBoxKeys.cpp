/*
 * Maps a key and its modifiers to one page viewer action, without touching the viewer or keeping
 * any state.
 */
#include "PageBoxKeys.h"

namespace mc {

PageBoxKeys::Action PageBoxKeys::action(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out before comparing, so Ctrl+End counts as Ctrl alone even with
    // that flag set, while Ctrl+Shift+End does not and scrolls.
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Action::GoToTypedPage;
    case Qt::Key_PageUp:
        return Action::PageUp;
    case Qt::Key_PageDown:
        return Action::PageDown;
    case Qt::Key_End:
        return ctrlAlone ? Action::LastPage : Action::ScrollToBottom;
    case Qt::Key_Home:
        return ctrlAlone ? Action::FirstPage : Action::ScrollToTop;
    case Qt::Key_Left:
        return Action::ScrollLeft;
    case Qt::Key_Up:
        return Action::ScrollUp;
    case Qt::Key_Right:
        return Action::ScrollRight;
    case Qt::Key_Down:
        return Action::ScrollDown;
    default:
        return Action::None;
    }
}

} // namespace mc
