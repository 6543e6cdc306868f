#pragma once

namespace mc {

// Opens TF_ProcessarContabilizacaoInconsistencia on the inconsistencies just recorded: modally,
// only when there is at least one, and destroyed afterwards, whatever happens.
class InconsistencyListOpener {
public:
    static void open();
    // Makes open() the error dialog's way of listing a failed posting's inconsistencies.
    static void install();
};

} // namespace mc
