/*
 * Carries requests to QuickBooks through a request processor object and picks the status out of
 * the replies. QUICKBOOKSSDK holds the object and keeps the result code of the latest call in
 * hresult_; its text methods answer with empty text on failure, so the code tells why. QBWRAPPER
 * builds on it and keeps the session ticket: SBOMAKECONNECTION comes first, then SBOPROCESSREQUEST
 * for each request, then SBOCLOSECONNECTION. Replies are searched as plain text rather than parsed
 * as XML, a status being the quoted value that follows its attribute name.
 */
#include "common/qbconnection.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/text.h"
#include "platform/requestprocessor.h"
#include "xbase/service.h"

#include <QFileInfo>
#include <QHash>

using platform::fromWideText;
using platform::toWideText;

// Empty until INITPROC runs. It owns the processor, so pointers taken from it do not outlive a
// second INITPROC.
std::unique_ptr<QUICKBOOKSSDK> StartupRequestProcessor;
// These three are copies taken by setAccountingLinkValues; a later change of the settings or the
// caption reaches them only when that function runs again.
QString QBCompanyFile;
QString QBAppCode;
QString QBAppName;

// The product caption serves as both name and code of the application, so the caption and the
// settings must be in place before this is called.
void setAccountingLinkValues()
{
    QBCompanyFile = qbCompanyFilePath();
    QBAppName = ProductCaption;
    QBAppCode = ProductCaption;
}

// Reads the settings object on each call. Without one the path is empty, which qbCompanyFileReady
// reports as no company file chosen.
QString qbCompanyFilePath()
{
    return SettingsIni
               ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"))
               : QString();
}

// Tells the user itself what is wrong, so a caller only has to stop on false. The blank test comes
// first so that a path never chosen leads to the setup hint instead of a message about a missing
// file.
bool qbCompanyFileReady(const QString &path)
{
    if (trimBlanks(path).isEmpty()) {
        MSG(QStringLiteral("Please go to the Setup screen and select your QuickBooks Company File "
                           "on the POS tab."),
            QStringLiteral("NO QB COMPANY FILE"));
        return false;
    }
    // isFile() is also false for a folder, so a path naming one is reported as missing too.
    if (!QFileInfo(path).isFile()) {
        MSG_STOP(QStringLiteral("The QuickBooks company file ") + path +
                     QStringLiteral(" does not exist. Please visit the POS setup screen and check "
                                    "the filename."),
                 QStringLiteral("QB COMPANY FILE MISSING"));
        return false;
    }
    return true;
}

void INITPROC()
{
    // The new processor is fully built before the assignment destroys an earlier one. A failed
    // creation is not reported here; it shows in the result codes of the later calls.
    StartupRequestProcessor = std::make_unique<QUICKBOOKSSDK>();
}

// Asks the service for the processor object. If that fails, object_ stays empty and hresult_ keeps
// the reason; the methods below then make no call and answer with that code or with their failure
// value.
QUICKBOOKSSDK::QUICKBOOKSSDK()
{
    platform::CreatedRequestProcessor created = service<platform::RequestProcessor>().create();
    hresult_ = created.hresult;
    // Only a code of exactly 0 hands the object over; a positive code leaves object_ empty as
    // well.
    if (created.hresult == 0)
        object_ = std::move(created.object);
}

// Calls neither ENDSESSION nor CLOSECONNECTION; whoever opened a session ends it with those calls
// beforehand.
QUICKBOOKSSDK::~QUICKBOOKSSDK() = default;

std::int32_t QUICKBOOKSSDK::OPENCONNECTION(const QString &applicationId,
                                           const QString &applicationName)
{
    // Without an object no call has replaced the code from creation, so the caller learns why
    // there is none.
    if (!object_)
        return hresult_;
    hresult_ = object_->OpenConnection(toWideText(applicationId), toWideText(applicationName));
    return hresult_;
}

