#pragma once

#include <QString>

class QImage;

// Saves image under name in the folder MC_SCREENSHOT_DIR names, for a person to look at; does
// nothing when it is not set. Returns false only when a save was asked for and failed.
bool keepScreenshot(const QImage &image, const QString &name);
