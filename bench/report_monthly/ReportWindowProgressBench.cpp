// The report window on the generator's reference ledger (2,000 accounts, 1 million entry lines):
// how the window stays alive while "Visualiza" builds the movement report. A timer that asks to
// run every 10 ms records how long the event loop went without running it (the window cannot
// repaint or see a click for that long), before and after the progress window shows. It prints
// the time to the preview, the phases the progress window showed, the longest and typical gaps,
// and how long a "Cancelar" clicked in the middle of the queries takes to give the window back.
// Target: after the progress window shows, no gap above 100 ms; a cancel answered within 250 ms.
// With --captura the screenshots are taken inside the timer, so their own time shows as gaps at
// each change of phase; the cancelled runs take none.
//
// movcontabil-gerar --saida medio.db; report_window_progress_bench --arquivo medio.db
// [--captura FOLDER] (screenshots of the progress window in each phase and of the preview).
// Without --arquivo the set is generated in a temporary folder first (a minute or two). Run it
// under xvfb-run for a real X window; offscreen works the same.

#include "Application.h"
#include "DataSetGenerator.h"
#include "Database.h"
#include "DatabaseRoutines.h"
#include "EmbeddedDatabaseFile.h"
#include "FormatSettings.h"
#include "NumEdit.h"
#include "ProgressWindow.h"
#include "RuntimeDirectory.h"
#include "SystemMessages.h"
#include "U_Preview.h"
#include "U_RelMovimentoContabilMensal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mc;

namespace {

// Watches one click of "Visualiza": the gaps of a 10 ms timer, the progress window's texts, the
// preview; optionally clicks "Cancelar" once the progress window has shown for cancelAfterMs with
// a text that begins with cancelPhase.
class RunWatcher : public QObject {
public:
    RunWatcher(QString captureFolder, qint64 cancelAfterMs, QString cancelPhase = QString())
        : m_captureFolder(std::move(captureFolder))
        , m_cancelAfterMs(cancelAfterMs)
        , m_cancelPhase(std::move(cancelPhase))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    void run(TF_RelMovimentoContabilMensal &form)
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        m_returnedMs = m_clock.elapsed();
        m_timer.stop();
    }

