#include "common/qbxml.h"

#include "common/qbconnection.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace
{

const QString kQuote = QStringLiteral("\"");

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString trimTrailingBlanks(const QString &text)
{
    qsizetype last = text.size();
    while (last > 0 && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.left(last);
}

// Position (from 1) of `what` after position `after`; 0 when none.
qsizetype findAfter(const QString &text, const QString &what, qsizetype after)
{
    if (what.isEmpty())
        return 0;
    const qsizetype at = text.indexOf(what, std::max<qsizetype>(after, 0));
    return at < 0 ? 0 : at + 1;
}

// A bare name becomes an exact start tag; a tag that begins with "<" is
// searched as given (so "<CustomerRet" also finds a start tag with
// attributes).
QString startTag(const QString &tag)
{
    return tag.startsWith(QLatin1Char('<')) ? tag : QStringLiteral("<") + tag + QStringLiteral(">");
}

QString endTag(const QString &tag)
{
    return tag.left(1) + QStringLiteral("/") + tag.mid(1);
}

} // namespace

XMLDOCUMENTRQ &XMLDOCUMENTRQ::STARTDOCUMENTRQ()
{
    lines_ << QStringLiteral("<?xml version=") + kQuote + QStringLiteral("1.0") + kQuote +
                  QStringLiteral(" encoding=") + kQuote + QStringLiteral("utf-8") + kQuote +
                  QStringLiteral("?>\r<?qbxml version=") + kQuote + QStringLiteral("2.1") + kQuote +
                  QStringLiteral("?>");
    lines_ << QStringLiteral("<") + root_ + QStringLiteral(">");
    tail_ = QStringLiteral("</") + root_ + QStringLiteral(">");
    request_.clear();
    aggregate_.clear();
    outer_.clear();
    return *this;
}

XMLDOCUMENTRQ &XMLDOCUMENTRQ::ADDMSGRQ(const QString &errorMode, const QString &oldId,
                                       const QString &newId)
{
    const QString mode = errorMode.isEmpty() ? errorMode_ : errorMode;
    const QString oldPart = oldId.isEmpty() ? QString()
                                            : QStringLiteral("oldMessageSetID = ") + kQuote +
                                                  oldId + kQuote + QStringLiteral(" ");
    const QString newPart = newId.isEmpty()
                                ? QString()
                                : QStringLiteral("newMessageSetID = ") + kQuote + newId + kQuote;
    lines_ << QStringLiteral("<QBXMLMsgsRq ") + oldPart + newPart + QStringLiteral(" onError = ") +
                  kQuote + mode + kQuote + QStringLiteral(">");
    tail_ = QStringLiteral("</QBXMLMsgsRq>\r\n") + tail_;
    return *this;
}

bool XMLDOCUMENTRQ::ADDQBTAGRQ(const QString &name, const QString &id)
{
    if (name.isEmpty())
        return false;
    if (!request_.isEmpty()) {
        if (!aggregate_.isEmpty()) {
            lines_ << blanks(3) + QStringLiteral("</") + aggregate_ + QStringLiteral(">");
            aggregate_.clear();
        }
        if (!outer_.isEmpty()) {
            lines_ << blanks(3) + QStringLiteral("</") + outer_ + QStringLiteral(">");
            outer_.clear();
        }
        lines_ << blanks(3) + QStringLiteral("</") + request_ + QStringLiteral(">");
    }
    lines_ << blanks(3) + QStringLiteral("<") + name + QStringLiteral(" requestID = ") + kQuote +
                  (id.isEmpty() ? QStringLiteral("1") : id) + kQuote + QStringLiteral(">");
    request_ = name;
    return true;
}

bool XMLDOCUMENTRQ::ADDQBTAGACTION(const QString &name, bool closeCurrent)
{
    if (name.isEmpty())
        return false;
    if (!aggregate_.isEmpty()) {
        if (closeCurrent)
            lines_ << blanks(3) + QStringLiteral("</") + aggregate_ + QStringLiteral(">");
        else
            outer_ = aggregate_;
    }
    lines_ << blanks(3) + QStringLiteral("<") + name + QStringLiteral(">");
    aggregate_ = name;
    return true;
}

void XMLDOCUMENTRQ::closeParent()
{
    if (parent_.isEmpty())
        return;
    lines_ << blanks(7) + parentEnd_;
    parent_.clear();
    parentEnd_.clear();
}

bool XMLDOCUMENTRQ::ADDQBTAGVALUE(const QString &element, const QString &value,
                                  const QString &parent)
{
    if (element.isEmpty())
        return false;
    const QString text = trimBlanks(INCLUDECHARENCODING(value));
    const QString element_line = QStringLiteral("<") + element + QStringLiteral(">") + text +
                                 QStringLiteral("</") + element + QStringLiteral(">");
    const QString wanted = trimTrailingBlanks(parent);
    if (wanted.isEmpty()) {
        closeParent();
        lines_ << blanks(7) + element_line;
        return true;
    }
    if (trimTrailingBlanks(parent_) != wanted) {
        closeParent();
        lines_ << blanks(7) + QStringLiteral("<") + wanted + QStringLiteral(">");
        parent_ = parent;
        parentEnd_ = QStringLiteral("</") + wanted + QStringLiteral(">");
    }
    lines_ << blanks(11) + element_line;
    return true;
}

QString XMLDOCUMENTRQ::INCLUDECHARENCODING(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

qsizetype XMLDOCUMENTRQ::GETARRAYBUFFERSIZE(const QStringList &lines)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size();
    return total;
}

bool XMLDOCUMENTRQ::BUILDRQXMLDOCUMENT(QBWRAPPER *conversation)
{
    if (!conversation)
        return false;
    closeParent();
    if (!aggregate_.isEmpty()) {
        lines_ << blanks(3) + QStringLiteral("</") + aggregate_ + QStringLiteral(">");
        aggregate_.clear();
    }
    if (!outer_.isEmpty()) {
        lines_ << blanks(3) + QStringLiteral("</") + outer_ + QStringLiteral(">");
        outer_.clear();
    }
    if (!request_.isEmpty()) {
        lines_ << blanks(3) + QStringLiteral("</") + request_ + QStringLiteral(">");
        request_.clear();
    }
    lines_ << tail_;
    // Joined in memory, however many lines the document has.
    QString text;
    text.reserve(GETARRAYBUFFERSIZE(lines_) + 2 * lines_.size());
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += lines_.at(i);
    }
    CXMLDOCUMENT = text;
    lines_.clear();
    conversation->CREQUESTXML = CXMLDOCUMENT;
    conversation->CRESPONSEXML.clear();
    if (LDEBUG)
        EXPORTXML(conversation->CREQUESTXML);
    return true;
}

