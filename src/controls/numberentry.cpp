// Number entry of the edit field (numbers typed from the right through the
// picture, sign keys, Backspace and Delete that keep the picture, paste by
// typing), the picture formatting of numbers and the field's formatted text.
#include "controls/numberentry.h"

#include "common/text.h"
#include "controls/rightsle.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace
{

bool isDigitPosition(QChar c)
{
    return c == u'9' || c == u'#';
}

bool isTemplateChar(QChar c)
{
    return QStringLiteral("ANX9!YL#").contains(c);
}

bool readsZero(const QString &text)
{
    return readNumberText(text) == 0;
}

} // namespace

QString formatNumberPicture(double value, const QString &picture)
{
    if (splitPicture(picture).templ.isEmpty())
        return QString::number(value, 'g', 15);
    return formatByPicture(QVariant(value), picture);
}

QString formatNumberSpec(double value, const FIELDSPEC &spec)
{
    if (!spec.picture.isEmpty())
        return formatNumberPicture(value, spec.picture);
    const QString text = QString::number(ROUND(value, spec.decimals), 'f', spec.decimals);
    if (spec.length > 0 && text.size() > spec.length)
        return QString(spec.length, u'*');
    return text.rightJustified(spec.length);
}

double readNumberText(const QString &text)
{
    QString number;
    bool negative = false;
    bool point = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            number += c;
        } else if (c == decimalSeparator() && !point) {
            number += u'.';
            point = true;
        } else if (c == u'-' || c == u'(') {
            negative = true;
        }
    }
    const double v = number.toDouble();
    return negative ? -v : v;
}

QChar pictureTypeOf(const QString &picture)
{
    const PictureParts parts = splitPicture(picture);
    if (parts.functions.contains(u'D'))
        return u'D';
    if (parts.functions.contains(u'L'))
        return u'L';
    if (parts.templ.isEmpty())
        return u'C';
    bool digit = false;
    for (const QChar c : parts.templ) {
        if (isDigitPosition(c))
            digit = true;
        else if (!QStringLiteral(".,$*- ").contains(c))
            return (c == u'Y' || c == u'L') && parts.templ.size() == 1 ? QChar(u'L') : QChar(u'C');
    }
    return digit ? u'N' : u'C';
}

// --- formatted text ---

RIGHTSLEFORMATTEDSTRING::RIGHTSLEFORMATTEDSTRING(RIGHTSLE *owner, const QString &picture,
                                                 QChar type, int overwriteMode,
                                                 const QString &defaultTemplate, int scrollMode)
    : owner_(owner), type_(type.isNull() ? pictureTypeOf(picture) : type.toUpper()),
      mode_(overwriteMode), scrollMode_(scrollMode)
{
    setPicture(picture);
    if (templ_.isEmpty())
        templ_ = defaultTemplate;
}

void RIGHTSLEFORMATTEDSTRING::setPicture(const QString &picture)
{
    picture_ = picture;
    const PictureParts parts = splitPicture(picture);
    functions_ = parts.functions;
    templ_ = parts.templ;
}

bool RIGHTSLEFORMATTEDSTRING::isEditPosition(int position) const
{
    if (position < 1 || position > templ_.size())
        return false;
    return isTemplateChar(templ_.at(position - 1));
}

int RIGHTSLEFORMATTEDSTRING::lastEditPositionBefore(int position) const
{
    for (int p = std::min<int>(position, int(templ_.size())); p >= 1; --p)
        if (isEditPosition(p))
            return p;
    return 0;
}

void RIGHTSLEFORMATTEDSTRING::deleteChar(QString &text, int position, bool rightAlign) const
{
    if (!isEditPosition(position) || position > text.size())
        return;
    if (rightAlign) {
        int p = position;
        for (int q = position - 1; q >= 1; --q) {
            if (!isEditPosition(q))
                continue;
            text[p - 1] = text.at(q - 1);
            p = q;
        }
        text[p - 1] = u' ';
    } else {
        int p = position;
        for (int q = position + 1; q <= text.size(); ++q) {
            if (!isEditPosition(q))
                continue;
            text[p - 1] = text.at(q - 1);
            p = q;
        }
        text[p - 1] = u' ';
    }
}

