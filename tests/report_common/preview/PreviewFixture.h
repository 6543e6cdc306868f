#pragma once

#include "EmbeddedFixture.h"
#include "FileLauncher.h"

#include <QStringList>

#include <functional>

class QWidget;
class TF_Preview;
class TF_Print_Form5;

namespace mc {
class ScriptedDialogs;
}

namespace mc::test {

// Opens nothing; remembers what it was asked to open.
class RecordingLauncher : public FileLauncher {
public:
    bool openWithDefaultApplication(const QString &fileName) override
    {
        opened << fileName;
        return true;
    }
    bool openInSpreadsheetProgram(const QString &fileName) override
    {
        opened << fileName;
        return true;
    }
    QStringList opened;
};

// Which report window a case drives.
enum class ReportKind { Monthly, TrialBalance };

// A report window on the demo data, with its base month set, and its preview: the real windows,
// dialogs answered by a script.
class PreviewFixture : public EmbeddedFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the report window of kind for March 2025.
    TF_Print_Form5 *openWindow(ReportKind kind);
    // Clicks "Visualiza" and runs action in the preview once its pages show, then closes it.
    // Returns whether the preview showed.
    bool inPreview(const std::function<void(TF_Preview &)> &action);
    // The runner's arguments for the options the window shows, without the output.
    QStringList runnerArguments() const;
    // Runs the runner with the window's options into output (--pdf, --xlsx or --csv by its
    // extension); fails the test with its messages when it fails.
    void runRunner(const QString &output) const;

    ScriptedDialogs *m_dialogs = nullptr;
    RecordingLauncher m_launcher;
    ReportKind m_kind = ReportKind::Monthly;
    TF_Print_Form5 *m_form = nullptr;
    QStringList m_errors;
};

} // namespace mc::test
