/*
 * Builds the text of receipts, quotations, gift receipts and packing slips as fixed-width lines,
 * 20 or 40 columns for slips and wider for full pages. Sale lines come in as rows of 84 columns,
 * and the bodies cut code, description, size, quantity, price and amount out of them by position,
 * so the column numbers must agree with whatever wrote the rows. A line is put out with its line
 * break in front, which lets body, blocks and footer be joined end to end. slipJobText then wraps
 * finished text in the printer's setup, feed and cutter codes. The code only returns values and
 * keeps no state between calls.
 */
#include "tables/receiptbody.h"

#include <cmath>

#include "common/prices.h"
#include "common/text.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// An amount with two decimals right-aligned in `width`; asterisks when it
// does not fit.
QString N(double value, int width)
{
    // The sign and the point count towards the width: 8 columns hold 99999.99 or -9999.99, while
    // 123456.70 needs 9 and comes out as eight asterisks.
    const QString text = QString::number(value, 'f', 2);
    return text.size() > width ? QString(width, QLatin1Char('*')) : text.rightJustified(width);
}

// Right-aligned in exactly `width` characters. A longer text keeps its beginning and loses its
// end, unlike N, which refuses to cut a number.
QString R(const QString &text, int width)
{
    return text.left(width).rightJustified(width);
}

// Left-aligned in exactly `width` characters, cut at the end when longer, so that whatever is
// appended next starts in a fixed column.
QString L(const QString &text, int width)
{
    return text.left(width).leftJustified(width);
}

// Centred, the odd blank to the right; a longer text is cut.
QString C(const QString &text, int width)
{
    const QString cut = text.left(width);
    // Whole-number division: "ABC" in 20 columns leaves 17 blanks, of which 8 go in front, and the
    // justification below supplies the other 9.
    const int left = int(width - cut.size()) / 2;
    return (blanks(left) + cut).leftJustified(width);
}

// Columns from..to (1-based) of a sale line padded to 84 characters.
QString cols(const QString &row, int from, int to)
{
    // Padding first means a short row still yields the full number of characters, as blanks.
    // Columns 56 to 63 become mid(55, 8).
    return row.leftJustified(84).mid(from - 1, to - from + 1);
}

// The same columns without their surrounding blanks, for fields that are joined to other text or
// aligned anew.
QString trimmedCols(const QString &row, int from, int to)
{
    return trimBlanks(cols(row, from, to));
}

// An amount with two decimals that ends in column 84 has its point in column 82, index 81. A row
// without a point there is free text, and a row shorter than 82 columns is padded with blanks and
// so counts as a note too.
bool isNote(const QString &row)
{
    return row.leftJustified(84).at(81) != QLatin1Char('.');
}

// The weight of the rows, as the bodies add it up.
double rowWeight(const QList<ShipWeight> &weights, const QString &row)
{
    // A blank code is turned away here because a weight entry with an empty stock code would also
    // pad to 16 blanks and match it.
    if (weights.isEmpty() || trimBlanks(cols(row, 1, 16)).isEmpty())
        return 0;
    return ADDSHIPWEIGHT(weights, cols(row, 1, 16), NUMERIC(cols(row, 56, 63)));
}

// Splitting an empty text would give one empty row, which the body would print as an empty note
// line, so no text gives no rows.
QStringList rowsOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(kCrLf);
}

} // namespace

// The weight of `quantity` units of a stock code. `code` must already be padded to 16 characters,
// as the columns 1 to 16 of a row are, since only the stored code is padded before the exact
// comparison. The first match wins, and an unknown code weighs 0.
double ADDSHIPWEIGHT(const QList<ShipWeight> &weights, const QString &code, double quantity)
{
    for (const ShipWeight &w : weights)
        if (w.stockCode.leftJustified(16) == code)
            return w.weight * quantity;
    return 0;
}

