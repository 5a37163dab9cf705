/*
 * Builds the closing part of a document as fixed-width text below the rows it is given: totals,
 * discount, charge and taxes, then how the amount was paid and what remains. Labels and amounts
 * are padded so that the amounts end in column 84, whichever widths a line is made of. A quote
 * stops after its total. Otherwise the sign of the amount due chooses between the tender lines and
 * a single credit line.
 */
#include "tables/documentbody.h"

#include <cmath>

#include "common/prices.h"
#include "common/text.h"

namespace
{

// A number too wide for its column becomes asterisks instead of being cut, since a cut amount
// would read as a different one: 1234567.00 in width 8 prints as eight asterisks.
QString n(double value, int width)
{
    const QString text = QString::number(value, 'f', 2);
    return text.size() > width ? QString(width, QLatin1Char('*')) : text.rightJustified(width);
}

// Text, unlike a number, is cut to its first `width` characters, so a long name cannot push the
// amount out of its column.
QString r(const QString &text, int width)
{
    return text.left(width).rightJustified(width);
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

QString wideDocumentBody(const DocumentTotals &t)
{
    const QString crlf = QStringLiteral("\r\n");
    QString body = t.rows;
    // The line break goes in front of the text, so a bare crlf added before a call leaves one
    // blank line.
    const auto line = [&](const QString &text) { body += crlf + text; };
    const auto fr = [&](const char *english, const char *french) {
        return QString::fromLatin1(t.quebec ? french : english);
    };
    body += crlf;
    if (t.weight > 0)
        line(fr("WEIGHT - ", "POIDS -  ") + QString::number(t.weight, 'f', 2));
    // With taxes inside the prices they are taken out here: 11.50 holding 0.50 and 1.00 prints as
    // 10.00.
    if (t.taxIncludedPrices)
        line(blanks(61) + fr("BEFORE TAX ", " HORS TAXE ") + n(t.subtotal - (t.tax1 + t.tax2), 12));
    else
        line(blanks(63) + fr("SUBTOTAL ", "   TOTAL ") + n(t.subtotal, 12));
    if (t.cashDiscount > 0)
        line(r(fr("DISCOUNT ", "  RABAIS ") + QString::number(t.discountPercent, 'f', 2) +
                   QLatin1Char('%'),
               71) +
             QStringLiteral("   ") + n(-t.cashDiscount, 10));
    if (t.chargeRate > 0 && t.chargeOn)
        line(r(trimBlanks(t.chargeName).toUpper(), 71) + QStringLiteral("   ") + n(t.charge, 10));
    if (t.tax1On && t.tax1 > 0)
        line(r(trimBlanks(t.tax1Name).toUpper(), 71) + QStringLiteral("   ") + n(t.tax1, 10));
    if (t.tax2On && t.tax2 > 0)
        line(r(trimBlanks(t.tax2Name).toUpper(), 71) + QStringLiteral("   ") + n(t.tax2, 10));
    const QString tender = trimBlanks(t.tender).toUpper();
    if (tender.contains(QLatin1String("QUOTE"))) {
        line(blanks(60) + fr("PRICE QUOTE ", "      DEVIS ") + n(std::fabs(t.amountDue), 12));
        return body;
    }
    if (t.amountDueRounded)
        line(blanks(58) + QStringLiteral("ROUNDED TOTAL ") +
             n(ROUNDPRICE(t.minimumCoin, t.amountDue), 12));
    else
        line(blanks(58) + QStringLiteral("INVOICE TOTAL ") + n(t.amountDue, 12));
    // The small margin keeps a zero amount that is a rounding error below zero among the sales.
    if (t.amountDue > -0.01) {
        if (trimBlanks(t.foreignCurrency).isEmpty()) {
            // The tendered amount includes the second tender, so the first line shows the
            // difference. With 50.00 due, 60.00 tendered and 20.00 of it second, the lines read
            // 40.00 and 20.00, and the change is 10.00.
            if (t.amountTendered != 0) {
                if (tender.contains(QLatin1String("ON ACCOUNT")))
                    line(blanks(50) + r(QStringLiteral("CHARGED ") + tender, 21) +
                         QLatin1Char(' ') + n(std::fabs(t.amountDue - t.secondAmount), 12));
                else
                    line(blanks(50) + r(QStringLiteral("   PAID ") + tender, 21) +
                         QLatin1Char(' ') + n(std::fabs(t.amountTendered - t.secondAmount), 12));
            }
        } else {
            line(blanks(50) + r(QStringLiteral("TENDER IN ") + t.foreignCurrency, 21) +
                 QLatin1Char(' ') + n(t.foreignAmount, 12));
            // The change arrives as finished text, so it is placed with r() and not formatted as a
            // number.
            if (!t.foreignChangeText.isEmpty()) {
                if (t.changeInForeign)
                    line(blanks(50) + r(QStringLiteral("CHANGE IN ") + t.foreignCurrency, 21) +
                         QLatin1Char(' ') + r(t.foreignChangeText, 12));
                else
                    line(blanks(50) + QStringLiteral("CHANGE IN LOCAL FUNDS ") +
                         r(t.foreignChangeText, 12));
            }
        }
        if (t.secondAmount > 0)
            line(blanks(50) +
                 r(fr("   PAID ", "   PAYE ") + trimBlanks(t.secondTender).toUpper(), 21) +
                 QLatin1Char(' ') + n(std::fabs(t.secondAmount), 12));
        // What is charged to an account is still owed, so only the second tender counts as paid:
        // 100.00 due with 30.00 paid that way leaves a balance of 70.00.
        const double paid = tender.contains(QLatin1String("ACCOUNT")) ? std::fabs(t.secondAmount)
                                                                      : t.amountTendered;
        if (t.amountTendered > t.amountDue && trimBlanks(t.foreignCurrency).isEmpty()) {
            double change = std::fabs(paid - t.amountDue);
            if (tender.contains(QLatin1String("CASH"))) {
                // Change is rounded with the same coin as the total printed above, and only when
                // that total was rounded.
                if (t.amountDueRounded)
                    change = ROUNDPRICE(t.minimumCoin, change);
                line(blanks(61) + QStringLiteral("    CHANGE ") + n(change, 12));
            } else {
                line(blanks(61) + QStringLiteral("    CREDIT ") + n(change, 12));
            }
        } else {
            // An exact payment also comes here and prints a balance of 0.00.
            line(blanks(58) +
                 (tender.contains(QLatin1String("LAYAWAY")) ? QStringLiteral("LAYAWAY OWING ")
                                                            : QStringLiteral("  BALANCE DUE ")) +
                 n(std::fabs(t.amountDue - paid), 12));
        }
        if (t.showPoints) {
            body += crlf;
            line(blanks(53) + QStringLiteral("TOTAL BONUS POINTS   ") + n(t.points, 10));
            body += crlf;
        }
    } else {
        line(blanks(61) + QStringLiteral("CREDIT AMT   ") + n(std::fabs(t.amountDue), 10));
        body += crlf;
    }
    return body;
}
