#include "reports/rpreport.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/variants.h"
#include "platform/paths.h"
#include "reports/reportform.h"
#include "reports/reportrender.h"
#include "tables/dbserver.h"
#include "xbase/codepage.h"
#include "xbase/expr.h"

namespace
{

class DefaultPrinter : public ReportPrinterSetup
{
  public:
    void setUp(QPrinter &) override {}
};

RpReport *gPreviewing = nullptr;

QString fromTable(const std::string &bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

std::string toTable(const QString &text)
{
    return xbase::utf8ToCp1252(text.toStdString());
}

QString logicalText(bool b)
{
    return b ? QStringLiteral(".T.") : QStringLiteral(".F.");
}

// Numbers that are not table fields print with two decimals.
QString numberText(double v)
{
    return QString::number(v, 'f', 2);
}

QString valueText(const xbase::Value &v)
{
    switch (v.type) {
    case xbase::ValueType::Character:
        return fromTable(v.text);
    case xbase::ValueType::Numeric:
        return numberText(v.number);
    case xbase::ValueType::Date:
        return v.date > 0 ? dateToText(QDate::fromJulianDay(v.date)) : QString();
    case xbase::ValueType::Logical:
        return logicalText(v.logical);
    }
    return {};
}

QString variantText(const QVariant &v)
{
    if (isNumberVariant(v))
        return numberText(v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? dateToText(v.toDate()) : QString();
    if (v.typeId() == QMetaType::Bool)
        return logicalText(v.toBool());
    return v.toString();
}

// Compares two key values of one sort expression.
int compareValues(const xbase::Value &a, const xbase::Value &b)
{
    switch (a.type) {
    case xbase::ValueType::Character:
        return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    case xbase::ValueType::Numeric:
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case xbase::ValueType::Date:
        return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
    case xbase::ValueType::Logical:
        return int(a.logical) - int(b.logical);
    }
    return 0;
}

// Splits at commas outside parentheses and quotes.
QStringList splitTopLevel(const QString &text)
{
    QStringList out;
    QString current;
    int depth = 0;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

// The file an export offered by the preview is written to: a word-processor
// name (".DOC", ".RTF") or any other name becomes a PDF of the same base
// name; ".txt" stays plain text.
QString exportName(const QString &outputFile, RpExportKind &kind)
{
    QFileInfo info(outputFile.isEmpty() ? QStringLiteral("REPORT.pdf") : outputFile);
    if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        kind = RpExportKind::Text;
        return info.fileName();
    }
    kind = RpExportKind::Pdf;
    return info.completeBaseName() + QStringLiteral(".pdf");
}

void setUpPaper(const reports::ReportForm &form, QPagedPaintDevice &device)
{
    const QPageSize size(form.pageSize, QPageSize::Millimeter);
    device.setPageLayout(
        QPageLayout(size, form.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

template <> ReportPrinterSetup &defaultService<ReportPrinterSetup>()
{
    static DefaultPrinter systemDefault;
    return systemDefault;
}

struct RpReport::Data {
    QWidget *owner = nullptr;
    QString formFile;
    reports::ReportForm form;
    bool loaded = false;
    bool closed = false;
    QString error;
    bool failureShown = false;
    struct Table {
        QString alias;
        std::unique_ptr<DBSERVER> server;
    };
    std::vector<Table> tables;
    QHash<QString, QVariant> variables; // by upper-case name
    QString filter;
    QString sort;
    struct SortKey {
        xbase::Expression expr;
        bool descending = false;
    };
    std::vector<SortKey> sortKeys;
    QHash<QString, std::shared_ptr<xbase::Expression>> compiled;
    QString previewCaption;
    QString previewOutputFile;

    DBSERVER *main() { return tables.empty() ? nullptr : tables.front().server.get(); }
};

namespace
{

// The records of a report: the main table's records in report order.
class TableSource : public reports::ReportSource
{
  public:
    TableSource(RpReport::Data &d) : d_(d) {}

    bool collect(QString &error)
    {
        DBSERVER *server = d_.main();
        rows_.clear();
        if (!server)
            return true;
        if (!server->GoTop() && server->HasStatus()) {
            error = server->Status();
            return false;
        }
        std::vector<std::vector<xbase::Value>> keys;
        while (!server->EOF_()) {
            rows_.push_back(server->RecNo());
            if (!d_.sortKeys.empty()) {
                std::vector<xbase::Value> k(d_.sortKeys.size());
                for (size_t i = 0; i < d_.sortKeys.size(); ++i)
                    if (xbase::Status s =
                            d_.sortKeys[i].expr.evaluate(server->workarea().table(), k[i]);
                        !s.ok()) {
                        error = QString::fromStdString(s.text());
                        return false;
                    }
                keys.push_back(std::move(k));
            }
            if (!server->Skip(1) && server->HasStatus()) {
                error = server->Status();
                return false;
            }
        }
        if (!d_.sortKeys.empty()) {
            std::vector<size_t> order(rows_.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                for (size_t k = 0; k < d_.sortKeys.size(); ++k) {
                    int c = compareValues(keys[a][k], keys[b][k]);
                    if (d_.sortKeys[k].descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
            std::vector<quint32> sorted;
            for (size_t i : order)
                sorted.push_back(rows_[i]);
            rows_ = std::move(sorted);
        }
        return true;
    }

    int rowCount() const override { return int(rows_.size()); }

    bool setRow(int row, QString &error) override
    {
        DBSERVER *server = d_.main();
        if (!server->GoTo(rows_[size_t(row)])) {
            error = server->Status();
            return false;
        }
        return true;
    }

    bool value(reports::ItemKind kind, const QString &what, QString &out, QString &error) override
    {
        DBSERVER *server = d_.main();
        if (kind == reports::ItemKind::Field) {
            const int pos = server->FieldPos(what);
            if (pos <= 0) {
                error = QStringLiteral("unknown field %1").arg(what);
                return false;
            }
            const QVariant v = server->FieldGet(pos);
            if (isNumberVariant(v))
                out = QString::number(v.toDouble(), 'f', server->FieldDec(pos));
            else if (v.typeId() == QMetaType::QString) {
                out = v.toString();
                while (out.endsWith(QLatin1Char(' ')))
                    out.chop(1);
            } else
                out = variantText(v);
            return true;
        }
        std::shared_ptr<xbase::Expression> &expr = d_.compiled[what];
        if (!expr) {
            auto e = std::make_shared<xbase::Expression>();
            if (xbase::Status s =
                    xbase::Expression::compile(toTable(what), server->workarea().table(), *e);
                !s.ok()) {
                d_.compiled.remove(what);
                error = QString::fromStdString(s.text());
                return false;
            }
            expr = e;
        }
        xbase::Value v;
        if (xbase::Status s = expr->evaluate(server->workarea().table(), v); !s.ok()) {
            error = QString::fromStdString(s.text());
            return false;
        }
        out = valueText(v);
        return true;
    }

    bool variable(const QString &name, QString &out) const override
    {
        const auto it = d_.variables.constFind(name.toUpper());
        if (it != d_.variables.constEnd()) {
            out = variantText(*it);
            return true;
        }
        for (int i = 0; i < d_.form.variables.size(); ++i)
            if (d_.form.variables[i].compare(name, Qt::CaseInsensitive) == 0) {
                out = d_.form.variableDefaults.value(i);
                return true;
            }
        return false;
    }

  private:
    RpReport::Data &d_;
    std::vector<quint32> rows_;
};

} // namespace

RpReport::RpReport(QWidget *owner, const QString &formFile, const QString &folder,
                   const QList<RpTable> &tables)
    : d(std::make_unique<Data>())
{
    d->owner = owner;
    d->formFile = formFile;
    const QString found = platform::findFile(formFile);
    if (found.isEmpty()) {
        fail(QStringLiteral("The report form %1 was not found.").arg(formFile));
        return;
    }
    QString error;
    if (!reports::loadReportForm(found, d->form, error)) {
        fail(QStringLiteral("The report form could not be read: %1").arg(error));
        return;
    }
    d->loaded = true;
    const QString base = folder.isEmpty() ? QFileInfo(found).absolutePath() : folder;
    auto inFolder = [&](const QString &name) {
        const QString local = platform::localPath(name);
        return platform::resolvePath(QFileInfo(local).isAbsolute() ? local
                                                                   : QDir(base).filePath(local));
    };

    // Bind the tables in the form's order; an entry without alias takes the
    // form's first table.
    QList<RpTable> bound = tables;
    for (const QString &alias : std::as_const(d->form.tables)) {
        auto it = std::find_if(bound.begin(), bound.end(), [&](const RpTable &t) {
            return t.alias.compare(alias, Qt::CaseInsensitive) == 0;
        });
        if (it == bound.end() && alias == d->form.tables.first())
            it = std::find_if(bound.begin(), bound.end(),
                              [](const RpTable &t) { return t.alias.isEmpty(); });
        if (it == bound.end()) {
            fail(QStringLiteral("No table was given for %1 of the report form %2.")
                     .arg(alias, formFile));
            return;
        }
        auto server = std::make_unique<DBSERVER>(inFolder(it->file), true, true);
        if (!server->Used()) {
            fail(QStringLiteral("The table %1 (%2) could not be opened for the report: %3")
                     .arg(alias, it->file, server->Status()));
            return;
        }
        server->SetDeleted(DeletedRecordsHidden);
        if (!it->indexFile.isEmpty() && !server->SetIndex(inFolder(it->indexFile))) {
            fail(QStringLiteral("The index %1 could not be opened for the report: %2")
                     .arg(it->indexFile, server->Status()));
            return;
        }
        d->tables.push_back({alias, std::move(server)});
        bound.erase(it);
    }
}

RpReport::~RpReport() = default;

bool RpReport::fail(const QString &text)
{
    if (d->error.isEmpty())
        d->error = text;
    return false;
}

bool RpReport::IsValid() const
{
    return d->loaded && !d->closed && d->tables.size() == size_t(d->form.tables.size());
}

QString RpReport::ErrorText() const
{
    return d->error;
}

QString RpReport::FormFile() const
{
    return d->formFile;
}

bool RpReport::SetVariableValue(const QString &name, const QVariant &value)
{
    if (name.trimmed().isEmpty())
        return false;
    d->variables.insert(name.trimmed().toUpper(), value);
    return true;
}

QVariant RpReport::VariableValue(const QString &name) const
{
    return d->variables.value(name.trimmed().toUpper());
}

bool RpReport::FilterExpression(const QString &expression)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to filter."));
    if (expression.trimmed().isEmpty()) {
        server->ClearFilter();
        d->filter.clear();
        return true;
    }
    if (!server->SetFilter(expression))
        return fail(QStringLiteral("The report filter %1 is not valid: %2")
                        .arg(expression, server->Status()));
    d->filter = expression;
    return true;
}

QString RpReport::Filter() const
{
    return d->filter;
}

bool RpReport::SetIndex(const QString &indexFile, const QString &order)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to order."));
    if (!server->SetIndex(platform::resolvePath(indexFile)))
        return fail(QStringLiteral("The index %1 could not be opened for the report: %2")
                        .arg(indexFile, server->Status()));
    if (!order.trimmed().isEmpty() && !server->SetOrder(order.trimmed()))
        return fail(QStringLiteral("The index %1 has no order %2.").arg(indexFile, order));
    return true;
}

bool RpReport::SetSortOrder(const QString &sort)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to sort."));
    d->sortKeys.clear();
    d->sort = sort.trimmed();
    if (d->sort.isEmpty())
        return true;
    if (server->workarea().findOrder(toTable(d->sort)) > 0)
        return server->SetOrder(d->sort);

    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aliasDot(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.(?=[A-Za-z_])"));
    for (QString part : splitTopLevel(d->sort)) {
        part = part.trimmed();
        Data::SortKey key;
        const QRegularExpressionMatch m = direction.match(part);
        if (m.hasMatch()) {
            key.descending = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            part.chop(m.capturedLength());
        }
        part.remove(aliasDot);
        if (xbase::Status s =
                xbase::Expression::compile(toTable(part), server->workarea().table(), key.expr);
            !s.ok()) {
            d->sortKeys.clear();
            return fail(QStringLiteral("The report sort order %1 is not valid: %2")
                            .arg(sort, QString::fromStdString(s.text())));
        }
        d->sortKeys.push_back(std::move(key));
    }
    return true;
}

bool RpReport::Connect2Source()
{
    return IsValid();
}

void RpReport::showFailure()
{
    if (d->failureShown)
        return;
    d->failureShown = true;
    MSG_STOP(d->error, QStringLiteral("REPORT ERROR"));
}

bool RpReport::ready()
{
    if (d->closed)
        fail(QStringLiteral("The report has been closed."));
    if (!d->error.isEmpty() || !IsValid()) {
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::layout(reports::LaidOutReport &out)
{
    if (!ready())
        return false;
    TableSource source(*d);
    QString error;
    if (!source.collect(error) || !reports::layoutReport(d->form, source, out, error)) {
        fail(QStringLiteral("The report %1 could not be prepared: %2").arg(d->formFile, error));
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::renderTo(QPagedPaintDevice &device)
{
    reports::LaidOutReport laidOut;
    if (!layout(laidOut))
        return false;
    setUpPaper(d->form, device);
    if (!reports::drawReport(laidOut, device)) {
        fail(QStringLiteral("The report could not be drawn."));
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::PrintPreview(const QString &caption, const QString &outputFile,
                            const QString &previewTitle, const QString &progressText, bool, int,
                            int)
{
    Q_UNUSED(previewTitle);
    Q_UNUSED(progressText);
    d->previewCaption = caption;
    d->previewOutputFile = outputFile;
    auto laidOut = std::make_shared<reports::LaidOutReport>();
    if (!layout(*laidOut))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(caption);
    setUpPaper(d->form, printer);
    QPrintPreviewDialog dialog(&printer, d->owner);
    dialog.setObjectName(QStringLiteral("RpPreview"));
    dialog.setWindowTitle(caption.isEmpty() ? d->form.title : caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [laidOut](QPrinter *p) { reports::drawReport(*laidOut, *p); });

    // Export from the preview: a save dialog offering the output file.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        QAction *exportAction = bar->addAction(QStringLiteral("Export..."));
        exportAction->setObjectName(QStringLiteral("ExportAction"));
        QObject::connect(exportAction, &QAction::triggered, &dialog, [this, &dialog, outputFile] {
            RpExportKind kind = RpExportKind::Pdf;
            const QString name = exportName(outputFile, kind);
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            QFileDialog save(&dialog, QStringLiteral("Export Report"), QDir(folder).filePath(name),
                             kind == RpExportKind::Text ? QStringLiteral("Text files (*.txt)")
                                                        : QStringLiteral("PDF files (*.pdf)"));
            save.setAcceptMode(QFileDialog::AcceptSave);
            save.setObjectName(QStringLiteral("RpExport"));
            if (runModal(&save) != QDialog::Accepted || save.selectedFiles().isEmpty())
                return;
            PrintExport(kind, save.selectedFiles().first());
        });
    }

    RpReport *previous = gPreviewing;
    gPreviewing = this;
    runModal(&dialog);
    gPreviewing = previous;
    return true;
}

bool RpReport::Print(const QString &caption, const QString &outputFile, const QString &previewTitle,
                     const QString &progressText)
{
    Q_UNUSED(outputFile);
    Q_UNUSED(previewTitle);
    Q_UNUSED(progressText);
    if (!ready())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(caption);
    service<ReportPrinterSetup>().setUp(printer);
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty()) {
        fail(QStringLiteral("No printer is installed to print the report on."));
        showFailure();
        return false;
    }
    return Print(printer);
}

bool RpReport::Print(QPrinter &printer)
{
    printer.setFullPage(true);
    return renderTo(printer);
}

bool RpReport::PrintExport(RpExportKind kind, const QString &file)
{
    const QString path = platform::localPath(file);
    if (kind == RpExportKind::Text) {
        reports::LaidOutReport laidOut;
        if (!layout(laidOut))
            return false;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(QByteArray::fromStdString(toTable(reports::reportText(laidOut)))) < 0 ||
            !out.flush()) {
            fail(QStringLiteral("The report could not be written to %1: %2")
                     .arg(path, out.errorString()));
            showFailure();
            return false;
        }
        return true;
    }
    if (!ready())
        return false;
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tolvane"));
    writer.setTitle(d->form.title);
    if (!renderTo(writer))
        return false;
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("The report could not be written to %1.").arg(path));
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::PrintExport(const QString &caption, const QString &format, RpExportKind kind,
                           const QString &file)
{
    Q_UNUSED(caption);
    const QString word = format.trimmed().toUpper();
    if (word == QLatin1String("TXT") || word == QLatin1String("TEXT"))
        kind = RpExportKind::Text;
    else if (!word.isEmpty())
        kind = RpExportKind::Pdf;
    return PrintExport(kind, file);
}

QString RpReport::PlainText()
{
    reports::LaidOutReport laidOut;
    return layout(laidOut) ? reports::reportText(laidOut) : QString();
}

int RpReport::PageCount()
{
    reports::LaidOutReport laidOut;
    return layout(laidOut) ? int(laidOut.pages.size()) : 0;
}

void RpReport::Close()
{
    d->tables.clear();
    d->compiled.clear();
    d->sortKeys.clear();
    d->closed = true;
}

RpReport *RpReport::previewing()
{
    return gPreviewing;
}

QString RpReport::PreviewCaption() const
{
    return d->previewCaption;
}

QString RpReport::PreviewOutputFile() const
{
    return d->previewOutputFile;
}

QStringList shippedReportForms()
{
    return QDir(QStringLiteral(":/reports")).entryList(QDir::Files, QDir::Name);
}

bool installReportForms(const QString &programFolder)
{
    bool ok = true;
    const QDir folder(platform::localPath(programFolder));
    for (const QString &name : shippedReportForms()) {
        const QString target = folder.filePath(name);
        if (!platform::findFile(target).isEmpty())
            continue;
        if (!QFile::copy(QStringLiteral(":/reports/") + name, target)) {
            ok = false;
            continue;
        }
        // Copies out of the resources are read-only; the store may edit its forms.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner |
                                          QFileDevice::ReadOwner);
    }
    return ok;
}
