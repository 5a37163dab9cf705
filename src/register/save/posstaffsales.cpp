// The save's steps on the staff member and the station: the sale's sales
// and commission added to the staff member's shift record, and the amounts
// taken in a foreign currency added to the station's currency file.
//
// A refused append or lock that leaves the staff member's figures without
// the sale is told to the cashier with the amounts to add by hand.
#include "register/sale/pos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSaveFile>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/save/possave.h"
#include "tables/clienthistory.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

namespace
{

QString nameOf(const DBSERVER &staff)
{
    return trimBlanks(staff.FieldGet(QStringLiteral("USERNAM")).toString());
}

QString timeNow()
{
    return service<Clock>().now().time().toString(QStringLiteral("HH:mm:ss")).left(5);
}

} // namespace

void POS::STAFFSALES()
{
    if (!StaffIdRequired || !OUSERS)
        return;
    const SaleSave *save = currentSave();
    QString staffName = save ? save->staffName : trimBlanks(CurrentStaff);
    if (staffName.isEmpty())
        staffName = QStringLiteral("NO NAME");
    const double sales = save ? save->staffSales : 0;
    const double payIn = save ? save->drawer.payIn : 0;
    DBSERVER &staff = *OUSERS;

    const auto startRecord = [&](double amount, bool toDate) {
        // The record is appended holding its values, never blank first.
        DBSERVER::FieldValues record = {
            {QStringLiteral("USERNAM"), staffName},
            {QStringLiteral("FROM_DATE"), DPLDATE},
        };
        if (toDate)
            record.append({QStringLiteral("TO_DATE"), DPLDATE});
        record.append({QStringLiteral("FROM_TIME"), timeNow()});
        record.append({QStringLiteral("SALES"), amount});
        record.append({QStringLiteral("COMMISSION"), ROUND(NCOMMISSION, 2)});
        saveStepUnit(staff, QStringLiteral("STAFF"));
        if (!ADDREC(this, staff, record, 10) || !RECLOCK(this, staff, 15))
            return false;
        staff.Commit();
        staff.Unlock();
        return true;
    };

    bool booked = false;
    bool any = false;
    for (staff.GoTop(); !staff.EOF_(); staff.Skip()) {
        if (nameOf(staff) == staffName) {
            any = true;
            break;
        }
    }
    if (!any) {
        booked = startRecord(sales, !LTIMECLOCK);
    } else {
        staff.GoBottom();
        while (!staff.BOF_() && nameOf(staff).toUpper() != staffName)
            if (!staff.Skip(-1))
                break;
        if (!LTIMECLOCK && staff.FieldGet(QStringLiteral("FROM_DATE")).toDate() != DPLDATE) {
            booked = startRecord(sales - payIn, true);
        } else if (RECLOCK(this, staff, 15)) {
            if (!staff.FieldGet(QStringLiteral("FROM_DATE")).toDate().isValid())
                staff.FieldPut(QStringLiteral("FROM_DATE"), DPLDATE);
            if (LTIMECLOCK &&
                trimBlanks(staff.FieldGet(QStringLiteral("FROM_TIME")).toString()).isEmpty())
                staff.FieldPut(QStringLiteral("FROM_TIME"), timeNow());
            if (!LTIMECLOCK && staff.FieldGet(QStringLiteral("TO_DATE")).toDate() != DPLDATE)
                staff.FieldPut(QStringLiteral("TO_DATE"), DPLDATE);
            staff.FieldPut(QStringLiteral("SALES"),
                           staff.FieldGet(QStringLiteral("SALES")).toDouble() + sales);
            staff.FieldPut(
                QStringLiteral("COMMISSION"),
                ROUND(staff.FieldGet(QStringLiteral("COMMISSION")).toDouble() + NCOMMISSION, 2));
            saveStepUnit(staff, QStringLiteral("STAFF"));
            staff.Commit();
            staff.Unlock();
            booked = true;
        }
        staff.ClearFilter();
    }
    staff.Skip(0);
    staff.Unlock();
    // The staff member's sales and commission would otherwise be short
    // without a word: the amounts to add by hand are named.
    if (!booked)
        MSG_STOP(QStringLiteral("The staff table is in use at another station: sale # ") +
                     QString::number(qint64(SaleNumber)) +
                     QStringLiteral(" was not added to the sales of ") + staffName +
                     QStringLiteral(". Add sales of ") + QString::number(sales, 'f', 2) +
                     QStringLiteral(" and commission of ") + QString::number(NCOMMISSION, 'f', 2) +
                     QStringLiteral(" by hand."),
                 QStringLiteral("STAFF SALES NOT UPDATED"));
}

void POS::CURRENCYTAKINGS()
{
    if (trimBlanks(ForeignCurrency).isEmpty() || SaleCurrencyAmount == 0)
        return;
    if (CurrencyList.isEmpty())
        return;
    if (!ChangeInForeign)
        SaleChangeText = QStringLiteral("0");
    const QList<QStringList> after = currencyRowsAfter(CurrencyList, ForeignCurrency,
                                                       SaleCurrencyAmount, NUMERIC(SaleChangeText));
    const QString path = DataFolder + QStringLiteral("currency.") + StationCode;
    const QByteArray text =
        QByteArray::fromStdString(xbase::utf8ToCp1252(currencyFileText(after).toStdString()));
    // The file is replaced whole. Within a save its new text is noted first,
    // so that a save stopped after the replacement knows it was made (the
    // amounts just read already hold the sale) and does not add them again.
    const SaleSave *save = currentSave();
    PendingSale *pending = save ? save->pending : nullptr;
    const auto digest = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    if (pending) {
        const QString wanted = pending->expected(QStringLiteral("CURRENCY"));
        QFile now(path);
        if (!wanted.isEmpty() && now.open(QIODevice::ReadOnly) && digest(now.readAll()) == wanted)
            return;
        pending->expect(QStringLiteral("CURRENCY"), digest(text));
    }
    CurrencyList = after;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    written = file.commit() && written;
    if (!written)
        MSG(file.errorString(), QDir::toNativeSeparators(path).toUpper());
}