// Works down the receipt in print order: heading, sale rows, totals, then payment or credit. The
// 20 and 40 column forms share one path and branch line by line, and the widths of the pieces in a
// line are chosen to add up to 20 or 40, so a change to one piece needs a matching change in its
// neighbour.
QString receiptBodyText(const ReceiptBody &b)
{
    const DocumentTotals &t = b.totals;
    const QStringList rows = rowsOf(t.rows);
    // Any width but 40 and 20 takes the wide layout. The weight is added up afresh from the rows
    // on a copy of the totals, as the caller's are const, so a weight already in them is not used.
    if (b.width != 40 && b.width != 20) {
        DocumentTotals wide = t;
        wide.weight = 0;
        for (const QString &row : rows)
            wide.weight += rowWeight(b.shipWeights, row);
        return wideDocumentBody(wide);
    }
    const bool narrow = b.width == 20;
    const auto fr = [&](const char *english, const char *french) {
        return QString::fromLatin1(t.quebec ? french : english);
    };
    QString body;
    // The break comes before the text, so the body stays on its last line until the next call.
    // After endLine the following line() leaves an empty line between, and text appended directly
    // to `body` lands on that empty line.
    const auto line = [&](const QString &text) { body += kCrLf + text; };
    const auto endLine = [&] { body += kCrLf; };

    const QString saleCaption =
        fr("SALE #", "VENTE #") + b.location + QLatin1Char('-') + b.saleNumber;
    if (!narrow) {
        endLine();
        line(C(b.date + QStringLiteral("   ") + b.time, 40));
        line(C(saleCaption + QStringLiteral("     S/P-") + b.staff, 40));
        if (b.printClient && !b.billTo.isEmpty()) {
            endLine();
            line(b.billTo.toUpper());
            line(b.phone);
            endLine();
        }
        line(QString(40, QLatin1Char('-')));
    } else {
        endLine();
        line(C(b.date, 20));
        line(C(b.time, 20));
        line(C(saleCaption, 20));
        line(C(QStringLiteral("S/P-") + b.staff, 20));
        line(QString(20, QLatin1Char('-')));
    }

    static const QString kWeightUnits =
        QStringLiteral("GRAM,GRAMS,GM,KILOS,KILO,KG,POUND,POUNDS,LB,LBS,OZ,OUNCE,OUNCES");
    // Declared outside the loop, so it carries over from one row to the next.
    QString unit; // the abbreviation of the last weighed line
    double weight = 0;
    for (const QString &row : rows) {
        // Added before the row is sorted by kind, so that each row takes part whatever way it is
        // printed.
        weight += rowWeight(b.shipWeights, row);
        if (isNote(row)) {
            if (!narrow) {
                line(trimBlanks(row).left(40));
            } else if (row.contains(QLatin1String("/ DISCOUNT"))) {
                // The line discount's "REG. price" goes on the empty line
                // under its item.
                const QString rest = row.mid(17);
                // The endLine that closes each narrow row has left an empty line open, so this is
                // appended without a break. With "REG. 10.00 / DISCOUNT" from column 18 on, "REG.
                // 10.00 " is printed there.
                body += rest.left(rest.indexOf(QLatin1Char('/')));
            } else {
                line(trimBlanks(row).left(20));
            }
        } else if (row.contains(QLatin1String("TAX1 REFUND")) ||
                   row.contains(QLatin1String("TAX2 REFUND"))) {
            // Columns 18 to 28 are 11 characters and 18 to 48 are 31. With the 9 of the amount
            // they fill 20 or 40 columns.
            line((narrow ? cols(row, 18, 28) : cols(row, 18, 48)) + R(trimmedCols(row, 76, 84), 9));
        } else if (!narrow) {
            // The three parts can come to 54 characters with their blanks, so a long description
            // pushes the size off the 40 columns.
            line(L(trimmedCols(row, 1, 16) + QLatin1Char(' ') + trimmedCols(row, 18, 47) +
                       QLatin1Char(' ') + trimmedCols(row, 49, 54),
                   40));
            const QString size = trimmedCols(row, 49, 54).toUpper();
            // The lookup is a search within the joined list, so a single letter such as "G" would
            // be found in it. The minimum of two characters keeps such sizes out.
            const bool weighed = size.size() >= 2 && kWeightUnits.contains(size);
            if (weighed) {
                if (QStringLiteral("KILOS,KILO,KG").contains(size))
                    unit = QStringLiteral("KG");
                else if (QStringLiteral("POUND,POUNDS,LB,LBS").contains(size))
                    unit = QStringLiteral("LB");
                else if (QStringLiteral("OZ,OUNCE,OUNCES").contains(size))
                    unit = QStringLiteral("OZ");
                else if (QStringLiteral("GRAM,GRAMS,GM").contains(size))
                    unit = QStringLiteral("GM");
                // The pieces take 13, 1, 2, 4, 10 and 10 columns, 40 together. A quantity of 1.250
                // at 8.00 with size "KILO" reads "1.250 KG @ $8.00/KG" followed by "$10.00" at the
                // right edge.
                line(R(trimmedCols(row, 56, 63), 13) + QLatin1Char(' ') + unit +
                     QStringLiteral(" @ $") +
                     L(trimmedCols(row, 65, 72) + QLatin1Char('/') + unit, 10) +
                     R(QLatin1Char('$') + trimmedCols(row, 76, 84), 10));
            } else {
                // 18, 3, 10 and 9 columns. The amount is taken untrimmed because its nine columns
                // are already aligned.
                line(R(trimmedCols(row, 56, 63), 18) + QStringLiteral(" @ ") +
                     L(trimmedCols(row, 65, 74), 10) + cols(row, 76, 84));
            }
        } else {
            // Twenty columns cannot hold a whole item, so the description gets its own line, cut
            // to 20, and quantity, price and amount share the next one as 13 and 7.
            line(L(trimmedCols(row, 18, 37), 20));
            line(L(trimmedCols(row, 56, 63) + QLatin1Char('@') + trimmedCols(row, 65, 74), 13) +
                 R(trimmedCols(row, 76, 84), 7));
        }
        // Opens the empty line that separates narrow items, or that a discount row following this
        // one fills.
        if (narrow)
            endLine();
    }
    endLine();

    if (weight > 0)
        line(fr("WEIGHT - ", "POIDS -  ") +
             (narrow ? N(weight, 11) : QString::number(weight, 'f', 2)));
    if (t.taxIncludedPrices) {
        // Here the subtotal already contains both taxes, so they are taken out for display: 113.00
        // with taxes of 8.00 and 5.00 shows 100.00. The tax lines further down are still printed.
        const double pretax = t.subtotal - (t.tax1 + t.tax2);
        line(narrow ? fr("PRE TAX  ", "HORS TAXE") + N(pretax, 11)
                    : blanks(17) + fr("BEFORE TAX ", " HORS TAXE ") + N(pretax, 12));
    } else {
        line(narrow ? fr("SUBTOTAL ", "   TOTAL ") + N(t.subtotal, 11)
                    : blanks(19) + fr("SUBTOTAL ", "   TOTAL ") + N(t.subtotal, 12));
    }
    // One charge or tax line. The wide form is a right-aligned name of 27 columns, 3 blanks and an
    // amount of 10.
    const auto amountLine = [&](const QString &name, double amount) {
        line(narrow ? name.toUpper().left(12) + N(amount, 8)
                    : R(trimBlanks(name).toUpper(), 27) + QStringLiteral("   ") + N(amount, 10));
    };
    // The discount is held as a positive amount and negated only for printing.
    if (t.cashDiscount > 0) {
        if (narrow)
            line(fr("DISCOUNT ", "  RABAIS ") + N(-t.cashDiscount, 11));
        else
            line(R(fr("DISCOUNT ", "  RABAIS ") + QString::number(t.discountPercent, 'f', 2) +
                       QLatin1Char('%'),
                   27) +
                 QStringLiteral("   ") + N(-t.cashDiscount, 10));
    }
    if (t.chargeRate > 0 && t.chargeOn)
        amountLine(t.chargeName, t.charge);
    if (t.tax1On && t.tax1 > 0)
        amountLine(t.tax1Name, t.tax1);
    if (t.tax2On && t.tax2 > 0)
        amountLine(t.tax2Name, t.tax2);

    const QString tender = trimBlanks(t.tender).toUpper();
    const bool quote = t.tender.toUpper().contains(QLatin1String("QUOTE"));
    if (narrow) {
        line(blanks(12) + QString(8, QLatin1Char('-')));
        if (quote)
            line(fr("QUOTE    ", "DEVIS    ") + N(t.amountDue, 11));
        else
            line(fr("TOTAL   ", "A PAYER ") + N(t.amountDue, 12));
    } else {
        line(blanks(29) + QString(11, QLatin1Char('-')));
        if (quote)
            line(R(fr("PRICE QUOTE", "DEVIS"), 27) + N(t.amountDue, 13));
        else if (t.amountDueRounded)
            line(R(fr("ROUNDED TOTAL", "A PAYER"), 27) +
                 N(ROUNDPRICE(t.minimumCoin, t.amountDue), 13));
        else
            line(R(fr("TOTAL SALE", "A PAYER"), 27) + N(t.amountDue, 13));
    }
    // A quotation has no payment, so it ends at its total, without tender, change, balance or
    // points.
    if (quote)
        return body;

    // The small margin keeps a zero total, or a tiny negative remainder of floating-point sums
    // such as -0.004, on the payment side. From -0.01 down it is printed as a credit.
    if (t.amountDue > -0.01) {
        const bool foreign = !t.foreignCurrency.isEmpty();
        // The amount tendered covers both tenders, so the second is subtracted to show the first:
        // 50.00 tendered with 20.00 of it by the second prints 30.00 here. In the 40 column form a
        // sale on account shows the amount due less the second tender instead, which is the part
        // charged.
        if (!foreign) {
            if (narrow)
                line(L(t.tender.toUpper(), 10) +
                     N(std::fabs(t.amountTendered - t.secondAmount), 10));
            else if (tender.contains(QLatin1String("ON ACCOUNT")))
                line(R(fr("CHARGED ", "CHARGE ") + tender, 27) +
                     N(std::fabs(t.amountDue - t.secondAmount), 13));
            else
                line(R(fr("PAID ", "PAYE ") + tender, 27) +
                     N(std::fabs(t.amountTendered - t.secondAmount), 13));
        } else {
            const QString &cur = t.foreignCurrency;
            if (narrow) {
                line(L(cur, 11) + N(t.foreignAmount, 9));
                if (!t.foreignChangeText.isEmpty())
                    line(QStringLiteral("CHANGE     ") + R(t.foreignChangeText, 9));
            } else {
                line(R(fr("TENDERED IN ", "PAYE ") + cur, 27) + N(t.foreignAmount, 13));
                // The change arrives as finished text and is only aligned here. An empty text
                // means no change line, and changeInForeign picks the caption, not the amount.
                if (!t.foreignChangeText.isEmpty()) {
                    if (t.changeInForeign)
                        line(R(fr("CHANGE IN ", "CHANGE EN") + cur, 27) +
                             R(t.foreignChangeText, 13));
                    else
                        line(fr("      CHANGE IN LOCAL FUNDS", "     CHANGE EN FONDS LOCALE") +
                             R(t.foreignChangeText, 13));
                }
            }
        }
        if (t.secondAmount > 0) {
            if (narrow)
                line(L(t.secondTender.toUpper(), 10) + N(t.secondAmount, 10));
            else
                line(R(fr("PAID ", "PAYE ") + trimBlanks(t.secondTender).toUpper(), 27) +
                     N(t.secondAmount, 13));
        }
        // A charge to an account is not money received, so only the second tender counts as paid.
        // With 50.00 due and 20.00 by the second tender, 30.00 is left and appears as the balance.
        const double paid = tender.contains(QLatin1String("ACCOUNT")) ? std::fabs(t.secondAmount)
                                                                      : t.amountTendered;
        // Change for a foreign tender was printed with the tender above, so it is kept out of this
        // branch. Such a sale can still reach the balance below.
        if (t.amountTendered > t.amountDue && !foreign) {
            double change = paid - t.amountDue;
            if (t.amountDueRounded)
                change = ROUNDPRICE(t.minimumCoin, change);
            line(narrow ? QStringLiteral("CHANGE   ") + N(change, 11)
                        : R(QStringLiteral("CHANGE"), 27) + N(change, 13));
        } else if (t.amountDue - paid > 0) {
            const double owing = t.amountDue - paid;
            if (narrow)
                line(fr("BALANCE  ", "     DU  ") + N(owing, 11));
            else if (tender.contains(QLatin1String("LAYAWAY")))
                line(R(fr("LAYAWAY OWING", "ENCORE DU"), 27) + N(owing, 13));
            else
                line(R(fr("BALANCE DUE", "ENCORE DU"), 27) + N(owing, 13));
        }
        if (t.showPoints) {
            endLine();
            if (narrow)
                line(QStringLiteral("POINTS   ") + N(t.points, 11));
            else
                line(R(fr("TOTAL BONUS POINTS   ", "POINTS DE FIDELITE   ") + N(t.points, 10), 40));
            endLine();
        }
    } else {
        // The amount due is negative on this path. The caption says it is a credit, so it is
        // printed without its sign.
        const double credit = std::fabs(t.amountDue);
        line(narrow ? QStringLiteral("CREDIT   ") + N(credit, 11)
                    : R(fr("CREDIT AMOUNT", "MONTANT DE CREDIT"), 27) + N(credit, 13));
        endLine();
    }
    return body;
}

