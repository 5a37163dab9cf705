#include "controls/calcengine.h"

#include "common/text.h"

#include <QLoggingCategory>

#include <charconv>
#include <cmath>
#include <string>

namespace controls
{

namespace
{

// Trace lines of the calculating field; off unless enabled by logging rules.
Q_LOGGING_CATEGORY(calcTrace, "tolvane.calc", QtInfoMsg)

// The value in plain decimals rounded to `decimals` places, half away from
// zero on the decimal value as it is written (the shortest text that reads
// back as the double). Always holds a point followed by `decimals` digits.
QString plainDecimals(double value, int decimals)
{
    char buffer[400];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed);
    if (error != std::errc())
        return QString();
    std::string text(buffer, end);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    std::string whole = text;
    std::string fraction;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
    }
    const std::size_t keep = static_cast<std::size_t>(decimals);
    bool up = false;
    if (fraction.size() > keep) {
        up = fraction[keep] >= '5';
        fraction.resize(keep);
    }
    fraction.append(keep - fraction.size(), '0');
    std::string digits = whole + fraction;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0)
            ++digits[i - 1];
        else
            digits.insert(digits.begin(), '1');
    }
    const std::size_t wholeDigits = digits.size() - keep;
    std::string result = digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        result.insert(result.begin(), '-');
    return QString::fromLatin1(result);
}

// The whole-number part (truncated toward zero) written without blanks.
QString wholePartText(double value)
{
    const QString text = plainDecimals(std::trunc(value), 0);
    return text.left(text.size() - 1); // without the point
}

bool isCalculatingOperator(const QString &code)
{
    return code == QLatin1String("^") || code == QLatin1String("%") || code == QLatin1String("*") ||
           code == QLatin1String("+") || code == QLatin1String("/") || code == QLatin1String("-");
}

bool isChainingOperator(const QString &code)
{
    return code == QLatin1String("*") || code == QLatin1String("+") || code == QLatin1String("/") ||
           code == QLatin1String("-");
}

} // namespace

CalcEngine::CalcEngine(HostKind kind, Host &host) : kind_(kind), host_(host)
{
    LTYPING = kind == HostKind::Field;
}

// The display text read as VAL reads it.
double CalcEngine::Host::readNumber(const QString &text) const
{
    return VAL(text);
}

double CalcEngine::MYDIV(double dividend, double divisor)
{
    if (divisor == 0) {
        LCALCERROR = true;
        return 0;
    }
    return dividend / divisor;
}

QString CalcEngine::FLOATTOSTRING(double value)
{
    // A result that is not a real number (the root of a negative number, a
    // power without a real result) or is beyond the limit cannot be shown.
    if (!std::isfinite(value) || std::fabs(value) > Limit)
        LCALCERROR = true;
    if (LCALCERROR) {
        LTYPING = false;
        NENTRYSTAGE = 1;
        return QStringLiteral("Error");
    }
    // The whole part and its sign take w characters; the rest of 18 are
    // decimals.
    const int width = static_cast<int>(wholePartText(value).size()) + 1;
    QString text = plainDecimals(value, 18 - width);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // Every number text of the program names its own count of decimals, so
    // there is no program-wide default count for the display to set.
    return text;
}

double CalcEngine::STRINGTOFLOAT(const QString &text)
{
    if (LCALCERROR)
        return 0;
    // No program-wide default count of decimals to raise: see FLOATTOSTRING.
    return host_.readNumber(text);
}

void CalcEngine::AUTOCLEAR()
{
    if (LTYPING)
        return;
    host_.setDisplayText(QString());
    LTYPING = true;
    LCALCERROR = false;
}

void CalcEngine::INITCALC()
{
    NOPERAND1 = 0;
    NOPERAND2 = 0;
    NANSWER = 0;
    CPENDINGOP = QStringLiteral("+");
    LTYPING = kind_ == HostKind::Field;
    NENTRYSTAGE = 1;
    LCALCERROR = false;
    host_.initStep();
}

void CalcEngine::BCLEAR()
{
    INITCALC();
    LTYPING = false;
    host_.clearStep();
}

double CalcEngine::shownValue()
{
    return STRINGTOFLOAT(host_.displayText());
}

void CalcEngine::show(double value)
{
    host_.setDisplayText(FLOATTOSTRING(value));
}

double CalcEngine::pendingResult()
{
    if (CPENDINGOP == QLatin1String("%"))
        return NOPERAND2 * (NOPERAND1 / 100);
    if (CPENDINGOP == QLatin1String("^"))
        return std::pow(NOPERAND1, NOPERAND2);
    if (CPENDINGOP == QLatin1String("/"))
        return MYDIV(NOPERAND1, NOPERAND2);
    if (CPENDINGOP == QLatin1String("-"))
        return NOPERAND1 - NOPERAND2;
    if (CPENDINGOP == QLatin1String("*"))
        return NOPERAND1 * NOPERAND2;
    return NOPERAND1 + NOPERAND2;
}

void CalcEngine::DOOPERATION(const QString &code)
{
    if (kind_ == HostKind::Field) {
        qCDebug(calcTrace).noquote() << "IN DOOperation. The passed operation IS " + code;
        // While the error stands the field does nothing at all.
        if (LCALCERROR)
            return;
    }

    if (LCALCERROR) {
        // The pop-up calculates nothing but still runs its steps below.
    } else if (code == QLatin1String("C") || code == QLatin1String("c")) {
        BCLEAR();
    } else if (code == QLatin1String("S") || code == QLatin1String("I")) {
        const bool root = code == QLatin1String("S");
        double &operand = NENTRYSTAGE == 1 ? NOPERAND1 : NOPERAND2;
        operand = shownValue();
        NANSWER = root ? std::sqrt(operand) : MYDIV(1, operand);
        show(NANSWER);
        // The stage stays; an error from the display has put it to 1.
        LTYPING = false;
    } else if (NENTRYSTAGE == 1 && isCalculatingOperator(code)) {
        NENTRYSTAGE = 2;
        LTYPING = false;
        CPENDINGOP = code;
        NOPERAND1 = shownValue();
    } else if (code == QLatin1String("=")) {
        const bool fromStageOne = NENTRYSTAGE == 1;
        NOPERAND2 = shownValue();
        NANSWER = pendingResult();
        const QString text = FLOATTOSTRING(NANSWER);
        host_.showResult(text);
        if (kind_ == HostKind::Field) {
            LTYPING = true;
            // The field chains repeated "=" on the number it now shows.
            if (fromStageOne)
                NOPERAND1 = shownValue();
        } else {
            LTYPING = false;
        }
        NENTRYSTAGE = 1;
    } else if (NENTRYSTAGE == 2 && isChainingOperator(code)) {
        NOPERAND2 = shownValue();
        NANSWER = pendingResult();
        show(NANSWER);
        // The chain goes on with the result as displayed, after rounding.
        NOPERAND1 = shownValue();
        LTYPING = false;
        NENTRYSTAGE = 2;
        CPENDINGOP = code;
    } else if (NENTRYSTAGE == 2 && code == QLatin1String("%")) {
        NOPERAND2 = NOPERAND1 / 100 * shownValue();
        NANSWER = pendingResult();
        show(NANSWER);
        LTYPING = false;
        NENTRYSTAGE = 1;
    }
    // Anything else ("^" in stage 2, digits, the empty text) calculates
    // nothing.

    host_.afterOperation(code);
}

} // namespace controls
