#include "tables/salessummary.h"

#include <algorithm>
#include <vector>

#include "tables/dbserver.h"
#include "tables/saleline.h"
#include "xbase/workarea.h"

namespace
{

struct Member {
    const char *field;
    int width;     // the group field's width
    int narrowKey; // characters of the key in a narrow group line
    const char *narrowTitle;
    const char *narrowHeading;
    const char *wideOneDay;
    const char *wideRange;
    QString wideHeading;
    int gap;           // blanks between the wide numbers
    bool positiveOnly; // only totals above 0 and returns add to the sums
};

Member member(SummaryKind kind)
{
    const QString wide23 = QString(23, QLatin1Char(' '));
    switch (kind) {
    case SummaryKind::Department:
        return {"DEPT",
                15,
                15,
                "DEPT REPORT STATION ",
                "DEPARTMENT           GROSS         NET",
                "DEPARTMENT TOTALS ON ",
                "DEPARTMENT TOTALS FROM ",
                QStringLiteral(
                    "DEPARTMENT      GROSS SALES            COST OF GOODS SOLD         NET SALES"),
                12,
                false};
    case SummaryKind::Supplier:
        return {"SUPPLIER",
                30,
                15,
                "SALES BY SUPPLIER FROM STATION",
                "SUPPLIER             GROSS         NET",
                "SUPPLIER TOTALS ON ",
                "SUPPLIER TOTALS FROM ",
                QStringLiteral("SUPPLIER") + wide23 +
                    QStringLiteral("GROSS SALES    COST OF GOODS        NET SALES"),
                5,
                false};
    case SummaryKind::Customer:
        return {"CLIENT",
                30,
                15,
                "SALES BY CUSTOMER FROM STATION",
                "CUSTOMER             GROSS         NET",
                "CUSTOMER TOTALS ON ",
                "CUSTOMER TOTALS FROM ",
                QStringLiteral("CUSTOMER") + wide23 +
                    QStringLiteral("GROSS SALES    COST OF GOODS        NET SALES"),
                5,
                false};
    case SummaryKind::Staff:
        return {"STAFF",
                15,
                15,
                "SALES BY STAFF FROM STATION",
                "STAFF                GROSS         NET",
                "STAFF TOTALS ON ",
                "STAFF TOTALS FROM ",
                QStringLiteral("STAFF") + QString(12, QLatin1Char(' ')) +
                    QStringLiteral("GROSS SALES       COST OF GOODS     NET SALES"),
                5,
                true};
    case SummaryKind::Region:
        break;
    }
    return {"STATE",
            15,
            15,
            "SALES BY REGION FOR STATION ",
            "REGION              GROSS         NET",
            "REGIONAL TOTALS ON ",
            "REGIONAL TOTALS FROM ",
            QStringLiteral("REGION") + QString(10, QLatin1Char(' ')) +
                QStringLiteral("GROSS SALES       COST OF GOODS     NET SALES"),
            5,
            true};
}

struct Marked {
    QString key;
    double total;
    double cogs;
    double discount;
    bool isVoid;
    bool isReturn;
};

struct TaxRow {
    QString name;
    double amount;
};

void addTax(QList<TaxRow> &taxes, const QString &rawName, double amount)
{
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return;
    for (TaxRow &row : taxes)
        if (row.name == name) {
            row.amount += amount;
            return;
        }
    taxes.append({name, amount});
}

} // namespace

QString summaryTitle(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Department:
        return QStringLiteral("DEPT REPORT");
    case SummaryKind::Supplier:
        return QStringLiteral("SUPPLIER REPORT");
    case SummaryKind::Customer:
        return QStringLiteral("CUSTOMER REPORT");
    case SummaryKind::Staff:
        return QStringLiteral("STAFF REPORT");
    case SummaryKind::Region:
        break;
    }
    return QStringLiteral("REGIONAL REPORT");
}