XMLDOCUMENTRQ &XMLDOCUMENTRQ::EXPORTXML(const QString &text, const QString &fileName)
{
    if (text.isEmpty())
        return *this;
    QFile file(fileName.isEmpty() ? QStringLiteral("requestxml.xml") : fileName);
    // The text as the request goes, in the encoding its declaration names.
    // A file that cannot be made is left alone: the request goes all the same.
    // It is rewritten in place and then cut to the new text's length, never
    // emptied first: a file emptied and rewritten is flushed to disk by the
    // file system at once, which slows a transfer of one request per record
    // many times over.
    if (file.open(QIODevice::ReadWrite)) {
        file.write(text.toUtf8());
        file.resize(file.pos());
    }
    return *this;
}

void XMLDOCUMENTRQ::QBXMLSTRING(const QString &root)
{
    QString name = root;
    if (name.startsWith(QLatin1Char('<')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char('>')))
        name.chop(1);
    root_ = name;
}

QString XMLDOCUMENTRS::VALIDATEOBJECTREQUEST(const QString &request)
{
    QString name = request;
    if (name.startsWith(QLatin1Char('<')))
        name.remove(0, 1);
    const QString upper = name.toUpper();
    QString element;
    if (upper.endsWith(QLatin1String("RQ")) || upper.endsWith(QLatin1String("RS"))) {
        const bool query =
            upper.endsWith(QLatin1String("QUERYRQ")) || upper.endsWith(QLatin1String("QUERYRS"));
        element = query ? name.left(name.size() - 7) + QStringLiteral("Ret")
                        : name.left(name.size() - 2) + QStringLiteral("Rs");
    } else if (upper.endsWith(QLatin1String("QUERY"))) {
        element = name.left(name.size() - 5) + QStringLiteral("Ret");
    } else if (upper.endsWith(QLatin1String("ADD")) || upper.endsWith(QLatin1String("MOD")) ||
               upper.endsWith(QLatin1String("DEL"))) {
        element = name.left(name.size() - 3) + QStringLiteral("Ret");
    } else if (upper.endsWith(QLatin1String("RET"))) {
        element = name;
    }
    return QStringLiteral("<") + element;
}