// Returns the ticket that the later calls of the session must pass back. Empty text means that no
// session began.
QString QUICKBOOKSSDK::BEGINSESSION(const QString &companyFile, std::int32_t openMode)
{
    if (!object_)
        return {};
    std::u16string ticket;
    hresult_ = object_->BeginSession(toWideText(companyFile), openMode, ticket);
    // An HRESULT signals failure by its top bit, which makes the signed value negative: 0x80040400
    // is -2147220480. Zero and positive codes count as success here and keep the ticket.
    return hresult_ < 0 ? QString() : fromWideText(ticket);
}

// A successful call may also bring back an empty response, so hresult_, not the empty text,
// decides whether the request failed.
QString QUICKBOOKSSDK::PROCESSREQUEST(const QString &ticket, const QString &request)
{
    if (!object_)
        return {};
    std::u16string response;
    hresult_ = object_->ProcessRequest(toWideText(ticket), toWideText(request), response);
    return hresult_ < 0 ? QString() : fromWideText(response);
}

// Returns the raw code, which SBOCLOSECONNECTION compares with 0.
std::int32_t QUICKBOOKSSDK::ENDSESSION(const QString &ticket)
{
    if (!object_)
        return hresult_;
    hresult_ = object_->EndSession(toWideText(ticket));
    return hresult_;
}

std::int32_t QUICKBOOKSSDK::CLOSECONNECTION()
{
    if (!object_)
        return hresult_;
    hresult_ = object_->CloseConnection();
    return hresult_;
}

// Needs the ticket of a session that has begun. The name is used only when the call succeeded.
QString QUICKBOOKSSDK::GETCURRENTCOMPANYFILENAME(const QString &ticket)
{
    if (!object_)
        return {};
    std::u16string name;
    hresult_ = object_->GetCurrentCompanyFileName(toWideText(ticket), name);
    return hresult_ < 0 ? QString() : fromWideText(name);
}

QStringList QUICKBOOKSSDK::QBXMLVERSIONSFORSESSION(const QString &ticket)
{
    if (!object_)
        return {};
    std::vector<std::u16string> versions;
    hresult_ = object_->QBXMLVersionsForSession(toWideText(ticket), versions);
    QStringList out;
    // On failure the list stays empty, whatever the call may have put into versions; on success
    // the order of the processor is kept.
    if (hresult_ >= 0)
        for (const std::u16string &version : versions)
            out << fromWideText(version);
    return out;
}

// Gives -1 both without an object and after a failed call. Without an object hresult_ is left as
// it was.
std::int16_t QUICKBOOKSSDK::MAJORVERSION()
{
    std::int16_t value = -1;
    if (object_)
        hresult_ = object_->MajorVersion(value);
    // The code is tested again instead of returning value directly, because a failing call may
    // already have written to it.
    return object_ && hresult_ >= 0 ? value : std::int16_t(-1);
}

std::int16_t QUICKBOOKSSDK::MINORVERSION()
{
    std::int16_t value = -1;
    if (object_)
        hresult_ = object_->MinorVersion(value);
    return object_ && hresult_ >= 0 ? value : std::int16_t(-1);
}

std::int16_t QUICKBOOKSSDK::RELEASENUMBER()
{
    std::int16_t value = -1;
    if (object_)
        hresult_ = object_->ReleaseNumber(value);
    return object_ && hresult_ >= 0 ? value : std::int16_t(-1);
}

std::int32_t QUICKBOOKSSDK::RELEASELEVEL()
{
    // Here 9999 takes the part that -1 has in the version methods: it is returned without an
    // object or after a failed call.
    std::int32_t value = 9999;
    if (object_)
        hresult_ = object_->ReleaseLevel(value);
    return object_ && hresult_ >= 0 ? value : 9999;
}

QBWRAPPER::QBWRAPPER() = default;

// Connects under the code and name already held in the object; the longer form replaces them.
bool QBWRAPPER::SBOMAKECONNECTION(const QString &companyFile)
{
    return SBOMAKECONNECTION(companyFile, appCode_, appName_);
}

