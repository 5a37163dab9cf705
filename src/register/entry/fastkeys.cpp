// The fast keys' texts and the layout rules of their windows.
#include "register/entry/fastkeys.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "tables/fastkeystable.h"
#include "tables/saleline.h"

namespace
{

QString fitted(const QString &text, int width)
{
    // Exactly `width` characters: longer text is cut, shorter text filled with blanks. The column
    // positions in the lines below rest on this.
    return text.left(width).leftJustified(width, u' ');
}

bool fits(double value, int width)
{
    // Relies on fixedNumber answering a number too wide for its columns with a text that starts
    // with an asterisk.
    return !fixedNumber(value, width).startsWith(u'*');
}

// The caption broken into lines no wider than `width` at `metrics`.
QStringList wrapLines(const QString &caption, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    QString line;
    const auto flush = [&] {
        if (!line.isEmpty())
            lines << line;
        line.clear();
    };
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(joined) <= width) {
            line = joined;
            continue;
        }
        flush();
        // A word wider than the button is broken where it must be.
        QString rest = word;
        // With room for 4 equally wide characters, "Sandwiches" gives "Sand" and "wich", and "es"
        // starts a line that the next word may join. Each turn takes at least one character, so
        // the loop ends even when a single one is too wide.
        while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
            qsizetype take = rest.size() - 1;
            while (take > 1 && metrics.horizontalAdvance(rest.left(take)) > width)
                --take;
            lines << rest.left(take);
            rest = rest.mid(take);
        }
        line = rest;
    }
    flush();
    return lines;
}

} // namespace

QString fastKeyTaxCode(const QStringList &row)
{
    const bool tax1 = fastKeySwitchOn(row.value(kKeyTax1));
    const bool tax2 = fastKeySwitchOn(row.value(kKeyTax2));
    if (tax1 && tax2)
        return QStringLiteral("TB");
    if (tax1)
        return QStringLiteral("T1");
    if (tax2)
        return QStringLiteral("T2");
    // Two blanks and not an empty text, so that the code keeps its two columns.
    return QStringLiteral("  ");
}

bool fastKeyQuantityFits(double quantity)
{
    return fits(quantity, 6);
}

bool fastKeyAmountsFit(double quantity, double unitPrice)
{
    // The sale row holds the price in eight columns and the total in nine,
    // fewer than the list's nine and twelve; its readers take each number
    // from its own columns.
    return fastKeyQuantityFits(quantity) && fits(std::fabs(unitPrice), 8) &&
           fits(ROUND(unitPrice * quantity, 2), 9);
}

QString FASTKEYLINE(const QString &name, double quantity, double unitPrice, const QString &taxCode,
                    const QString &stockCode)
{
    // Counted from 0, the name starts at 0, the quantity at 24, the price at 31, the tax code at
    // 40, the total at 42 and the stock code at 64. fastKeySaleRow cuts the line at these places,
    // so both must change together. The price is printed without its sign; the total keeps it.
    QString line = fitted(name, 24);
    line += fixedNumber(quantity, 6);
    line += u' ';
    line += fixedNumber(std::fabs(unitPrice), 9);
    line += fitted(taxCode, 2);
    line += fixedNumber(unitPrice * quantity, 12);
    line += QString(10, u' ');
    line += trimBlanks(stockCode);
    return line;
}

QString fastKeyPoleText(const QString &name, double quantity, double unitPrice)
{
    const QString amount =
        quantity == std::floor(quantity) ? QString::number(qint64(quantity)) : moneyText(quantity);
    return QString(QChar(31)) + QChar(20) + name.left(19) + QStringLiteral("\r\n") + amount +
           QStringLiteral(" @ ") + moneyText(unitPrice);
}

QString fastKeySaleRow(const QString &fastKeyLine)
{
    // Padding lets each cut find its columns in a short line. The code is cut from 55, within the
    // blanks before it, then trimmed. The row comes to 17 + 24 + 14 + 8 + 9 + 2 + 10 = 84 columns;
    // rightJustified does not shorten a longer amount, which would push the rest along.
    const QString line = fastKeyLine.leftJustified(81, u' ');
    QString row = fitted(trimBlanks(line.mid(55, 26)), 17);
    row += line.mid(0, 24);
    row += QString(14, u' ');
    row += fixedNumber(VAL(line.mid(24, 6)), 8);
    row += trimBlanks(line.mid(31, 9)).rightJustified(9, u' ');
    row += line.mid(40, 2);
    row += trimBlanks(line.mid(42, 12)).rightJustified(10, u' ');
    return row;
}

QString fastKeySaleRows(const QString &itemList)
{
    QStringList rows;
    for (const QString &line : itemList.split(QStringLiteral("\r\n"))) {
        // The empty piece after a closing CR LF gives no row.
        if (!trimBlanks(line).isEmpty())
            rows << fastKeySaleRow(line);
    }
    return rows.join(QStringLiteral("\r\n"));
}

QString fastKeyListLine(const QStringList &row)
{
    const auto yesNo = [&row](int element) {
        return fastKeySwitchOn(row.value(element)) ? QStringLiteral("Y") : QStringLiteral("N");
    };
    const QString code = trimBlanks(row.value(kKeyCode));
    QString line = fitted(row.value(kKeyNumber), 3);
    line += QString(4, u' ');
    line += fitted(row.value(kKeyName), 27);
    line += fitted(code.isEmpty() ? QStringLiteral("None") : code, 18);
    line += yesNo(kKeyCredit);
    line += QString(6, u' ');
    line += yesNo(kKeyTax1);
    line += QString(6, u' ');
    line += yesNo(kKeyTax2);
    line += QString(3, u' ');
    const QString price = row.value(kKeyPrice);
    if (price.isEmpty()) {
        line += QStringLiteral("   0.00");
    } else {
        // A price of 5 characters gets (10 - 5) / 2 = 2 blanks before it and is filled up to 10;
        // one longer than 10 gets none and runs on.
        const qsizetype left = std::max<qsizetype>(0, (10 - price.size()) / 2);
        line += (QString(left, u' ') + price).leftJustified(10, u' ');
    }
    return line;
}

void setWrappedCaption(QPushButton *button, const QString &caption)
{
    button->setProperty("caption", caption);
    // The button's own margins and frame take a few pixels on each side.
    const double width = button->width() - 8;
    const double height = button->height() - 4;
    // Sizing starts from the font kept at the first call, not from the last shrunken one, so a
    // short caption after a long one grows back.
    QFont font = button->font();
    if (button->property("baseFont").isValid())
        font = button->property("baseFont").value<QFont>();
    else
        button->setProperty("baseFont", font);
    QStringList lines;
    for (;;) {
        const QFontMetricsF metrics(font);
        lines = wrapLines(caption, metrics, width);
        // Three lines of 14 pixels need 42, but a button 40 high offers 36, so the font drops half
        // a point and the caption is wrapped afresh. At 6 points or below it stops, fitting or
        // not.
        if (lines.size() * metrics.lineSpacing() <= height || font.pointSizeF() <= 6)
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    button->setFont(font);
    QString shown = lines.join(u'\n');
    // A single ampersand would be taken as a shortcut mark and not shown.
    shown.replace(u'&', QStringLiteral("&&"));
    button->setText(shown);
}
