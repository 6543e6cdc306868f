#pragma once

namespace mc {

// How a typed text is compared with the search column: both upper-cased ("Maiúsculas"), both
// lower-cased ("Minúsculas") or exactly as they stand ("Idêntico").
enum class CaseMode { Upper, Lower, Exact };

} // namespace mc
