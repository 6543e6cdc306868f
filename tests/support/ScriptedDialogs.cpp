/*
 * Replaces modal dialogs with queues: each call records what was asked, takes the front entry of
 * its queue and falls back to a default when that is empty. Entries are used once, in the order
 * they were added.
 */
#include "ScriptedDialogs.h"

namespace mc {

Dialogs::Button ScriptedDialogs::message(
    Icon icon, const QString &title, const QString &text, Buttons buttons, QWidget *)
{
    const Shown shown { icon, title, text, buttons };
    m_messages.append(shown);
    if (!m_messageActions.empty()) {
        // The action is taken off the queue before it runs, so it may queue further actions or
        // cause another message. It runs before the answer is picked, so it can still supply that
        // answer.
        auto action = std::move(m_messageActions.front());
        m_messageActions.pop_front();
        action(shown);
    }
    if (!m_messageAnswers.empty()) {
        const Button answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return answer;
    }
    for (Button button : { Yes, Ok, No, Cancel }) {
        if (buttons & button)
            return button;
    }
    return Ok;
}

QString ScriptedDialogs::saveFileName(
    const QString &, const QString &, const QString &filter, QWidget *, QString *selectedFilter)
{
    m_saveFilters.append(filter);
    if (m_fileAnswers.empty())
        return QString();
    const FileAnswer answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    // The caller may pass no pointer, and an empty type leaves its value untouched.
    if (selectedFilter && !answer.selectedFilter.isEmpty())
        *selectedFilter = answer.selectedFilter;
    return answer.fileName;
}

bool ScriptedDialogs::printSetup(QPrinter &, QWidget *parent)
{
    ++m_printSetups;
    m_printSetupParent = parent;
    if (m_printAnswers.empty())
        return true;
    const bool answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    return answer;
}

// Drops unused answers as well as records, so that leftovers cannot reply to a later dialog.
void ScriptedDialogs::clear()
{
    m_messages.clear();
    m_messageAnswers.clear();
    m_messageActions.clear();
    m_fileAnswers.clear();
    m_saveFilters.clear();
    m_printAnswers.clear();
    m_beeps = 0;
    m_printSetups = 0;
    m_printSetupParent = nullptr;
}

} // namespace mc
