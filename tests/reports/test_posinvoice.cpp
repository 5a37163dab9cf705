// The full-page invoice's pieces that are plain text: the e-mailed PDF's
// file name and the receipt printer's copy of a stored document.
#include <gtest/gtest.h>

#include "reports/posinvoice.h"

namespace
{

// The name is the client, an underscore, what follows "POS-" in the transaction, and ".pdf". Each
// slash, backslash, colon or dot in the client becomes one underscore, so "..Hidden" with POS-8
// gives "__Hidden_8.pdf", and an empty client leaves a leading underscore.
TEST(FullPageInvoice, MailedFileNamesKeepTheirFormAndLoseUnsafeCharacters)
{
    struct Case {
        QString client, transaction, file;
    };
    const Case cases[] = {
        {"North_Road_Garden", "POS-1234", "North_Road_Garden_1234.pdf"},
        {"A/B\\C:D", "POS-7", "A_B_C_D_7.pdf"},
        {"..Hidden", "POS-8", "__Hidden_8.pdf"},
        {"", "POS-9", "_9.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(POSINVOICE::emailFileName(c.client, c.transaction), c.file)
            << c.file.toStdString();
}

TEST(FullPageInvoice, AStoredLayawayOnTheReceiptPrinter)
{
    // A stored row has fixed columns: 17 characters of code, 31 of description, 6 of quantity. The
    // receipt puts description and quantity first and the code on a line of its own, so these
    // widths must match the stored layout.
    const QString body = QString("1001").leftJustified(17) +
                         QString("COFFEE BEANS 1LB").leftJustified(31) +
                         QString("1 LB").leftJustified(6) + QString(21, ' ') + "     9.99\r\n" +
                         QString(50, ' ') + "  TOTAL 9.99" + "\r\n\r\nTHANKS";
    // Kind 3 gives the layaway wording, and the blank before 1001 is dropped in "#1001".
    const QString text = POSINVOICE::receiptCopyText("\r\n  STORE", 3, " 1001", "05/01/2017",
                                                     "JOHN SMITH", "Ann", body, "BYE\r\nNOW");
    // Lines fill 40 columns: the total and THANKS stand at the right edge, and the blank line
    // between them is left out. Footer lines are centred, BYE as 18 + 3 + 19.
    EXPECT_EQ(text, "\r\n  STORE\r\n\r\n"
                    "PAYMENT ON LAYAWAY #1001\r\n"
                    "LAYAWAY DATE 05/01/2017\r\n"
                    "SOLD TO JOHN SMITH\r\n"
                    "SOLD BY Ann\r\n\r\n"
                    "COFFEE BEANS 1LB               1 LB  \r\n1001            \r\n"
                    "                              TOTAL 9.99\r\n"
                    "                                  THANKS\r\n"
                    "\r\n"
                    "\r\n                  BYE                   "
                    "\r\n                  NOW                   "
                    "\r\n\r\n\r\n\r\n\r\n\r\n");

    // A soft line break in the footer (byte 141 before its line feed)
    // breaks the line as a hard one does.
    const QString soft = POSINVOICE::receiptCopyText({}, 1, "7", "", "", "", "",
                                                     "BYE" + QString(QChar(0x8D)) + "\nNOW");
    EXPECT_TRUE(soft.endsWith("\r\n\r\n                  BYE                   "
                              "\r\n                  NOW                   "
                              "\r\n\r\n\r\n\r\n\r\n\r\n"))
        << soft.toStdString();
}

} // namespace
