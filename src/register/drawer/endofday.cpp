// End of Day: the open drawer period of the station is closed by appending
// a new blank record to its drawer-totals table, after offering to print
// the totals under the closing heading and asking for confirmation (both
// only when interactive), and the amounts collected in foreign currencies
// are emptied in the station's currency file.
#include <QFile>
#include <QScopeGuard>

#include "common/globals.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "register/sale/pos.h"
#include "tables/dbserver.h"
#include "tables/drawertext.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

void POS::SAVEPOSTOTALS(bool silent)
{
    if (!OEXITTOTALS)
        return;
    const bool interactive = !silent;
    if (interactive) {
        if (MSG_YN(QStringLiteral("Do you want to print the cash drawer before saving them?"),
                   QStringLiteral("OPTION"))) {
            const QString text =
                drawerClosingHeader(StationCode, int(OEXITTOTALS->RecCount()), CurrentStaff) +
                GETPOSTOTALS(true);
            printDrawerText(text, false);
        }
        if (!MSG_YN(QStringLiteral("The current drawer totals will be saved and reset to zero. "
                                   "Do you want to proceed?"),
                    QStringLiteral("CONFIRM")))
            return;
    }
    // Within a save the new record and the currency amounts are steps of
    // their own; outside one both are always due.
    const QString dayStep = QStringLiteral("DRAWER DAY");
    if (beginSaveStep(dayStep)) {
        saveStepUnit(*OEXITTOTALS, dayStep);
        if (!ADDREC(this, *OEXITTOTALS, 15)) {
            if (interactive)
                MSG(QStringLiteral("Failed to clear the POS Totals."),
                    QStringLiteral("FILE ACCESS ERROR"));
            endSaveStep(dayStep);
            return;
        }
        OEXITTOTALS->Commit();
        OEXITTOTALS->Unlock();
        endSaveStep(dayStep);
    }
    const QString currencyStep = QStringLiteral("DRAWER CURRENCY");
    if (CurrencyList.isEmpty() || !beginSaveStep(currencyStep))
        return;
    // Putting the amounts back to 0 again does no harm.
    const auto ended = qScopeGuard([&] { endSaveStep(currencyStep); });
    for (QStringList &row : CurrencyList) {
        while (row.size() < 3)
            row.append(QString());
        row[2].clear();
    }
    const QString path = DataFolder + QStringLiteral("currency.") + StationCode;
    QFile::remove(path);
    if (QFile::exists(path)) {
        if (interactive)
            MSG(QStringLiteral("Failed to delete old exchange rate totals."),
                QStringLiteral("FILE ERROR"));
        return;
    }
    const std::string bytes = xbase::utf8ToCp1252(clearedCurrencyText(CurrencyList).toStdString());
    QFile file(path);
    const qint64 written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               ? file.write(bytes.data(), qint64(bytes.size()))
                               : -1;
    if (written < qint64(bytes.size()))
        MSG(file.errorString(), path.toUpper());
    file.close();
}

void POS::PRINTENDOFDAYREPORT()
{
    SAVEPOSTOTALS(false);
}
