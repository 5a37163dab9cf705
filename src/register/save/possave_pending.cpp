// The pending-sale file of a save and the finishing of a sale an earlier save
// left pending.
//
// The file is text in UTF-8, one entry per line: first "TOLVANE PENDING SALE
// 1", then the sale's values as "NAME value" (texts with "\", line breaks and
// tabs escaped), one "ROW" line per row, "CARD name<TAB>value" per card
// reference, "EXTRA name<TAB>value" per value of another step, and "BEGIN".
// The marks follow as "START step" ("START step<TAB>ONCE" for a step that
// cannot tell whether it wrote), "UNIT step<TAB>table file" before a unit of
// that table carries the step's mark, "EXPECT step<TAB>digest" and "DONE
// step<TAB>value". The part up to "BEGIN" is written to a new file beside
// it, made durable and renamed into place, so a file that exists always
// holds the whole sale; a mark is one write at the end of the file, and a
// last line without its line end (the process stopped in the middle of it)
// is not read.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/sale/pos.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"
#include "xbase/file.h"
#include "xbase/journal.h"
#include "xbase/workarea.h"

namespace
{

// parse compares the first line of a file with this text exactly, so a file with another heading
// is refused by load and reported to the cashier instead of being read.
constexpr char kHeading[] = "TOLVANE PENDING SALE 1";

// Keeps a value on one line of the file and free of the tab that separates a name from its value.
// The backslash itself is doubled, so that unescaped can tell a written "\n" from a real line
// break.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else
            out += c;
    }
    return out;
}

// Reads left to right and takes a backslash together with the character after it. The text \\n
// (two backslashes and an n) therefore gives one backslash and an n, not a line break. An unknown
// pair gives its second character, and a single backslash at the end is kept.
QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            c = next == QLatin1Char('n')   ? QChar(u'\n')
                : next == QLatin1Char('r') ? QChar(u'\r')
                : next == QLatin1Char('t') ? QChar(u'\t')
                                           : next;
        }
        out += c;
    }
    return out;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The durable folder entry of a file just renamed or removed.
void syncFolder(const QString &file)
{
    // A rename or removal is recorded in the folder, not in the file, so the folder itself is
    // opened and synced. A folder that cannot be opened is passed over; the callers get no result.
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The names and values of the sale, in file order.
struct Codec {
    PendingSaleData &d;
    // One list serves both directions: write passes a function that prints the values, parse one
    // that fills them, so a value added here is both saved and restored. A name must be unique and
    // hold no blank, because parse cuts it at the first one, and it must not be ROW, CARD, EXTRA
    // or BEGIN, which parse handles before the list.
    template <class F> void each(F &&f)
    {
        f("STATION", d.station);
        f("BOOTID", d.bootId);
        f("SALENUMBER", d.saleNumber);
        f("SALEDATE", d.saleDate);
        f("STAFF", d.staff);
        f("ACCESSLEVEL", d.accessLevel);
        f("CLIENTBOX", d.clientBox);
        f("CLIENTRECORD", d.clientRecord);
        f("CLIENTNUMBER", d.clientNumber);
        f("TENDER", d.saleTender);
        f("SPLITTENDER", d.splitTender);
        f("SPLITAMOUNT", d.splitAmount);
        f("TENDERED", d.totalTendered);
        f("AMOUNTDUE", d.saleTotal);
        f("SPLITONLY", d.splitOnly);
        f("ROUNDED", d.saleRounded);
        f("CURRENCY", d.foreignCurrency);
        f("CURRENCYAMOUNT", d.saleCurrencyAmount);
        f("EXCHANGERATE", d.exchangeRate);
        f("CHANGEINFOREIGN", d.changeInForeign);
        f("CHANGE", d.changeText);
        f("REWARDUSED", d.dpUseNow);
        f("SUBTOTAL", d.saleSubtotal);
        f("TAXTOTAL", d.saleTaxTotal);
        f("PRETAX", d.preTaxTotal);
        f("CASHDISCOUNT", d.cashDiscount);
        f("CHARGE", d.charge);
        f("TAX1", d.tax1);
        f("TAX2", d.tax2);
        f("TAX1ON", d.tax1On);
        f("TAX2ON", d.tax2On);
        f("CHARGEON", d.chargeOn);
        f("TAX1NAME", d.tax1Name);
        f("TAX2NAME", d.tax2Name);
        f("MAYDISCOUNT", d.mayDiscount);
        f("DISCOUNT", d.discountPercent);
        f("CARDAPPROVED", d.cardApproved);
        f("USEMPS", d.useMps);
        f("USETRANSNET", d.useTransNet);
        f("WEBORDER", d.webOrder);
        f("WEBRECORD", d.doneWebOrder);
        f("ORDERSFILE", d.ordersFile);
    }
};

// The overload is chosen by the type of the member in Codec. A new type there needs both a textOf
// and a matching read, and the two must agree on the form of the text.
QString textOf(const QString &v)
{
    return escaped(v);
}
QString textOf(double v)
{
    return number(v);
}
QString textOf(bool v)
{
    return flag(v);
}
QString textOf(int v)
{
    return QString::number(v);
}
QString textOf(quint32 v)
{
    return QString::number(v);
}
QString textOf(qint64 v)
{
    return QString::number(v);
}
QString textOf(const QDate &v)
{
    // An invalid date becomes an empty text, which read turns back into an invalid date.
    return v.isValid() ? v.toString(QStringLiteral("yyyyMMdd")) : QString();
}

void read(const QString &t, QString &v)
{
    v = unescaped(t);
}
void read(const QString &t, double &v)
{
    v = t.toDouble();
}
void read(const QString &t, bool &v)
{
    // Only "1" is true, so an entry missing from the file reads as false.
    v = t == QLatin1String("1");
}
void read(const QString &t, int &v)
{
    v = t.toInt();
}
void read(const QString &t, quint32 &v)
{
    v = t.toUInt();
}
void read(const QString &t, qint64 &v)
{
    v = t.toLongLong();
}
void read(const QString &t, QDate &v)
{
    v = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
}

// The five card references the sales log keeps; nothing else of the card
// transaction is written.
const QStringList &cardReferenceNames()
{
    // pendingData copies just the card entries with these names. LOGIT looks up the same names
    // when it writes a record, so a name dropped here would be blank in the log of a sale finished
    // later.
    static const QStringList names = {QStringLiteral("R_AuthCode"), QStringLiteral("R_AcqRefData"),
                                      QStringLiteral("R_RecordNo"), QStringLiteral("R_RefNo"),
                                      QStringLiteral("R_ProcessData")};
    return names;
}

} // namespace

