/*
 * Runs the external pdftotext program so that tests can check the text of an exported PDF, and
 * tells beforehand whether the program can be found.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

QString PdfText::unavailableReason()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("pdftotext is not installed (poppler-utils)");
    return QString();
}

QString PdfText::read(const QString &fileName)
{
    QProcess reader;
    // The final dash sends the text to standard output, which is collected after the process ends.
    reader.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), fileName, QStringLiteral("-") });
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << fileName.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}
