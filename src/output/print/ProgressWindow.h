#pragma once

#include "ProgressControl.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace mc {

class Report;
class StatementProgress;

// The progress of a long step started from a window (a report built, printed or exported): what
// is being done ("Consultando o banco de dados...", "Gerando o relatório: página 12") with a bar
// and "Cancelar", application-modal, shown only once a phase has taken more than a moment.
//
// The database connection belongs to this thread (the host's connection cannot move), so the step
// runs here and the window lives on the step's own progress calls: each one pumps the event queue,
// at most every few tens of milliseconds, so the windows repaint and a click on "Cancelar" is
// seen. Until the window shows, user input stays queued, so nothing else can start meanwhile;
// once it shows, being modal, it alone takes input.
// Cancel (the button, Esc, closing the window) sets a flag the step polls: the report engine and
// the writers end with mc::SilentAbort, a statement of the embedded database is interrupted,
// and run() turns whatever error the interruption caused into that silent abort. A statement on a
// server database cannot be interrupted from here: the cancel takes effect when it returns.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *owner);
    ~ProgressWindow() override;

    // How long a phase runs before the window shows, in milliseconds. Tests set 0: the window
    // then shows at the first progress call and pumps the events at every one.
    static int showDelay();
    static void setShowDelay(int milliseconds);

    bool isCancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // Sets the flag and stops a watched report, as the button does.
    void cancel();
    // Ends the step with mc::SilentAbort when cancelled: for a cancel that came too late to stop
    // the work itself but must still keep its outcome from showing.
    void checkpoint() const;

    // What is being done: text may hold %1 for the units done and %2 for total; total -1 when
    // unknown (a busy bar).
    void setPhase(const QString &text, qint64 total = -1);
    // Units done in the phase.
    void advance(qint64 done);
    // Keeps the windows alive while nothing countable happens (a statement running).
    void pulse();
    // The watched part of the step is over: hides the window, stops following the statements and
    // the report, so what comes next (a preview the user works in) is not taken for progress.
    void finish();

    // For a writer: its steps advance the current phase; Cancel stops it.
    ProgressControl control();
    // Follows report's pages into the current phase, and stops it on Cancel.
    void watch(Report &report);

    // Runs step with the statements of the database "Data_Base" (when connected) ticking this
    // window. Any failure after Cancel is the cancel: it ends with mc::SilentAbort.
    void run(const std::function<void()> &step);

protected:
    void reject() override;

private:
    void keepAlive(bool force);
    void refresh();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    std::atomic_bool m_cancel { false };
    QString m_text;
    qint64 m_total = -1;
    qint64 m_done = 0;
    // Runs from the first progress call after the start or finish().
    QElapsedTimer m_phaseClock;
    QElapsedTimer m_sincePump;
    bool m_running = false;
    std::unique_ptr<StatementProgress> m_statements;
    QPointer<Report> m_report;
    QMetaObject::Connection m_pages;
};

} // namespace mc
