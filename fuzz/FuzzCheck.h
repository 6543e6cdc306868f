#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace mc::fuzz {

// Stops the run on a broken property: prints it with the text that shows it and aborts, so
// libFuzzer keeps the input that led there.
[[noreturn]] void fail(const char *property, const QString &detail = QString());

inline void check(bool holds, const char *property, const QString &detail = QString())
{
    if (!holds)
        fail(property, detail);
}

// A folder for the files a target writes on every input: memory (/dev/shm) when there is one,
// so neither the disk nor its syncs slow the run.
QString scratchFolder();

// The input as text: UTF-8, bad bytes as U+FFFD.
QString text(const std::uint8_t *data, std::size_t size);

// The input as a command line: the program's name, then one argument per input line.
QStringList commandLine(const std::uint8_t *data, std::size_t size, const QString &program);

// A message for the user: not empty and, once the user's own pieces are taken out, free of the
// English texts of Qt's command-line and URL readers.
bool readsAsPortuguese(QString message, const QStringList &userPieces = QStringList());

// A password the user should never see again: put into every server address of the arguments as
// form 1 (user:password@) or form 2 (?password=) asks; form 0 leaves them as they are.
QString secret();
QStringList withPassword(const QStringList &arguments, int form);
// The same for one address.
QString withPassword(const QString &address, int form);

} // namespace mc::fuzz
