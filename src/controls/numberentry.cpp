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
#include <optional>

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
            owner_->placeCurrencyPicture(placed);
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

// --- number entry ---

NumberKey numberKeyOfKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        return NumberKey::Backspace;
    case Qt::Key_Delete:
        return NumberKey::Delete;
    case Qt::Key_Home:
        return NumberKey::Home;
    case Qt::Key_End:
        return NumberKey::End;
    case Qt::Key_Left:
        return NumberKey::Left;
    case Qt::Key_Right:
        return NumberKey::Right;
    default:
        return NumberKey::None;
    }
}

NumberKey numberKeyOfCharacter(QChar c)
{
    switch (c.unicode()) {
    case 8:
        return NumberKey::Backspace;
    case 9:
        return NumberKey::Tab;
    case 13:
        return NumberKey::Enter;
    case '#':
        return NumberKey::End;
    case '$':
        return NumberKey::Home;
    case '%':
        return NumberKey::Left;
    case '\'':
        return NumberKey::Right;
    case '.':
        return NumberKey::Delete;
    default:
        return NumberKey::None;
    }
}

QString reformatNumberText(const QString &text, int multiplier, const NumberEntryField &field,
                           bool &negativePending)
{
    double value;
    if (text.contains(thousandsSeparator()) || !text.contains(u':')) {
        QString kept;
        for (const QChar c : text)
            if (!field.ignoreChars.contains(c))
                kept += c;
        value = readNumberText(kept) * multiplier;
    } else {
        QString kept = text;
        kept.remove(u':');
        value = readNumberText(kept);
    }
    const QString result = field.spec ? formatNumberSpec(value, *field.spec)
                                      : formatNumberPicture(value, field.picture);
    if (negativePending && !text.contains(u':') && value != 0)
        negativePending = false;
    return result;
}

namespace
{

// One key on its way through the number entry: the field, the text being
// rebuilt, the caret and the marks. Each step reads and updates this state
// in the order the steps run (run()).
class NumberKeyRun
{
  public:
    NumberKeyRun(const NumberEntryField &field, const NumberEntryState &state, const EditKey &key);
    NumberEntryResult run();

  private:
    bool isNav() const
    {
        return k_ == NumberKey::End || k_ == NumberKey::Home || k_ == NumberKey::Left ||
               k_ == NumberKey::Right || k_ == NumberKey::Enter || k_ == NumberKey::Tab;
    }
    bool isDel() const { return k_ == NumberKey::Backspace || k_ == NumberKey::Delete; }
    QString reformat(const QString &text, int multiplier)
    {
        return reformatNumberText(text, multiplier, field_, negativePending_);
    }
    QString joined(const QString &i, const QString &d) const
    {
        return decimals_ > 0 ? i + dsep_ + d : i;
    }

    void findCaretPart();
    void widenForOverwrite();
    void removeSelection();
    std::optional<NumberEntryResult> leaveSelection();
    void splitParts();
    std::optional<NumberEntryResult> replaceWholeNumber();
    void deleteDigit();
    void homeOrEnd();
    std::optional<NumberEntryResult> typeCharacter();
    std::optional<NumberEntryResult> typeIntegerDigit();
    NumberEntryResult finish();

    NumberEntryResult unchanged(bool beep, bool modified) const;
    NumberEntryResult shown(const QString &text, int caret, bool modified) const;

    const NumberEntryField &field_;
    const EditKey &key_;
    const NumberKey k_;
    const QChar dsep_ = decimalSeparator();
    const QChar tsep_ = thousandsSeparator();
    const QString before_; // the text before the key
    const int startBefore_;
    const bool valueBeforeZero_;
    const int len_;
    int decimals_ = 0;
    QChar c_; // the typed character (null for a key-down)

