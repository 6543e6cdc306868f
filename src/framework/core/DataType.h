#pragma once

namespace mc {

// Kinds of values a parameter is bound as, or a field is read as.
enum class DataType { Unknown, Float, Integer, String, Date, DateTime, Blob };

} // namespace mc
