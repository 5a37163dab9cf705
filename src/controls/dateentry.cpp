/*
 * Applies a single key to a date text held under a template of digit positions and separators. The
 * text is first brought to the template's exact length, so one index serves both; then the
 * selection is blanked and the key acts on the nearest digit position. The template is derived
 * anew from the current date format at each call, and nothing is remembered between keys.
 */
#include "controls/dateentry.h"

#include "common/dates.h"
#include "controls/picture.h"

namespace controls
{

namespace
{

// The range check lets callers ask about the position just past the end, where the caret may
// stand.
bool isDigitPosition(const QString &templ, int i)
{
    return i >= 0 && i < templ.size() && templ.at(i) == u'9';
}

// The text put under the template: a text of the template's shape is kept;
// any other has its digits laid into the digit positions in order.
QString underTemplate(const QString &text, const QString &templ)
{
    bool shaped = text.size() == templ.size();
    for (qsizetype i = 0; shaped && i < templ.size(); ++i) {
        const QChar c = text.at(i);
        shaped = templ.at(i) == u'9' ? (c.isDigit() || c == u' ') : c == templ.at(i);
    }
    if (shaped)
        return text;
    QString out = templ;
    qsizetype next = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) != u'9')
            continue;
        // Digits are laid in order without regard to the text's own separators: "0102" becomes
        // "01/02/    " under "99/99/9999". Missing digits become spaces and surplus ones are
        // dropped.
        while (next < text.size() && !text.at(next).isDigit())
            ++next;
        out[i] = next < text.size() ? text.at(next++) : u' ';
    }
    return out;
}

} // namespace

QString dateTemplate()
{
    QString templ = runtimeDateFormat().toUpper();
    for (QChar &c : templ)
        if (c == u'D' || c == u'M' || c == u'Y')
            c = u'9';
    return templ;
}

// Letters count as content too, so "abc" is not blank.
bool isBlankDateText(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

bool isReadableDateText(const QString &text)
{
    return isBlankDateText(text) || textToDate(text).isValid();
}

DateEntryResult enterDateKey(const QString &text, int start, int finish, DateKey key,
                             QChar character)
{
    const QString templ = dateTemplate();
    const int length = int(templ.size());
    DateEntryResult result;
    result.text = underTemplate(text, templ);
    start = std::clamp(start, 0, length);
    // Using start as the lower bound turns a reversed selection into an empty one.
    finish = std::clamp(finish, start, length);
    const bool selection = finish > start;
    for (int i = start; i < finish; ++i)
        if (isDigitPosition(templ, i))
            result.text[i] = u' ';
    result.caret = start;
    if (selection && key != DateKey::Character)
        return result; // Backspace and Delete remove the selection only
    switch (key) {
    case DateKey::Character: {
        int n = start;
        while (n < length && !isDigitPosition(templ, n))
            ++n;
        // A selection has already been blanked here, so a refused character still returns the
        // blanked text.
        if (!character.isDigit() || n >= length) {
            result.beep = true;
            return result;
        }
        // Overwrites, never inserts: typing 3 at caret 2 of "12/  /    " skips the separator,
        // gives "12/3 /    " and leaves the caret at 4.
        result.text[n] = character;
        ++n;
        while (n < length && !isDigitPosition(templ, n))
            ++n;
        result.caret = n;
        return result;
    }
    case DateKey::Backspace: {
        // Steps back over separators: from caret 3 in "12/3 /    " it blanks the 2 at position 1
        // and stops there.
        int n = start - 1;
        while (n >= 0 && !isDigitPosition(templ, n))
            --n;
        if (n < 0) {
            result.beep = true;
            return result;
        }
        result.text[n] = u' ';
        result.caret = n;
        return result;
    }
    case DateKey::Delete: {
        int n = start;
        // On a separator nothing is blanked; the caret only moves to the next digit position.
        if (isDigitPosition(templ, n)) {
            result.text[n] = u' ';
            ++n;
        }
        while (n < length && !isDigitPosition(templ, n))
            ++n;
        result.caret = std::min(n, length);
        return result;
    }
    }
    return result;
}

} // namespace controls
