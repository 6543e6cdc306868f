#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace mc {

// A long run's progress on a terminal: one line rewritten in place, at most a few times a second,
// and nothing at all when the stream is not a terminal (a pipe or a file stays clean).
class TerminalProgress {
public:
    explicit TerminalProgress(FILE *stream);

    // False when the stream is no terminal: callers may skip the work of making the texts.
    bool isEnabled() const { return m_enabled; }
    // Shows text in place of the line drawn before, unless one was drawn a moment ago; force
    // draws it all the same (a last figure that must be seen).
    void show(const QString &text, bool force = false);
    // Clears the progress line, if one was drawn.
    void clear();

private:
    FILE *m_stream;
    bool m_enabled;
    bool m_drawn = false;
    QElapsedTimer m_sinceLast;
};

} // namespace mc
