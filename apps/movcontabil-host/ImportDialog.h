#pragma once

#include "ImportSummary.h"

#include <QDialog>
#include <QString>
#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace mc {

// Imports one ECD file into the embedded database on a thread of its own, showing a progress
// bar; "Cancelar" asks the import to stop, which rolls it back. The dialog closes itself when
// the import has ended, however it ended, and never before.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { Running, Imported, InvalidFile, Failed, Cancelled };

    ImportDialog(const QString &ecdFile, const QString &databaseFile, QWidget *parent = nullptr);
    ~ImportDialog() override;

    // Starts the import; the dialog then runs until it ends (exec() or show()).
    void start();

    Outcome outcome() const { return m_outcome; }
    // The summary of the import, or the reason it did not happen.
    const QString &message() const { return m_message; }
    int progress() const;

public slots:
    void reject() override;

signals:
    void finished(mc::ImportDialog::Outcome outcome);

private:
    void finish(Outcome outcome, const QString &message);

    QString m_ecdFile;
    QString m_databaseFile;
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QThread *m_thread = nullptr;
    std::atomic_bool m_cancelled = false;
    Outcome m_outcome = Outcome::Running;
    QString m_message;
};

} // namespace mc
