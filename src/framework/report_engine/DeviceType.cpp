/*
 * Converts devices to names and back, with the spellings kept in deviceTypeName alone.
 */
#include "DeviceType.h"

namespace mc {

std::optional<DeviceType> deviceTypeFromName(const QString &name)
{
    // Lists the devices by hand: a new enumerator needs an entry here as well as in the switch, or
    // its name gives nullopt.
    for (DeviceType type : { DeviceType::Screen, DeviceType::Printer, DeviceType::PdfFile }) {
        if (name.compare(deviceTypeName(type), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

QString deviceTypeName(DeviceType type)
{
    switch (type) {
    case DeviceType::Screen:
        return QStringLiteral("Screen");
    case DeviceType::Printer:
        return QStringLiteral("Printer");
    case DeviceType::PdfFile:
        return QStringLiteral("PDFFile");
    }
    return QString();
}

} // namespace mc