bool QBWRAPPER::SBOMAKECONNECTION(const QString &companyFile, const QString &applicationCode,
                                  const QString &applicationName)
{
    // Stored before anything can fail, so the shorter form can try again with the same values.
    // When called from that form the arguments are these very members, and assigning a QString to
    // itself is harmless.
    appCode_ = applicationCode;
    appName_ = applicationName;
    if (!object_)
        return false;
    // Stricter than the sign test in BEGINSESSION: any code other than 0, even a positive one,
    // counts as no connection. The true returned further down therefore says that the connection
    // is open, not that a session began.
    if (OPENCONNECTION(appCode_, appName_) != 0)
        return false;
    // A session that does not begin leaves the ticket empty; the next
    // request then fails and its code is the one reported.
    ticket_ = BEGINSESSION(companyFile, openMode_);
    return true;
}

// Returns the response without storing it in CRESPONSEXML, the text that SBOGETRETURNCODE and
// SBOGETMESSAGESTATUSCODE read.
QString QBWRAPPER::SBOPROCESSREQUEST(const QString &request)
{
    return PROCESSREQUEST(ticket_, request);
}

bool QBWRAPPER::SBOCLOSECONNECTION()
{
    // The session ends before its connection closes. The second call is made only after the first
    // gave 0, so on false hresult_ holds the code of whichever call failed.
    if (ENDSESSION(ticket_) != 0)
        return false;
    return CLOSECONNECTION() == 0;
}

namespace
{

// Position (from 1) of `what` in the text after position `after`; 0 when
// it does not occur.
qsizetype findAfter(const QString &text, const QString &what, qsizetype after)
{
    // A position counted from 1 equals the index of the character behind it, so the search starts
    // just past `after`. In "aXbX", looking for "X" after 0 gives 2, and after 2 gives 4. Negative
    // values are raised to 0 because indexOf would count them from the end.
    const qsizetype at = text.indexOf(what, std::max<qsizetype>(after, 0));
    return at < 0 ? 0 : at + 1;
}

// The text between the first double quote after position `at` (from 1) and
// the double quote that follows it.
QString quoted(const QString &text, qsizetype at)
{
    // Turns the position back into an index, so `at` must be 1 or more; callers rule out the 0 of
    // findAfter first. For statusCode="0" at position 1 the quotes are at 11 and 13, and the one
    // character between them is returned.
    const qsizetype open = text.indexOf(QLatin1Char('"'), at - 1);
    if (open < 0)
        return {};
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return text.mid(open + 1, close - open - 1);
}

} // namespace

// Works in two ways. With fromPosition false, n counts: the n-th statusCode is taken, with the
// statusMessage after it. With fromPosition true, n is a character position, and the first
// statusCode after it is taken. An n of 0 or less skips the loop and gives empty code and message.
QString readReturnCode(const QString &response, qsizetype n, bool fromPosition, QString *message)
{
    qsizetype position = fromPosition ? n : 1;
    QString code;
    QString words;
    qsizetype counter = 0;
    while (counter < n) {
        ++counter;
        // The search minds upper and lower case, so "messageSetStatusCode" is not taken for a
        // statusCode.
        position = findAfter(response, QStringLiteral("statusCode"), position);
        if (position != 0) {
            // Earlier statuses are only stepped over. For n = 2 and the codes "0" and "500", the
            // first pass ends here with counter 1 and the second pass reads "500".
            if (!fromPosition && counter < n)
                continue;
            code = quoted(response, position);
        }
        // Continues from the code just found, so the message is the next one behind that code, not
        // one belonging to an earlier status.
        position = findAfter(response, QStringLiteral("statusMessage"), position);
        if (position != 0)
            words = QBWRAPPER::CHECKCHARENCODING(quoted(response, position));
        // n is a position here, not a number of passes, so the loop is ended after one.
        if (fromPosition)
            counter = n;
    }
    // Callers that want only the code may pass null. Otherwise the target is always overwritten,
    // with empty text if no message was found.
    if (message)
        *message = words;
    return code;
}

// Code and message are replaced together, so CRETURNMESSAGE belongs to the code returned by the
// latest call.
QString QBWRAPPER::SBOGETRETURNCODE(qsizetype n, bool fromPosition)
{
    CRETURNCODE = readReturnCode(CRESPONSEXML, n, fromPosition, &CRETURNMESSAGE);
    return CRETURNCODE;
}

