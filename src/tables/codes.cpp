/*
 * Answers both questions by moving the caller's own server object, not a second one. Notification
 * is suspended while the records are walked and resumed at the end, so the loops are left by
 * break, never by a return that would skip the closing steps.
 */
#include "tables/codes.h"

#include <QStringList>

#include "common/globals.h"
#include "common/messages.h"
#include "tables/dbserver.h"

namespace
{

// `text` as an xBase text literal, whatever quotes it holds: the pieces
// between double quotes in double quotes, each double quote in single ones.
QString textLiteral(const QString &text)
{
    // For example, A"B is split into A and B and comes out as "A"+'"'+"B"; text without a double
    // quote is one piece and is simply quoted.
    const QStringList pieces = text.split(QLatin1Char('"'));
    QStringList quoted;
    for (const QString &piece : pieces)
        quoted << QLatin1Char('"') + piece + QLatin1Char('"');
    return quoted.join(QStringLiteral("+'\"'+"));
}

} // namespace

double GETCREDIT(DBSERVER &invoices, const QString &account)
{
    invoices.SuspendNotification();
    double sum = 0;
    const QString filter =
        QStringLiteral("ACCTNO == %1 .AND. DOCTYPE = 1").arg(textLiteral(account));
    // Without its filter the walk would add up every client's invoices.
    if (invoices.SetFilter(filter)) {
        for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip())
            sum += invoices.FieldGet(QStringLiteral("BALANCE")).toDouble();
    }
    invoices.ClearFilter();
    invoices.GoTop();
    invoices.ResetNotification();
    return sum;
}

QString NEWSTOCKCODE(QObject *window, DBSERVER &inventory)
{
    Q_UNUSED(window);
    // Noted before the seeks move the server, so that GoTo can bring it back at the end.
    const quint32 recno = inventory.RecNo();
    inventory.SuspendNotification();
    inventory.SetOrder(2);

    QString result;
    // Gaps are filled first: with 100, 101 and 103 in use the result is "102".
    for (qint64 code = 100;; ++code) {
        if (code > 999999999) {
            MSG_STOP(QStringLiteral("Auto calculation of stock codes can only accomodate numbers "
                                    "smaller than one billion."),
                     QStringLiteral("SORRY"));
            result = QStringLiteral("0");
            break;
        }
        const QString text = QString::number(code);
        // Padding to 16 characters makes "100" seek with its trailing blanks, so a longer code
        // such as "1000" does not pass for it.
        if (!inventory.Seek(text.leftJustified(16, QLatin1Char(' '))) || !inventory.Found()) {
            result = text;
            break;
        }
    }

    inventory.SetOrder(InventorySortOrder);
    inventory.GoTo(recno);
    inventory.ResetNotification();
    return result.toUpper();
}