SummaryResult buildSalesSummary(DBSERVER &log, const SummaryOptions &options)
{
    const Member m = member(options.kind);
    const bool department = options.kind == SummaryKind::Department;
    SummaryResult result;
    result.lines << QString();

    const int pDate = log.FieldPos(QStringLiteral("SALEDATE"));
    const int pProd = log.FieldPos(QStringLiteral("PROD"));
    const int pStatus = log.FieldPos(QStringLiteral("SALESTATUS"));
    const int pTotal = log.FieldPos(QStringLiteral("TOTAL"));
    const int pCogs = log.FieldPos(QStringLiteral("COGS"));
    const int pDiscount = log.FieldPos(QStringLiteral("DISCOUNT"));
    const int pFlag = log.FieldPos(QStringLiteral("PRTFLAG"));
    const int pKey = log.FieldPos(QString::fromLatin1(m.field));
    const int pTax1Name = log.FieldPos(QStringLiteral("TAX1NAME"));
    const int pTax1 = log.FieldPos(QStringLiteral("TAX1"));
    const int pTax2Name = log.FieldPos(QStringLiteral("TAX2NAME"));
    const int pTax2 = log.FieldPos(QStringLiteral("TAX2"));

    // The marking pass, which also takes the values of every line that ends
    // up marked: a line whose lock was refused keeps an old mark and is
    // reported as marked.
    std::vector<Marked> marked;
    QList<TaxRow> taxes;
    log.ClearFilter();
    for (log.GoTop(); !log.EOF_(); log.Skip()) {
        const QDate date = pDate ? log.FieldGet(pDate).toDate() : QDate();
        const QString status = pStatus ? log.FieldGet(pStatus).toString() : QString();
        const bool selected = pProd && !log.FieldGet(pProd).toString().trimmed().isEmpty() &&
                              !status.contains(QLatin1String("VOID")) &&
                              !status.contains(QLatin1String("PAYMENT")) && date.isValid() &&
                              date >= options.from && date <= options.to;
        bool flag = pFlag && log.FieldGet(pFlag).toBool();
        bool written = flag == selected;
        if (!written && pFlag) {
            const bool locked = options.lockRecord ? options.lockRecord(log) : log.RLock();
            if (locked) {
                log.FieldPut(pFlag, selected);
                log.Unlock(log.RecNo());
                flag = selected;
                written = true;
            }
        }
        if (selected && written && department) {
            if (pTax1Name && pTax1)
                addTax(taxes, log.FieldGet(pTax1Name).toString(), log.FieldGet(pTax1).toDouble());
            if (pTax2Name && pTax2)
                addTax(taxes, log.FieldGet(pTax2Name).toString(), log.FieldGet(pTax2).toDouble());
        }
        if (!flag)
            continue;
        marked.push_back(
            {pKey ? log.FieldGet(pKey).toString().leftJustified(m.width, QLatin1Char(' '), true)
                  : QString(m.width, QLatin1Char(' ')),
             pTotal ? log.FieldGet(pTotal).toDouble() : 0,
             pCogs ? log.FieldGet(pCogs).toDouble() : 0,
             pDiscount ? log.FieldGet(pDiscount).toDouble() : 0,
             status.contains(QLatin1String("VOID")), status.contains(QLatin1String("RETURN"))});
    }
    log.Commit();
    // The order of an index on the raw group field; equal keys keep the
    // log's order.
    std::stable_sort(marked.begin(), marked.end(), [](const Marked &a, const Marked &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });

    const QString location = options.location + QLatin1Char('-') + options.station;
    if (options.narrow) {
        result.lines << QString::fromLatin1(m.narrowTitle) + location
                     << QStringLiteral("FROM ") + options.fromText + QStringLiteral(" TO ") +
                            options.toText
                     << QString(39, QLatin1Char('-')) << QString::fromLatin1(m.narrowHeading)
                     << QString(39, QLatin1Char('-'));
    } else {
        const QString title = options.from == options.to
                                  ? QString::fromLatin1(m.wideOneDay) + options.fromText
                                  : QString::fromLatin1(m.wideRange) + options.fromText +
                                        QStringLiteral(" TO ") + options.toText;
        result.lines << title + QStringLiteral(" FOR STATION ") + location
                     << QString(80, QLatin1Char('-')) << m.wideHeading
                     << QString(80, QLatin1Char('-'));
    }

    double totalGross = 0, totalCost = 0, discount = 0;
    const QString gap(m.gap, QLatin1Char(' '));
    std::size_t i = 0;
    while (i < marked.size()) {
        const QString key = marked[i].key;
        double gross = 0, cost = 0;
        int counted = 0;
        for (; i < marked.size() && marked[i].key == key; ++i) {
            const Marked &line = marked[i];
            if (line.isVoid)
                continue;
            ++counted;
            if (!m.positiveOnly || line.total > 0 || line.isReturn) {
                gross += line.total;
                cost += line.cogs;
            }
            if (department)
                discount += line.discount;
        }
        result.counted += counted;
        const bool blankKey = key.trimmed().isEmpty();
        if (counted == 0 || (blankKey && gross == 0))
            continue;
        QString label = key;
        if (blankKey && options.kind == SummaryKind::Region)
            label = QStringLiteral("UNKNOWN").leftJustified(15);
        if (options.narrow)
            result.lines << label.left(m.narrowKey) + fixedNumber(gross, 11) +
                                QStringLiteral("  ") + fixedNumber(gross - cost, 11);
        else
            result.lines << label + fixedNumber(gross, 12) + gap + fixedNumber(cost, 12) + gap +
                                fixedNumber(gross - cost, 12);
        totalGross += gross;
        totalCost += cost;
    }

    if (options.narrow) {
        result.lines << QString(39, QLatin1Char('-'))
                     << QStringLiteral("GROSS SALES: ") + fixedNumber(totalGross, 12).trimmed()
                     << QStringLiteral("COGS: ") + fixedNumber(totalCost, 12).trimmed()
                     << QStringLiteral("NET SALES: ") +
                            fixedNumber(totalGross - totalCost, 12).trimmed();
    } else {
        result.lines << QString(80, QLatin1Char('-'))
                     << QString(m.width, QLatin1Char(' ')) + fixedNumber(totalGross, 12) + gap +
                            fixedNumber(totalCost, 12) + gap +
                            fixedNumber(totalGross - totalCost, 12);
        if (m.positiveOnly)
            result.lines
                << QString(80, QLatin1Char('-'))
                << QStringLiteral(
                       "Please note that returned items are subtracted from these totals.");
    }
    if (department) {
        if (!taxes.isEmpty()) {
            result.lines << QStringLiteral(" ") << QStringLiteral("----- TAX -----");
            for (const TaxRow &row : taxes)
                result.lines << row.name + QStringLiteral(": ") + moneyText(row.amount);
        }
        result.lines << QStringLiteral(" ")
                     << QStringLiteral("TOTAL DISCOUNTS: ") + moneyText(discount);
    }
    log.GoBottom();
    return result;
}
