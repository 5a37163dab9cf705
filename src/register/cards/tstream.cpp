/*
 * Turns the stored card transaction into the request text a card control is sent. MERCXML picks a
 * builder by transaction code; the builder fills a local Request from top to bottom and close()
 * hands the finished text back, so the order of the calls is the order of the elements. Values are
 * fetched from the transaction table while the text is being built, so the caller must have filled
 * the table first. Nothing is kept from one request to the next, and a code of no known family
 * gives an empty string.
 */
#include "register/cards/tstream.h"

#include "common/carddata.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"

namespace
{

QString read(const char *name)
{
    return MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(name));
}

// The request text, line by line: an element's tags are made from its name,
// a container's tags are written as given.
class Request
{
  public:
    Request() { text_ = QStringLiteral("<?xml version='1.0'?>\r\n"); }
    // A container tag on its own line.
    void tag(int indent, const char *tag) { line(indent, QString::fromLatin1(tag)); }
    // An element with a fixed text.
    void fixed(int indent, const char *name, const char *value)
    {
        element(indent, name, QString::fromLatin1(value));
    }
    // An element with the value of a table entry (escaped unless it echoes
    // the processor's reply).
    void entry(int indent, const char *name, const char *entryName)
    {
        // The table name decides about escaping, not the element name: RefNo filled from RefNo is
        // escaped, RefNo filled from R_RefNo is not. A plain A&B goes out as A&amp;B, while an
        // echoed value that already holds &amp; would become &amp;amp; if it were escaped again.
        const QString value = read(entryName);
        element(indent, name,
                QLatin1String(entryName).startsWith(QLatin1String("R_")) ? value
                                                                         : xmlEscaped(value));
    }
    // The value is written as it comes, so a caller that does not go through entry() has to escape
    // it first.
    void element(int indent, const char *name, const QString &value)
    {
        const QString n = QString::fromLatin1(name);
        line(indent, QLatin1Char('<') + n + QLatin1Char('>') + value + QStringLiteral("</") + n +
                         QLatin1Char('>'));
    }
    // The start of a request: TStream, and its section's opening tag
    // ("<Admin>" or "<Transaction>") a step deeper.
    void open(int indent, const char *section)
    {
        // With indent 3 the TStream tag stands after 3 blanks, the section after 6, and the caller
        // writes its elements after 9; with indent 0 the three depths are 0, 3 and 6.
        tag(indent, "<TStream>");
        tag(indent + 3, section);
    }
    // The end of a request, the section's closing tag a step deeper than
    // TStream; the whole text.
    QString close(int indent, const char *section)
    {
        tag(indent + 3, section);
        tag(indent, "</TStream>");
        return text_;
    }
    // Where the controls reach the processor: its host and port from the
    // entries named, the serial port and the merchant.
    void connection(int indent, const char *host, const char *port)
    {
        entry(indent, "HostOrIP", host);
        entry(indent, "IpPort", port);
        entry(indent, "ComPort", "COMPort");
        entry(indent, "MerchantID", "MerchantID");
    }
    // The Amount block: its Purchase from the entry named.
    void amount(const char *entryName)
    {
        tag(6, "<Amount>");
        entry(9, "Purchase", entryName);
        tag(6, "</Amount>");
    }
    // A device entry, in upper case (and escaped).
    void upperEntry(int indent, const char *name, const char *entryName)
    {
        // Upper case comes before escaping: the other way round &amp; would turn into &AMP;, which
        // XML does not define as an entity.
        element(indent, name, xmlEscaped(read(entryName).toUpper()));
    }

  private:
    void line(int indent, const QString &content)
    {
        text_ += QString(indent, u' ') + content + QStringLiteral("\r\n");
    }
    QString text_;
};

bool padTypeNone()
{
    return read("PadType").trimmed().toUpper() == QLatin1String("NONE");
}

void account(Request &r)
{
    r.tag(6, "<Account>");
    r.fixed(9, "AcctNo", padTypeNone() ? "Prompt" : "SecureDevice");
    r.tag(6, "</Account>");
}

void cvv(Request &r)
{
    // An empty CVV leaves the element out instead of sending it without a value.
    if (!read("CVVData").isEmpty())
        r.entry(6, "CVVData", "CVVData");
}
QString paramDownload()
{
    Request r;
    r.open(3, "<Admin>");
    r.connection(9, "HostIP", "IpPort");
    r.entry(9, "OperatorID", "OperatorID");
    r.fixed(9, "UserTrace", "DevInt");
    r.fixed(9, "TranCode", "EMVParamDownload");
    if (!MercuryCanada) {
        r.entry(9, "SecureDevice", "SecureDevice");
    } else {
        r.entry(9, "UserTrace", "UserTrace");
        r.entry(9, "MerchantLanguage", "Language");
        r.entry(9, "PadType", "PadType");
    }
    r.entry(9, "SequenceNo", "Sequence");
    return r.close(3, "</Admin>");
}

