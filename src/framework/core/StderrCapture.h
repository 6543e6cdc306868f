#pragma once

#include <QByteArray>

namespace mc {

// Catches what a C library prints on the process's standard error (file descriptor 2) while the
// capture lives, so that the library's own lines never reach the user's terminal; the caller
// reports the failure in a message of its own. Meant for short calls: output of other threads in
// the meantime is caught too. When the redirection cannot be set up, output goes where it went.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Puts standard error back and returns what was printed meanwhile. Later calls return nothing.
    QByteArray finish();

private:
    int m_saved = -1;
    int m_capture = -1;
};

} // namespace mc
