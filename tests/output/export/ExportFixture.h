#pragma once

#include "C_Print_Form5.h"
#include "EmbeddedFixture.h"
#include "FileLauncher.h"
#include "Query.h"
#include "ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Opens nothing: records what it was asked to open and answers as told.
class RecordingLauncher : public mc::FileLauncher {
public:
    bool openWithDefaultApplication(const QString &fileName) override;
    bool openInSpreadsheetProgram(const QString &fileName) override;

    bool desktopAnswer = true;
    bool spreadsheetAnswer = true;
    bool desktopThrows = false;
    QStringList calls;
};

// The print base form with its private opener reachable, as a report form's own handlers reach it.
class OpeningForm : public TF_Print_Form5 {
public:
    using TF_Print_Form5::abrir_planilha;
    using TF_Print_Form5::TF_Print_Form5;
};

// A print form over an embedded database holding the table LANCAMENTO: a full row, a row of
// nulls and a row of long, large and date-like values; scripted dialogs; a recording launcher;
// the library's formats with a decimal comma; an output folder.
class ExportFixture : public mc::test::EmbeddedFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An open query over LANCAMENTO in insertion order.
    std::unique_ptr<mc::Query> rows();
    // An open query that fails with a database error when it reaches its row failAt.
    std::unique_ptr<mc::Query> failingRows(int failAt);
    std::unique_ptr<mc::Query> open(const QString &sql);

    QString output(const QString &name) const { return m_output.filePath(name); }
    QStringList outputEntries() const;
    // Texts of the messages shown so far.
    QStringList messageTexts() const;

    QTemporaryDir m_output;
    mc::ScriptedDialogs *dialogs = nullptr;
    RecordingLauncher launcher;
    OpeningForm *form = nullptr;
};

QByteArray fileContents(const QString &fileName);
void writeFile(const QString &fileName, const QByteArray &data);
