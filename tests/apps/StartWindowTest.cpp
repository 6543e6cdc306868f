#include "StartWindow.h"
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

} // namespace

} // namespace mc::test