// A DONE mark queued in a table's unit: written to the file by the unit's
// journal with the record, and taken out again with it when the unit is put
// back.
class PendingSale::UnitMark : public xbase::JournalParticipant
{
  public:
    // The mark keeps a reference to its sale and a plain pointer to the table. It must be
    // withdrawn before it is destroyed, and while the table still exists if it has not yet joined
    // a unit.
    UnitMark(PendingSale &sale, xbase::Table &table, QString step, std::function<QString()> value)
        : sale_(sale), table_(&table), step_(std::move(step)), value_(std::move(value))
    {
    }
    // The line that goes to `file` with the mark (opened, or made, now).
    bool alongside(const QString &file, std::function<QByteArray()> line)
    {
        const std::string path =
            QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString();
        line_ = std::move(line);
        return xbase::fileExists(path) ? alongside_.open(path, xbase::File::Access::ReadWrite).ok()
                                       : alongside_.create(path).ok();
    }
    // Queues the DONE line in the same journal as the record, so the two are made or put back
    // together. The value is asked for here and not at registration because it may be known only
    // now: LOGIT passes a function that returns the record number of the line being added.
    xbase::Status queueWrites(xbase::Journal &journal) override
    {
        joined_ = true;
        given_ = value_ ? value_() : QString();
        const QByteArray line = sale_.doneLine(step_, given_).toUtf8();
        uint64_t length = 0;
        // The journal writes at a fixed place, so the end of the file is measured now, after the
        // START and UNIT lines went in through the other descriptor. Nothing may be appended
        // between this point and the journal's write, or the mark would land on top of it.
        if (xbase::Status s = sale_.unitFile_.size(length); !s)
            return s;
        journal.write(sale_.unitFile_, length, std::string_view(line.constData(), line.size()));
        if (!line_)
            return {};
        QByteArray more = line_();
        if (xbase::Status s = alongside_.size(length); !s)
            return s;
        // An existing file may end without a line end; the new text then starts with one, so that
        // it does not run on from the old last line. For an empty file the initial value stands
        // and nothing is put in front.
        char last = '\n';
        if (length > 0)
            if (xbase::Status s = alongside_.readAt(length - 1, &last, 1); !s)
                return s;
        if (last != '\n')
            more.prepend('\n');
        journal.write(alongside_, length, std::string_view(more.constData(), more.size()));
        return {};
    }
    // Memory follows the file: the step is noted as done only when the unit was made. After a unit
    // that was put back, made_ stays false and settleUnitMark tells its caller so.
    void unitEnded(bool made) override
    {
        joined_ = true;
        made_ = made;
        if (made)
            sale_.noteDone(step_, given_);
    }
    // Withdrawn from its table when it never joined a unit.
    void withdraw()
    {
        // A mark still waiting is taken off the table, which would otherwise keep a pointer to a
        // destroyed object. Clearing table_ makes a second call do nothing, so the destructor,
        // remove and settleUnitMark may each call this.
        if (!joined_ && table_)
            table_->joinNextUnit(nullptr);
        table_ = nullptr;
    }
    bool made() const { return made_; }

  private:
    PendingSale &sale_;
    xbase::Table *table_;
    QString step_;
    std::function<QString()> value_;
    xbase::File alongside_;
    std::function<QByteArray()> line_;
    QString given_;
    bool joined_ = false;
    bool made_ = false;
};