qsizetype XMLDOCUMENTRS::GETNBRRECORDS(const QString &response, const QString &tag)
{
    if (response.isEmpty() || tag.isEmpty())
        return 0;
    const QString wanted = startTag(tag);
    qsizetype count = 0;
    for (qsizetype at = findAfter(response, wanted, 0); at != 0;
         at = findAfter(response, wanted, at))
        ++count;
    return count;
}

qsizetype XMLDOCUMENTRS::GETNBRRECORDS(const QBWRAPPER *conversation, const QString &tag)
{
    return conversation ? GETNBRRECORDS(conversation->CRESPONSEXML, tag) : 0;
}

qsizetype XMLDOCUMENTRS::GETTAGLOCATION(const QString &response, const QString &tag,
                                        qsizetype after)
{
    if (response.isEmpty() || tag.isEmpty())
        return 0;
    return findAfter(response, startTag(tag), after);
}

namespace
{

// The next occurrence of one text after a position, as findAfter gives
// it. The last answer is kept: asked again after a position at or beyond
// the one it was found from and not beyond the occurrence, it is the same
// occurrence, so a run of searches from rising positions reads the text
// once, however far ahead the occurrences lie.
class NextOccurrence
{
  public:
    explicit NextOccurrence(QString what = {}) : what_(std::move(what)) {}
    const QString &what() const { return what_; }
    qsizetype after(const QString &text, qsizetype position)
    {
        if (what_.isEmpty())
            return 0;
        position = std::max<qsizetype>(position, 0);
        if (from_ < 0 || position < from_ || (found_ >= 0 && found_ < position)) {
            from_ = position;
            found_ = text.indexOf(what_, position);
        }
        return found_ < 0 ? 0 : found_ + 1;
    }
    // The occurrence only when it starts before position `limit`.
    qsizetype between(const QString &text, qsizetype position, qsizetype limit)
    {
        if (limit <= 1)
            return 0;
        const qsizetype at = after(text, position);
        return at != 0 && at < limit ? at : 0;
    }

  private:
    QString what_;
    qsizetype from_ = -1;
    qsizetype found_ = -1;
};

// The searches of one declared field: its parent's start and end tag, its
// own start and end tag.
struct FieldSearches {
    NextOccurrence parentStart, parentEnd, start, end;
    FieldSearches(const QString &field, const QString &parent)
        : parentStart(parent.isEmpty() ? QString() : startTag(parent)),
          parentEnd(parent.isEmpty() ? QString() : endTag(startTag(parent))),
          start(startTag(field)), end(endTag(startTag(field)))
    {
    }
};

QString tagValue(const QString &response, FieldSearches &search, qsizetype after, qsizetype end)
{
    if (!search.parentStart.what().isEmpty()) {
        const qsizetype parentAt = search.parentStart.between(response, after, end);
        if (parentAt == 0)
            return {};
        after = parentAt;
        const qsizetype parentEnd = search.parentEnd.after(response, after);
        if (parentEnd != 0 && parentEnd < end)
            end = parentEnd;
    }
    const qsizetype at = search.start.between(response, after, end);
    if (at == 0)
        return {};
    const qsizetype close = search.end.after(response, at);
    if (close == 0)
        return {};
    const qsizetype valueStart = at + search.start.what().size();
    return XMLDOCUMENTRS::CHECKCHARENCODING(response.mid(valueStart - 1, close - valueStart));
}

} // namespace

