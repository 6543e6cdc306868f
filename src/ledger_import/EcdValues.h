#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace mc {

// The field formats of the ECD layout: dates "ddmmaaaa"; amounts in digits with a comma before
// at most two decimals, no sign and no thousands separator ("1129989,99", "0", "10000,5"); text
// in ISO-8859-1, the layout's encoding, or UTF-8.
class EcdValues {
public:
    // Largest amount taken, in cents: beyond 2^53 cents the database's amounts are no longer
    // exact to the cent.
    static constexpr std::int64_t maxCents = std::int64_t(1) << 53;

    // A valid calendar date, or nothing.
    static std::optional<QDate> date(QByteArrayView field);
    // The amount in cents, or nothing when the field is empty, malformed or beyond maxCents.
    static std::optional<std::int64_t> cents(QByteArrayView field);
    // The text of a field: UTF-8 when the bytes are valid UTF-8, ISO-8859-1 otherwise (a text in
    // ISO-8859-1 with accented letters is practically never valid UTF-8).
    static QString text(QByteArrayView field);
    // The same as UTF-8 bytes, for the database; ASCII goes through unchanged.
    static QByteArray utf8(QByteArrayView field);

    // "1.234,56", for messages.
    static QString formatCents(std::int64_t cents);
    // "dd/mm/aaaa", for messages.
    static QString formatDate(QDate date);
};

} // namespace mc
