/*
 * Draws the progress line over itself with a carriage return and limits how often; clear() must
 * run before other output.
 */
#include "TerminalProgress.h"

#include <unistd.h>

namespace mc {

namespace {

constexpr qint64 refreshMs = 200;

} // namespace

TerminalProgress::TerminalProgress(FILE *stream)
    : m_stream(stream)
    , m_enabled(::isatty(fileno(stream)) == 1)
{
}

void TerminalProgress::show(qint64 done, qint64 total)
{
    // On a terminal, the first call and one with done == total are drawn whatever the clock says,
    // so the last state shows.
    if (!m_enabled || (m_sinceLast.isValid() && m_sinceLast.elapsed() < refreshMs && done < total))
        return;
    m_sinceLast.start();
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    std::fprintf(m_stream, "\rImportando: %3d%% (%lld de %lld MB)", percent,
        static_cast<long long>(done >> 20), static_cast<long long>(total >> 20));
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgress::clear()
{
    if (!m_drawn)
        return;
    std::fprintf(m_stream, "\r\033[K");
    std::fflush(m_stream);
    m_drawn = false;
}

} // namespace mc
