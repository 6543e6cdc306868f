/*
 * Asks the local CUPS scheduler for a queue's attributes over IPP and turns the answer into a
 * state or an error. state() builds the request, sends it and reads the reply without throwing
 * errors of its own; ensureReady() calls it and raises the first problem found. IppMessage frees
 * the request and the response on every way out.
 */
#include "PrinterQueue.h"

#include "Error.h"

#include <QStringList>

#include <cups/cups.h>

#include <iterator>

namespace mc {

namespace {

// Owns an IPP message.
class IppMessage {
public:
    explicit IppMessage(ipp_t *message)
        : m_message(message)
    {
    }
    ~IppMessage() { ippDelete(m_message); }
    IppMessage(const IppMessage &) = delete;
    IppMessage &operator=(const IppMessage &) = delete;
    ipp_t *get() const { return m_message; }
    // Gives up ownership: the destructor then passes null to ippDelete(), which ignores it.
    // Without this the request would be freed twice.
    ipp_t *release()
    {
        ipp_t *message = m_message;
        m_message = nullptr;
        return message;
    }

private:
    ipp_t *m_message;
};

// Joins the values of an attribute with commas, as one attribute can carry several; a missing
// attribute gives an empty string.
QString text(ipp_t *response, const char *name, ipp_tag_t tag)
{
    ipp_attribute_t *attribute = ippFindAttribute(response, name, tag);
    if (!attribute)
        return QString();
    QStringList values;
    for (int i = 0; i < ippGetCount(attribute); ++i)
        values.append(QString::fromUtf8(ippGetString(attribute, i, nullptr)));
    return values.join(QLatin1String(", "));
}

} // namespace

PrinterQueueState PrinterQueue::state(const QString &name)
{
    PrinterQueueState result;
    const QByteArray uri = "ipp://localhost/printers/" + name.toUtf8();
    IppMessage request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char *const requested[]
        = { "printer-is-accepting-jobs", "printer-state", "printer-state-message", "printer-state-reasons" };
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(requested)), nullptr, requested);
    // cupsDoRequest takes the request and frees it.
    const IppMessage response(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
    // Status codes up to IPP_STATUS_OK_CONFLICTING are successes. Otherwise known stays false,
    // both for an unknown queue and for a scheduler that does not answer, which is why the error
    // in ensureReady() names both.
    if (!response.get() || cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return result;
    result.known = true;
    // An attribute missing from the reply leaves the default in place, so the queue counts as
    // accepting and not stopped.
    if (ipp_attribute_t *accepting
        = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        result.accepting = ippGetBoolean(accepting, 0) != 0;
    if (ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        result.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    result.reasons = text(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
    result.message = text(response.get(), "printer-state-message", IPP_TAG_TEXT);
    return result;
}

void PrinterQueue::ensureReady(const QString &name)
{
    const PrinterQueueState queue = state(name);
    if (!queue.known)
        throw Error(QStringLiteral("A impressora \"%1\" não existe ou o serviço de impressão não responde.")
                        .arg(name));
    // The message text is preferred, and the reasons stand in when it is empty. "none" is the
    // keyword for no reason and is left out. An empty message with the reason "paused" gives the
    // detail " (paused)".
    QString cause = queue.message;
    if (cause.isEmpty() && queue.reasons != QLatin1String("none"))
        cause = queue.reasons;
    const QString detail = cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause);
    // Tested before stopped, so a queue that is both refusing jobs and stopped is reported as
    // refusing.
    if (!queue.accepting)
        throw Error(QStringLiteral("A impressora \"%1\" não está aceitando trabalhos%2.").arg(name, detail));
    if (queue.stopped)
        throw Error(QStringLiteral("A impressora \"%1\" está parada%2.").arg(name, detail));
}

} // namespace mc
