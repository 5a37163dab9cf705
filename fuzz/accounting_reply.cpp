// A reply of the accounting program as the link reads it: records of a
// query with a field inside a parent element and the fields of a repeating
// sub-object, read back by record; single values as the link window and the
// invoice export take them.
#include <QString>
#include <cstdint>

#include "common/qbxml.h"

// Decodes one input as text and runs it through two separate readers, then through the static tag
// helpers. Each reader needs its calls in order: open with a request name, add the fields, parse
// the reply, then read values by record number. Results are dropped, so an input counts only by
// what happens while it is parsed and read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The length is passed because the input has no closing zero and may hold zero bytes; invalid
    // UTF-8 becomes replacement characters.
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    XMLDOCUMENTRS reader;
    reader.PARSERESPONSEOPEN(QStringLiteral("InvoiceQueryRq"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("TxnID"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("CustomerRef"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("BalanceRemaining"));
    // FullName is asked for twice, so the parent name must tell the two apart. Amount is added
    // without naming InvoiceLineRet yet read by sub-record below, so keep it after this line.
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("ItemRef"),
                                 QStringLiteral("InvoiceLineRet"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Desc"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Amount"));
    reader.PARSERESPONSEGO(reply);
    // Records count from 1 up to and including the total; with none, the body is skipped.
    for (qsizetype record = 1; record <= reader.PARSEGETNBRRECORDS(); ++record) {
        (void)reader.PARSEFIELDGET(record, QStringLiteral("TxnID"));
        (void)reader.PARSEFIELDGET(record, QStringLiteral("FullName"),
                                   QStringLiteral("CustomerRef"));
        const qsizetype subs = reader.PARSEGETSUBNBRRECORDS(record);
        for (qsizetype sub = 1; sub <= subs; ++sub) {
            (void)reader.PARSEFIELDGETSUB(record, sub, QStringLiteral("FullName"),
                                          QStringLiteral("ItemRef"));
            (void)reader.PARSEFIELDGETSUB(record, sub, QStringLiteral("Amount"));
        }
    }
    (void)reader.PARSEGETSUBNBRRECORDS();

    XMLDOCUMENTRS plain;
    plain.PARSERESPONSEOPEN(QStringLiteral("ItemInventoryQueryRq"));
    plain.PARSERESPONSEADDFIELD(QStringLiteral("Name"));
    plain.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
    plain.PARSERESPONSEGO(reply);
    for (qsizetype record = 1; record <= plain.PARSEGETNBRRECORDS(); ++record)
        (void)plain.PARSEFIELDGET(record, QStringLiteral("Name"));

    (void)XMLDOCUMENTRS::GETNBRRECORDS(reply, QStringLiteral("<InvoiceRet"));
    (void)XMLDOCUMENTRS::GETTAGLOCATION(reply, QStringLiteral("<TxnID>"), 3);
    (void)XMLDOCUMENTRS::GETTAGVALUE(reply, QStringLiteral("ListID"), 0, 10000000,
                                     QStringLiteral("CustomerRef"));
    (void)XMLDOCUMENTRS::CHECKCHARENCODING(reply);
    (void)GETRESPONSETAG(reply, QStringLiteral("TxnID"));
    (void)GETRESPONSETAG(reply, QStringLiteral("ProductName"));
    // libFuzzer expects 0 here; -1 would keep the input out of the corpus.
    return 0;
}