QString XMLDOCUMENTRS::GETTAGVALUE(const QString &response, const QString &field, qsizetype after,
                                   qsizetype end, const QString &parent)
{
    if (response.isEmpty() || field.isEmpty())
        return {};
    FieldSearches search(field, parent);
    return tagValue(response, search, after, end);
}

QString XMLDOCUMENTRS::CHECKCHARENCODING(const QString &text)
{
    static const std::pair<QLatin1String, QChar> kEntities[] = {
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
        {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&quot;"), QLatin1Char('"')}};
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('&')) {
            for (const auto &[entity, character] : kEntities) {
                if (QStringView(text).mid(i).startsWith(entity)) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text.at(i++);
    }
    return out;
}

bool XMLDOCUMENTRS::PARSERESPONSEOPEN(const QString &requestName)
{
    if (requestName.isEmpty())
        return false;
    fields_.clear();
    records_.clear();
    subRecords_.clear();
    index_.clear();
    subIndex_.clear();
    fields_.push_back({requestName, {}, {}});
    return true;
}

bool XMLDOCUMENTRS::PARSERESPONSEADDFIELD(const QString &field, const QString &parent,
                                          const QString &subObject)
{
    if (field.isEmpty())
        return false;
    fields_.push_back({field, parent, subObject});
    index_.push_back({field + parent, qsizetype(fields_.size())});
    return true;
}

const std::vector<QStringList> &XMLDOCUMENTRS::PARSERESPONSEGO(const QString &response)
{
    static const std::vector<QStringList> kNone;
    subRecords_.clear();
    if (response.isEmpty() || fields_.empty())
        return response.isEmpty() ? kNone : records_;
    const QString recordTag = VALIDATEOBJECTREQUEST(fields_.front().name);
    const QString recordEndTag = endTag(recordTag);
    const bool query = recordTag.endsWith(QLatin1String("Ret"));
    // The records are met in text order, so every search of a field starts
    // at or after where the last one did: each keeps its last find.
    NextOccurrence recordEnds(recordEndTag);
    std::vector<FieldSearches> searches;
    for (const Field &field : fields_)
        searches.emplace_back(field.name, field.parent);
    qsizetype position = 1;
    qsizetype count = 0;
    while (position != 0) {
        position = findAfter(response, recordTag, position);
        if (position == 0)
            break;
        const qsizetype recordEnd = recordEnds.after(response, position);
        const QString status =
            query ? QStringLiteral("0") : readReturnCode(response, position, true);
        if (status != QLatin1String("0"))
            continue;
        ++count;
        QStringList record;
        for (std::size_t i = 1; i < fields_.size(); ++i) {
            const Field &field = fields_[i];
            if (!trimBlanks(field.subObject).isEmpty()) {
                PARSERESPONSESUBOBJECTRECORDS(count, qsizetype(i), response, position, recordEnd);
                for (std::size_t j = i; j < fields_.size(); ++j)
                    record << QStringLiteral("STRUE");
                break;
            }
            record << (field.name.isEmpty() ? QString()
                                            : tagValue(response, searches[i], position, recordEnd));
        }
        if (!record.isEmpty())
            records_.push_back(record);
    }
    return records_;
}

void XMLDOCUMENTRS::PARSERESPONSESUBOBJECTRECORDS(qsizetype record, qsizetype firstField,
                                                  const QString &text, qsizetype start,
                                                  qsizetype end)
{
    const QString subTag = VALIDATEOBJECTREQUEST(fields_[std::size_t(firstField)].subObject);
    const QString subEndTag = endTag(subTag);
    const qsizetype subFields = qsizetype(fields_.size()) - firstField;
    for (qsizetype at = findAfter(text, subTag, start); at != 0 && at < end;
         at = findAfter(text, subTag, at)) {
        const qsizetype occurrenceEnd = findAfter(text, subEndTag, at);
        QStringList sub;
        sub << QString::number(record);
        for (std::size_t i = std::size_t(firstField); i < fields_.size(); ++i) {
            const Field &field = fields_[i];
            sub << GETTAGVALUE(text, field.name, at, occurrenceEnd, field.parent);
            if (qsizetype(subIndex_.size()) < subFields)
                subIndex_.push_back({field.name + field.parent, sub.size() - 1});
        }
        subRecords_.push_back(sub);
    }
}

QString XMLDOCUMENTRS::PARSEFIELDGET(qsizetype record, const QString &field,
                                     const QString &parent) const
{
    if (field.isEmpty() || record < 1 || record > qsizetype(records_.size()))
        return {};
    const QString key = field + parent;
    for (const IndexEntry &entry : index_) {
        if (entry.key.startsWith(key)) {
            const QStringList &values = records_[std::size_t(record - 1)];
            return entry.position - 2 < values.size() ? values.at(entry.position - 2) : QString();
        }
    }
    return {};
}

// The first sub-record of `record`, by its whole number: one whose number
// only begins with it ("10" for 1) is another record's, and its lines would
// be read as this record's.
qsizetype XMLDOCUMENTRS::firstSubRecord(qsizetype record) const
{
    const QString number = QString::number(record);
    for (std::size_t i = 0; i < subRecords_.size(); ++i)
        if (subRecords_[i].value(0) == number)
            return qsizetype(i);
    return -1;
}

qsizetype XMLDOCUMENTRS::PARSEGETSUBNBRRECORDS(qsizetype record) const
{
    const qsizetype first = firstSubRecord(record);
    if (first < 0)
        return 0;
    const QString number = QString::number(record);
    qsizetype count = 0;
    for (std::size_t i = std::size_t(first);
         i < subRecords_.size() && subRecords_[i].value(0) == number; ++i)
        ++count;
    return count;
}

QString XMLDOCUMENTRS::PARSEFIELDGETSUB(qsizetype record, qsizetype sub, const QString &field,
                                        const QString &parent) const
{
    if (field.isEmpty() || record < 1 || sub < 1)
        return {};
    const QString key = field + parent;
    const IndexEntry *found = nullptr;
    for (const IndexEntry &entry : subIndex_) {
        if (entry.key.startsWith(key)) {
            found = &entry;
            break;
        }
    }
    const qsizetype first = firstSubRecord(record);
    if (!found || first < 0)
        return {};
    const std::size_t at = std::size_t(first + sub - 1);
    // A place past the record's own lines is the next record's line.
    if (at >= subRecords_.size() || subRecords_[at].value(0) != QString::number(record))
        return {};
    return subRecords_[at].value(found->position);
}

QString GETRESPONSETAG(const QString &response, const QString &element)
{
    const QString open = QStringLiteral("<") + element + QStringLiteral(">");
    const QString close = QStringLiteral("</") + element + QStringLiteral(">");
    const qsizetype openAt = response.indexOf(open);
    const qsizetype valueStart = openAt + open.size();
    const qsizetype closeAt = response.indexOf(close);
    if (openAt < 0 || closeAt - valueStart <= 0)
        return open + QStringLiteral(" Not Found");
    return response.mid(valueStart, closeAt - valueStart);
}

void startRequest(XMLDOCUMENTRQ &document, const QString &name, const QString &id,
                  const QString &onError)
{
    document.LDEBUG = true;
    document.STARTDOCUMENTRQ();
    document.ADDMSGRQ(onError);
    document.ADDQBTAGRQ(name, id);
}

std::int32_t sendRequest(QBWRAPPER &conversation, XMLDOCUMENTRQ &document, QString &lastRequest,
                         QString &lastResponse)
{
    document.BUILDRQXMLDOCUMENT(&conversation);
    lastRequest = conversation.CREQUESTXML;
    conversation.CRESPONSEXML = conversation.SBOPROCESSREQUEST(conversation.CREQUESTXML);
    lastResponse = conversation.CRESPONSEXML;
    return conversation.GET_HRESULT();
}
