#pragma once
// The qbXML documents of the accounting link, written and read as plain
// text: no XML library, no validation, only the five predefined entities.
//
// `XMLDOCUMENTRQ` writes one request: the caller starts the document, adds
// the message set, the request, its aggregates and its value elements in
// output order, and builds the text into a conversation (QBWRAPPER), which
// then holds it in CREQUESTXML. Lines are indented by their kind (0, 3, 7
// or 11 blanks) and joined with CR LF, with no line end after the last.
// With the debug switch on, each built text is also written to
// "requestxml.xml" in the current folder.
//
// `XMLDOCUMENTRS` reads records out of a response: name the request sent,
// declare the wanted fields (optionally inside a parent element, optionally
// of a repeating sub-object, whose fields are declared last), run the parse
// and read values by record number and field name. Positions count
// characters from 1; every search after a position starts at the character
// after it. `GETRESPONSETAG` gives the first value of one element.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QBWRAPPER;

class XMLDOCUMENTRQ
{
  public:
    XMLDOCUMENTRQ &STARTDOCUMENTRQ();
    XMLDOCUMENTRQ &ADDMSGRQ(const QString &errorMode = QString(), const QString &oldId = QString(),
                            const QString &newId = QString());
    bool ADDQBTAGRQ(const QString &name, const QString &id = QString());
    bool ADDQBTAGACTION(const QString &name, bool closeCurrent = true);
    bool ADDQBTAGVALUE(const QString &element, const QString &value = QString(),
                       const QString &parent = QString());
    static QString INCLUDECHARENCODING(const QString &text);
    static qsizetype GETARRAYBUFFERSIZE(const QStringList &lines);
    bool BUILDRQXMLDOCUMENT(QBWRAPPER *conversation);
    XMLDOCUMENTRQ &EXPORTXML(const QString &text,
                             const QString &fileName = QStringLiteral("requestxml.xml"));

    // The debug switch LDEBUG read and written as a property.
    bool DEBUGYN() const { return LDEBUG; }
    void DEBUGYN(bool on) { LDEBUG = on; }
    QString ONERROR() const { return errorMode_; }
    void ONERROR(const QString &mode) { errorMode_ = mode; }
    QString QBXMLSTRING() const { return root_; }
    void QBXMLSTRING(const QString &root);

    QString CXMLDOCUMENT;
    bool LDEBUG = false;

  private:
    void closeParent();
    QString tail_;
    QString request_;
    QString aggregate_;
    QString outer_;
    QString parent_;
    QString parentEnd_;
    QString errorMode_ = QStringLiteral("stopOnError");
    QString root_ = QStringLiteral("QBXML");
    QStringList lines_;
};

// Builds the document into the conversation and sends it: the text goes
// to `lastRequest` before it is sent, the answer to the conversation's
// response and to `lastResponse`. Returns the call's HRESULT (0: taken).
std::int32_t sendRequest(QBWRAPPER &conversation, XMLDOCUMENTRQ &document, QString &lastRequest,
                         QString &lastResponse);

class XMLDOCUMENTRS
{
  public:
    static QString VALIDATEOBJECTREQUEST(const QString &name);
    static qsizetype GETNBRRECORDS(const QString &response, const QString &tag);
    static qsizetype GETNBRRECORDS(const QBWRAPPER *conversation, const QString &tag);
    static qsizetype GETTAGLOCATION(const QString &response, const QString &tag,
                                    qsizetype after = 0);
    static QString GETTAGVALUE(const QString &response, const QString &field, qsizetype after = 0,
                               qsizetype end = 10000000, const QString &parent = QString());
    static QString CHECKCHARENCODING(const QString &text);

    bool PARSERESPONSEOPEN(const QString &requestName);
    bool PARSERESPONSEADDFIELD(const QString &field, const QString &parent = QString(),
                               const QString &subObject = QString());
    const std::vector<QStringList> &PARSERESPONSEGO(const QString &response);
    qsizetype PARSEGETNBRRECORDS() const { return qsizetype(records_.size()); }
    QString PARSEFIELDGET(qsizetype record, const QString &field,
                          const QString &parent = QString()) const;
    qsizetype PARSEGETSUBNBRRECORDS() const { return qsizetype(subRecords_.size()); }
    qsizetype PARSEGETSUBNBRRECORDS(qsizetype record) const;
    QString PARSEFIELDGETSUB(qsizetype record, qsizetype sub, const QString &field,
                             const QString &parent = QString()) const;

  private:
    struct Field {
        QString name;
        QString parent;
        QString subObject;
    };
    struct IndexEntry {
        QString key;
        qsizetype position;
    };
    void PARSERESPONSESUBOBJECTRECORDS(qsizetype record, qsizetype firstField, const QString &text,
                                       qsizetype start, qsizetype end);
    qsizetype firstSubRecord(qsizetype record) const;
    std::vector<Field> fields_;
    std::vector<QStringList> records_;
    std::vector<QStringList> subRecords_;
    std::vector<IndexEntry> index_;
    std::vector<IndexEntry> subIndex_;
};

// Starts a request document as every request of the link does: debug
// switch on (the built text is also written to "requestxml.xml"), the
// document started, the message set with `onError` ("stopOnError" unless
// told) and the request `name` with `id`.
void startRequest(XMLDOCUMENTRQ &document, const QString &name,
                  const QString &id = QStringLiteral("1"),
                  const QString &onError = QStringLiteral("stopOnError"));

// The value of the element's first occurrence, undecoded; the start tag
// and " Not Found" when the element is missing or empty.
QString GETRESPONSETAG(const QString &response, const QString &element);