PendingSale::PendingSale() = default;

PendingSale::~PendingSale()
{
    // The tables can outlive this object, so waiting marks are taken off them before the map
    // destroys the marks.
    for (auto &[step, mark] : unitMarks_)
        mark->withdraw();
    if (fd_ >= 0)
        ::close(fd_);
}

QString PendingSale::doneLine(const QString &step, const QString &value)
{
    // Without a value the tab is left out as well. Step "LOG 3" with value 812 gives "DONE LOG 3",
    // a tab, "812" and the line end. The step name is not escaped, so it must hold no tab or line
    // break.
    return QStringLiteral("DONE ") + step +
           (value.isEmpty() ? QString() : QLatin1Char('\t') + escaped(value)) + QLatin1Char('\n');
}

QString PendingSale::fileFor(const QString &station, double saleNumber)
{
    // Station "01" and sale 1234 give "PENDING01-1234.SAV". The folder is joined as it stands,
    // with no separator added, and any fraction of the number is cut off.
    return DataFolder + QStringLiteral("PENDING") + station + QLatin1Char('-') +
           QString::number(qint64(saleNumber)) + QStringLiteral(".SAV");
}

namespace
{

// The files of `station`'s pending sales in the data folder whose names end
// in `ending` ("PENDING" + station + "-" + number + ending), by sale number.
QStringList pendingFilesOf(const QString &station, QLatin1String ending)
{
    QDir folder(DataFolder);
    // The dash closes the station code: files of station "12" do not start with "PENDING1-" and so
    // are not taken for those of station "1".
    const QString prefix = QStringLiteral("PENDING") + station + QLatin1Char('-');
    QList<QPair<qint64, QString>> found;
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive) ||
            !name.endsWith(ending, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // What lies between prefix and ending must be a whole number; names with other text, or
        // with nothing there, are left out.
        const qint64 n =
            name.mid(prefix.size(), name.size() - prefix.size() - ending.size()).toLongLong(&ok);
        if (ok)
            found.append({n, folder.filePath(name)});
    }
    // The pairs sort by number first, so sale 9 comes before sale 10, which an ordering by name
    // would reverse.
    std::sort(found.begin(), found.end());
    QStringList files;
    for (const auto &entry : found)
        files.append(entry.second);
    return files;
}

} // namespace

QStringList PendingSale::filesOf(const QString &station)
{
    return pendingFilesOf(station, QLatin1String(".SAV"));
}

void PendingSale::removeUnfinishedFilesOf(const QString &station)
{
    // A ".new" file is left when write was stopped before its rename, so it never became a pending
    // sale. The ".SAV" file of the same number, if there is one, is not touched.
    for (const QString &file : pendingFilesOf(station, QLatin1String(".SAV.new")))
        QFile::remove(file);
}

bool PendingSale::create(const PendingSaleData &data, QString *error)
{
    const QString file = fileFor(data.station, data.saleNumber);
    // An earlier save of a sale under the same number is never overwritten.
    if (QFile::exists(file)) {
        if (error)
            *error = QStringLiteral("a pending sale with this number is still to be finished");
        // The name is forgotten so that a later remove() on this object cannot delete the file of
        // the earlier sale, which still has to be finished.
        file_.clear();
        return false;
    }
    file_ = file;
    return write(data, error);
}

bool PendingSale::rewrite(const PendingSaleData &data, QString *error)
{
    // New values are taken only while no step has been started or marked. write replaces the whole
    // file and forgets the marks, so steps already done would otherwise be run a second time.
    if (file_.isEmpty() || !order_.isEmpty() || fileFor(data.station, data.saleNumber) != file_) {
        if (error)
            *error = QStringLiteral("the pending sale cannot take other values");
        return false;
    }
    return write(data, error);
}

bool PendingSale::write(const PendingSaleData &data, QString *error)
{
    data_ = data;
    // The new file starts without marks, and it is written in the current run of the machine, so
    // its steps are not treated as after a restart.
    clearMarks();
    restarted_ = false;

    QString text = QString::fromLatin1(kHeading) + QLatin1Char('\n');
    Codec{data_}.each([&text](const char *name, const auto &value) {
        text += QLatin1String(name) + QLatin1Char(' ') + textOf(value) + QLatin1Char('\n');
    });
    // The order of the rows must be kept: LOGIT numbers its steps by row position, so "LOG 3" has
    // to mean the same line when the sale is finished later.
    for (const QString &row : data_.rows)
        text += QStringLiteral("ROW ") + escaped(row) + QLatin1Char('\n');
    for (const CardDataRow &card : data_.cardReferences)
        text += QStringLiteral("CARD ") + escaped(card.name) + QLatin1Char('\t') +
                escaped(card.value) + QLatin1Char('\n');
    for (auto it = data_.extra.cbegin(); it != data_.extra.cend(); ++it)
        text += QStringLiteral("EXTRA ") + escaped(it.key()) + QLatin1Char('\t') +
                escaped(it.value()) + QLatin1Char('\n');
    text += QStringLiteral("BEGIN\n");
    const QByteArray bytes = text.toUtf8();

    const std::string temporary = QFile::encodeName(file_ + QStringLiteral(".new")).toStdString();
    xbase::File out;
    xbase::Status s = out.create(temporary);
    if (s)
        s = out.writeAt(0, bytes.constData(), size_t(bytes.size()));
    // The contents are synced before the rename. In the other order a power failure could leave
    // the final name on a file whose contents never reached the disk. Each step runs only if the
    // one before succeeded, so s ends up holding the first failure.
    if (s)
        s = out.sync();
    out.close();
    if (s)
        s = xbase::renameFile(temporary, QFile::encodeName(file_).toStdString());
    if (!s) {
        (void)xbase::removeFile(temporary);
        if (error)
            *error = QString::fromStdString(s.text());
        return false;
    }
    syncFolder(file_);
    return openForMarks();
}

