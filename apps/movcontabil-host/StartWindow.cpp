/*
 * Builds the demo host's start window and runs the ledger import from it. The constructor makes
 * one button per report, and a click only emits reportRequested() with that report's entry point,
 * so the window itself does not call the plug-in. importLedger() picks a file, lets ImportDialog
 * work on it modally and shows the outcome.
 */
#include "StartWindow.h"

#include "ImportDialog.h"
#include "PathLabel.h"
#include "ProgramIcon.h"
#include "ProgramReports.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace mc {

StartWindow::StartWindow(const QString &databaseFile, QWidget *parent)
    : QWidget(parent)
    , m_databaseFile(databaseFile)
{
    setWindowTitle(QStringLiteral("Relatórios Contábeis"));
    auto *layout = new QVBoxLayout(this);
    setWindowIcon(ProgramIcon::icon());
    if (databaseFile.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Conectado a um servidor de banco de dados."), this));
    else
        layout->addWidget(new PathLabel(
            QStringLiteral("Banco de dados: "), QFileInfo(databaseFile).absoluteFilePath(), this));
    auto *import = new QPushButton(QStringLiteral("Importar ECD..."), this);
    import->setObjectName(QStringLiteral("B_ImportarEcd"));
    import->setEnabled(!databaseFile.isEmpty());
    for (const ReportUnit *unit : programReports()) {
        auto *report = new QPushButton(unit->title + QStringLiteral("..."), this);
        report->setObjectName(QStringLiteral("B_Relatorio_") + unit->id);
        layout->addWidget(report);
        // A copy of its own for the lambda, which runs long after this turn of the loop has ended.
        const QString entryPoint = QLatin1String(unit->entryPoint);
        connect(
            report, &QPushButton::clicked, this, [this, entryPoint] { emit reportRequested(entryPoint); });
    }
    layout->addWidget(import);
    connect(import, &QPushButton::clicked, this, &StartWindow::importLedger);
}

void StartWindow::importLedger()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Importar ECD"), QString(),
        QStringLiteral("Escrituração Contábil Digital (*.txt);;Todos os arquivos (*)"));
    // Cancelling the file dialog gives an empty name.
    if (file.isEmpty())
        return;
    ImportDialog dialog(file, m_databaseFile, this);
    // Started before exec(), which returns only when the dialog closes; outcome() is read after
    // that.
    dialog.start();
    dialog.exec();
    if (dialog.outcome() == ImportDialog::Outcome::Imported)
        QMessageBox::information(this, QStringLiteral("Importar ECD"), dialog.message());
    else
        QMessageBox::warning(this, QStringLiteral("Importar ECD"), dialog.message());
}

} // namespace mc