// Reads the status of the message set as a whole, where SBOGETRETURNCODE reads that of a single
// response. It returns the first one found and changes no member.
QString QBWRAPPER::SBOGETMESSAGESTATUSCODE() const
{
    const qsizetype at = findAfter(CRESPONSEXML, QStringLiteral("messageSetStatusCode"), 0);
    return at == 0 ? QString() : quoted(CRESPONSEXML, at);
}

QString QBWRAPPER::CHECKCHARENCODING(const QString &text)
{
    static const std::pair<QString, QString> kEntities[] = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")}};
    QString out = text;
    // Five passes, each replacing the first of every entity; the text after
    // a replaced entity is kept up to 1000 characters.
    for (int pass = 0; pass < 5; ++pass) {
        // Each search starts from the front of the text as changed so far. In "a &lt; b &lt; c"
        // the first entity is replaced in pass one and the second in pass two.
        for (const auto &[entity, character] : kEntities) {
            const qsizetype at = out.indexOf(entity);
            if (at >= 0)
                out = out.left(at) + character + out.mid(at + entity.size(), 1000);
        }
    }
    return out;
}

QString hresultDigits(std::int32_t hresult)
{
    // Without the unsigned cast a failure code would be written with a minus sign. Zeros fill up
    // to eight digits: -2147220480 gives "80040400" and 0 gives "00000000".
    return QStringLiteral("%1")
        .arg(static_cast<std::uint32_t>(hresult), 8, 16, QLatin1Char('0'))
        .toUpper();
}

