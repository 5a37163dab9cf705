/*
 * Ties the client table's field list to its descriptions and accessors, and finds unused account
 * numbers. LAYOUT_CLIENT_FIELDS is expanded once for the descriptions, once for their listing and
 * once for the accessors, so a change to the layout reaches all three. Account numbers go another
 * way: next() draws a candidate, held() tests it against the numbers already drawn and those in
 * the file, and an accepted number is remembered.
 */
#include "tables/clientserver.h"

#include "common/clock.h"
#include "common/prices.h"
#include "platform/paths.h"
#include "tables/layouts.h"
#include "tables/reindex.h"

#include <QFileInfo>

namespace
{

FIELDSPEC clientFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("ClientServer_") + spec.name;
    // The customer number's description is one shorter than the field.
    if (spec.name == QLatin1String("CUSTNO"))
        spec.length = 10;
    return spec;
}

} // namespace

// Passing clientFieldSpec as the last argument sends each generated description through the help
// context and CUSTNO adjustments above.
#define CLIENT_DEFINE_SPEC(name, type, width, decimals)                                            \
    RECORD_FIELD_SPEC_DEFINITION(CLIENTSERVER, name, type, width, decimals, clientFieldSpec)
LAYOUT_CLIENT_FIELDS(CLIENT_DEFINE_SPEC)
#undef CLIENT_DEFINE_SPEC

CLIENTSERVER::CLIENTSERVER(const QString &file, std::optional<bool> shared,
                           std::optional<bool> readOnly, const QString &driver)
{
    // The defaults are in place before init is called with the caller's file and modes; XDRIVER is
    // touched only when a driver is named.
    CDBFPATH.clear();
    CNAME = QStringLiteral("clients.dbf");
    LSHAREDMODE = true;
    NORDER = 1;
    keepsNetworkPaths_ = true;
    serverLabel_ = {QStringLiteral("CLIENTSERVER"),
                    QStringLiteral("ClientServer"),
                    {},
                    QStringLiteral("ClientServer")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> CLIENTSERVER::FIELDDESC() const
{
    QList<FIELDSPEC> specs;
// These name tests run for each field of the layout: EMAIL is skipped at its own place and added
// straight after PR, so it is listed only as long as the layout has a field PR.
#define CLIENT_LIST_SPEC(name, type, width, decimals)                                              \
    if (QLatin1String(#name) != QLatin1String("EMAIL"))                                            \
        specs.append(CLIENTSERVER_##name());                                                       \
    if (QLatin1String(#name) == QLatin1String("PR"))                                               \
        specs.append(CLIENTSERVER_EMAIL());
    LAYOUT_CLIENT_FIELDS(CLIENT_LIST_SPEC)
#undef CLIENT_LIST_SPEC
    return specs;
}

QList<INDEXENTRY> CLIENTSERVER::INDEXLIST() const
{
    const auto tag = [](const char *name, const char *key) {
        return INDEXTAG{QString::fromLatin1(name), QString::fromLatin1(key)};
    };
    // Text keys wrapped in UPPER hold capitals, so a value sought through them must be in capitals
    // too; HOMEPHONE is keyed as stored.
    return {
        {QStringLiteral("CLIENTS"),
         {},
         {tag("CLIENTS", "UPPER(LNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("CUSTNO", "UPPER(CUSTNO)"), tag("ZIP", "UPPER(ZIP)"),
          tag("STATE", "UPPER(STATE+CITY)"), tag("LASTPURCHA", "DESCEND(LPURCHASE)"),
          tag("EMAIL", "UPPER(EMAIL)")}},
        {QStringLiteral("CLIENT2"),
         {},
         {tag("CLIENT2", "UPPER(LNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("CUSTNO", "UPPER(CUSTNO)"), tag("HOMEPHONE", "HOMEPHONE"),
          tag("EMAIL", "UPPER(EMAIL)")}},
    };
}

#define CLIENT_DEFINE_ACCESSORS(name, type, width, decimals)                                       \
    RECORD_ACCESSOR_DEFINITIONS(CLIENTSERVER, name, type)
LAYOUT_CLIENT_FIELDS(CLIENT_DEFINE_ACCESSORS)
#undef CLIENT_DEFINE_ACCESSORS

QString newClientAccountNumber(const DBSERVER &clients, const std::function<QString()> &draw)
{
    // The helper object lives for this call only, so a number handed out earlier is known here
    // only once it can be read from the file.
    return ClientAccountNumbers(clients, draw).next();
}

// A second object over the same file, so that the caller's record, order
// and view stay as they are.
ClientAccountNumbers::ClientAccountNumbers(const DBSERVER &clients, std::function<QString()> draw)
    : others_(clients.FileSpec(), true, true), draw_(std::move(draw)),
      today_(service<Clock>().today())
{
    const QString index =
        platform::findFile(QFileInfo(clients.FileSpec()).path() + QStringLiteral("/CLIENTS.CDX"));
    // The checks stop at the first failure, and indexed_ is true only when the account order is
    // really selected. Otherwise held() reads the file from the top.
    indexed_ = others_.Used() && !index.isEmpty() && others_.SetIndex(index) &&
               others_.SetOrder(ClientOrderAccount);
    // With this setting off, records marked as deleted stay visible in the xBase manner, so their
    // account numbers count as taken.
    others_.SetDeleted(false);
}

// Expects the number in capitals, since the stored values are put in capitals before they are
// compared.
bool ClientAccountNumbers::held(const QString &number)
{
    if (drawn_.contains(number))
        return true;
    if (!others_.Used())
        return false;
    if (indexed_) {
        // The key may be a prefix of longer numbers: walk those too.
        others_.Seek(number);
        for (; others_.Found() && !others_.EOF_(); others_.Skip(1)) {
            const QString stored =
                others_.FieldGet(QStringLiteral("ACCTNO")).toString().trimmed().toUpper();
            // Numbers with the same beginning stand together in this order, so the first one that
            // begins otherwise ends the walk.
            if (!stored.startsWith(number))
                break;
            if (stored == number)
                return true;
        }
        return false;
    }
    for (others_.GoTop(); !others_.EOF_(); others_.Skip(1))
        if (others_.FieldGet(QStringLiteral("ACCTNO")).toString().trimmed().toUpper() == number)
            return true;
    return false;
}

QString ClientAccountNumbers::next()
{
    const auto draw = [&] { return draw_ ? draw_() : ACCOUNTNUM(today_); };
    QString number = draw();
    // There is no limit on the attempts, so a caller's own draw function must sooner or later give
    // a free number.
    while (held(number.toUpper()))
        number = draw();
    // Remembered in capitals to match the test in held(), while the caller gets the number as it
    // was drawn.
    drawn_.insert(number.toUpper());
    return number;
}
