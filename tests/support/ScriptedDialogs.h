#pragma once

#include "Dialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

namespace mc {

// A stand-in for the real dialogs: records every question and answers from a script, so tests
// never wait for a person. Without a scripted answer a message box answers with the first of its
// buttons (Yes, Ok, No, Cancel in that order), a file dialog is cancelled and a print set-up is
// accepted.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        Buttons buttons;
    };

    Button message(Icon icon, const QString &title, const QString &text, Buttons buttons,
        QWidget *parent = nullptr) override;
    QString saveFileName(const QString &title, const QString &suggestedName, const QString &filter,
        QWidget *parent = nullptr, QString *selectedFilter = nullptr) override;
    bool printSetup(QPrinter &printer, QWidget *parent = nullptr) override;
    void beep() override { ++m_beeps; }

    void answerNextMessage(Button button) { m_messageAnswers.push_back(button); }
    // selectedFilter: the file type the user chooses; empty keeps the one shown first.
    void answerNextSaveFileName(const QString &fileName, const QString &selectedFilter = {})
    {
        m_fileAnswers.push_back({ fileName, selectedFilter });
    }
    void answerNextPrintSetup(bool accepted) { m_printAnswers.push_back(accepted); }
    // Runs while a message is "shown", as a person would act while a modal box is open.
    void onNextMessage(std::function<void(const Shown &)> action)
    {
        m_messageActions.push_back(std::move(action));
    }

    const QList<Shown> &messages() const { return m_messages; }
    // The file types of every save dialog shown, as its filter lists them.
    const QStringList &saveFilters() const { return m_saveFilters; }
    int beeps() const { return m_beeps; }
    int printSetups() const { return m_printSetups; }
    // The window the last print set-up was shown over; null when none or when it is gone.
    QWidget *printSetupParent() const { return m_printSetupParent; }
    void clear();

private:
    QList<Shown> m_messages;
    std::deque<Button> m_messageAnswers;
    std::deque<std::function<void(const Shown &)>> m_messageActions;
    struct FileAnswer {
        QString fileName;
        QString selectedFilter;
    };
    std::deque<FileAnswer> m_fileAnswers;
    QStringList m_saveFilters;
    std::deque<bool> m_printAnswers;
    int m_beeps = 0;
    int m_printSetups = 0;
    QPointer<QWidget> m_printSetupParent;
};

} // namespace mc
