#pragma once

#include <QString>

#include <optional>

namespace mc {

// Where a report's print step sends it.
enum class DeviceType : quint8 { Screen, Printer, PdfFile };

// "Screen", "Printer", "PDFFile" (matched without regard to case).
std::optional<DeviceType> deviceTypeFromName(const QString &name);
QString deviceTypeName(DeviceType type);

} // namespace mc