void RIGHTSLEFORMATTEDSTRING::DELETESELECTION(int start, int end)
{
    end = end > start ? end - 1 : start;
    selStart_ = start;
    selEnd_ = end;
    QString text = owner_ ? owner_->text() : QString();
    if (text.size() < templ_.size())
        text = text.leftJustified(templ_.size());
    const int sep = int(text.indexOf(decimalSeparator())) + 1; // 1-based, 0 none
    if (type_ == u'N' && sep > start && sep < end) {
        DELETESELECTION(start, sep);
        DELETESELECTION(sep + 1, end + 1);
        return;
    }
    const bool rightAligned = type_ == u'N' && sep > end;
    int count = 0;
    for (int p = start; p <= end; ++p)
        if (isEditPosition(p))
            ++count;
    if (rightAligned) {
        text.replace(u'-', u' ');
        for (int i = 0; i < count; ++i) {
            deleteChar(text, selEnd_, true);
            ++selStart_;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            int p = selStart_;
            while (p <= selEnd_ && !isEditPosition(p))
                ++p;
            deleteChar(text, p, false);
            --selEnd_;
        }
    }
    if (owner_) {
        owner_->setText(text);
        if (rightAligned || mode_ == 2)
            owner_->setCursorPosition(std::max(0, lastEditPositionBefore(end + 1)));
    }
    selStart_ = 0;
    selEnd_ = 0;
}

QString RIGHTSLEFORMATTEDSTRING::EMPTYVALUE()
{
    // The currency symbol goes in once, where the user's locale puts it; the
    // placed picture keeps its "$" (or another symbol) as a literal.
    if (picture_.contains(u'$') && owner_ && !functions_.contains(u'R')) {
        const QString templ = picture_.mid(picture_.lastIndexOf(u'$') + 1).mid(1);
        const QString symbol = owner_->CURRENCYSYMBOL();
        if (!symbol.isEmpty()) {
            QString placed = QStringLiteral("@R ");
            switch (owner_->CURRENCYPOSITION()) {
            case 0:
                placed += symbol + templ;
                break;
            case 2:
                placed += symbol + u' ' + templ;
                break;
            case 1:
                placed += templ + symbol;
                break;
            case 3:
                placed += templ + u' ' + symbol;
                break;
            default:
                placed += templ;
                break;
            }
            setPicture(placed);
            if (owner_->fieldSpec()) {
                ::FIELDSPEC spec = *owner_->fieldSpec();
                spec.picture = placed;
                owner_->UPDATEFIELDSPEC(spec);
            }
        }
    }
    QString empty;
    for (const QChar c : templ_) {
        if (isTemplateChar(c))
            empty += u' ';
        else if (type_ == u'N' && c == u'.')
            empty += decimalSeparator();
        else if (type_ == u'N' && c == u',')
            empty += thousandsSeparator();
        else
            empty += c;
    }
    return empty;
}

// --- the number half of RIGHTSLE ---

QString RIGHTSLE::CURRENCYSYMBOL()
{
    const QLocale locale;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol).left(128);
    currencySymbol_ = symbol;
    CIGNORECHARS += symbol;
    int position = 0;
    if (!symbol.isEmpty()) {
        const QString sample = locale.toCurrencyString(1.0);
        const qsizetype at = sample.indexOf(symbol);
        const bool before = at == 0 || (at > 0 && !sample.left(at).contains(u'1'));
        if (before) {
            const QChar next =
                at + symbol.size() < sample.size() ? sample.at(at + symbol.size()) : QChar();
            position = next.isSpace() ? 2 : 0;
        } else {
            const QChar prev = at > 0 ? sample.at(at - 1) : QChar();
            position = prev.isSpace() ? 3 : 1;
        }
    }
    currencyPosition_ = position;
    return symbol;
}

