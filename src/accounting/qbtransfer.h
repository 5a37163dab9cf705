#pragma once
// The steps the transfers of the accounting link share: opening a
// conversation with the link's program-wide values, starting a request
// document, sending it while keeping the window's last request and
// response, judging the answer, and the boxes and progress lines that
// report it.
//
// A transfer that sends one request per record calls `sendRecordRequest`
// for each and counts its outcome; a refused record is followed by
// `askToGoOn`. An import sends one query through `sendQuery`, which shows
// why nothing can be read when that is so. Every box is shown here, with
// the texts the link uses everywhere; the caller closes the conversation.
#include "common/qbxml.h"
#include "tables/dbserver.h"

#include <QString>
#include <cstdint>

class BusyPointer;
class QBWRAPPER;
class QWidget;

// Opens the conversation with the company file, application code and
// application name the link window set (QBCompanyFile, QBAppCode,
// QBAppName); true when connected.
bool openConversation(QBWRAPPER &conversation);

// The stop box of a failed request-processor call: `lead`, then
// "QuickBooks has returned the following error message: ", two line
// breaks and the GETQBERROR words, titled "ERROR #" and the HRESULT's
// eight hexadecimal digits.
void showRequestProcessorError(std::int32_t hresult, const QString &lead = QString());

// What one record's request came to.
enum class RecordOutcome {
    Accepted, // status "0"
    Existing, // status "3100": the package already has the name
    Refused,  // any other status: its code and message are in the conversation
              // (CRETURNCODE, CRETURNMESSAGE)
    Failed,   // the request processor failed: its stop box has been shown
};

// Sends one record's request (sendRequest) and judges the answer. Before a
// failure box the busy pointer, when given, is taken down.
RecordOutcome sendRecordRequest(QBWRAPPER &conversation, XMLDOCUMENTRQ &document,
                                QString &lastRequest, QString &lastResponse,
                                BusyPointer *busy = nullptr);

// The question after a refused record, OK/Cancel titled "QB ERROR MESSAGE":
// `what` + " failed with a return code: " + the status code, a line break,
// the status message, two line breaks and `closing`. True on OK.
bool askToGoOn(const QString &what, const QBWRAPPER &conversation, const QString &closing);

// The box of a query the request processor could not process: "An error
// has occurred communicating with QuickBooks.", the request not processed
// and the HRESULT's eight hexadecimal digits, shown to `owner`.
void showQueryNotProcessed(QWidget *owner, std::int32_t hresult);

// Counts one record's outcome in a transfer that adds records: accepted
// as added, one the package already has as existing; after a refusal the
// user is asked (askToGoOn with `what` and `closing`). False when the run
// ends: the request processor failed or the user stopped.
bool countRecordOutcome(RecordOutcome outcome, int &added, int &existing, const QString &what,
                        const QBWRAPPER &conversation, const QString &closing);

// Opens the conversation of an import and sends its query `name`
// (startRequest, sendQuery). A conversation that cannot open is told to
// `owner` ("Could not make a connection with QuickBooks") and followed by
// `nothingCopied` in a "DONE" box; a query with nothing to read closes it.
// True when the answer is in the conversation's response.
bool openImport(QWidget *owner, QBWRAPPER &conversation, const QString &name, QString &lastRequest,
                QString &lastResponse, const QString &nothingCopied, const QString &noneFound,
                const QString &notCompleted);

// Opens the reader of a customer or vendor list: the record count taken
// from the answer, the reader opened on the query `name` with the fields
// every such list starts with (ListID, FullName, Sublevel, FirstName,
// LastName, CompanyName).
void openNameListReader(XMLDOCUMENTRS &reader, QBWRAPPER &conversation, const QString &name);

// Appends one imported record under its lock (10 seconds), counted in
// `added` when written; the table is committed either way.
void appendImported(QWidget *owner, DBSERVER &table, const DBSERVER::FieldValues &fields,
                    int &added);

// Sends an import's query (sendRequest) and judges it; false, with the
// reason shown to `owner`, when there is nothing to read: a failed call
// ("An error has occurred communicating with QuickBooks." and the
// HRESULT), status "1" (`noneFound`), any other status other than "0"
// (`notCompleted` followed by the status message).
bool sendQuery(QWidget *owner, QBWRAPPER &conversation, XMLDOCUMENTRQ &document,
               QString &lastRequest, QString &lastResponse, const QString &noneFound,
               const QString &notCompleted);

// The region element of an address for the edition's country: "County" for
// "UK" and "AU", "State" for every other value.
QString regionElement(const QString &country);

// "Checking QuickBooks " + `what` + " - " + added + " Added  /  " +
// existing + " Already Exist." on the program's status line.
void showTransferProgress(const QString &what, int added, int existing);

// An amount of the package's answer as a whole number, halves away from
// zero (1499.50 is 1500); 0 when empty.
double wholeAmount(const QString &amount);
