#include "RuntimeDirectory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace mc {

void RuntimeDirectory::ensure()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // A fresh folder rather than a fixed name: nobody else can have made it first.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/movcontabil-runtime-XXXXXX"));
    if (folder.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
}

} // namespace mc