    QString t_;       // the text being rebuilt
    QString ip_, dp_; // its integer and decimal parts
    int start_, finish_;
    int caret_ = 0;
    bool allSelected_;
    bool negativePending_;
    bool inDecimal_ = false; // the caret counts as in the decimal part
    bool overwriting_ = false;
    bool usedUp_ = false;            // Backspace or Delete used up by removing a selection
    bool removed_ = false;           // a selection was removed
    bool typedAfterRemoval_ = false; // a typed character follows a removed selection
    // Overwriting in the integer part: how many characters of the integer
    // part follow the replaced one, so the caret can end just after the new
    // digit once the number is right-aligned again; -1 otherwise.
    int overwriteTail_ = -1;
    bool caretToSep_ = false;
    bool caretAfterSep_ = false;
    bool decimalKeyMarks_ = false; // the decimal key marks the field changed
};

NumberKeyRun::NumberKeyRun(const NumberEntryField &field, const NumberEntryState &state,
                           const EditKey &key)
    : field_(field), key_(key), k_(key.key), before_(state.text), startBefore_(state.start),
      valueBeforeZero_(readsZero(state.text)), len_(field.length), t_(state.text),
      start_(state.start), finish_(state.finish), allSelected_(state.allSelected),
      negativePending_(state.negativePending)
{
    // Decimals: the description's, else the picture's after its last ".".
    const QString &pic = field.picture;
    if (field.spec)
        decimals_ = field.spec->decimals;
    else if (pic.contains(u'.'))
        decimals_ = int(pic.size() - pic.lastIndexOf(u'.') - 1);
    if (decimals_ > 0 && !pic.isEmpty() && !pic.contains(u'.'))
        decimals_ = 0;
    if (key.isChar)
        c_ = key.character;
}

NumberEntryResult NumberKeyRun::unchanged(bool beep, bool modified) const
{
    NumberEntryResult result;
    result.text = before_;
    result.caret = startBefore_;
    result.beep = beep;
    result.modified = modified;
    result.allSelected = allSelected_;
    result.negativePending = negativePending_;
    return result;
}

NumberEntryResult NumberKeyRun::shown(const QString &text, int caret, bool modified) const
{
    NumberEntryResult result;
    result.show = true;
    result.text = text;
    result.caret = std::clamp(caret, 0, int(text.size()));
    result.modified = modified;
    result.allSelected = allSelected_;
    result.negativePending = negativePending_;
    return result;
}

NumberEntryResult NumberKeyRun::run()
{
    // The whole-text mark lasts only while the whole text is selected.
    if (allSelected_ && !(start_ == 0 && finish_ == t_.size()))
        allSelected_ = false;
    findCaretPart();
    widenForOverwrite();
    removeSelection();
    // A currency symbol in the text counts as a blank.
    if (!field_.currencySymbol.isEmpty() && t_.contains(field_.currencySymbol))
        t_.replace(field_.currencySymbol, QStringLiteral(" "));
    if (auto left = leaveSelection())
        return *left;
    splitParts();
    if (allSelected_) {
        if (auto replaced = replaceWholeNumber())
            return *replaced;
        return finish();
    }
    if (!key_.isChar) {
        // Left and Right change nothing here: the ordinary handling of the
        // key moves the caret afterwards.
        if (isDel() && !usedUp_)
            deleteDigit();
        else
            homeOrEnd();
        return finish();
    }
    homeOrEnd(); // a typed "#" or "$" counts as End or Home
    if (auto typed = typeCharacter())
        return *typed;
    return finish();
}

// Which part the caret is in.
void NumberKeyRun::findCaretPart()
{
    if (decimals_ <= 0)
        return;
    const int sepPos = int(t_.indexOf(dsep_)) + 1;
    if (sepPos > 0 && sepPos < start_ + 1) {
        inDecimal_ = true;
    } else if (sepPos > 0 && sepPos == start_ + 1 && finish_ > start_ + 1) {
        ++start_;
        inDecimal_ = true;
    }
}

// Overwrite: a typed digit replaces the next character (the next two over a
// thousands separator). Other keys (signs, letters the field ignores) leave
// the number's digits alone.
void NumberKeyRun::widenForOverwrite()
{
    if (field_.overwrite && start_ == finish_ && !isNav() && !isDel() && start_ < t_.size() &&
        key_.isChar && c_.isDigit()) {
        finish_ = start_ + 1;
        if (t_.at(start_) == tsep_ && start_ + 2 <= t_.size())
            finish_ = start_ + 2;
        overwriting_ = true;
    }
}

// Removes a selection: the whole text only marks the number for
// replacement; a selection reaching into the decimals keeps the separator.
void NumberKeyRun::removeSelection()
{
    caret_ = start_;
    if (start_ == finish_ || allSelected_ || isNav())
        return;
    const int sepIdx = int(t_.indexOf(dsep_));
    if (start_ == 0 && finish_ == t_.size()) {
        allSelected_ = true;
        inDecimal_ = false;
        return;
    }
    if (sepIdx >= 0 && sepIdx < finish_) {
        QString ip = t_.left(sepIdx);
        QString dp = t_.mid(sepIdx + 1);
        if (start_ < sepIdx)
            ip.remove(start_, std::min(finish_, sepIdx) - start_);
        const int ds = std::max(start_ - (sepIdx + 1), 0);
        const int de = finish_ - (sepIdx + 1);
        if (de > ds)
            dp.remove(ds, de - ds);
        t_ = reformat(ip + dsep_ + dp, 1);
        if (!inDecimal_)
            caret_ = int(t_.indexOf(dsep_));
        else if (overwriting_)
            caret_ = start_; // the digit goes where the removed one was
        else
            caret_ = isDel() ? start_ : start_ + 1;
    } else {
        if (overwriting_) {
            const int intEnd = sepIdx >= 0 ? sepIdx : int(t_.size());
            overwriteTail_ = intEnd - finish_;
            caret_ = start_; // the digit goes where the removed one was
        } else {
            caret_ = finish_;
        }
        t_.remove(start_, finish_ - start_);
    }
    removed_ = true;
    if (isDel())
        usedUp_ = true;
    else if (key_.isChar)
        typedAfterRemoval_ = true;
}

// Navigation out of a selection ends at its start or end: the caret goes
// one place inside, and the ordinary handling of the key moves it out.
std::optional<NumberEntryResult> NumberKeyRun::leaveSelection()
{
    if (!isNav() || !(allSelected_ || start_ != finish_))
        return std::nullopt;
    allSelected_ = false;
    if (!key_.isChar && k_ == NumberKey::Left)
        return shown(before_, start_ + 1, false);
    if (!key_.isChar && k_ == NumberKey::Right)
        return shown(before_, finish_ - 1, false);
    return unchanged(false, false);
}

// The integer and decimal parts: "0" and "0" for a field with decimals
// whose text has no separator.
void NumberKeyRun::splitParts()
{
    const qsizetype sepIdx = t_.indexOf(dsep_);
    if (decimals_ > 0) {
        if (sepIdx < 0 || t_.isEmpty()) {
            ip_ = QStringLiteral("0");
            dp_ = QStringLiteral("0");
        } else {
            ip_ = t_.left(sepIdx);
            dp_ = t_.mid(sepIdx + 1);
        }
    } else {
        ip_ = t_;
        dp_.clear();
    }
}

// The whole selected number is replaced: by a typed digit, by zero for the
// decimal key (the caret after the separator), minus or any other key.
std::optional<NumberEntryResult> NumberKeyRun::replaceWholeNumber()
{
    const QString zeros(decimals_, u'0');
    const bool decimalKey = key_.isChar && (c_ == u'.' || c_ == u',');
    if (decimalKey && inDecimal_)
        return unchanged(false, true);
    if (decimalKey) {
        t_ = reformat(joined(QStringLiteral("0"), zeros), 1);
        caretAfterSep_ = true;
        inDecimal_ = true;
    } else if (key_.isChar && c_ == u'-') {
        negativePending_ = true;
        t_ = reformat(joined(QStringLiteral("0"), zeros), 1);
        caretToSep_ = true;
    } else {
        const QString i = key_.isChar && c_.isDigit() ? QString(c_) : QStringLiteral("0");
        t_ = reformat(joined(i, zeros), 1);
        caretToSep_ = true;
    }
    allSelected_ = false;
    return std::nullopt;
}

// Backspace and Delete keys remove a digit without breaking the picture.
void NumberKeyRun::deleteDigit()
{
    if (inDecimal_ && decimals_ > 0) {
        const int off = caret_ - int(ip_.size());
        if (k_ == NumberKey::Backspace) {
            const int idx = std::max(off - 2, 0);
            if (idx < dp_.size())
                dp_.remove(idx, 1);
            --caret_;
        } else if (off - 1 >= 0 && off - 1 < dp_.size()) {
            dp_.remove(off - 1, 1);
        }
    } else if (k_ == NumberKey::Delete) {
        if (caret_ < ip_.size()) {
            ip_.remove(caret_, 1);
            ++caret_;
        }
    } else if (caret_ >= 1 && caret_ <= ip_.size()) {
        const bool separator = ip_.at(caret_ - 1) == tsep_;
        ip_.remove(caret_ - 1, 1);
        if (separator && caret_ >= 2)
            ip_.remove(caret_ - 2, 1);
    }
    t_ = field_.time ? reformat(ip_, 1) : reformat(joined(ip_, dp_), 1);
    QString rest = t_;
    rest.remove(u'-');
    if (readsZero(rest))
        caretToSep_ = true;
}

// End and Home decide the part the caret counts in.
void NumberKeyRun::homeOrEnd()
{
    if (k_ == NumberKey::End && decimals_ > 0)
        inDecimal_ = true;
    else if (k_ == NumberKey::Home && !key_.shift)
        inDecimal_ = false;
}

// A typed character: the signs, the decimal key and digits; any other
// character changes nothing.
std::optional<NumberEntryResult> NumberKeyRun::typeCharacter()
{
    if (c_ == u'-') {
        // Minus waits for the first digit on zero, else negates.
        if (t_.contains(u'-'))
            return unchanged(false, false);
        if (readsZero(ip_) && readsZero(dp_))
            negativePending_ = true;
        else if (trimLeadingBlanks(joined(ip_, dp_)).size() >= len_)
            return unchanged(true, false);
        else
            t_ = reformat(joined(ip_, dp_), -1);
    } else if (c_ == u'+') {
        // Plus makes a negative number positive.
        if (t_.contains(u'-'))
            t_ = reformat(joined(ip_, dp_), -1);
    } else if (c_ == u'.' || c_ == u',') {
        // The decimal key jumps into the decimals; nothing is inserted, and
        // the field counts as changed even when nothing else happens.
        if (decimals_ > 0 && !inDecimal_) {
            caretAfterSep_ = true;
            inDecimal_ = true;
        }
        decimalKeyMarks_ = true;
    } else if (c_.isDigit() && inDecimal_ && decimals_ > 0) {
        // A digit in the decimals; the last decimal drops off.
        const int off = caret_ - int(ip_.size());
        dp_.insert(std::clamp(off - 1, 0, int(dp_.size())), c_);
        dp_ = dp_.left(decimals_);
        t_ = reformat(joined(ip_, dp_), negativePending_ ? -1 : 1);
        if (!removed_ || overwriting_)
            ++caret_;
    } else if (c_.isDigit()) {
        return typeIntegerDigit();
    }
    return std::nullopt;
}

// A digit in the integer part: it enters at the caret and the number stays
// right-aligned; a zero number is replaced by it.
std::optional<NumberEntryResult> NumberKeyRun::typeIntegerDigit()
{
    // The caret first skips the leading blanks of the right-aligned number.
    if (caret_ > 0 && caret_ <= ip_.size() && ip_.at(caret_ - 1) == u' ') {
        while (caret_ < ip_.size() &&
               (ip_.at(caret_) == u' ' || ip_.at(caret_) == u'-' || ip_.at(caret_) == u':'))
            ++caret_;
    }
    const int stripped = int(trimLeadingBlanks(joined(ip_, dp_)).size());
    QString next;
    bool inserted = false; // the digit went in at the caret
    if (decimals_ > 0) {
        if (stripped >= len_ && !readsZero(ip_))
            return unchanged(true, false);
        if (readsZero(ip_) && !(removed_ && !valueBeforeZero_)) {
            ip_ = QString(c_);
            caretToSep_ = true;
        } else {
            ip_.insert(std::clamp(caret_, 0, int(ip_.size())), c_);
            inserted = true;
        }
        next = joined(ip_, dp_.left(decimals_)).right(len_);
    } else if (field_.time) {
        if (stripped < len_) {
            ip_.insert(std::clamp(caret_, 0, int(ip_.size())), c_);
            inserted = true;
        }
        next = ip_.right(len_);
    } else {
        if (stripped >= len_ && !readsZero(ip_))
            return unchanged(true, false);
        if (readsZero(ip_) && valueBeforeZero_) {
            ip_ = QString(c_);
            caret_ = len_;
        } else {
            ip_.insert(std::clamp(caret_, 0, int(ip_.size())), c_);
            inserted = true;
        }
        next = ip_.right(len_);
    }
    t_ = reformat(next, negativePending_ ? -1 : 1);
    if (inserted && overwriteTail_ >= 0) {
        const int sep = decimals_ > 0 ? int(t_.indexOf(dsep_)) : -1;
        caret_ = std::max(0, (sep >= 0 ? sep : int(t_.size())) - overwriteTail_);
    }
    return std::nullopt;
}

// The caret's last place, then the new text formatted again; a number the
// picture cannot show is refused.
NumberEntryResult NumberKeyRun::finish()
{
    const int sepIdx = int(t_.indexOf(dsep_));
    if (caretToSep_)
        caret_ = decimals_ > 0 && sepIdx >= 0 ? sepIdx : int(t_.size());
    if (caretAfterSep_ && sepIdx >= 0)
        caret_ = sepIdx + 1;
    // The caret stays in the integer part until it is moved out.
    if (!inDecimal_ && decimals_ > 0 && sepIdx >= 0 && caret_ >= sepIdx && !typedAfterRemoval_)
        caret_ = sepIdx;
    if (t_.contains(u'*'))
        return unchanged(true, decimalKeyMarks_);
    const QString text = reformat(t_, 1);
    return shown(text, caret_, true);
}

} // namespace

