#include "StartWindow.h"
#include "PathLabel.h"
#include "ProgramReports.h"

#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

// The start window offers every report of the program's list, in the list's order, and a click
// asks for that report's entry point.
TEST(StartWindowTest, OffersEveryReportOfTheListAndAsksForItsEntryPoint)
{
    StartWindow window(QStringLiteral("/tmp/livros.db"));
    QSignalSpy requested(&window, &StartWindow::reportRequested);
    QStringList offered;
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->objectName().startsWith(QStringLiteral("B_Relatorio_")))
            offered << button->text();
    }
    QStringList expected;
    for (const ReportUnit *unit : programReports())
        expected << unit->title + QStringLiteral("...");
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("Balancete de Verificação...")));
    for (const ReportUnit *unit : programReports()) {
        auto *button = window.findChild<QPushButton *>(QStringLiteral("B_Relatorio_") + unit->id);
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_FALSE(requested.isEmpty());
        EXPECT_EQ(requested.takeLast().at(0).toString(), QLatin1String(unit->entryPoint));
    }
}

// However long the database's path, the window keeps the width of a short one: the path loses its
// middle (its start and file name stay) and the tooltip holds it whole. It shows the program's icon.
TEST(StartWindowTest, ALongDatabasePathIsElidedAndTheWidthStays)
{
    StartWindow shortOne(QStringLiteral("/tmp/livros.db"));
    shortOne.show();
    const QString deep = QStringLiteral("/srv/contabilidade/clientes/") + QString(40, u'x')
        + QStringLiteral("/escritorio-central/arquivos-de-movimento-contabil-mensal/") + QString(60, u'y')
        + QStringLiteral("/livros-2024.db");
    StartWindow longOne(deep);
    longOne.show();
    auto *label = longOne.findChild<PathLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->toolTip(), deep);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Banco de dados: /srv/")))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("livros-2024.db"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << "elided in the middle";
    EXPECT_LE(longOne.width(), std::max(shortOne.width(), 600));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());

    const QIcon icon = longOne.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
    EXPECT_FALSE(icon.availableSizes().isEmpty());
}

} // namespace

} // namespace mc::test