// The blocks that follow the body: tax registration or quotation notice, then the card or account
// signature part. A quotation gets the notice in place of the registration, never both. Mode 1 is
// 84 columns wide, mode 3 is 20 and any other mode is 40.
QString receiptBlocksText(const ReceiptBlocks &b)
{
    const QString tender = trimBlanks(b.tender).toUpper();
    const int width = b.mode == 1 ? 84 : b.mode == 3 ? 20 : 40;
    QString text;
    const bool quote = tender.contains(QLatin1String("QUOTE"));
    if (!b.taxRegistration.isEmpty() && !quote) {
        if (b.mode == 3)
            text += kCrLf + kCrLf + C(QStringLiteral("TAX REG. #"), 20) + kCrLf +
                    C(b.taxRegistration, 20);
        else
            text += kCrLf + kCrLf + C(b.taxRegistration, width);
    }
    if (quote) {
        if (b.mode == 3)
            text += kCrLf + kCrLf + C(QStringLiteral("FOR QUOTATION ONLY"), 20) + kCrLf +
                    C(QStringLiteral("NOT A RECEIPT"), 20);
        else if (b.mode == 1)
            text += kCrLf + kCrLf + C(QStringLiteral("FOR QUOTATION ONLY - NOT AN INVOICE"), 84);
        else
            text += kCrLf + kCrLf + C(QStringLiteral("FOR QUOTATION ONLY - NOT A RECEIPT"), 40);
    }
    // The 20 column slip ends here, as the signature rule below alone is 39 columns wide.
    if (b.mode == 3)
        return text;
    static const QString kCards = QStringLiteral(
        "JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S,DISCOVER,GIFT CARD,DEBIT CARD");
    const QString signatureLine =
        kCrLf + kCrLf + QStringLiteral("*") + kCrLf + QLatin1Char(' ') + QString(38, u'_') + kCrLf;
    if (kCards.contains(tender) && b.signatureLine && b.amountDue != 0) {
        text += b.mode == 1 ? kCrLf + kCrLf : kCrLf;
        if (!b.cardNumberText.isEmpty()) {
            QString number = b.cardNumberText;
            // A slash marks text that carries more than the number, such as "123456789 05/27". It
            // is cut after the first blank, so the last five characters come from the number,
            // giving "CARD ****56789". Without this step they would be "05/27".
            if (number.contains(QLatin1Char('/'))) {
                const qsizetype blank = number.indexOf(QLatin1Char(' '));
                if (blank >= 0)
                    number = number.left(blank + 1);
            }
            const QString card = QStringLiteral("CARD ****") + trimBlanks(number).right(5);
            text += kCrLf + trimTrailingBlanks(QLatin1Char(' ') + card);
        }
        text += kCrLf;
        // Gift and debit cards get the card line above but neither agreement nor signature.
        if (tender != QLatin1String("GIFT CARD") && tender != QLatin1String("DEBIT CARD")) {
            QString signer = QStringLiteral("CARDHOLDER");
            if (b.amountDue > 0 && !b.useXCharge)
                text += kCrLf + QStringLiteral(" I AGREE TO PAY THE TOTAL AMOUNT ABOVE") + kCrLf +
                        QStringLiteral(" ACCORDING TO THE CARD ISSUER AGREEMENT");
            if (b.amountDue < 0) {
                // Uses `signer` while it still says CARDHOLDER. It becomes MERCHANT only
                // afterwards, for the signature caption, because on a credit the merchant signs.
                text += kCrLf + QStringLiteral(" CREDIT TO ") + signer.left(24) +
                        QStringLiteral(" AND") + kCrLf +
                        QStringLiteral(" CHARGE TO MY MERCHANT ACCOUNT");
                signer = QStringLiteral("MERCHANT");
            }
            // With useXCharge set, the signature line is left out, as is the agreement above, but
            // the credit wording for a negative amount is still printed.
            if (!b.useXCharge)
                text += kCrLf + kCrLf + QStringLiteral("*") + kCrLf + QLatin1Char(' ') +
                        QString(38, u'_') + kCrLf + QLatin1Char(' ') + signer +
                        QStringLiteral(" SIGNATURE");
            text += kCrLf;
        }
    } else if (tender.contains(QLatin1String("ACCOUNT"))) {
        // The name is tested without its blanks, so a field holding only blanks gives the plain
        // caption.
        text +=
            signatureLine +
            (trimBlanks(b.clientName).isEmpty() ? QStringLiteral(" SIGNATURE")
                                                : QStringLiteral(" Signature ") + b.clientName) +
            kCrLf;
    }
    return text;
}