// Expects the last five digits of such a code, in capitals: "80040400" is looked up as "40400".
// The comparison minds case, so "4040a" would not find the entry "4040A".
QString GETQBERROR(const QString &code)
{
    const QString product = ProductCaption;
    // Built once, on the first call. Texts containing the product caption must stay out of this
    // table, since it would keep the caption of that first call; they are put together on each
    // call below.
    static const QHash<QString, QString> kWords = {
        {QStringLiteral("40400"), QStringLiteral("QuickBooks found an error in the XML request.")},
        {QStringLiteral("40401"),
         QStringLiteral("Could not access QuickBooks. Please check the setup requirements.")},
        {QStringLiteral("40402"), QStringLiteral("Unexpected error. Check the qbsdklog.txt file "
                                                 "for possible additional information.")},
        {QStringLiteral("40403"),
         QStringLiteral("Could not open the specified QuickBooks company data file.")},
        {QStringLiteral("40404"), QStringLiteral("The version of QuickBooks currently running "
                                                 "does not support outside access.")},
        {QStringLiteral("40405"),
         QStringLiteral("The QuickBooks XML components have not been installed.")},
        {QStringLiteral("40406"),
         QStringLiteral("Could not determine the version of the QuickBooks company data file, or "
                        "the data file has been modified and requires a newer version of "
                        "QuickBooks.")},
        {QStringLiteral("40407"), QStringLiteral("The installation of QuickBooks appears to be "
                                                 "incomplete. Please reinstall QuickBooks.")},
        {QStringLiteral("40408"), QStringLiteral("Could not start QuickBooks.")},
        {QStringLiteral("40409"), QStringLiteral("The current version of QuickBooks cannot work "
                                                 "with the specified company data file.")},
        {QStringLiteral("4040A"), QStringLiteral("QuickBooks company data file is already open "
                                                 "and it is different from the one requested.")},
        {QStringLiteral("4040B"),
         QStringLiteral("Could not get the name of the current QuickBooks company data file.")},
        {QStringLiteral("4040C"),
         QStringLiteral("QuickBooks BeginSession method has not been called or it did not "
                        "succeed. Check the setup requirements and try again.")},
        {QStringLiteral("4040D"), QStringLiteral("The session ticket parameter is invalid.")},
        {QStringLiteral("4040E"),
         QStringLiteral("There is not enough memory to complete the request.")},
        {QStringLiteral("4040F"), QStringLiteral("The OpenConnection method has not been called.")},
        {QStringLiteral("40411"),
         QStringLiteral("Before calling the BeginSession method, you must call the EndSession "
                        "method to terminate the current session.")},
        {QStringLiteral("40412"),
         QStringLiteral("You cannot make multiple successive calls to the OpenConnection method. "
                        "Call CloseConnection before calling OpenConnection again.")},
        {QStringLiteral("40413"), QStringLiteral("QuickBooks does not support the rollback "
                                                 "OnError value of the onError attribute.")},
        {QStringLiteral("40415"), QStringLiteral("A call to the OpenConnection method must "
                                                 "include the name of your application.")},
        {QStringLiteral("40416"),
         QStringLiteral("If QuickBooks is not running, a call to the BeginSession method must "
                        "include the name of the QuickBooks company data file.")},
        {QStringLiteral("40417"),
         QStringLiteral("If the QuickBooks company data file is not open, a call to the "
                        "BeginSession method must include the name of the data file.")},
        {QStringLiteral("40419"),
         QStringLiteral("This application’s certificate is invalid. An application must "
                        "have a valid certificate to access QuickBooks company data files.")},
        {QStringLiteral("4041A"),
         QStringLiteral("This application does not have permission to access this QuickBooks "
                        "company data file. The QuickBooks administrator can grant access  "
                        "permission through the Integrated Application preferences. ")},
        {QStringLiteral("4041B"),
         QStringLiteral("Unable to lock the necessary information to allow this application to "
                        "access this company data file. Try again later.")},
        {QStringLiteral("4041C"), QStringLiteral("An internal QuickBooks error occurred while "
                                                 "trying to access the QuickBooks company data "
                                                 "file.")},
        {QStringLiteral("4041D"),
         QStringLiteral("This application is not allowed to log into this QuickBooks company "
                        "data file automatically. The QuickBooks administrator can grant "
                        "permission for automatic login through the Integrated Application "
                        "preferences.")},
        {QStringLiteral("4041E"),
         QStringLiteral("This application’s certificate is expired. If you want to allow "
                        "the application to log into QuickBooks automatically, log into "
                        "QuickBooks yourself and try again. Then click Allow Always when you "
                        "are notified that the certificate has expired.")},
        {QStringLiteral("4041F"),
         QStringLiteral("QuickBooks Basic cannot accept XML requests. Another product in the "
                        "QuickBooks line, such as QuickBooks Pro or Premiere is required. ")},
        {QStringLiteral("40420"),
         QStringLiteral("The QuickBooks administrator has denied access.")},
        {QStringLiteral("40421"),
         QStringLiteral("The returned text is passed via the qbXML COM Request Processor "
                        "directly from QuickBooks to your application and is not issued by the "
                        "qbXML COM Request Processor itself. You may find it useful to copy the "
                        "text verbatim to your message window. ")},
        {QStringLiteral("40422"),
         QStringLiteral("This application requires Single User file access mode and there is "
                        "already another application sharing data with this QuickBooks company "
                        "data file.")},
        {QStringLiteral("40423"), QStringLiteral("The version of QBXML that was requested is not "
                                                 "supported or is unknown.")},
        {QStringLiteral("40424"), QStringLiteral("QuickBooks did not finish its initialization. "
                                                 "Please try again later.")},
        {QStringLiteral("40425"), QStringLiteral("Scripts are not allowed to call the QuickBooks "
                                                 "request processor.")},
        {QStringLiteral("40428"), QStringLiteral("An old version of the QuickBooks request "
                                                 "processor is installed. Please update "
                                                 "QuickBooks.")}};
    // The texts that name the product.
    if (code == QLatin1String("40410"))
        return QStringLiteral("The QuickBooks company data file is currently open in a mode "
                              "other than the one specified in ") +
               product + QStringLiteral(".");
    if (code == QLatin1String("40414"))
        return QStringLiteral("A modal dialog box is showing in the QuickBooks user interface. ") +
               product +
               QStringLiteral(" cannot access QuickBooks until the user dismisses the dialog box.");
    if (code == QLatin1String("40418"))
        return product +
               QStringLiteral(" has not accessed this QuickBooks company data file before. Only "
                              "the QuickBooks administrator can grant an application permission "
                              "to access a QuickBooks company data file for the first time. ");
    // A code without an entry, an empty one included, gets the general text, so the result is
    // never empty.
    return kWords.value(code, QStringLiteral("Unkown Error."));
}