QString padReset()
{
    Request r;
    r.open(3, "<Admin>");
    r.connection(9, "HostIP", "IpPort");
    r.entry(9, "TerminalID", "TerminalID");
    if (MercuryCanada) {
        r.entry(9, "OperatorID", "OperatorID");
        r.entry(9, "MerchantLanguage", "Language");
        r.entry(9, "PadType", "PadType");
        r.entry(9, "InvoiceNo", "InvoiceNo");
        r.entry(9, "RefNo", "RefNo");
    } else {
        r.entry(9, "SecureDevice", "SecureDevice");
        r.entry(9, "TerminalName", "TerminalID");
    }
    r.entry(9, "UserTrace", "UserTrace");
    r.fixed(9, "TranCode", "EMVPadReset");
    r.entry(9, "SequenceNo", "Sequence");
    return r.close(3, "</Admin>");
}

QString emvCanadian()
{
    Request r;
    r.open(0, "<Transaction>");
    r.connection(6, "HostIP", "IpPort");
    r.entry(6, "TerminalID", "TerminalID");
    r.entry(6, "LaneID", "TerminalID");
    r.entry(6, "OperatorID", "OperatorID");
    r.entry(6, "UserTrace", "UserTrace");
    r.entry(6, "MerchantLanguage", "Language");
    r.fixed(6, "Memo", "Tolvane POS EMV");
    // TranCode comes from the table, not from the code given to MERCXML, so a caller that passes a
    // code must have stored the same one; emvUs works the same way.
    r.entry(6, "TranCode", "TranCode");
    r.entry(6, "PadType", "PadType");
    r.entry(6, "InvoiceNo", "InvoiceNo");
    r.amount("Amount");
    r.entry(6, "Duplicate", "Duplicate");
    r.entry(6, "PartialAuth", "PartialAuth");
    r.entry(6, "RefNo", "RefNo");
    r.entry(6, "SequenceNo", "Sequence");
    return r.close(0, "</Transaction>");
}

QString emvUs(const QString &code)
{
    // A prepaid transaction goes without the frequency, record number, sequence and
    // partial-approval elements; the match is exact, case included.
    const bool prepaid = read("TranType") == QLatin1String("PrePaid");
    Request r;
    r.open(0, "<Transaction>");
    r.connection(6, "HostIP", "IpPort");
    r.entry(6, "OperatorID", "OperatorID");
    r.entry(6, "LaneID", "TerminalID");
    r.entry(6, "TerminalID", "TerminalID");
    r.entry(6, "TranCode", "TranCode");
    r.entry(6, "SecureDevice", "SecureDevice");
    r.entry(6, "InvoiceNo", "InvoiceNo");
    r.entry(6, "RefNo", "RefNo");
    r.fixed(6, "Memo", "Tolvane POS DSIEMV-US");
    if (!prepaid) {
        r.fixed(6, "Frequency", "OneTime");
        r.fixed(6, "RecordNo", "RecordNumberRequested");
        r.entry(6, "SequenceNo", "Sequence");
        r.entry(6, "PartialAuth", "PartialAuth");
    }
    r.tag(6, "<Account>");
    r.entry(9, "AcctNo", "AcctNo");
    r.tag(6, "</Account>");
    r.amount("Amount");
    cvv(r);
    // The voice-authorisation number is the one the cashier typed, not an
    // echo of the processor's reply: it is written as character data, so
    // that no typed text can add elements to the request.
    if (code == QLatin1String("EMVVoiceAuth"))
        r.element(6, "AuthCode", xmlEscaped(read("R_AuthCode")));
    return r.close(0, "</Transaction>");
}

QString voidRequest()
{
    // Here the type is matched by a part of the upper-cased text, so PrePaid and PREPAID both
    // count as prepaid; the debit test works the same way.
    const QString type = read("TranType").toUpper();
    const bool prepaid = type.contains(QLatin1String("PREPAID"));
    const bool debit = type.contains(QLatin1String("DEBIT"));
    // The stored TranCode, not the code passed to MERCXML, decides about the record number and the
    // account block.
    const QString stored = read("TranCode").trimmed();
    const bool byRecord = stored == QLatin1String("VoidSaleByRecordNo") ||
                          stored == QLatin1String("VoidReturnByRecordNo");
    Request r;
    r.open(0, "<Transaction>");
    r.connection(6, "HostIP", "IpPort");
    r.entry(6, "OperatorID", "OperatorID");
    r.entry(6, "TerminalID", "TerminalID");
    r.entry(6, "LaneID", "TerminalID");
    r.entry(6, "TranType", "TranType");
    r.entry(6, "TranCode", "TranCode");
    if (prepaid) {
        r.fixed(6, "Memo", "Tolvane POS DSIPDCX");
        r.upperEntry(6, "SecureDevice", "GiftSecureDevice");
    } else {
        r.upperEntry(6, "SecureDevice", "SecureDevice");
        r.fixed(6, "Memo", "Tolvane POS DSIEMV-US");
    }
    r.entry(6, "InvoiceNo", "InvoiceNo");
    r.entry(6, "RefNo", "R_RefNo");
    r.entry(6, "SequenceNo", "Sequence");
    // Of the codes that reach this builder, only VoidSaleByRecordNo goes without the Account
    // block; VoidReturnByRecordNo carries both the account and the record number.
    if (stored != QLatin1String("VoidSaleByRecordNo"))
        account(r);
    // A void takes back what was approved, not what was asked: if 20.00 of 25.10 was approved,
    // Purchase is 20.00.
    r.amount("R_AmtAuthorized");
    cvv(r);
    r.entry(6, "AuthCode", "R_AuthCode");
    if (!debit && !prepaid) {
        r.entry(6, "ProcessData", "R_ProcessData");
        r.fixed(6, "Frequency", "OneTime");
    }
    if (byRecord)
        r.entry(6, "RecordNo", "R_RecordNo");
    return r.close(0, "</Transaction>");
}

