#include "ImportDialog.h"

#include "DatabaseError.h"
#include "LedgerFileError.h"
#include "LedgerImport.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace mc {

ImportDialog::ImportDialog(const QString &ecdFile, const QString &databaseFile, QWidget *parent)
    : QDialog(parent)
    , m_ecdFile(ecdFile)
    , m_databaseFile(databaseFile)
    , m_label(new QLabel(QStringLiteral("Importando %1...").arg(QFileInfo(ecdFile).fileName()), this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Importar ECD"));
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ImportDialog::reject);
    resize(420, sizeHint().height());
}

ImportDialog::~ImportDialog()
{
    if (m_thread) {
        m_cancelled = true;
        m_thread->wait();
    }
}

int ImportDialog::progress() const
{
    return m_bar->value();
}

void ImportDialog::start()
{
    ImportProgress progress;
    progress.cancelled = &m_cancelled;
    progress.report = [this](qint64 done, qint64 total) {
        const int value = total > 0 ? int(done * 1000 / total) : 1000;
        QMetaObject::invokeMethod(
            m_bar, [bar = m_bar, value] { bar->setValue(value); }, Qt::QueuedConnection);
    };
    m_thread = QThread::create([this, progress] {
        Outcome outcome = Outcome::Imported;
        QString message;
        try {
            message = LedgerImport::run(m_ecdFile, m_databaseFile, progress).text();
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
        QMetaObject::invokeMethod(
            this, [this, outcome, message] { finish(outcome, message); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ImportDialog::finish(Outcome outcome, const QString &message)
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_outcome = outcome;
    m_message = message;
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
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelando..."));
}

} // namespace mc
