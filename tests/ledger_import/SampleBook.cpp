/*
 * Keeps a sample book as a list of lines without their line ends, so that a test can alter single
 * lines and then produce the bytes it needs. Loading splits the stored file, the editing methods
 * change the list and return the same object for chaining, and writing joins the lines in the
 * chosen encoding. Line numbers shift after an insertion or removal, so a chain of edits must
 * allow for the earlier ones.
 */
#include "SampleBook.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace mc::test {

SampleBook SampleBook::load(const QString &name)
{
    // Needs MC_SOURCE_DIR to name the source folder when the tests run.
    QFile file(qEnvironmentVariable("MC_SOURCE_DIR") + QStringLiteral("/tests/ledger_import/books/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    SampleBook book;
    book.m_lines = file.readAll().split('\n');
    // The final newline leaves an empty piece after the split, which would otherwise be written
    // out as a blank line.
    while (!book.m_lines.isEmpty() && book.m_lines.last().isEmpty())
        book.m_lines.removeLast();
    return book;
}

SampleBook &SampleBook::replaceLine(int number, const QByteArray &text)
{
    m_lines[number - 1] = text;
    return *this;
}

SampleBook &SampleBook::insertAfter(int number, const QByteArray &text)
{
    m_lines.insert(number, text);
    return *this;
}

SampleBook &SampleBook::insertAfter(int number, const QList<QByteArray> &lines)
{
    QList<QByteArray> result;
    result.reserve(m_lines.size() + lines.size());
    result.append(m_lines.first(number));
    result.append(lines);
    result.append(m_lines.sliced(number));
    m_lines = std::move(result);
    return *this;
}

SampleBook &SampleBook::removeLine(int number)
{
    m_lines.removeAt(number - 1);
    return *this;
}

QByteArray SampleBook::bytes(Encoding encoding, const QByteArray &lineEnd) const
{
    QByteArray text;
    for (const QByteArray &line : m_lines) {
        // Lines are held as UTF-8, so only Latin-1 output needs converting.
        text += encoding == Encoding::Latin1 ? QString::fromUtf8(line).toLatin1() : line;
        text += lineEnd;
    }
    return text;
}

void SampleBook::write(const QString &path, Encoding encoding, const QByteArray &lineEnd) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes(encoding, lineEnd)), bytes(encoding, lineEnd).size());
}

QByteArray fileChecksum(const QString &path)
{
    QFile file(path);
    // Two files that cannot be opened give equal results, so a comparison means something only if
    // the file existed.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace mc::test
