/*
 * Helpers shared by the fuzz targets: raw input bytes become text or an argument list, and a
 * broken property ends the process with a message. To look for leaks, a target plants a known
 * password with withPassword and then searches for secret() in what the program shows.
 * readsAsPortuguese judges refusal messages by the absence of listed English phrases, not by
 * recognising Portuguese.
 */
#include "FuzzCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mc::fuzz {

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "\n*** Propriedade violada: %s\n%s\n", property, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString scratchFolder()
{
    // Chosen once per process, on the first call.
    static const QString folder
        = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder;
}

QString text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

QStringList commandLine(const std::uint8_t *data, std::size_t size, const QString &program)
{
    QStringList arguments { program };
    // Splitting an empty text would still give one empty argument, so empty input stops at the
    // program's name.
    if (size > 0)
        arguments += text(data, size).split(QLatin1Char('\n'));
    return arguments;
}

bool readsAsPortuguese(QString message, const QStringList &userPieces)
{
    if (message.trimmed().isEmpty())
        return false;
    // The longest pieces first, so a piece inside another one goes with it.
    QStringList pieces = userPieces;
    std::sort(
        pieces.begin(), pieces.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &piece : pieces)
        if (!piece.isEmpty())
            message.remove(piece);
    static const char *const english[] = { "Unknown option", "Missing value", "Unexpected value",
        "Unexpected argument", "Invalid", "invalid", "Error", "error", "unexpected", "Unknown", "missing" };
    for (const char *phrase : english)
        if (message.contains(QLatin1String(phrase)))
            return false;
    return true;
}

QString secret()
{
    return QStringLiteral("Segr3doXq9");
}

QString withPassword(const QString &address, int form)
{
    // Group 1 is an optional option prefix, group 2 the scheme and group 4 the rest; group 3 is
    // just the inner "ql".
    static const QRegularExpression server(
        QStringLiteral("^(--[a-z]+=)?(postgres(ql)?://)(.*)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = server.match(address);
    if (form == 0 || !match.hasMatch())
        return address;
    const QString prefix = match.captured(1) + match.captured(2);
    QString rest = match.captured(4);
    if (form == 1) {
        const qsizetype at = rest.indexOf(QLatin1Char('@'));
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        // An "@" after the first "/" belongs to the path, not to a user. So "ana@srv/db" gets the
        // password after "ana", while "srv/a@b" gets a made-up user in front.
        if (at >= 0 && (slash < 0 || at < slash))
            return prefix + rest.left(at) + QLatin1Char(':') + secret() + rest.mid(at);
        return prefix + QStringLiteral("usuario:") + secret() + QLatin1Char('@') + rest;
    }
    return prefix + rest + (rest.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
        + QStringLiteral("password=") + secret();
}

QStringList withPassword(const QStringList &arguments, int form)
{
    QStringList result;
    for (const QString &argument : arguments)
        result << withPassword(argument, form);
    return result;
}

} // namespace mc::fuzz