// The head shared by the gift and gift-sale requests.
void giftHead(Request &r)
{
    // The gift requests open their Transaction a blank deeper than they
    // close it.
    r.tag(0, "<TStream>");
    r.tag(4, "<Transaction>");
    r.connection(6, "GiftHostIP", "GiftIpPort");
    r.entry(6, "OperatorID", "OperatorID");
    r.entry(6, "TerminalID", "TerminalID");
    r.entry(6, "LaneID", "TerminalID");
    r.fixed(6, "TranType", "PrePaid");
}

void giftReference(Request &r)
{
    // Both numbers come from InvoiceNo; the table's own RefNo is not used in a request built here.
    r.entry(6, "InvoiceNo", "InvoiceNo");
    r.entry(6, "RefNo", "InvoiceNo");
    r.fixed(6, "Memo", "Tolvane POS DSIPDCX");
    r.upperEntry(6, "SecureDevice", "GiftSecureDevice");
    account(r);
}

QString giftRequest(const QString &code)
{
    // The register's code is translated into the control's TranCode by one of the tests below, and
    // at most one of them matches. A code added to the gift family in MERCXML needs its own test
    // here, or the request goes out without a TranCode.
    Request r;
    giftHead(r);
    if (code == QLatin1String("GiftIssue"))
        r.fixed(6, "TranCode", "Issue");
    if (code == QLatin1String("GiftReload"))
        r.fixed(6, "TranCode", "Reload");
    if (code == QLatin1String("VoidIssue")) {
        r.fixed(6, "TranCode", "VoidIssue");
        r.fixed(6, "AuthCode", "AuthCode");
    }
    if (code == QLatin1String("GiftBalance"))
        r.fixed(6, "TranCode", "Balance");
    if (code == QLatin1String("Return"))
        r.fixed(6, "TranCode", "Return");
    giftReference(r);
    // A balance inquiry moves no money, so a zero Purchase stands directly in the Transaction,
    // without the Amount block.
    if (code == QLatin1String("GiftBalance")) {
        r.fixed(6, "Purchase", "0.00");
    } else {
        r.amount("Amount");
    }
    cvv(r);
    return r.close(0, "</Transaction>");
}

QString giftSale()
{
    Request r;
    giftHead(r);
    r.fixed(6, "TranCode", "NoNSFSale");
    // The purchase stands directly in the Transaction here, not in an Amount block as for an issue
    // or a reload.
    r.entry(6, "Purchase", "Amount");
    giftReference(r);
    cvv(r);
    return r.close(0, "</Transaction>");
}

} // namespace

QString MERCXML(const QString &code)
{
    // A blank code falls back to the stored one; any other code is compared as given, so one with
    // blanks around it matches no exact name.
    const QString c = code.trimmed().isEmpty() ? read("TranCode") : code;
    if (c == QLatin1String("EMVParamDownload"))
        return paramDownload();
    if (c == QLatin1String("EMVPadReset"))
        return padReset();
    if (c == QLatin1String("EMVSale") || c == QLatin1String("EMVReturn") ||
        c == QLatin1String("EMVVoiceAuth"))
        return MercuryCanada ? emvCanadian() : emvUs(c);
    // A part match covers the plain voids and those by record number; VoidIssue holds neither text
    // and goes on to the gift test.
    if (c.contains(QLatin1String("VoidSale")) || c.contains(QLatin1String("VoidReturn")))
        return voidRequest();
    if (c == QLatin1String("GiftIssue") || c == QLatin1String("GiftBalance") ||
        c == QLatin1String("GiftReload") || c == QLatin1String("VoidIssue"))
        return giftRequest(c);
    // A gift card's refund puts the amount back on the card.
    if (c == QLatin1String("Return") && read("TranType") == QLatin1String("PrePaid"))
        return giftRequest(c);
    if (c == QLatin1String("NoNSFSale"))
        return giftSale();
    return {};
}
