// The damage check (FINDCORRUPTION) and the general services every table
// object has beside its record access: the raw record scan, the raw-text
// search and a few accessors.
#include "tables/damagecheck.h"

#include "common/busypointer.h"

#include <QDate>
#include <QStringList>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "common/globals.h"
#include "common/messages.h"
#include "platform/paths.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/reindex.h"
#include "tables/validateheader.h"
#include "xbase/codepage.h"
#include "xbase/file.h"
#include "xbase/workarea.h"

namespace
{

class PrintedList : public CorruptionListPrinter
{
  public:
    void print(QWidget *owner, const QString &text) override { PRINTSTRING(owner, text); }
};

QString fromTable(std::string_view bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A date field holds YYYYMMDD, which must be a real calendar day.
bool isDateText(std::string_view text)
{
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (!isDigit(c))
            return false;
    auto number = [&](size_t from, size_t count) {
        int n = 0;
        for (size_t i = from; i < from + count; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    return QDate(number(0, 4), number(4, 2), number(6, 2)).isValid();
}

// Numbers (and the block numbers of memo fields) are an optional sign, digits
// and at most one decimal point, with blanks around them.
bool isNumberText(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, last - first + 1);
    size_t i = 0;
    if (text[0] == '+' || text[0] == '-')
        i = 1;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

bool fieldIsSound(char type, std::string_view text)
{
    if (isBlank(text))
        return true;
    switch (type) {
    case 'D':
        return isDateText(text);
    case 'L':
        return text == "T" || text == "F";
    case 'N':
    case 'F':
    case 'M':
    case 'O':
        return isNumberText(text);
    default:
        return true;
    }
}

// Reads record `recno` (1-based) of the open table file whole, deletion mark
// included; false when the file ends before the record does.
bool readRawRecord(int fd, const xbase::Table &table, quint32 recno, std::string &record)
{
    const size_t length = table.recordLength();
    record.resize(length);
    const off_t at = off_t(table.headerLength()) + off_t(recno - 1) * off_t(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, record.data() + done, length - done, at + off_t(done));
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Is `name` in `expression` as a whole identifier (so that QTY is not found
// in QTYONORDER)? Both are compared in capitals.
bool containsIdentifier(const QString &expression, const QString &name)
{
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    const QString text = expression.toUpper();
    const QString wanted = name.toUpper();
    for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        const qsizetype end = at + wanted.size();
        if ((at == 0 || !identChar(text[at - 1])) && (end >= text.size() || !identChar(text[end])))
            return true;
    }
    return false;
}

// The text a printed entry shows for field `position` (1-based): the text
// kept for a bad field, else what the record holds there, to identify it.
QString listedText(DBSERVER &table, const DBSERVER::DamagedRecord &entry, int position)
{
    if (position > table.FCount())
        return {};
    if (entry.badFields.contains(position))
        return entry.fieldTexts.value(position - 1);
    std::string raw;
    if (!table.GoTo(entry.recno) || !table.workarea().table().getRaw(position - 1, raw))
        return {};
    return fromTable(raw).trimmed();
}

// The table group whose rebuild flag a check under `title` raises (the
// titles REBUILDDATA gives its tables).
bool groupOfTitle(const QString &title, RebuildGroup &group)
{
    static const std::pair<const char *, RebuildGroup> groups[] = {
        {"INVENTORY", RebuildInventory},   {"INVOICE", RebuildInvoices},
        {"SETUP", RebuildSetup},           {"STAFF", RebuildSetup},
        {"FASTKEYS", RebuildSetup},        {"DEPT", RebuildSetup},
        {"CATEGORY", RebuildSetup},        {"CLIENT", RebuildClients},
        {"RMA", RebuildReturns},           {"SUPPLIER", RebuildSuppliers},
        {"SALESLOG", RebuildSalesLog},     {"POS HISTORY", RebuildDrawerTotals},
        {"BACK ORDER", RebuildBackOrders},
    };
    for (const auto &[name, g] : groups)
        if (title == QLatin1String(name)) {
            group = g;
            return true;
        }
    return false;
}

// Builds the index of a table whose index file the program defines afresh
// with the table's index builder (the check's title names the table): for
// an index whose tag directory or order expressions are damaged, which the
// directory cannot rebuild. False when no builder belongs to the title.
bool rebuildWithBuilder(const QString &file, const QString &title, xbase::Status &status)
{
    const bool inventory = title == QLatin1String("INVENTORY");
    const bool clients = title == QLatin1String("CLIENT") || title == QLatin1String("SUPPLIER");
    const bool invoices = title == QLatin1String("INVOICE");
    if (!inventory && !clients && !invoices)
        return false;
    const QString index = indexFileOf(file);
    status = xbase::removeIndexFile(platform::resolvePath(index).toStdString());
    if (!status)
        return true;
    DBSERVER table(file, /*shared*/ false);
    if (!table.Used()) {
        status = xbase::Status::error(xbase::ErrorCode::Io, table.Status().toStdString());
        return true;
    }
    if (inventory)
        INVENTORYREINDEX(table, file);
    else if (clients)
        CLIENTREINDEX(table, index);
    else
        INVOICEREINDEX(table, index);
    status = table.workarea().orderCount() > 0
                 ? xbase::Status()
                 : xbase::Status::error(xbase::ErrorCode::Io, table.Status().toStdString());
    if (!table.Close() && status)
        status = xbase::Status::error(xbase::ErrorCode::Io, table.Status().toStdString());
    return true;
}

// The orders of the table's index are checked (tag directory and
// expressions, trees and their keys, each key against its record). A
// damaged index is rebuilt at once, so that the record check can open the
// table, and its group is flagged for the next rebuild: from its tag
// directory, or by the table's index builder when that does not give a
// sound index.
void checkIndexes(const QString &file, const QString &title, const QString &boxTitle)
{
    std::string path = platform::localPath(file).toStdString();
    std::string found;
    if (xbase::findFileCaseFree(path, found))
        path = found;
    std::vector<std::string> problems;
    if (!xbase::checkTableIndexes(path, problems) || problems.empty())
        return; // a table that cannot be opened is reported by the record check
    RebuildGroup group;
    if (groupOfTitle(title, group))
        RebuildFlags[group] = true;
    QString text = QStringLiteral("The index of ") + file + QStringLiteral(" is damaged:");
    for (const std::string &problem : problems)
        text += QStringLiteral("\r\n") + fromTable(problem);
    xbase::Status rebuilt = xbase::rebuildTableIndexes(path);
    std::vector<std::string> after;
    if (rebuilt)
        rebuilt = xbase::checkTableIndexes(path, after);
    if (rebuilt && !after.empty())
        rebuilt = xbase::Status::error(xbase::ErrorCode::Corrupt, after.front());
    if (!rebuilt) {
        xbase::Status built;
        if (rebuildWithBuilder(file, title, built))
            rebuilt = built;
    }
    text += rebuilt
                ? QStringLiteral("\r\n\r\nIt has been rebuilt.")
                : QStringLiteral("\r\n\r\nIt could not be rebuilt: ") + fromTable(rebuilt.text());
    MSG(text, boxTitle);
}

} // namespace

template <> CorruptionListPrinter &defaultService<CorruptionListPrinter>()
{
    static PrintedList printed;
    return printed;
}

// --- services of every table object -------------------------------------------

QList<DBSERVER::DamagedRecord> DBSERVER::VALIDATEDATARECORDS()
{
    QList<DamagedRecord> damaged;
    const int fd = FILEPTR();
    if (fd < 0)
        return damaged;
    const xbase::Table &table = wa_.table();
    const int fieldCount = table.fieldCount();
    std::string record;
    for (quint32 i = 1; i <= table.recordCount(); ++i) {
        if (!readRawRecord(fd, table, i, record))
            break;
        const std::string_view text = std::string_view(record).substr(1);
        if (isBlank(text))
            break;
        DamagedRecord entry;
        for (int f = 0; f < fieldCount; ++f) {
            const xbase::FieldInfo &info = table.fieldInfo(f);
            const std::string_view value = info.offset < text.size()
                                               ? text.substr(info.offset, info.width)
                                               : std::string_view();
            if (!fieldIsSound(info.type, value)) {
                if (entry.fieldTexts.isEmpty())
                    for (int k = 0; k < fieldCount; ++k)
                        entry.fieldTexts.append(QString());
                entry.badFields.append(f + 1);
                entry.fieldTexts[f] = fromTable(value);
            }
        }
        if (!entry.badFields.isEmpty()) {
            entry.recno = i;
            damaged.append(entry);
            if (damaged.size() > 50)
                break;
        }
    }
    return damaged;
}

int DBSERVER::FILEPTR() const
{
    return wa_.isOpen() ? wa_.table().fileDescriptor() : -1;
}

bool DBSERVER::FIND(const QString &text, bool caseFlag)
{
    if (!wa_.isOpen())
        return false;
    const quint32 count = RecCount();
    if (!text.isEmpty()) {
        const int fd = FILEPTR();
        const QString wanted = caseFlag ? text : text.toUpper();
        std::string record;
        for (quint32 i = RecNo() + 1; i <= count; ++i) {
            if (!readRawRecord(fd, wa_.table(), i, record))
                break;
            QString candidate = fromTable(record);
            if (!caseFlag)
                candidate = candidate.toUpper();
            if (candidate.contains(wanted)) {
                GoTo(i);
                return !HasStatus();
            }
        }
    }
    // No match: past the last record.
    GoTo(count + 1);
    return false;
}

bool DBSERVER::HASOLEFIELD() const
{
    if (!wa_.isOpen())
        return false;
    const xbase::Table &table = wa_.table();
    for (int f = 0; f < table.fieldCount(); ++f)
        if (table.fieldInfo(f).type == 'O')
            return true;
    return false;
}

// The table layer reads and writes every table in the Windows ANSI code page.
bool DBSERVER::ISANSI() const
{
    return wa_.isOpen();
}

bool DBSERVER::ISFIELDININDEX(const QVariant &field) const
{
    if (!wa_.isOpen() || wa_.order() == 0)
        return false;
    QString name;
    if (field.typeId() == QMetaType::QString)
        name = field.toString().trimmed();
    else if (field.canConvert<int>())
        name = FieldName(field.toInt());
    const QString key = OrderKey();
    if (name.isEmpty() || key.trimmed().isEmpty())
        return false;
    return containsIdentifier(key, name);
}

bool DBSERVER::ISFILTERSET() const
{
    return wa_.isOpen() && wa_.hasFilter();
}

// --- the damage check -----------------------------------------------------------

bool FINDCORRUPTION(const QString &file, const QString &title, QWidget *owner)
{
    BusyPointer busy;
    const QStringList headerErrors = VALIDATEHEADER(file);
    if (!headerErrors.isEmpty()) {
        for (const QString &error : headerErrors)
            MSG(error, QStringLiteral("FILE HEADER CORRUPTION"));
        if (!MSG_YN(QStringLiteral("The file ") + file +
                        QStringLiteral(" has header corruption and may have to be restored "
                                       "from a clean backup. You can also try sutting down the "
                                       "program and start it up again. Do you want to look for "
                                       "damaged records?"),
                    QStringLiteral("DAMAGED DATA FILE")))
            return false;
    }

    const QString boxTitle = title + QStringLiteral(" FILE");
    checkIndexes(file, title, boxTitle);
    DBSERVER table(file, /*shared*/ false);
    if (!table.Used()) {
        busy.done();
        // Held by another station, or too damaged for the table layer to open.
        MSG(QStringLiteral("The file ") + file +
                QStringLiteral(" could not be opened for the check.\r\n\r\nServer Status: ") +
                table.Status(),
            boxTitle);
        return false;
    }
    const QList<DBSERVER::DamagedRecord> damaged = table.VALIDATEDATARECORDS();
    busy.done();

    if (damaged.size() > 50 || quint32(damaged.size()) == table.RecCount()) {
        MSG(QStringLiteral("This file is too corrupted to recover. Please restore another copy "
                           "from a clean backup."),
            boxTitle);
        table.Close();
        return false;
    }
    if (damaged.isEmpty()) {
        MSG(QStringLiteral("No corrupted records found."), boxTitle);
        table.Close();
        return true;
    }

    if (MSG_YN(QStringLiteral("There were ") + QString::number(damaged.size()) +
                   QStringLiteral(" corrupted records found. Do you want to print a list?"),
               boxTitle)) {
        QString list;
        for (const DBSERVER::DamagedRecord &entry : damaged)
            list += listedText(table, entry, 1) + QStringLiteral("\r\n") +
                    listedText(table, entry, 2) + QStringLiteral("\r\n\r\n");
        service<CorruptionListPrinter>().print(owner, list);
    }

    if (!MSG_YN(QStringLiteral("Do you want to delete the corrupted records??"), boxTitle)) {
        table.Close();
        return false;
    }
    bool ok = table.GoTop();
    for (const DBSERVER::DamagedRecord &entry : damaged) {
        if (!ok)
            break;
        ok = table.GoTo(entry.recno) && table.Delete();
    }
    ok = ok && table.Pack();
    if (!ok) {
        // The deletion did not go through: say so rather than report success.
        MSG(QStringLiteral("The corrupted records could not be deleted.\r\n\r\nServer Status: ") +
                table.Status(),
            boxTitle);
        table.Close();
        return false;
    }
    return table.Close();
}