    void print(const char *title) const
    {
        std::vector<qint64> visible = m_gapsWhileShown;
        std::sort(visible.begin(), visible.end());
        const auto percentile = [&visible](double p) {
            return visible.empty() ? qint64(0) : visible[size_t(p * double(visible.size() - 1))];
        };
        std::printf("%s\n", title);
        std::printf("  click to return:                 %6lld ms\n", static_cast<long long>(m_returnedMs));
        if (m_previewMs >= 0)
            std::printf("  click to preview shown:          %6lld ms\n", static_cast<long long>(m_previewMs));
        std::printf("  progress window shown after:     %6lld ms\n", static_cast<long long>(m_shownMs));
        std::printf(
            "  longest gap before it showed:    %6lld ms\n", static_cast<long long>(m_gapBeforeShown));
        std::printf("  gaps while it showed: %zu; median %lld ms, 99%% %lld ms, longest %lld ms\n",
            visible.size(), static_cast<long long>(percentile(0.5)), static_cast<long long>(percentile(0.99)),
            static_cast<long long>(visible.empty() ? 0 : visible.back()));
        if (m_cancelClickMs >= 0)
            std::printf("  cancel clicked at %lld ms, window back %lld ms later\n",
                static_cast<long long>(m_cancelClickMs),
                static_cast<long long>(m_returnedMs - m_cancelClickMs));
        for (const auto &[ms, text] : m_texts)
            std::printf("  %6lld ms  %s\n", static_cast<long long>(ms), text.toUtf8().constData());
    }

private:
    // The window alone, and under a real display the whole screen as the user sees it.
    void capture(QWidget &window, const QString &name)
    {
        if (m_captureFolder.isEmpty())
            return;
        window.grab().save(QDir(m_captureFolder).filePath(name));
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(m_captureFolder).filePath(QStringLiteral("tela-") + name));
    }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        m_last = now;
        ProgressWindow *progress = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<ProgressWindow *>(window); candidate && candidate->isVisible())
                progress = candidate;
        }
        if (progress) {
            if (m_shownMs < 0) {
                m_shownMs = now;
                m_gapBeforeShown = std::max(m_gapBeforeShown, gap);
            } else {
                m_gapsWhileShown.push_back(gap);
            }
            const QString text = progress->findChild<QLabel *>(QStringLiteral("L_Progresso"))->text();
            const QString phase = text.section(QLatin1Char(':'), 0, 0);
            if (m_texts.empty() || m_texts.back().second.section(QLatin1Char(':'), 0, 0) != phase) {
                m_texts.emplace_back(now, text);
                capture(*progress, QStringLiteral("progresso-%1.png").arg(m_texts.size()));
            } else {
                m_texts.back().second = text;
            }
            if (m_cancelAfterMs >= 0 && m_cancelClickMs < 0 && now - m_shownMs >= m_cancelAfterMs
                && text.startsWith(m_cancelPhase)) {
                m_cancelClickMs = now;
                QTest::mouseClick(
                    progress->findChild<QPushButton *>(QStringLiteral("B_Cancelar")), Qt::LeftButton);
            }
            return;
        }
        if (m_shownMs < 0)
            m_gapBeforeShown = std::max(m_gapBeforeShown, gap);
        if (auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget())) {
            if (m_previewMs < 0) {
                m_previewMs = now;
                // Let the first page paint before it is captured.
                QTimer::singleShot(300, preview, [this, preview] {
                    capture(*preview, QStringLiteral("previa.png"));
                    preview->close();
                });
            }
        }
    }

    QString m_captureFolder;
    qint64 m_cancelAfterMs;
    QString m_cancelPhase;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_shownMs = -1;
    qint64 m_gapBeforeShown = 0;
    qint64 m_previewMs = -1;
    qint64 m_cancelClickMs = -1;
    qint64 m_returnedMs = 0;
    std::vector<qint64> m_gapsWhileShown;
    std::vector<std::pair<qint64, QString>> m_texts;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RuntimeDirectory::ensure();
    QApplication app(argc, argv);
    SystemMessages::usePortuguese();
    FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    const QStringList arguments = QApplication::arguments();
    const auto argument = [&arguments](const char *name) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    QString file = argument("--arquivo");
    const QString captures = argument("--captura");

    QTemporaryDir folder;
    if (file.isEmpty()) {
        file = folder.filePath(QStringLiteral("medio.db"));
        std::printf("gerando 2.000 contas e 1.000.000 de linhas em %s...\n", file.toUtf8().constData());
        std::fflush(stdout);
        DataSetGenerator(DataSetOptions {}).write(file);
    }
    try {
        EmbeddedDatabaseFile::open(QStringLiteral("bench"), file, EmbeddedDatabaseFile::Access::ReadOnly);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    {
        Database database(QStringLiteral("Data_Base"));
        database.attach(QStringLiteral("bench"));
        DatabaseRoutines::setCurrentCompany(1);

        TF_RelMovimentoContabilMensal *form = nullptr;
        Application::instance().createForm(form);
        form->show();
        QApplication::processEvents();
        // The generated entries end in the current month.
        const QDate today = QDate::currentDate();
        form->NumEdit4->setValue(today.month());
        form->NumEdit3->setValue(today.year());
        if (!captures.isEmpty())
            form->grab().save(QDir(captures).filePath(QStringLiteral("janela.png")));

        RunWatcher full(captures, -1);
        full.run(*form);
        full.print("Visualiza até a prévia (movimento, todas as filiais, todos os níveis):");
        RunWatcher whileQuerying(QString(), 1000);
        whileQuerying.run(*form);
        whileQuerying.print("Visualiza com \"Cancelar\" 1 s depois de a janela de progresso aparecer:");
        RunWatcher whileMakingPages(QString(), 0, QStringLiteral("Gerando o relatório"));
        whileMakingPages.run(*form);
        whileMakingPages.print("Visualiza com \"Cancelar\" enquanto as páginas são geradas:");
        delete form;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
