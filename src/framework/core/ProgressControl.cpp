#include "ProgressControl.h"

#include "SilentAbort.h"

namespace mc {

void ProgressControl::step(qint64 done) const
{
    if (progress)
        progress(done);
    if (cancelled())
        throw SilentAbort();
}

} // namespace mc
