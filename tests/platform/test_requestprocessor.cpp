/*
 * Pins down creation through the default service, which yields an error code and a null object,
 * and text conversion limited to Windows-1252 in both directions.
 */
#include "platform/requestprocessor.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RequestProcessor, TheDefaultServiceMakesNoObjectAndSaysTheClassIsNotRegistered)
{
    CreatedRequestProcessor created = defaultService<RequestProcessor>().create();
    EXPECT_EQ(created.hresult, static_cast<HResult>(0x80040154u));
    EXPECT_EQ(created.object, nullptr);
}

TEST(RequestProcessor, TextCrossesAsWindows1252)
{
    struct Case {
        QString text;
        std::u16string wide;
    };
    // U+1F600 takes two UTF-16 units but must give one question mark, not two.
    const Case cases[] = {
        {QStringLiteral("Ann & Bo"), u"Ann & Bo"},
        {QStringLiteral("caf\u00e9 \u20ac5 \u2019"), u"caf\u00e9 \u20ac5 \u2019"},
        // Outside the code page: a Greek letter and a character beyond 16 bits.
        {QStringLiteral("\u03a9x"), u"?x"},
        {QString::fromUcs4(U"a\U0001F600b"), u"a?b"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toWideText(c.text), c.wide) << c.text.toStdString();
        EXPECT_EQ(fromWideText(toWideText(c.text)),
                  QString::fromUtf16(c.wide.data(), qsizetype(c.wide.size())));
    }
    // Wide input is filtered too: the Cyrillic letter is replaced, the euro sign survives.
    EXPECT_EQ(fromWideText(u"\u0416\u20ac"), QStringLiteral("?\u20ac"));
}
