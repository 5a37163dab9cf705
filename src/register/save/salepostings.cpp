// The station's file of what each saved sale wrote: appended by the save,
// read by the void of a past sale.
#include "register/save/salepostings.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/globals.h"
#include "xbase/file.h"

namespace
{

// Builds the JSON object that fromJson reads back, so the key names must stay the same in both
// functions. Lines go into an array, which keeps them in log order.
QJsonObject toJson(const SalePosting &posting)
{
    QJsonObject drawer;
    for (auto it = posting.drawer.cbegin(); it != posting.drawer.cend(); ++it)
        drawer.insert(it.key(), it.value());
    QJsonArray lines;
    for (const PostedLine &line : posting.lines) {
        QJsonObject l{{QStringLiteral("plu"), line.plu},
                      {QStringLiteral("qty"), line.quantity},
                      {QStringLiteral("price"), line.price}};
        // A line without a stock update gets no "stock" key at all. fromJson tests for the key, so
        // an update with quantity 0 stays distinct from no update.
        if (line.stock) {
            const PostedStock &s = *line.stock;
            l.insert(QStringLiteral("stock"),
                     QJsonObject{{QStringLiteral("code"), s.code},
                                 {QStringLiteral("qty"), s.quantity},
                                 {QStringLiteral("price"), s.unitPrice},
                                 {QStringLiteral("restock"), s.restock},
                                 {QStringLiteral("backorder"), s.backOrder},
                                 {QStringLiteral("variant"), s.variant}});
        }
        lines.append(l);
    }
    return QJsonObject{{QStringLiteral("invno"), posting.transaction},
                       {QStringLiteral("posted"), posting.drawerPosted},
                       {QStringLiteral("drawer"), drawer},
                       {QStringLiteral("lines"), lines}};
}

// Has no failure result: a key that is absent or of another type reads as an empty text, 0 or
// false. The caller has already checked that the line is an object and carries the wanted number.
SalePosting fromJson(const QJsonObject &o)
{
    SalePosting posting;
    posting.transaction = o.value(QStringLiteral("invno")).toString();
    posting.drawerPosted = o.value(QStringLiteral("posted")).toBool();
    const QJsonObject drawer = o.value(QStringLiteral("drawer")).toObject();
    for (auto it = drawer.constBegin(); it != drawer.constEnd(); ++it)
        posting.drawer.insert(it.key(), it.value().toDouble());
    for (const QJsonValue &v : o.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject l = v.toObject();
        PostedLine line;
        line.plu = l.value(QStringLiteral("plu")).toString();
        line.quantity = l.value(QStringLiteral("qty")).toDouble();
        line.price = l.value(QStringLiteral("price")).toDouble();
        if (l.contains(QStringLiteral("stock"))) {
            const QJsonObject s = l.value(QStringLiteral("stock")).toObject();
            PostedStock stock;
            stock.code = s.value(QStringLiteral("code")).toString();
            stock.quantity = s.value(QStringLiteral("qty")).toDouble();
            stock.unitPrice = s.value(QStringLiteral("price")).toDouble();
            stock.restock = s.value(QStringLiteral("restock")).toBool();
            stock.backOrder = s.value(QStringLiteral("backorder")).toBool();
            stock.variant = s.value(QStringLiteral("variant")).toInt();
            line.stock = stock;
        }
        posting.lines.append(line);
    }
    return posting;
}

} // namespace

// The three parts are joined without a separator, so DataFolder has to end with its own. With
// station code "01" the name is SALEPOST01.TXT.
QString salePostingsFile()
{
    return DataFolder + QStringLiteral("SALEPOST") + StationCode + QStringLiteral(".TXT");
}

// Compact JSON holds no raw line break, and one inside a text is escaped, so the '\n' added here
// is the record's only one. keptSalePosting relies on this when it splits the file.
QByteArray salePostingLine(const SalePosting &posting)
{
    return QJsonDocument(toJson(posting)).toJson(QJsonDocument::Compact) + '\n';
}

bool keepSalePosting(const SalePosting &posting)
{
    const std::string path = salePostingsFile().toStdString();
    xbase::File file;
    // Only a file that does not exist yet is created; an existing one is opened for reading too,
    // because its last byte is checked below.
    if (!(xbase::fileExists(path) ? file.open(path, xbase::File::Access::ReadWrite)
                                  : file.create(path)))
        return false;
    uint64_t size = 0;
    if (!file.size(size))
        return false;
    QByteArray bytes = salePostingLine(posting);
    // An empty file has no last byte, and size - 1 would wrap round to a huge unsigned offset.
    if (size > 0) {
        // A line the process stopped in the middle of is ended first, so
        // that it never runs into this one.
        char last = '\n';
        if (!file.readAt(size - 1, &last, 1))
            return false;
        // Example: a file of 120 bytes ends in the middle of a record. The write at offset 120
        // then starts with '\n', which closes the fragment, and the new record begins at 121.
        if (last != '\n')
            bytes.prepend('\n');
    }
    // The size read above is the append position. True means that both the write and the sync
    // succeeded; a failed write skips the sync.
    return file.writeAt(size, bytes.constData(), size_t(bytes.size())) && file.sync();
}

std::optional<SalePosting> keptSalePosting(const QString &transaction)
{
    QFile file(salePostingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = file.readAll();
    std::optional<SalePosting> found;
    qsizetype start = 0;
    // Takes only text closed by '\n'. In "a\nbc\nd" the ends found are 1 and 4, then the search
    // from 5 gives -1 and "d" is left unread.
    for (qsizetype end = all.indexOf('\n'); end >= 0; end = all.indexOf('\n', start)) {
        const QByteArray line = all.mid(start, end - start);
        start = end + 1;
        // A cheap byte search spares parsing most other sales. It can also hit a longer number or
        // another field, so the exact comparison below decides.
        if (!line.contains(transaction.trimmed().toUtf8()))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        // Blanks around either number do not count. The loop goes on after a match, so a later
        // posting of the same sale replaces an earlier one.
        if (o.value(QStringLiteral("invno")).toString().trimmed() == transaction.trimmed())
            found = fromJson(o);
    }
    return found;
}