// A dashed rule across the width with the footer directly behind it. No break is added between the
// two, so `footerLines` has to begin with its own to start on a new line.
QString receiptFooterText(int width, const QString &footerLines)
{
    return kCrLf + QString(width, QLatin1Char('-')) + footerLines;
}

// Puts the finished text between the printer's control codes: setup codes first, then the text,
// the paper feed, and the cutter codes last, so that the feed comes before the cut.
QString slipJobText(const QString &setupCodes, const QString &text, bool pageEject,
                    const QString &cutterCodes)
{
    QString job = setupCodes + text;
    // Character 12 is the form feed. Without page eject, three lines holding a single dot move the
    // paper on instead.
    job += pageEject ? QString(QChar(12)) : QStringLiteral("\r\n.").repeated(3);
    // With no cutter codes the job ends at the feed above. Otherwise another form feed or line
    // break follows the codes.
    if (!cutterCodes.isEmpty())
        job += kCrLf + cutterCodes + (pageEject ? QString(QChar(12)) : kCrLf);
    return job;
}

namespace
{

// How the gift receipt and the packing slip treat a row: an Item is laid out from its columns, a
// Note is printed as text, and LeftOut is skipped by both.
enum class RowKind { Item, LeftOut, Note };

RowKind kindOf(const QString &row)
{
    if (isNote(row))
        return RowKind::Note;
    if (row.contains(QLatin1String("TAX1 REFUND")) || row.contains(QLatin1String("TAX2 REFUND")) ||
        row.contains(QLatin1String(" / DISCOUNT")))
        return RowKind::LeftOut;
    return RowKind::Item;
}

} // namespace