void PendingSale::clearMarks()
{
    // Forgets what is known of the steps but not the sale's values or the marks waiting on tables.
    // parse calls it as well, so that a second reading does not add to the first.
    order_.clear();
    doneValues_.clear();
    started_.clear();
    doneSet_.clear();
    once_.clear();
    expected_.clear();
    phases_.clear();
    loadedPhases_.clear();
    synced_ = false;
}

bool PendingSale::openForMarks()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Append mode puts each line at the current end, even after a unit has lengthened the file
    // through unitFile_. After a rewrite the name belongs to a new file, so the old descriptor has
    // to be replaced.
    fd_ = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // A unit's journal names the file by its whole path: whoever puts the
    // unit back finds it from any folder.
    unitFile_.close();
    (void)unitFile_.open(QFile::encodeName(QFileInfo(file_).absoluteFilePath()).toStdString(),
                         xbase::File::Access::ReadWrite);
    // Only the append descriptor decides the result. If unitFile_ did not open, markInUnit returns
    // false and marks can still be written with done().
    return fd_ >= 0;
}

bool PendingSale::load(const QString &file)
{
    auto readAll = [&file](QByteArray &all) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        all = in.readAll();
        return true;
    };
    QByteArray all;
    if (!readAll(all))
        return false;
    file_ = file;
    QStringList tables;
    // The first reading collects the tables named on UNIT lines; the second, after those tables
    // were opened, takes the marks as they then stand.
    if (!parse(all, &tables))
        return false;
    if (!tables.isEmpty()) {
        // A unit of these tables may carry a mark and have been stopped half
        // way: opening the table with its index puts it back (and its mark
        // with it), the keys of what it wrote checked, so the file is read
        // again afterwards.
        for (const QString &path : tables) {
            xbase::Workarea table;
            (void)table.open(QFile::encodeName(path).toStdString());
        }
        if (!readAll(all) || !parse(all, nullptr))
            return false;
    }
    const QString boot = currentBootId();
    // The boot id saved with the sale is compared with the present one. An id that cannot be read
    // counts as a restart, because it cannot then be shown that the system's unwritten data
    // survived.
    restarted_ = boot.isEmpty() || data_.bootId != boot;
    // A copy of the phases begun by the earlier save. beginPhase adds to phases_ during the
    // finishing, and if state() looked there, beginning ROWS after a restart would make the ITEM
    // steps that never ran uncertain and so skip them.
    loadedPhases_ = phases_;
    return openForMarks();
}

bool PendingSale::parse(const QByteArray &all, QStringList *tables)
{
    // A last line without its line end was never wholly written.
    const qsizetype end = all.lastIndexOf('\n');
    const QStringList lines =
        end < 0 ? QStringList() : QString::fromUtf8(all.left(end)).split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != QLatin1String(kHeading))
        return false;

    data_ = {};
    clearMarks();
    bool begun = false;
    QMap<QString, QString> values;
    auto split = [](const QString &rest, QString &key, QString &value) {
        const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
        key = tab < 0 ? rest : rest.left(tab);
        value = tab < 0 ? QString() : unescaped(rest.mid(tab + 1));
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The cut is at the first blank only, since step names may contain blanks: "DONE LOG 3",
        // tab, "812" gives the name DONE, the step "LOG 3" and the value "812".
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString name = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        if (!begun) {
            if (name == QLatin1String("BEGIN")) {
                begun = true;
            } else if (name == QLatin1String("ROW")) {
                data_.rows.append(unescaped(rest));
            } else if (name == QLatin1String("CARD") || name == QLatin1String("EXTRA")) {
                const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
                const QString key = unescaped(rest.left(tab));
                const QString value = tab < 0 ? QString() : unescaped(rest.mid(tab + 1));
                if (name == QLatin1String("CARD"))
                    data_.cardReferences.append({key, value});
                else
                    data_.extra.insert(key, value);
            } else {
                // Held by name until the whole file is read. A name that Codec does not list is
                // ignored, and of two lines with one name the later counts.
                values.insert(name, rest);
            }
            continue;
        }
        QString step, value;
        split(rest, step, value);
        if (name == QLatin1String("PHASE")) {
            phases_.append(rest);
        } else if (name == QLatin1String("SYNCED")) {
            synced_ = true;
        } else if (name == QLatin1String("START")) {
            // A step started again when the sale was finished has a second START line; it keeps
            // its first place in the order and is listed once.
            if (!started_.contains(step))
                order_.append(step);
            started_.insert(step, true);
            if (value == QLatin1String("ONCE"))
                once_.insert(step, true);
        } else if (name == QLatin1String("UNIT")) {
            // A UNIT line says only that a mark may be on its way with that table, so it changes
            // nothing about the step. Each table is collected once, however many steps name it.
            if (tables && !value.isEmpty() && !tables->contains(value))
                tables->append(value);
        } else if (name == QLatin1String("EXPECT")) {
            expected_.insert(step, value);
        } else if (name == QLatin1String("DONE")) {
            // A DONE line counts as started too, even without a START line, so that the step
            // appears in doneSteps.
            if (!started_.contains(step))
                order_.append(step);
            started_.insert(step, true);
            doneSet_.insert(step, true);
            doneValues_.insert(step, value);
        }
    }
    // Without BEGIN the values may be incomplete, so the sale is refused rather than finished from
    // part of them.
    if (!begun)
        return false;
    // A name missing from the file is read as an empty text, which gives 0, false, an empty text
    // or an invalid date.
    Codec{data_}.each([&values](const char *name, auto &value) {
        read(values.value(QLatin1String(name)), value);
    });
    return true;
}

