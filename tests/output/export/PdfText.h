#pragma once

#include <QString>

// The text of a PDF file as pdftotext reads it; an empty reason when the reader can run.
struct PdfText {
    static QString unavailableReason();
    // Fails the current test and returns an empty text when the file does not read.
    static QString read(const QString &fileName);
};