NumberEntryResult enterNumberKey(const NumberEntryField &field, const NumberEntryState &state,
                                 const EditKey &key)
{
    return NumberKeyRun(field, state, key).run();
}

// --- the number half of RIGHTSLE ---

QString RIGHTSLE::CURRENCYSYMBOL()
{
    const QLocale locale;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol).left(128);
    currencySymbol_ = symbol;
    ignoreChars_ += symbol;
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

void RIGHTSLE::placeCurrencyPicture(const QString &placed)
{
    // Only the description's picture changes: the formatted text that
    // placed the symbol stays the field's, and so do its text and marks.
    if (fieldSpec_)
        fieldSpec_->picture = placed;
}

QString RIGHTSLE::SETFIELD(const QString &text, int multiplier)
{
    return reformatNumberText(text, multiplier, numberEntryField(), negativePending_);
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
        if (ignoreChars_.contains(c))
            continue;
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : 0;
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
    }
    return true;
}

NumberEntryField RIGHTSLE::numberEntryField() const
{
    NumberEntryField field;
    field.picture = picture();
    field.spec = fieldSpec();
    field.length = LENGTH();
    field.time = isTimeField();
    field.overwrite = !insertOn_ && (OVERWRITE == 1 || OVERWRITE == 2);
    field.ignoreChars = ignoreChars_;
    field.currencySymbol = currencySymbol_;
    return field;
}

void RIGHTSLE::PROCESSNUM(const EditKey &key)
{
    // The entry works on the number aligned under its picture: a text put
    // into the field without its aligning blanks gets them first.
    const NumberEntryField field = numberEntryField();
    const int pad = isTimeField() ? 0 : std::max(0, field.length - int(text().length()));
    NumberEntryState state;
    state.text = QString(pad, u' ') + text();
    state.start = pad + (hasSelectedText() ? selectionStart() : cursorPosition());
    state.finish = hasSelectedText() ? state.start + int(selectedText().length()) : state.start;
    state.allSelected = allSelected_;
    state.negativePending = negativePending_;
    const NumberEntryResult result = enterNumberKey(field, state, key);
    allSelected_ = result.allSelected;
    negativePending_ = result.negativePending;
    if (result.show)
        showText(result.text, result.caret);
    if (result.modified) {
        setModified(true);
        valueChanged_ = true;
    }
    if (result.beep)
        INVALIDACTION();
}
