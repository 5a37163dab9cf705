#pragma once
// The text a report preview shows: the preview asked to draw its pages once
// more, as it draws them for its own view, onto a printer that keeps each run
// of text it is given instead of painting it. A page's lines are the runs
// drawn at one height, left to right; runs that do not touch are kept apart
// by one blank.
#include <QDialog>
#include <QFont>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTextItem>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport
{

struct PrintedPages {
    QList<QStringList> pages;
    // The font each line's first run is drawn in, line for line.
    QList<QList<QFont>> fonts;
    // Each line's runs, left to right, each without the blanks at its ends:
    // the values of a line as its items print them.
    QList<QList<QStringList>> cells;
    // How far each line stands from the top of its page, in millimetres.
    QList<QList<double>> tops;
    // The paper as the preview sets its printer up.
    bool landscape = false;

    // Every page's lines, each ended by a line feed; a form feed before each
    // page after the first.
    QString text() const
    {
        QString out;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            if (p > 0)
                out += QLatin1Char('\f');
            for (const QString &line : pages[p])
                out += line + QLatin1Char('\n');
        }
        return out;
    }
    bool contains(const QString &part) const { return text().contains(part); }
    // The cells of every line, on any page, whose first cell starts with
    // `start`.
    // The cell that follows the first cell reading `label`, on its line;
    // empty when there is none.
    QString after(const QString &label) const
    {
        for (const QList<QStringList> &page : cells)
            for (const QStringList &row : page)
                if (const qsizetype at = row.indexOf(label); at >= 0)
                    return row.value(at + 1);
        return {};
    }
    // The `count` lines of cells below the first line that holds a cell
    // reading `label`.
    QList<QStringList> rowsBelow(const QString &label, qsizetype count) const
    {
        for (const QList<QStringList> &page : cells)
            for (qsizetype i = 0; i < page.size(); ++i)
                if (page[i].contains(label))
                    return page.mid(i + 1, count);
        return {};
    }
    QList<QStringList> rowsStarting(const QString &start) const
    {
        QList<QStringList> rows;
        for (const QList<QStringList> &page : cells)
            for (const QStringList &row : page)
                if (!row.isEmpty() && row.first().startsWith(start))
                    rows << row;
        return rows;
    }
};

namespace detail
{

class TextRecorder : public QPaintEngine, public QPrintEngine
{
  public:
    TextRecorder() : QPaintEngine(AllFeatures) {}

    struct Run {
        double top, left, right;
        QString text;
        QFont font;
    };
    std::vector<std::vector<Run>> pages{1};

    bool begin(QPaintDevice *) override
    {
        state = QPrinter::Active;
        return true;
    }
    bool end() override
    {
        state = QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState &changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            transform = changed.transform();
    }
    QTransform transform;
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        if (item.text().isEmpty())
            return;
        // Where the run stands on the page, as the painter's transform puts it.
        const QRectF box =
            transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent()));
        pages.back().push_back({box.top(), box.left(), box.right(), item.text(), item.font()});
    }
    QPaintEngine::Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey, const QVariant &) override {}
    QVariant property(PrintEnginePropertyKey) const override { return {}; }
    bool newPage() override
    {
        pages.emplace_back();
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        // An A4 page at 600 dots an inch.
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return 4961;
        case QPaintDevice::PdmHeight:
            return 7016;
        case QPaintDevice::PdmWidthMM:
            return 210;
        case QPaintDevice::PdmHeightMM:
            return 297;
        case QPaintDevice::PdmNumColors:
            return 1 << 24;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return 600;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return state; }
    QPrinter::PrinterState state = QPrinter::Idle;
};

// The recorder outlives the printer that is handed it.
struct RecorderHolder {
    TextRecorder recorder;
};

class RecordingPrinter : private RecorderHolder, public QPrinter
{
  public:
    RecordingPrinter() : QPrinter(QPrinter::ScreenResolution) { setEngines(&recorder, &recorder); }
    using RecorderHolder::recorder;
};

} // namespace detail

// What `preview` (a report's print preview) prints, page by page; no pages
// when it is not a print preview.
inline PrintedPages printedPages(QDialog *preview)
{
    PrintedPages printed;
    auto *dialog = qobject_cast<QPrintPreviewDialog *>(preview);
    if (!dialog)
        return printed;
    printed.landscape = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
    detail::RecordingPrinter printer;
    emit dialog->paintRequested(&printer);
    for (std::vector<detail::TextRecorder::Run> &runs : printer.recorder.pages) {
        // One line per height (within a tenth of a millimetre), left to right.
        const double near = 600 / 254.0;
        std::stable_sort(runs.begin(), runs.end(), [near](const auto &a, const auto &b) {
            if (std::abs(a.top - b.top) > near)
                return a.top < b.top;
            return a.left < b.left;
        });
        QStringList lines;
        QList<QFont> fonts;
        QList<QStringList> cells;
        QList<double> tops;
        double lineTop = 0, lineEnd = 0;
        for (qsizetype i = 0; i < qsizetype(runs.size()); ++i) {
            const auto &run = runs[size_t(i)];
            if (i == 0 || std::abs(run.top - lineTop) > near) {
                lines << run.text;
                fonts << run.font;
                cells << QStringList();
                tops << run.top * 25.4 / 600;
                lineTop = run.top;
            } else {
                if (run.left - lineEnd > near)
                    lines.last() += QLatin1Char(' ');
                lines.last() += run.text;
            }
            lineEnd = run.right;
            if (!run.text.trimmed().isEmpty())
                cells.last() << run.text.trimmed();
        }
        printed.pages << lines;
        printed.fonts << fonts;
        printed.cells << cells;
        printed.tops << tops;
    }
    return printed;
}

// Which of the text report forms a preview printed, told by its paper and its heading's face: the
// text report's portrait page with a plain heading, the wide report's
// landscape page, or the portrait page with a bold heading of the register
// and supplier report, whose print the purchase order's form shares (those
// two are told apart by the caption and the output file). A heading that
// prints nothing leaves the two portrait forms alike.
inline QString textReportForm(const PrintedPages &printed)
{
    if (printed.landscape)
        return QStringLiteral("preportl.rpt");
    for (const QList<QFont> &page : printed.fonts)
        for (const QFont &font : page)
            if (font.bold())
                return QStringLiteral("preportx.rpt or po1.rpt");
    return QStringLiteral("preports.rpt");
}

// The lines a text report prints above its work table's `lines` on its
// first page: its heading, each line without its trailing blanks, joined by
// CR LF. The table begins where its first three lines that print stand one
// under the other.
inline QString headingAbove(const PrintedPages &printed, const QStringList &lines)
{
    QStringList body;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            body << line.trimmed();
    const QStringList page = printed.pages.value(0);
    const qsizetype first = std::min<qsizetype>(3, body.size());
    qsizetype start = page.size();
    for (qsizetype i = 0; first > 0 && i + first <= page.size() && start == page.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < first && match; ++k)
            match = page[i + k].trimmed() == body[k];
        if (match)
            start = i;
    }
    QStringList heading;
    for (QString line : page.mid(0, start)) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        heading << line;
    }
    return heading.join(QStringLiteral("\r\n"));
}

} // namespace testsupport
