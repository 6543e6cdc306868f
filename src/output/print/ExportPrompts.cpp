/*
 * Asks the questions before and after an export and opens the written file through a replaceable
 * launcher. mayReplace() comes before the writing and offerToOpen() after it; a Yes there leads to
 * open(), which tries the launcher and ends in a warning if nothing started. The file's extension
 * alone decides between the PDF and the spreadsheet wording.
 */
#include "ExportPrompts.h"

#include "Application.h"
#include "DesktopFileLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace mc {

namespace {

Q_LOGGING_CATEGORY(lcExportPrompts, "mc.output.exportprompts")

FileLauncher *&installedLauncher()
{
    static FileLauncher *launcher = nullptr;
    return launcher;
}

// Looked up at each use, so a launcher installed later takes effect with the next file opened.
FileLauncher &launcher()
{
    static DesktopFileLauncher desktop;
    FileLauncher *installed = installedLauncher();
    return installed ? *installed : desktop;
}

bool isPdf(const QString &fileName)
{
    // Only the text after the last dot counts: "vendas.2.PDF" is a PDF.
    return QFileInfo(fileName).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool ExportPrompts::mayReplace(const QString &fileName, const QString &title, QWidget *parent)
{
    if (!QFileInfo(fileName).isFile())
        return true;
    // An answer other than Yes counts as a refusal.
    return Application::instance().dialogs().message(Dialogs::Icon::Warning, title,
               QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
               Dialogs::Yes | Dialogs::No, parent)
        == Dialogs::Yes;
}

void ExportPrompts::offerToOpen(const QString &fileName, QWidget *parent)
{
    const QString question = isPdf(fileName)
        ? QStringLiteral("Exportação concluída! \nDeseja visualizar o PDF?")
        : QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
    const Dialogs::Button answer = Application::instance().dialogs().message(Dialogs::Icon::Question,
        QStringLiteral(".:: Processo Concluído ::."), question, Dialogs::Yes | Dialogs::No, parent);
    if (answer == Dialogs::Yes)
        open(fileName, parent);
}

void ExportPrompts::open(const QString &fileName, QWidget *parent)
{
    const bool pdf = isPdf(fileName);
    bool launched = false;
    try {
        // The order matters: a missing file starts nothing, and the spreadsheet program is tried
        // only for a non-PDF whose default application returned false.
        launched = QFileInfo(fileName).isFile()
            && (launcher().openWithDefaultApplication(fileName)
                || (!pdf && launcher().openInSpreadsheetProgram(fileName)));
    } catch (const std::exception &error) {
        // launched is still false here, so an exception ends in the same warning as a plain
        // refusal.
        qCWarning(lcExportPrompts) << "opening" << fileName << "failed:" << error.what();
    }
    if (launched)
        return;
    const QString cause = pdf
        ? QStringLiteral("Não foi possível abrir o PDF.\nVerifique se há um leitor de PDF instalado!")
        : QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum "
                         "destes softwares estão instalado!");
    Application::instance().dialogs().message(Dialogs::Icon::Warning, QStringLiteral(".:: Advertência ::."),
        cause + QStringLiteral("\n\nO arquivo foi gravado em:\n")
            + QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
        Dialogs::Ok, parent);
}

void ExportPrompts::setFileLauncher(FileLauncher *launcher)
{
    // Only the pointer is kept, so the launcher has to outlive its use here.
    installedLauncher() = launcher;
}

} // namespace mc
