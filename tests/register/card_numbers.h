#pragma once
// Card numbers as the card paths' texts may carry them (run together, in
// groups with blanks or dashes, with a valid check digit or without one),
// each with the only form in which a card log may keep it, and a check that
// a log holds every one of them in that form alone.
#include <gtest/gtest.h>

#include <QString>

struct CardNumberSpelling {
    const char *clear;
    const char *masked;
};

inline constexpr CardNumberSpelling kCardNumberSpellings[] = {
    {"4111111111111111", "XXXXXXXXXXXX1111"},
    {"4111 1111 1111 1112", "XXXX XXXX XXXX 1112"}, // no valid check digit
    {"5500-0000-0000-0004", "XXXX-XXXX-XXXX-0004"},
    {"3714 496353 98431", "XXXX XXXXXX X8431"},
    {"6011000990139424123", "XXXXXXXXXXXXXXX4123"}, // 19 digits
    {"1234567890123", "XXXXXXXXX0123"},             // 13 digits
};

// Every spelling, each in an element of its own ("<N1>...</N1>"), the way
// track data and reply texts carry them.
inline QString cardNumberElements()
{
    QString text;
    int n = 0;
    for (const CardNumberSpelling &c : kCardNumberSpellings) {
        const QString tag = QStringLiteral("N%1").arg(++n);
        text += QLatin1Char('<') + tag + QLatin1Char('>') + QString::fromLatin1(c.clear) +
                QStringLiteral("</") + tag + QLatin1Char('>');
    }
    return text;
}

inline void expectCardNumbersMasked(const QString &log)
{
    for (const CardNumberSpelling &c : kCardNumberSpellings) {
        EXPECT_FALSE(log.contains(QString::fromLatin1(c.clear))) << c.clear;
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.masked))) << c.masked;
    }
}
