#include "ProgramReports.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mc;

// The host finds a report by its entry point and the runner by its id: two reports answering to
// one name would open the wrong window or run the wrong report.
TEST(ProgramReports, EveryReportIsFoundByItsOwnIdAndEntryPoint)
{
    ASSERT_FALSE(programReports().empty());
    QSet<QString> ids, entryPoints, stems;
    for (const ReportUnit *unit : programReports()) {
        SCOPED_TRACE(unit->id.toStdString());
        EXPECT_FALSE(unit->title.isEmpty());
        EXPECT_FALSE(unit->outputs.isEmpty());
        ASSERT_NE(unit->entryPoint, nullptr);
        EXPECT_TRUE(QByteArray(unit->entryPoint).startsWith("Ex_F_"));
        EXPECT_FALSE(ids.contains(unit->id));
        EXPECT_FALSE(entryPoints.contains(QLatin1String(unit->entryPoint)));
        EXPECT_FALSE(stems.contains(unit->fileStem));
        ids.insert(unit->id);
        entryPoints.insert(QLatin1String(unit->entryPoint));
        stems.insert(unit->fileStem);
        EXPECT_EQ(findReport(unit->id), unit);
        EXPECT_EQ(findReportByEntryPoint(QByteArray(unit->entryPoint).constData()), unit);
    }
    EXPECT_EQ(findReport(QStringLiteral("nenhum")), nullptr);
    EXPECT_EQ(findReportByEntryPoint("Ex_F_Nenhum"), nullptr);
}

// The runner reads the options of every report on one command line: an option two reports share
// must take a value in both or in neither, or one of them would read the next argument wrongly.
TEST(ProgramReports, SharedOptionsTakeAValueInEveryReportOrInNone)
{
    QHash<QString, bool> takesValue;
    for (const ReportUnit *unit : programReports()) {
        for (const QCommandLineOption &option : unit->options) {
            const QString name = option.names().first();
            const bool valued = !option.valueName().isEmpty();
            if (takesValue.contains(name)) {
                EXPECT_EQ(takesValue.value(name), valued) << name.toStdString();
            }
            takesValue.insert(name, valued);
        }
    }
}

// What the demo host renders without a screen: every report's window defaults read without error.
TEST(ProgramReports, EveryReportHasAJobForItsWindowDefaults)
{
    for (const ReportUnit *unit : programReports()) {
        SCOPED_TRACE(unit->id.toStdString());
        EXPECT_NO_THROW({
            const ReportJob job = unit->defaultJob();
            EXPECT_TRUE(bool(job));
        });
    }
}
