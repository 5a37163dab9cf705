/*
 * Lays out one SETUP record as address text in fixed-width fields, padding or cutting each value
 * to its width.
 */
#include "settings/returnaddress.h"

#include "common/text.h"
#include "tables/dbserver.h"

namespace
{
QString stored(const DBSERVER &setup, const char *field, int width)
{
    return setup.FieldGet(QString::fromLatin1(field)).toString().leftJustified(width, u' ', true);
}
} // namespace

QString returnAddressText(const DBSERVER &setup)
{
    const QChar cr(13);
    QString text;
    for (const char *field : {"COMPANY", "ADDR1", "ADDR2"}) {
        const QString line = stored(setup, field, 30);
        if (!line.trimmed().isEmpty())
            text += line + cr;
    }
    // Blank parts still leave their separators. "Ottawa", "ON" and "K1A" become "Ottawa ON K1A"
    // followed by seven blanks and the carriage return.
    text += trimTrailingBlanks(stored(setup, "CITY", 18)) + QLatin1Char(' ') +
            trimTrailingBlanks(stored(setup, "STATE", 15)) + QLatin1Char(' ') +
            stored(setup, "ZIP", 10) + cr;
    const QString country = stored(setup, "COUNTRY", 20);
    if (!country.trimmed().isEmpty())
        text += country;
    return text;
}
