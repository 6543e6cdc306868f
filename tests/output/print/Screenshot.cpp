/*
 * Saves an image only when a folder is configured; otherwise reports success.
 */
#include "Screenshot.h"

#include <QImage>

bool keepScreenshot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("MC_SCREENSHOT_DIR");
    return folder.isEmpty() || image.save(folder + u'/' + name);
}
