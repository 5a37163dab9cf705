#include "tables/counters.h"

#include <QDir>

#include "common/globals.h"
#include "common/messages.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

QString GETNEXTPO(QWidget *owner)
{
    // A number is handed out only once it is stored: a refused lock or a
    // failed write gives no name at all, never one that another station may
    // also receive.
    DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
    if (!numbers.Used() || !RECLOCK(owner, numbers, 10))
        return {};
    const qint64 number = qRound64(numbers.FieldGet(QStringLiteral("LAST_PO")).toDouble()) + 1;
    const bool stored =
        numbers.FieldPut(QStringLiteral("LAST_PO"), double(number)) && numbers.Commit();
    numbers.Unlock();
    numbers.Close();
    if (!stored) {
        // After a refused lock the user has already answered the lock's own
        // question; a counter that would not take the number is told here.
        MSG_STOP(QStringLiteral("The purchase order counter could not be written, so no "
                                "purchase order was made."),
                 QStringLiteral("PURCHASE ORDER NUMBER"));
        return {};
    }
    return QStringLiteral("PO") + QString::number(number) + QLatin1Char('.') + LocationCode;
}

int GETNEXTRMA(QWidget *owner)
{
    DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
    if (!numbers.Used() || !RECLOCK(owner, numbers, 10))
        return 0;
    const qint64 number = qRound64(numbers.FieldGet(QStringLiteral("LAST_RMA")).toDouble()) + 1;
    const bool stored =
        numbers.FieldPut(QStringLiteral("LAST_RMA"), double(number)) && numbers.Commit();
    numbers.Unlock();
    numbers.Close();
    return stored ? int(number) : 0;
}

void FILLUSERLIST(DBSERVER &users)
{
    UserList.clear();
    users.SetIndex(tableIndexPath(StoreTable::Users));
    // USERS.CDX is the table's own index file and so may already be open
    // with no order chosen; the list must still come in name order.
    if (users.OrderNumber() == 0 && users.OrderCount() > 0)
        users.SetOrder(1);
    for (users.GoTop(); !users.EOF_(); users.Skip()) {
        const QString name = users.FieldGet(QStringLiteral("USERNAM")).toString();
        const QString password = users.FieldGet(QStringLiteral("P_WORD")).toString();
        if (name.trimmed().isEmpty() || password.trimmed().isEmpty())
            continue;
        UserList.append({name.toUpper(), password.toUpper(),
                         int(users.FieldGet(QStringLiteral("PRV")).toDouble())});
    }
    if (UserList.isEmpty())
        PasswordsRequired = false;
}

void SETDRIVE()
{
    // There are no drive letters here: the current folder carries the drive
    // too, and files named without a folder are looked for in it. A refused
    // change leaves the current folder as it was.
    if (!ProgramFolder.isEmpty())
        QDir::setCurrent(ProgramFolder);
}
