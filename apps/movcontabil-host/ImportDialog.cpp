/*
 * Runs an ECD import on a worker thread while the dialog shows its progress. start() creates the
 * thread, which calls import() and reports steps through stepped(); queued calls carry those steps
 * and the final finish() to the dialog's thread, where the widgets are touched. The only state
 * that both threads change or watch during the run is the atomic m_cancelled. A non-null m_thread
 * means that an import is running: showStep(), reject() and the destructor all decide by it.
 */
#include "ImportDialog.h"

#include "ConnectionTarget.h"
#include "LedgerFileError.h"
#include "LedgerImport.h"
#include "ServerLedgerImport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QUuid>
#include <QVBoxLayout>

namespace mc {

ImportDialog::ImportDialog(const QString &ecdFile, const QString &database, QWidget *parent)
    : QDialog(parent)
    , m_ecdFile(ecdFile)
    , m_database(database)
    , m_label(new QLabel(QStringLiteral("Importando %1...").arg(QFileInfo(ecdFile).fileName()), this))
    , m_phase(new QLabel(importPhaseCaption(ImportPhase::Reading), this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Importar ECD"));
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    // As wide as the longest caption, so that the bar keeps its place from phase to phase.
    int captionWidth = 0;
    for (const ImportPhase phase : { ImportPhase::Replacing, ImportPhase::Reading, ImportPhase::Writing })
        captionWidth
            = std::max(captionWidth, m_phase->fontMetrics().horizontalAdvance(importPhaseCaption(phase)));
    m_phase->setMinimumWidth(captionWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    auto *phaseRow = new QHBoxLayout;
    phaseRow->addWidget(m_phase);
    phaseRow->addWidget(m_bar, 1);
    layout->addLayout(phaseRow);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ImportDialog::reject);
    // Queued, because stepped() is emitted on the importing thread and showStep() changes widgets.
    connect(this, &ImportDialog::stepped, this, &ImportDialog::showStep, Qt::QueuedConnection);
    resize(std::max(560, sizeHint().width()), sizeHint().height());
}

ImportDialog::~ImportDialog()
{
    // The thread works on this object's members, so they must not go away before it ends. The flag
    // is set first to keep the wait short.
    if (m_thread) {
        m_cancelled = true;
        m_thread->wait();
    }
}

int ImportDialog::progress() const
{
    return m_bar->value();
}

QString ImportDialog::phaseCaption() const
{
    return m_phase->text();
}

void ImportDialog::showStep(ImportPhase phase, qint64 done, qint64 total)
{
    // Ignores steps outside a running import.
    if (!m_thread)
        return;
    // m_phaseShown makes the first step announce its phase even when that is Reading, the value
    // m_shownPhase starts with.
    if (!m_phaseShown || phase != m_shownPhase) {
        m_phaseShown = true;
        m_shownPhase = phase;
        m_phase->setText(importPhaseCaption(phase));
        emit phaseChanged(phase);
    }
    // Multiplies before dividing, since done / total alone would be 0 until the end: 3 of 8 gives
    // 375. A phase with nothing to do shows a full bar instead of dividing by zero.
    m_bar->setValue(total > 0 ? int(done * 1000 / total) : 1000);
}

ImportSummary ImportDialog::import(const ImportProgress &progress) const
{
    // Parsed here rather than in the constructor, so a malformed target reaches the handlers in
    // start() and is reported like any failed import.
    const ConnectionTarget target = ConnectionTarget::parse(m_database);
    if (!target.isServer())
        return LedgerImport::run(m_ecdFile, target.filePath(), progress);
    // A connection of the importing thread's own, gone with it.
    const QString name = QStringLiteral("importar-ecd-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase server = target.openServer(name);
        const ImportSummary summary = ServerLedgerImport::run(m_ecdFile, server, progress);
        server.close();
        // The handle is still in scope, so it is emptied before the connection is removed. In the
        // handler below it has already been destroyed by the unwinding.
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return summary;
    } catch (...) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
}

void ImportDialog::start()
{
    ImportProgress progress;
    // The import polls this flag through the pointer, so a later reject() reaches it although
    // progress itself is copied into the thread.
    progress.cancelled = &m_cancelled;
    progress.report
        = [this](ImportPhase phase, qint64 done, qint64 total) { emit stepped(phase, done, total); };
    m_thread = QThread::create([this, progress] {
        Outcome outcome = Outcome::Imported;
        QString message;
        // No exception may leave the thread function, so each kind becomes an outcome and a
        // message. The general std::exception handler comes last, so that it cannot take the
        // specific ones.
        try {
            message = import(progress).text();
        } catch (const ImportCancelled &cancelled) {
            outcome = Outcome::Cancelled;
            message = cancelled.message();
        } catch (const LedgerFileError &error) {
            outcome = Outcome::InvalidFile;
            message = error.message()
                + QStringLiteral("\nNada foi importado; o banco de dados não foi alterado.");
        } catch (const std::exception &error) {
            outcome = Outcome::Failed;
            message = QString::fromUtf8(error.what());
        }
        // Posted from the same thread as the steps, so it runs after those already queued.
        QMetaObject::invokeMethod(
            this, [this, outcome, message] { finish(outcome, message); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ImportDialog::finish(Outcome outcome, const QString &message)
{
    // The thread posted this call as its last act and may still be returning; it has to be
    // finished before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_outcome = outcome;
    m_message = message;
    if (outcome == Outcome::Cancelled)
        m_label->setText(message);
    // Outcome and message are stored by now, so listeners can read them. done() then closes the
    // dialog and emits QDialog's own finished(int). The result follows how the import ended: one
    // that completed despite a late "Cancelar" is still accepted.
    emit finished(outcome);
    done(outcome == Outcome::Imported ? QDialog::Accepted : QDialog::Rejected);
}

// Esc, the close box and "Cancelar" all ask the import to stop; the dialog closes when it has.
void ImportDialog::reject()
{
    if (!m_thread) {
        QDialog::reject();
        return;
    }
    // Only asks: the dialog stays open until finish() runs, and the disabled button shows that the
    // request was taken.
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelando..."));
}

} // namespace mc
