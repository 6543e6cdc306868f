/*
 * Asks CUPS for its destinations and reads one queue's state from the options attached to it.
 * ensureReady() builds on state() and turns an unknown, refusing or stopped queue into an Error.
 * The list is fetched anew on each call, so the answer is as of that moment.
 */
#include "PrinterQueue.h"

#include "Error.h"

#include <cups/cups.h>

namespace mc {

namespace {

// Owns the destination list of cupsGetDests2.
class Destinations
{
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests); }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    // The result points into this list: it must not be freed by the caller or used after this
    // object is gone. Null when the name is not found.
    cups_dest_t *find(const QByteArray &name) const { return cupsGetDest(name.constData(), nullptr, m_count, m_dests); }

private:
    cups_dest_t *m_dests = nullptr;
    int m_count = 0;
};

QString option(const cups_dest_t *dest, const char *name)
{
    // An option the queue lacks gives a null string, as cupsGetOption() then returns null.
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

} // namespace

PrinterQueueState PrinterQueue::state(const QString &name)
{
    PrinterQueueState result;
    const Destinations destinations;
    const cups_dest_t *dest = destinations.find(name.toUtf8());
    if (!dest)
        return result;
    result.known = true;
    // Only an explicit "false" counts as refusing; a missing option leaves the queue accepting.
    result.accepting = option(dest, "printer-is-accepting-jobs").compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    result.stopped = option(dest, "printer-state") == QLatin1String("5");
    result.reasons = option(dest, "printer-state-reasons");
    result.message = option(dest, "printer-state-message");
    return result;
}

void PrinterQueue::ensureReady(const QString &name)
{
    const PrinterQueueState queue = state(name);
    if (!queue.known)
        throw Error(QStringLiteral("A impressora \"%1\" não existe.").arg(name));
    // The message is preferred; the reasons stand in when it is empty, except "none", which
    // explains nothing. With no message and reasons "paused", a stopped queue reads "está parada
    // (paused)."
    QString cause = queue.message;
    if (cause.isEmpty() && queue.reasons != QLatin1String("none"))
        cause = queue.reasons;
    const QString detail = cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause);
    if (!queue.accepting)
        throw Error(QStringLiteral("A impressora \"%1\" não está aceitando trabalhos%2.").arg(name, detail));
    if (queue.stopped)
        throw Error(QStringLiteral("A impressora \"%1\" está parada%2.").arg(name, detail));
}

} // namespace mc