// Decides whether a step is run, skipped or left to be checked. A DONE mark outweighs a restart.
// Suppose the ROWS phase was begun, ITEM 1 is marked done and ITEM 2 has no mark: in the same run
// of the machine ITEM 2 is due, but after a restart it is uncertain, although no START line of it
// was found.
PendingSale::StepState PendingSale::state(const QString &step) const
{
    if (synced_ || doneSet_.contains(step))
        return StepState::Done;
    // After a restart a write of a phase begun may have reached the disk
    // while its mark did not.
    if (restarted_ && (started_.contains(step) || loadedPhases_.contains(phaseOf(step))))
        return StepState::Uncertain;
    // Stopped before its mark, a step wrote nothing (its mark goes with its
    // write) or tells itself whether it did; one that cannot is left alone.
    if (started_.contains(step) && once_.contains(step))
        return StepState::Uncertain;
    // Either the step was never started, or it was started in this run of the machine without ONCE
    // and may be run again.
    return StepState::Due;
}

// "ITEM 4" belongs to ROWS and "LOG DEPOSIT" to LOG; other steps form a phase named by their first
// word. The names given to beginPhase must be the ones returned here, or state() would not connect
// a step with its phase.
QString PendingSale::phaseOf(const QString &step)
{
    const QString word = step.section(QLatin1Char(' '), 0, 0);
    if (word == QLatin1String("BACKORDER") || word == QLatin1String("ITEM"))
        return QStringLiteral("ROWS");
    if (word == QLatin1String("LOG") || word == QLatin1String("WEBORDER"))
        return QStringLiteral("LOG");
    return word;
}

// The line is forced to disk before the phase writes anything, while ordinary marks are not. That
// is why, after a restart, a phase missing from the file can be taken as not begun and its steps
// as still due.
bool PendingSale::beginPhase(const QString &phase)
{
    if (!phases_.contains(phase))
        phases_.append(phase);
    const bool written = appendLine(QStringLiteral("PHASE ") + phase);
    return written && ::fdatasync(fd_) == 0;
}

// From here on state() answers Done for any step, and at the next start the file is merely
// removed. It may therefore be called only when the sale's tables are on disk.
bool PendingSale::synced()
{
    synced_ = true;
    const bool written = appendLine(QStringLiteral("SYNCED"));
    return written && ::fdatasync(fd_) == 0;
}