// A receipt that shows what was bought without the price columns. Mode 1 gives the wide form and
// any other mode the 40 column one.
QString giftReceiptBodyText(const SaleDocument &d)
{
    QString body;
    const auto line = [&](const QString &text) { body += kCrLf + text; };
    if (d.mode == 1) {
        line(QStringLiteral("GIFT RECEIPT"));
        line(QString(65, QLatin1Char('-')));
        for (const QString &row : d.rows) {
            const RowKind kind = kindOf(row);
            // Column 64 is the last before the price, which starts in 65. Taking more columns here
            // would put prices on the gift receipt.
            if (kind == RowKind::Item)
                line(cols(row, 1, 64));
            else if (kind == RowKind::Note)
                line(row);
        }
        return body;
    }
    body += kCrLf;
    line(C(d.date + QStringLiteral("   ") + d.time, 40));
    line(C(QStringLiteral("SALE #") + d.location + QLatin1Char('-') + d.saleNumber, 40));
    body += kCrLf;
    line(C(QStringLiteral("GIFT RECEIPT"), 40));
    body += kCrLf;
    for (const QString &row : d.rows) {
        const RowKind kind = kindOf(row);
        if (kind == RowKind::Item) {
            line(QString(40, QLatin1Char('-')));
            // Quantity and code share one line and description with size the next. Price and
            // amount, from column 65 on, are not read.
            line(trimmedCols(row, 56, 63) + QStringLiteral(" - ") + cols(row, 1, 16));
            line(trimmedCols(row, 18, 47) + QLatin1Char(' ') + trimmedCols(row, 49, 54));
        } else if (kind == RowKind::Note) {
            line(trimBlanks(row).left(40));
        }
    }
    // Seven breaks move the paper past the last line before the job ends.
    body += kCrLf.repeated(7);
    return body;
}

