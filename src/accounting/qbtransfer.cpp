/*
 * Carries requests to QuickBooks and turns the answers into outcomes, boxes and counts that the
 * transfers share. A caller opens a conversation, then sends either one request per record through
 * sendRecordRequest or a single query through sendQuery. Both check the HRESULT of the call first
 * and look at the status code only when the call itself succeeded. Apart from openImport, which
 * closes the connection when its query fails, the functions here leave closing to the caller.
 */
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/statusline.h"
#include "tables/locks.h"

#include <cmath>

// Reads the three program-wide values at the moment of the call, so they must be set beforehand.
bool openConversation(QBWRAPPER &conversation)
{
    return conversation.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName);
}

void showRequestProcessorError(std::int32_t hresult, const QString &lead)
{
    // The error words are looked up by the last five digits, while the title shows the whole code:
    // 80040408 is looked up as 40408.
    const QString digits = hresultDigits(hresult);
    MSG_STOP(lead +
                 QStringLiteral("QuickBooks has returned the following error message: \r\n\r\n") +
                 GETQBERROR(digits.right(5)),
             QStringLiteral("ERROR #") + digits);
}

RecordOutcome sendRecordRequest(QBWRAPPER &conversation, XMLDOCUMENTRQ &document,
                                QString &lastRequest, QString &lastResponse, BusyPointer *busy)
{
    // A nonzero HRESULT means the call itself failed, so there is no status worth judging and the
    // function returns before reading one.
    if (const std::int32_t hresult = sendRequest(conversation, document, lastRequest, lastResponse);
        hresult != 0) {
        // Done before the box, so that the user does not answer it under a busy pointer. Callers
        // without one pass nothing.
        if (busy)
            busy->done();
        showRequestProcessorError(hresult);
        return RecordOutcome::Failed;
    }
    // Compared as text. Refused shows no box here; the caller decides whether to report it or to
    // ask through askToGoOn.
    const QString status = conversation.SBOGETRETURNCODE();
    if (status == QLatin1String("0"))
        return RecordOutcome::Accepted;
    if (status == QLatin1String("3100"))
        return RecordOutcome::Existing;
    return RecordOutcome::Refused;
}

// The question names the refused record in the caller's words ("Existing
// item update", an item's description and " existing item update"), then
// the code and the package's message.
bool askToGoOn(const QString &what, const QBWRAPPER &conversation, const QString &closing)
{
    // Uses the code and message stored in the conversation, so it has to be called before another
    // request is sent on it.
    return MSG_OC(what + QStringLiteral(" failed with a return code: ") + conversation.CRETURNCODE +
                      QStringLiteral("\r\n") + conversation.CRETURNMESSAGE +
                      QStringLiteral("\r\n\r\n") + closing,
                  QStringLiteral("QB ERROR MESSAGE"));
}

void showQueryNotProcessed(QWidget *owner, std::int32_t hresult)
{
    DISPLAYMESSAGE(owner, QStringLiteral("An error has occurred communicating with QuickBooks.\r\n"
                                         "The request sent to QuickBooks was not processed "
                                         "correctly\r\nError: ") +
                              hresultDigits(hresult));
}

// True tells the caller to go on with the next record. Accepted, Existing, Accepted leaves added
// at 2 and existing at 1; a refused record is in neither count, even when the user chooses to go
// on.
bool countRecordOutcome(RecordOutcome outcome, int &added, int &existing, const QString &what,
                        const QBWRAPPER &conversation, const QString &closing)
{
    switch (outcome) {
    case RecordOutcome::Accepted:
        ++added;
        return true;
    case RecordOutcome::Existing:
        ++existing;
        return true;
    case RecordOutcome::Refused:
        return askToGoOn(what, conversation, closing);
    case RecordOutcome::Failed:
        // Ends the run without a further box, since sendRecordRequest has already shown one.
        break;
    }
    return false;
}

// On false the caller has nothing to close. On true the connection is still open, and the caller
// closes it once the answer has been read.
bool openImport(QWidget *owner, QBWRAPPER &conversation, const QString &name, QString &lastRequest,
                QString &lastResponse, const QString &nothingCopied, const QString &noneFound,
                const QString &notCompleted)
{
    if (!openConversation(conversation)) {
        DISPLAYMESSAGE(owner, QStringLiteral("Could not make a connection with QuickBooks"));
        MSG(nothingCopied, QStringLiteral("DONE"));
        return false;
    }
    XMLDOCUMENTRQ document;
    startRequest(document, name);
    // sendQuery has already told the user the reason, so only the connection is left to deal with.
    if (!sendQuery(owner, conversation, document, lastRequest, lastResponse, noneFound,
                   notCompleted)) {
        conversation.SBOCLOSECONNECTION();
        return false;
    }
    return true;
}

// Needs a conversation that already holds the answer to the query, as after a true result from
// openImport. The reader is opened before its fields are added, and a caller can add further
// fields afterwards.
void openNameListReader(XMLDOCUMENTRS &reader, QBWRAPPER &conversation, const QString &name)
{
    XMLDOCUMENTRS::GETNBRRECORDS(&conversation, XMLDOCUMENTRS::VALIDATEOBJECTREQUEST(name));
    reader.PARSERESPONSEOPEN(name);
    for (const char *field :
         {"ListID", "FullName", "Sublevel", "FirstName", "LastName", "CompanyName"})
        reader.PARSERESPONSEADDFIELD(QString::fromLatin1(field));
}

void appendImported(QWidget *owner, DBSERVER &table, const DBSERVER::FieldValues &fields,
                    int &added)
{
    // A record that was added comes back locked, so it is released here; when ADDREC fails there
    // is no lock to release and the count stays as it was.
    if (ADDREC(owner, table, fields, 10)) {
        table.Unlock();
        ++added;
    }
    table.Commit();
}

bool sendQuery(QWidget *owner, QBWRAPPER &conversation, XMLDOCUMENTRQ &document,
               QString &lastRequest, QString &lastResponse, const QString &noneFound,
               const QString &notCompleted)
{
    if (const std::int32_t hresult = sendRequest(conversation, document, lastRequest, lastResponse);
        hresult != 0) {
        showQueryNotProcessed(owner, hresult);
        return false;
    }
    // "0" means there are records to read. "1" means the query ran but matched nothing, so it gets
    // the caller's own words without a status message. The connection stays open in each case.
    const QString status = conversation.SBOGETRETURNCODE();
    if (status == QLatin1String("0"))
        return true;
    DISPLAYMESSAGE(owner, status == QLatin1String("1")
                              ? noneFound
                              : notCompleted + conversation.SBOGETRETURNMESSAGE());
    return false;
}

// The comparison is exact, so "uk" in small letters gives "State".
QString regionElement(const QString &country)
{
    return country == QLatin1String("UK") || country == QLatin1String("AU")
               ? QStringLiteral("County")
               : QStringLiteral("State");
}

// Takes the two running counts that countRecordOutcome keeps.
void showTransferProgress(const QString &what, int added, int existing)
{
    STATBAR(QStringLiteral("Checking QuickBooks ") + what + QStringLiteral(" - ") +
            QString::number(added) + QStringLiteral(" Added  /  ") + QString::number(existing) +
            QStringLiteral(" Already Exist."));
}

double wholeAmount(const QString &amount)
{
    return std::round(amount.trimmed().toDouble());
}
