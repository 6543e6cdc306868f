#pragma once

#include "ImportProgress.h"
#include "ImportSummary.h"

#include <QDialog>
#include <QString>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace mc {

// Imports one ECD file into the embedded database or a server on a thread of its own. Each phase
// of the import (replacing the period imported before, reading the book, the final writes) shows
// its caption beside the bar, and the bar goes through that phase. "Cancelar" asks the import to
// stop: the running statement is interrupted (SQLite's progress handler, a cancel request to
// PostgreSQL) and the import rolled back. The dialog closes itself when the import has ended,
// however it ended, and never before.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { Running, Imported, InvalidFile, Failed, Cancelled };

    // database: a database file, postgresql://... or odbc:NAME, as the programs' --db takes it.
    ImportDialog(const QString &ecdFile, const QString &database, QWidget *parent = nullptr);
    ~ImportDialog() override;

    // Starts the import; the dialog then runs until it ends (exec() or show()).
    void start();

    Outcome outcome() const { return m_outcome; }
    // The summary of the import, or the reason it did not happen.
    const QString &message() const { return m_message; }
    // Per mille of the phase shown.
    int progress() const;
    // The caption beside the bar: the phase shown.
    QString phaseCaption() const;

public slots:
    void reject() override;

signals:
    // On the importing thread, at each step of a phase, before the dialog shows it.
    void stepped(mc::ImportPhase phase, qint64 done, qint64 total);
    // When the dialog shows a new phase.
    void phaseChanged(mc::ImportPhase phase);
    void finished(mc::ImportDialog::Outcome outcome);

private:
    void showStep(ImportPhase phase, qint64 done, qint64 total);
    void finish(Outcome outcome, const QString &message);
    // Runs on the importing thread.
    ImportSummary import(const ImportProgress &progress) const;

    QString m_ecdFile;
    QString m_database;
    QLabel *m_label;
    QLabel *m_phase;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancelled = false;
    bool m_phaseShown = false;
    ImportPhase m_shownPhase = ImportPhase::Reading;
    Outcome m_outcome = Outcome::Running;
    QString m_message;
};

} // namespace mc