// Lists the goods for delivery, without the price columns, and ends with a line for the receiver's
// signature. It differs from the gift receipt in carrying the phone number and, in the 40 column
// form, the customer's number and address.
QString packingSlipBodyText(const SaleDocument &d)
{
    QString body;
    const auto line = [&](const QString &text) { body += kCrLf + text; };
    // Shared by both forms. The flag selects one line of columns 1 to 64 per item, or a dashed
    // rule with two short lines; notes are whole in the wide form and cut to 40 in the other.
    const auto items = [&](bool wide) {
        for (const QString &row : d.rows) {
            const RowKind kind = kindOf(row);
            if (kind == RowKind::Item && wide) {
                line(cols(row, 1, 64));
            } else if (kind == RowKind::Item) {
                line(QString(40, QLatin1Char('-')));
                line(trimmedCols(row, 56, 63) + QStringLiteral(" ONLY ") + cols(row, 1, 16));
                line(trimmedCols(row, 18, 47) + QLatin1Char(' ') + trimmedCols(row, 49, 54));
            } else if (kind == RowKind::Note) {
                line(wide ? row : trimBlanks(row).left(40));
            }
        }
    };
    if (d.mode == 1) {
        line(QStringLiteral("PACKING SLIP"));
        if (!d.phone.isEmpty())
            line(QStringLiteral("DELIVERY PHONE - ") + d.phone);
        line(QString(65, QLatin1Char('-')));
        items(true);
        body += kCrLf;
        line(QStringLiteral("Received By: __________________________________________"));
        return body;
    }
    body += kCrLf;
    line(C(QStringLiteral("DELIVERY SLIP"), 40));
    body += kCrLf;
    line(C(d.date + QStringLiteral("   ") + d.time, 40));
    line(C(QStringLiteral("SALE #") + d.location + QLatin1Char('-') + d.saleNumber +
               QStringLiteral("     PER-") + d.staff,
           40));
    if (d.clientOnSale && !d.customerNumber.isEmpty())
        line(C(QStringLiteral("CUSTOMER NUMBER ") + d.customerNumber, 40));
    if (d.clientOnSale)
        line(QString(40, QLatin1Char('-')));
    // The shipping address goes first, and the billing address stands in only when there is none.
    // Neither is printed unless the sale has a client, while the phone number below depends only
    // on being filled in.
    if (d.clientOnSale && !d.shipTo.isEmpty()) {
        body += kCrLf;
        line(d.shipTo.toUpper());
    } else if (d.clientOnSale && !d.billTo.isEmpty()) {
        body += kCrLf;
        line(d.billTo.toUpper());
    }
    if (!d.phone.isEmpty())
        line(QStringLiteral("TEL ") + d.phone);
    body += kCrLf;
    items(false);
    body += kCrLf;
    line(QStringLiteral("Received By:__________________________"));
    body += kCrLf.repeated(7);
    return body;
}
