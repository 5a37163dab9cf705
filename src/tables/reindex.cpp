// The index builders: fixed tag lists over the table layer's CreateIndex
// and CreateOrder.
#include "tables/reindex.h"

#include <initializer_list>
#include <utility>

#include "common/messages.h"
#include "platform/paths.h"
#include "tables/dbserver.h"

namespace
{

using Order = std::pair<const char *, const char *>; // tag, key expression

// The first order carries the file's own base name as its tag.
QString firstTagOf(const QString &indexFile)
{
    return platform::splitPath(indexFile).name;
}

// An existing index file is replaced under the spelling it already has, so
// that a table never ends up with two index files differing only in case.
QString indexPath(const QString &indexFile)
{
    return platform::resolvePath(indexFile);
}

bool createFirst(DBSERVER &server, const QString &indexFile, const char *key)
{
    return server.CreateIndex(indexPath(indexFile), firstTagOf(indexFile),
                              QString::fromLatin1(key));
}

// Adds the named orders one after the other; a failing order is left in the
// server's status and the next one is still added.
void addOrders(DBSERVER &server, const QString &indexFile, std::initializer_list<Order> orders)
{
    for (const Order &order : orders)
        server.CreateOrder(QString::fromLatin1(order.first), indexPath(indexFile),
                           QString::fromLatin1(order.second));
}

// The whole file, the first order and the named ones, in one pass over the
// table. False when that failed (nothing was changed): the caller then builds
// them one at a time, so that each failure is told as before.
bool allInOnePass(DBSERVER &server, const QString &indexFile, const char *firstKey,
                  std::initializer_list<Order> orders)
{
    QList<QPair<QString, QString>> all{{firstTagOf(indexFile), QString::fromLatin1(firstKey)}};
    for (const Order &order : orders)
        all.append({QString::fromLatin1(order.first), QString::fromLatin1(order.second)});
    return server.CreateOrders(indexPath(indexFile), all);
}

void buildOrders(DBSERVER &server, const QString &indexFile, const char *firstKey,
                 std::initializer_list<Order> orders)
{
    if (allInOnePass(server, indexFile, firstKey, orders))
        return;
    createFirst(server, indexFile, firstKey);
    addOrders(server, indexFile, orders);
}

// The orders of the inventory and of the purchase-order files differ only
// in their last tag.
void stockReindex(DBSERVER &server, const QString &tableFile, const char *lastTag,
                  const char *lastKey)
{
    buildOrders(server, indexFileOf(tableFile), "UPPER(PROD)",
                {{"PLU", "UPPER(PLU)"},
                 {"DEPT", "UPPER(DEPT)+UPPER(PLU)"},
                 {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)"},
                 {lastTag, lastKey}});
}

} // namespace

QString indexFileOf(const QString &tableFile)
{
    const qsizetype dot = tableFile.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? tableFile : tableFile.left(dot)) + QStringLiteral(".CDX");
}

void CLIENTREINDEX(DBSERVER &server, const QString &indexFile)
{
    buildOrders(server, indexFile, "UPPER(LNAME)",
                {{"COMPANY", "UPPER(COMPANY)"},
                 {"CUSTNO", "UPPER(CUSTNO)"},
                 {"ZIP", "UPPER(ZIP)"},
                 {"STATE", "UPPER(STATE+CITY)"},
                 {"LASTPURCHASE", "DESCEND(LPURCHASE)"},
                 {"EMAIL", "upper(EMAIL)"},
                 {"WORKPHONE", "WORKPHONE"},
                 {"CLIENTTYPE", "Upper(CLIENTTYPE)"},
                 {"ACCTNO", "Upper(ACCTNO)"}});
}

void INVOICEREINDEX(DBSERVER &server, const QString &indexFile)
{
    buildOrders(server, indexFile, "Upper(LNAME)",
                {{"COMPANY", "UPPER(COMPANY)"},
                 {"ACCTNO", "ACCTNO"},
                 {"INV_DATE", "DESCEND(INV_DATE)"},
                 {"INV_NO", "INV_NO"}});
}

void INVENTORYREINDEX(DBSERVER &server, const QString &tableFile)
{
    stockReindex(server, tableFile, "YTDTOTAL", "YTDTOTAL");
}

void POREINDEX(DBSERVER &server, const QString &tableFile)
{
    stockReindex(server, tableFile, "REORDERNO", "REORDERNO");
}

void ORDERSREINDEX(DBSERVER &server, const QString &indexFile)
{
    static const std::initializer_list<Order> named = {
        {"COMPANY", "UPPER(COMPANY)"}, {"ORD_NO", "UPPER(ORD_NO)"}, {"ORDATE", "DESCEND(ORDATE)"}};
    if (allInOnePass(server, indexFile, "UPPER(LNAME)", named))
        return;
    if (!createFirst(server, indexFile, "UPPER(LNAME)"))
        MSG(QStringLiteral("createindex failed"));
    addOrders(server, indexFile, named);
}