QString RIGHTSLE::SETFIELD(const QString &text, int multiplier)
{
    double value;
    if (text.contains(thousandsSeparator()) || !text.contains(u':')) {
        QString kept;
        for (const QChar c : text)
            if (!CIGNORECHARS.contains(c))
                kept += c;
        value = readNumberText(kept) * multiplier;
    } else {
        QString kept = text;
        kept.remove(u':');
        value = readNumberText(kept);
    }
    const QString result =
        fieldSpec_ ? formatNumberSpec(value, *fieldSpec_) : formatNumberPicture(value, picture());
    if (LNEGATIVEPENDING && !text.contains(u':') && value != 0)
        LNEGATIVEPENDING = false;
    return result;
}

bool RIGHTSLE::RSLEPASTE()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString pasted = clipboard->text();
    if (pasted.isEmpty())
        return false;
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int finish = start + int(selectedText().length());
        QMetaObject::invokeMethod(
            this, [this, start, finish] { SELECTION(start, finish); }, Qt::QueuedConnection);
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    }
    for (const QChar c : pasted) {
        if (CIGNORECHARS.contains(c))
            continue;
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : 0;
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
    }
    return true;
}

void RIGHTSLE::PROCESSNUM(const EditKey &key)
{
    const QChar dsep = decimalSeparator();
    const QChar tsep = thousandsSeparator();
    const QString before = text();
    QString t = before;
    const int code = key.code;
    const bool isNav =
        code == 35 || code == 36 || code == 37 || code == 39 || code == 13 || code == 9;
    const bool isDel = code == 8 || code == 46;
    const bool valueBeforeZero = readsZero(before);

    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int finish = hasSelectedText() ? start + int(selectedText().length()) : start;

    // Decimals: the description's, else the picture's after its last ".".
    const QString pic = picture();
    int decimals = 0;
    if (fieldSpec_)
        decimals = fieldSpec_->decimals;
    else if (pic.contains(u'.'))
        decimals = int(pic.size() - pic.lastIndexOf(u'.') - 1);
    if (decimals > 0 && !pic.isEmpty() && !pic.contains(u'.'))
        decimals = 0;
    const int len = LENGTH();

    // 1. The whole-text mark lasts only while the whole text is selected.
    if (LALLSELECTED && !(start == 0 && finish == t.size()))
        LALLSELECTED = false;

    // 2. Which part the caret is in.
    bool inDecimal = false;
    if (decimals > 0) {
        const int sepPos = int(t.indexOf(dsep)) + 1;
        if (sepPos > 0 && sepPos < start + 1)
            inDecimal = true;
        else if (sepPos > 0 && sepPos == start + 1 && finish > start + 1) {
            ++start;
            inDecimal = true;
        }
    }

    // 3. Overwrite: a typed digit replaces the next character. Other keys
    // (signs, letters the field ignores) leave the number's digits alone.
    bool overwriting = false;
    if (!insertOn_ && (OVERWRITE == 1 || OVERWRITE == 2) && start == finish && !isNav && !isDel &&
        start < t.size() && key.isChar && QChar(code).isDigit()) {
        finish = start + 1;
        if (t.at(start) == tsep && start + 2 <= t.size())
            finish = start + 2;
        overwriting = true;
    }

    // 4. Removing a selection.
    int caret = start;
    bool usedUp = false;
    bool removed = false;
    bool typedAfterRemoval = false;
    // Overwriting in the integer part: how many characters of the integer
    // part follow the replaced one, so the caret can end just after the new
    // digit once the number is right-aligned again; -1 otherwise.
    int overwriteTail = -1;
    if (start != finish && !LALLSELECTED && !isNav) {
        const int sepIdx = int(t.indexOf(dsep));
        if (start == 0 && finish == t.size()) {
            LALLSELECTED = true;
            inDecimal = false;
        } else {
            if (sepIdx >= 0 && sepIdx < finish) {
                QString ip = t.left(sepIdx);
                QString dp = t.mid(sepIdx + 1);
                if (start < sepIdx)
                    ip.remove(start, std::min(finish, sepIdx) - start);
                const int ds = std::max(start - (sepIdx + 1), 0);
                const int de = finish - (sepIdx + 1);
                if (de > ds)
                    dp.remove(ds, de - ds);
                t = SETFIELD(ip + dsep + dp, 1);
                if (!inDecimal)
                    caret = int(t.indexOf(dsep));
                else if (overwriting)
                    caret = start; // the digit goes where the removed one was
                else
                    caret = isDel ? start : start + 1;
            } else {
                if (overwriting) {
                    const int intEnd = sepIdx >= 0 ? sepIdx : int(t.size());
                    overwriteTail = intEnd - finish;
                    caret = start; // the digit goes where the removed one was
                } else {
                    caret = finish;
                }
                t.remove(start, finish - start);
            }
            removed = true;
            if (isDel)
                usedUp = true;
            else if (key.isChar)
                typedAfterRemoval = true;
        }
    }

    // 5. A currency symbol in the text counts as a blank.
    if (!currencySymbol_.isEmpty() && t.contains(currencySymbol_))
        t.replace(currencySymbol_, QStringLiteral(" "));

    // 6. Navigation out of a selection ends at its start or end.
    if (isNav && (LALLSELECTED || start != finish)) {
        LALLSELECTED = false;
        if (!key.isChar && code == 37)
            showText(before, start + 1);
        else if (!key.isChar && code == 39)
            showText(before, finish - 1);
        return;
    }

    // 7. Integer and decimal parts.
    auto split = [&](const QString &text, QString &ip, QString &dp) {
        const qsizetype sepIdx = text.indexOf(dsep);
        if (decimals > 0) {
            if (sepIdx < 0 || text.isEmpty()) {
                ip = QStringLiteral("0");
                dp = QStringLiteral("0");
            } else {
                ip = text.left(sepIdx);
                dp = text.mid(sepIdx + 1);
            }
        } else {
            ip = text;
            dp.clear();
        }
    };
    QString ip, dp;
    split(t, ip, dp);
    const QString zeros(decimals, u'0');
    auto joined = [&](const QString &i, const QString &d) {
        return decimals > 0 ? i + dsep + d : i;
    };
    bool caretToSep = false;
    bool caretAfterSep = false;
    bool done = false;
    const bool isDecimalKey = key.isChar && (code == '.' || code == ',');

    // 8. Whole-number replacement.
    if (LALLSELECTED) {
        if (isDecimalKey && inDecimal) {
            setModified(true);
            valueChanged_ = true;
            return;
        }
        if (isDecimalKey) {
            t = SETFIELD(joined(QStringLiteral("0"), zeros), 1);
            caretAfterSep = true;
            inDecimal = true;
        } else if (key.isChar && code == '-') {
            LNEGATIVEPENDING = true;
            t = SETFIELD(joined(QStringLiteral("0"), zeros), 1);
            caretToSep = true;
        } else {
            const QString i =
                key.isChar && QChar(code).isDigit() ? QString(QChar(code)) : QStringLiteral("0");
            t = SETFIELD(joined(i, zeros), 1);
            caretToSep = true;
        }
        LALLSELECTED = false;
        done = true;
    }

    // 9. Backspace and Delete.
    if (!done && !key.isChar && isDel && !usedUp) {
        if (inDecimal && decimals > 0) {
            const int off = caret - int(ip.size());
            if (code == 8) {
                const int idx = std::max(off - 2, 0);
                if (idx < dp.size())
                    dp.remove(idx, 1);
                --caret;
            } else if (off - 1 >= 0 && off - 1 < dp.size()) {
                dp.remove(off - 1, 1);
            }
        } else if (code == 46) {
            if (caret < ip.size()) {
                ip.remove(caret, 1);
                ++caret;
            }
        } else if (caret >= 1 && caret <= ip.size()) {
            const bool separator = ip.at(caret - 1) == tsep;
            ip.remove(caret - 1, 1);
            if (separator && caret >= 2)
                ip.remove(caret - 2, 1);
        }
        t = isTimeField() ? SETFIELD(ip, 1) : SETFIELD(joined(ip, dp), 1);
        QString rest = t;
        rest.remove(u'-');
        if (readsZero(rest))
            caretToSep = true;
        done = true;
    }

    // 10. End and Home decide the part the caret counts in.
    if (!done && (code == 35 || code == 36)) {
        if (code == 35 && decimals > 0)
            inDecimal = true;
        else if (code == 36 && !key.shift)
            inDecimal = false;
        if (!key.isChar)
            done = true;
    }
    if (!done && !key.isChar)
        done = true; // Left, Right: the ordinary handling moves the caret

    if (!done) {
        const QChar c(code);
        if (c == u'-') {
            // 11. Minus.
            if (t.contains(u'-'))
                return;
            if (readsZero(ip) && readsZero(dp)) {
                LNEGATIVEPENDING = true;
            } else if (trimLeadingBlanks(joined(ip, dp)).size() >= len) {
                INVALIDACTION();
                return;
            } else {
                t = SETFIELD(joined(ip, dp), -1);
            }
        } else if (c == u'+') {
            // 12. Plus.
            if (t.contains(u'-'))
                t = SETFIELD(joined(ip, dp), -1);
        } else if (isDecimalKey) {
            // 13. The decimal key jumps into the decimals.
            if (decimals > 0 && !inDecimal) {
                caretAfterSep = true;
                inDecimal = true;
            }
            setModified(true);
            valueChanged_ = true;
        } else if (c.isDigit() && inDecimal && decimals > 0) {
            // 14. A digit in the decimals.
            const int off = caret - int(ip.size());
            dp.insert(std::clamp(off - 1, 0, int(dp.size())), c);
            dp = dp.left(decimals);
            t = SETFIELD(joined(ip, dp), LNEGATIVEPENDING ? -1 : 1);
            if (!removed || overwriting)
                ++caret;
        } else if (c.isDigit()) {
            // 15. A digit in the integer part.
            if (caret > 0 && caret <= ip.size() && ip.at(caret - 1) == u' ') {
                while (caret < ip.size() &&
                       (ip.at(caret) == u' ' || ip.at(caret) == u'-' || ip.at(caret) == u':'))
                    ++caret;
            }
            const int stripped = int(trimLeadingBlanks(joined(ip, dp)).size());
            QString next;
            bool inserted = false; // the digit went in at the caret
            if (decimals > 0) {
                if (stripped >= len && !readsZero(ip)) {
                    INVALIDACTION();
                    return;
                }
                if (readsZero(ip) && !(removed && !valueBeforeZero)) {
                    ip = QString(c);
                    caretToSep = true;
                } else {
                    ip.insert(std::clamp(caret, 0, int(ip.size())), c);
                    inserted = true;
                }
                next = joined(ip, dp.left(decimals)).right(len);
            } else if (isTimeField()) {
                if (stripped < len) {
                    ip.insert(std::clamp(caret, 0, int(ip.size())), c);
                    inserted = true;
                }
                next = ip.right(len);
            } else {
                if (stripped >= len && !readsZero(ip)) {
                    INVALIDACTION();
                    return;
                }
                if (readsZero(ip) && valueBeforeZero) {
                    ip = QString(c);
                    caret = len;
                } else {
                    ip.insert(std::clamp(caret, 0, int(ip.size())), c);
                    inserted = true;
                }
                next = ip.right(len);
            }
            t = SETFIELD(next, LNEGATIVEPENDING ? -1 : 1);
            if (inserted && overwriteTail >= 0) {
                const int sep = decimals > 0 ? int(t.indexOf(dsep)) : -1;
                caret = std::max(0, (sep >= 0 ? sep : int(t.size())) - overwriteTail);
            }
        }
        // 16. Any other character changes nothing.
    }

    const int sepIdx = int(t.indexOf(dsep));
    if (caretToSep)
        caret = decimals > 0 && sepIdx >= 0 ? sepIdx : int(t.size());
    if (caretAfterSep && sepIdx >= 0)
        caret = sepIdx + 1;

    // 17. The caret stays in the integer part until it is moved out.
    if (!inDecimal && decimals > 0 && sepIdx >= 0 && caret >= sepIdx && !typedAfterRemoval)
        caret = sepIdx;

    // 18. A number the picture cannot show is refused.
    if (t.contains(u'*')) {
        INVALIDACTION();
        return;
    }

    // 19. The new text, re-formatted.
    const QString shown = SETFIELD(t, 1);
    showText(shown, caret);
    setModified(true);
    valueChanged_ = true;
}