QString PendingSale::currentBootId()
{
    // Linux gives this id a new value at each boot, so an equal id means that the machine has not
    // restarted since the file was written.
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

bool PendingSale::appendLine(const QString &line)
{
    if (fd_ < 0)
        return false;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // Text and line end go out in a single write, so a process stopped in between leaves at most
    // an unfinished last line, which parse drops. A short write counts as a failure.
    return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

bool PendingSale::start(const QString &step, bool once)
{
    if (!started_.contains(step))
        order_.append(step);
    // Memory is updated whether or not the line reaches the file; the result tells only about the
    // file.
    started_.insert(step, true);
    if (once)
        once_.insert(step, true);
    return appendLine(QStringLiteral("START ") + step +
                      (once ? QStringLiteral("\tONCE") : QString()));
}

// Changes memory only. A mark made in a unit is already in the file when this is called, whereas
// done() writes its line itself afterwards.
void PendingSale::noteDone(const QString &step, const QString &value)
{
    if (!started_.contains(step))
        order_.append(step);
    started_.insert(step, true);
    doneSet_.insert(step, true);
    doneValues_.insert(step, value);
}

bool PendingSale::done(const QString &step, const QString &value)
{
    noteDone(step, value);
    const QString line = doneLine(step, value);
    // doneLine ends with a line end and appendLine adds its own, so one is cut off; otherwise an
    // empty line would follow the mark.
    return appendLine(line.left(line.size() - 1));
}

// Registers the step's mark with the table, to be written with its next unit. On false no mark is
// waiting, and the step has to be marked with done() after its write.
bool PendingSale::markInUnit(xbase::Table &table, const QString &step,
                             std::function<QString()> value)
{
    if (!unitFile_.isOpen() || !table.isOpen())
        return false;
    // A step has at most one waiting mark; an earlier one is taken off its table before it is
    // replaced.
    settleUnitMark(step);
    // The UNIT line must be in the file before the unit is written: it is how load learns which
    // table to open if the process stops half way.
    if (!appendLine(QStringLiteral("UNIT ") + step + QLatin1Char('\t') +
                    escaped(QFile::decodeName(QByteArray::fromStdString(table.path())))))
        return false;
    auto mark = std::make_unique<UnitMark>(*this, table, step, std::move(value));
    // The table gets a plain pointer while unitMarks_ owns the mark. Moving the unique_ptr into
    // the map does not move the mark itself, so the pointer stays valid.
    table.joinNextUnit(mark.get());
    unitMarks_[step] = std::move(mark);
    return true;
}

bool PendingSale::markInUnit(xbase::Table &table, const QString &step, const QString &alongside,
                             std::function<QByteArray()> line)
{
    if (!markInUnit(table, step))
        return false;
    if (unitMarks_[step]->alongside(alongside, std::move(line)))
        return true;
    settleUnitMark(step); // without its line the mark goes on its own
    return false;
}

// Only looks; the mark stays in the map until settleUnitMark takes it out.
bool PendingSale::unitMarkMade(const QString &step) const
{
    const auto it = unitMarks_.find(step);
    return it != unitMarks_.end() && it->second->made();
}

// Ends the waiting of a mark and tells whether it was written with its unit. False covers both a
// step without a mark and a unit that was not made; in either case the DONE line is not known to
// be in the file.
bool PendingSale::settleUnitMark(const QString &step)
{
    const auto it = unitMarks_.find(step);
    if (it == unitMarks_.end())
        return false;
    it->second->withdraw();
    const bool made = it->second->made();
    unitMarks_.erase(it);
    return made;
}

bool PendingSale::expect(const QString &step, const QString &value)
{
    // A later EXPECT for the same step replaces the earlier one, here and when the file is read.
    expected_.insert(step, value);
    return appendLine(QStringLiteral("EXPECT ") + step + QLatin1Char('\t') + escaped(value));
}

QStringList PendingSale::doneSteps() const
{
    QStringList steps;
    for (const QString &step : order_)
        if (doneSet_.contains(step))
            steps.append(step);
    return steps;
}

QStringList PendingSale::stepsToCheckAfterRestart() const
{
    // Steps with a START line can be named one by one, but in a phase begun before the restart
    // those without one are in doubt too, so the phase is named as a whole. With ROWS begun and
    // ITEM 3 started but not done, the list reads "ITEM 3" and "every ITEM and BACKORDER step not
    // done".
    QStringList steps = uncertainSteps();
    for (const QString &phase : loadedPhases_) {
        if (phase == QLatin1String("ROWS"))
            steps.append(QStringLiteral("every ITEM and BACKORDER step not done"));
        else if (phase == QLatin1String("LOG"))
            steps.append(QStringLiteral("every LOG step not done"));
        else if (!doneSet_.contains(phase) && !steps.contains(phase))
            steps.append(phase);
    }
    return steps;
}

QStringList PendingSale::uncertainSteps() const
{
    QStringList steps;
    for (const QString &step : order_)
        if (state(step) == StepState::Uncertain)
            steps.append(step);
    return steps;
}

bool PendingSale::remove()
{
    // Waiting marks are taken off first, so that no later unit of a table tries to write to the
    // removed file.
    for (auto &[step, mark] : unitMarks_)
        mark->withdraw();
    unitMarks_.clear();
    unitFile_.close();
    if (fd_ >= 0) {
        ::close(fd_);
        // Keeps the destructor from closing the same descriptor number again, which could by then
        // belong to another file.
        fd_ = -1;
    }
    // With no file of its own, as after a refused create, there is nothing to remove and that
    // counts as success.
    if (file_.isEmpty())
        return true;
    const bool removed = xbase::removeFile(QFile::encodeName(file_).toStdString()).ok();
    syncFolder(file_);
    return removed;
}

PendingSaleData POS::pendingData() const
{
    PendingSaleData d;
    d.station = StationCode;
    d.bootId = PendingSale::currentBootId();
    d.saleNumber = SaleNumber;
    d.saleDate = DPLDATE;
    d.staff = CurrentStaff;
    d.accessLevel = AccessLevel;
    d.rows = saleRows(LINEITEMS());
    d.clientBox = MLECLIENT();
    // The client is noted only when the table stands on a record; restorePendingData moves the
    // table only for a record number above 0.
    if (OCLIENT && OCLIENT->Used() && !OCLIENT->EOF_()) {
        d.clientRecord = OCLIENT->RecNo();
        d.clientNumber = OCLIENT->FieldGet(QStringLiteral("CUSTNO")).toString();
    }
    d.saleTender = SaleTender;
    d.splitTender = SplitTender;
    d.splitAmount = SplitAmount;
    d.totalTendered = TotalTendered;
    d.saleTotal = SaleTotal;
    d.splitOnly = SplitOnly;
    d.saleRounded = SaleRounded;
    d.foreignCurrency = ForeignCurrency;
    d.saleCurrencyAmount = SaleCurrencyAmount;
    d.exchangeRate = ExchangeRate;
    d.changeInForeign = ChangeInForeign;
    d.changeText = SaleChangeText;
    d.dpUseNow = LDP_USENOW;
    d.saleSubtotal = SaleSubtotal;
    d.saleTaxTotal = SaleTaxTotal;
    d.preTaxTotal = NPRETAXTOTAL;
    d.cashDiscount = NCASHDISCOUNT;
    d.charge = NAMTCHRG2;
    d.tax1 = NCALCTAX1;
    d.tax2 = NCALCTAX2;
    d.tax1On = SaleTax1On;
    d.tax2On = SaleTax2On;
    d.chargeOn = SaleChargeOn;
    d.tax1Name = SaleTax1Name;
    d.tax2Name = SaleTax2Name;
    d.mayDiscount = LDISCOUNT;
    d.discountPercent = NAMT_DISCOUNT;
    d.cardApproved = CardApproved;
    d.useMps = UseMps;
    d.useTransNet = UseTransNet;
    // The filter keeps any other entry of the card transaction from reaching the disk.
    for (const CardDataRow &row : CardTransactionData)
        if (cardReferenceNames().contains(row.name))
            d.cardReferences.append(row);
    d.webOrder = LWEBORDER;
    d.doneWebOrder = NDONEWEBORDER;
    d.ordersFile = CORDERSFILE;
    // Values in extra need no entry in Codec, but restorePendingData must ask for them under
    // exactly the same key.
    d.extra.insert(QStringLiteral("SaleShipTo"), SaleShipTo);
    d.extra.insert(QStringLiteral("SaleRecalled"), flag(SaleRecalled));
    d.extra.insert(QStringLiteral("SINVBODY"), SINVBODY);
    d.extra.insert(QStringLiteral("NCOMMISSION"), number(NCOMMISSION));
    // A recalled sale keeps its first number on the Inv# button; a sale
    // finished later must file its documents under that number, not under
    // the one the button shows by then.
    d.extra.insert(QStringLiteral("INVNOBUTTON"), OCCINVNOBUTTON->text());
    return d;
}

void POS::restorePendingData(const PendingSaleData &d)
{
    SaleNumber = d.saleNumber;
    DPLDATE = d.saleDate;
    CurrentStaff = d.staff;
    LINEITEMS(saleText(d.rows));
    MLECLIENT(d.clientBox);
    // A client box of more than 9 characters, outer blanks removed, counts as a client: 9
    // characters do not, 10 do.
    ClientOnSale = trimBlanks(d.clientBox).size() > 9;
    if (OCLIENT && d.clientRecord > 0)
        OCLIENT->GoTo(d.clientRecord);
    SaleTender = d.saleTender;
    SplitTender = d.splitTender;
    SplitAmount = d.splitAmount;
    TotalTendered = d.totalTendered;
    SaleTotal = d.saleTotal;
    SplitOnly = d.splitOnly;
    SaleRounded = d.saleRounded;
    ForeignCurrency = d.foreignCurrency;
    SaleCurrencyAmount = d.saleCurrencyAmount;
    ExchangeRate = d.exchangeRate;
    ChangeInForeign = d.changeInForeign;
    SaleChangeText = d.changeText;
    LDP_USENOW = d.dpUseNow;
    SaleSubtotal = d.saleSubtotal;
    SaleTaxTotal = d.saleTaxTotal;
    NPRETAXTOTAL = d.preTaxTotal;
    NCASHDISCOUNT = d.cashDiscount;
    NAMTCHRG2 = d.charge;
    NCALCTAX1 = d.tax1;
    NCALCTAX2 = d.tax2;
    SaleTax1On = d.tax1On;
    SaleTax2On = d.tax2On;
    SaleChargeOn = d.chargeOn;
    SaleTax1Name = d.tax1Name;
    SaleTax2Name = d.tax2Name;
    LDISCOUNT = d.mayDiscount;
    NAMT_DISCOUNT = d.discountPercent;
    CardApproved = d.cardApproved;
    UseMps = d.useMps;
    UseTransNet = d.useTransNet;
    // Only the saved references come back. LOGIT needs them together with the restored
    // CardApproved and processor flags to fill the card fields of the first record it writes.
    CardTransactionData = d.cardReferences;
    LWEBORDER = d.webOrder;
    NDONEWEBORDER = d.doneWebOrder;
    CORDERSFILE = d.ordersFile;
    SaleShipTo = d.extra.value(QStringLiteral("SaleShipTo"));
    SaleRecalled = d.extra.value(QStringLiteral("SaleRecalled")) == QLatin1String("1");
    SINVBODY = d.extra.value(QStringLiteral("SINVBODY"));
    // The commission is added up again as the item steps pass over the rows.
    NCOMMISSION = 0;
    // When the file has no such entry the button keeps its present text instead of being blanked.
    if (d.extra.contains(QStringLiteral("INVNOBUTTON")))
        OCCINVNOBUTTON->setText(d.extra.value(QStringLiteral("INVNOBUTTON")));
}

void POS::OFFERPENDINGSALES()
{
    PendingSale::removeUnfinishedFilesOf(StationCode);
    for (const QString &file : PendingSale::filesOf(StationCode)) {
        PendingSale pending;
        if (!pending.load(file)) {
            // The sale it was written for may be half recorded: the file is
            // kept and named, not dropped.
            MSG_STOP(QStringLiteral("The pending-sale file ") + QDir::toNativeSeparators(file) +
                         QStringLiteral(" cannot be read. Check the sale it was written for by "
                                        "hand, then delete the file."),
                     QStringLiteral("PENDING SALE"));
            continue;
        }
        // This test comes before the question, so the cashier is not asked about a sale that has
        // nothing left to run.
        if (pending.isSynced()) {
            // Wholly recorded: only the file's removal was cut short.
            pending.remove();
            continue;
        }
        const QStringList done = pending.doneSteps();
        // Within the same run of the machine only steps stopped after a ONCE start are in doubt;
        // after a restart the wider list replaces this one.
        QStringList uncertain = pending.uncertainSteps();
        if (pending.restarted())
            uncertain = pending.stepsToCheckAfterRestart();
        QString text = QStringLiteral("Sale # ") +
                       QString::number(qint64(pending.data().saleNumber)) +
                       QStringLiteral(" was not completely saved.");
        text += QStringLiteral("\r\nSteps done: ") +
                (done.isEmpty() ? QStringLiteral("none") : done.join(QStringLiteral(", ")));
        if (!uncertain.isEmpty())
            text += QStringLiteral("\r\nSteps stopped while writing (to be checked, not run "
                                   "again): ") +
                    uncertain.join(QStringLiteral(", "));
        text += QStringLiteral("\r\nDo you want to finish saving it now?");
        // On a no the file stays as it is, and the sale is offered again the next time this runs.
        if (!MSG_YN(text, QStringLiteral("PENDING SALE")))
            continue;
        FINISHPENDINGSALE(file);
    }
}

bool POS::FINISHPENDINGSALE(const QString &file)
{
    PendingSale pending;
    if (!pending.load(file))
        return false;
    const PendingSaleData &d = pending.data();
    // The staff and level of the sale are restored for its steps only.
    const QString staffNow = CurrentStaff;
    // Taken before restorePendingData overwrites the staff and card flags; read afterwards they
    // would be those of the pending sale, and the register would stay on them.
    const int levelNow = AccessLevel;
    const bool mpsNow = UseMps, transNetNow = UseTransNet;
    restorePendingData(d);

    SaleSave save;
    save.pending = &pending;
    save.resuming = true;
    // The kind of sale is worked out from the restored tender, so this must follow
    // restorePendingData.
    const QString tender = SaleTender.toUpper();
    save.quote = tender.contains(QLatin1String("QUOTE"));
    save.account = tender.contains(QLatin1String("ACCOUNT"));
    save.layaway = tender.contains(QLatin1String("LAYAWAY"));
    save.staffName = trimBlanks(CurrentStaff);
    if (save.staffName.isEmpty())
        save.staffName = QStringLiteral("NO NAME");
    // LOGIT takes the first entry with a matching stock code, so an entry left from another sale
    // would give this sale's line a wrong department, cost and total.
    ATRACKDEPT.clear();
    NKITCOST = 0;
    N_COGS = 0;
    AccessLevel = d.accessLevel;
    struct Reset {
        // A reference to save_ itself, so the destructor clears the member on every way out. reset
        // is declared after save and pending and is therefore destroyed before them: save_ is null
        // again before the objects it leads to are gone.
        SaleSave *&current;
        const QString staff;
        const int level;
        const bool mps, transNet;
        ~Reset()
        {
            current = nullptr;
            CurrentStaff = staff;
            AccessLevel = level;
            UseMps = mps;
            UseTransNet = transNet;
        }
    } reset{save_, staffNow, levelNow, mpsNow, transNetNow};
    save_ = &save;
    saleLevelDrawerAmounts();
    saveRecordedSale();
    TotalTendered = 0;
    LDP_USENOW = false;
    LINEITEMS(QString());
    // True means that the file was read and the steps were gone through, not that each of them was
    // written.
    return true;
}
