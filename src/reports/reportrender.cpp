/*
 * Turns a parsed form and a data source into pages of placed items, and draws those pages or
 * writes them as plain text. Layout compiles the form's expressions, picks the rows, then places
 * bands from top to bottom, or labels across a grid, breaking pages as room runs out. Everything
 * that changes during placing sits in one State value, so a group that must stay together can be
 * rolled back and laid out again. PAGE and PAGES are filled in last, once each page's number is
 * settled. The drawing and text functions read just the finished LaidOutReport, in millimetres,
 * and need no data source.
 */
#include "reports/reportrender.h"

#include <QDate>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/fixedfont.h"
#include "controls/picture.h"

namespace reports
{

// Line spacing in millimetres: the point size times 1.2, converted at 72 points to the inch. Ten
// points give 10 * 1.2 * 25.4 / 72 = 4.233 mm, which equals the form's default rowHeight. A null
// font counts as 10 points, as in qtFont. Layout and drawing both take their line spacing from
// here, so the heights reserved match what is drawn.
double lineHeight(const FormFont *font)
{
    return (font ? font->size : 10.0) * 1.2 * 25.4 / 72.0;
}

namespace
{

// Slack in millimetres for comparing positions. They are sums of doubles, so edges that meet in
// the form may differ in the last digits; without it a band that exactly fills the page could be
// pushed to the next.
constexpr double kEpsilon = 1e-6;

// The kinds that carry lines of text. buildItem fills `lines` for these and reportText exports
// just these, so a new text kind has to be added here.
bool isTextKind(ItemKind kind)
{
    return kind == ItemKind::Text || kind == ItemKind::Field || kind == ItemKind::Expr ||
           kind == ItemKind::Var;
}

QStringList splitLines(const QString &text)
{
    // "\r\n" stands first in the pattern so that the pair counts as one break: "a\r\nb" gives two
    // lines, not three. Empty text gives one empty line, not none.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The Qt font for a form font, or 10 point Sans Serif for null. Measuring and drawing both go
// through here, so wrapping is reckoned with the face that is printed.
QFont qtFont(const FormFont *f)
{
    QFont font(f ? f->family : QStringLiteral("Sans Serif"));
    font.setPointSizeF(f ? f->size : 10.0);
    if (f) {
        font.setBold(f->bold);
        font.setItalic(f->italic);
        // Courier and "mono" families count as fixed pitch even where the form does not set the
        // flag.
        const QString family = f->family.toLower();
        if (f->fixedPitch || family.startsWith(QLatin1String("courier")) ||
            family.contains(QLatin1String("mono"))) {
            font.setStyleHint(QFont::TypeWriter);
            // buildItem and drawPage ask the font for fixedPitch() to decide whether counting
            // characters is enough or the width must be measured too.
            font.setFixedPitch(true);
            // The form's face where it is of fixed pitch, else one that is.
            if (!QFontInfo(font).fixedPitch())
                font = controls::fixedPitchFont(font);
        }
    }
    return font;
}

// The device text is measured on while laying out: 1200 dots per inch, fine
// enough that what fits here fits on a printer or in a PDF.
constexpr double kMeasureDpi = 1200;

// A one-pixel image that serves just as the paint device font metrics are made for. It is built
// once and kept for the life of the program.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // QImage holds its resolution in whole dots per metre: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMetre = int(std::lround(kMeasureDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// A value as the report prints it: through the item's picture when it has
// one; otherwise numbers with their field's decimals (two for others),
// dates in the current date format, logic values as .T. and .F.
QString valueText(const ReportValue &v, const QString &picture)
{
    if (!picture.isEmpty()) {
        // An empty date prints nothing, not the picture's separators.
        if (v.value.typeId() == QMetaType::QDate && !v.value.toDate().isValid())
            return {};
        return formatByPicture(v.value, picture);
    }
    switch (v.value.typeId()) {
    case QMetaType::Double:
        return QString::number(v.value.toDouble(), 'f', v.decimals < 0 ? 2 : v.decimals);
    case QMetaType::QDate:
        return v.value.toDate().isValid() ? dateToText(v.value.toDate()) : QString();
    case QMetaType::Bool:
        return v.value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    default:
        return v.value.toString();
    }
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

// Word wrap of one line into lines of at most `columns` characters and, when
// `metrics` is given, `width` device units.
QStringList wrapLine(const QString &line, int columns, const QFontMetricsF *metrics, double width)
{
    auto fits = [&](const QString &text) {
        return text.size() <= columns && (!metrics || metrics->horizontalAdvance(text) <= width);
    };
    // A line that fits is returned untouched, with its runs of spaces. Past this point the line is
    // split into words, and runs of spaces shrink to one.
    if (fits(line))
        return {line};
    QStringList out;
    QString current;
    // With 5 columns and no metrics, "abcdefgh ij" becomes "abcde", "fgh", "ij": the long word is
    // cut, its rest starts a new line, and "fgh ij" would be 6 characters.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fits(joined)) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        current.clear();
        // A word longer than the width is broken where it must be.
        while (!fits(word)) {
            // At least one character is taken even when it is wider than the item; otherwise the
            // word would not get shorter and the loop would not end.
            int n = 1;
            while (n < word.size() && fits(word.left(n + 1)))
                ++n;
            out << word.left(n);
            word = word.mid(n);
        }
        current = word;
    }
    // A line of nothing but spaces that is too long has no words; it still yields one empty line,
    // so it keeps its row.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

// PAGE and PAGES are known only when the item has found its page.
enum class Special { None, Page, Pages };

// An item built for a band but not yet on a page. Its rectangle is relative to the band until
// put() moves it to page coordinates. Hidden items stay in the list through shiftItems, since the
// room they give up moves others; build() drops them afterwards.
struct Pending {
    PlacedItem item;
    Special special = Special::None;
    double designTop = 0, designBottom = 0; // as the form places the item
    double delta = 0;                       // how much taller (or shorter) it came out
    double shift = 0;                       // how far it moves down
    bool shown = true;
};

// The running figures of one total, kept for all kinds alike. While `count` is 0, `min` and `max`
// mean nothing, and publishTotals reports 0.
struct TotalValue {
    double sum = 0, min = 0, max = 0;
    qint64 count = 0;
};

struct PageInfo {
    int number = 1;  // as printed by PAGE
    int section = 0; // pages of one section are counted by PAGES
};

// Everything the layout changes while it places bands, so that a group kept
// together can be laid out again from where it began.
struct State {
    QList<QList<PlacedItem>> pages;
    QList<PageInfo> pageInfo;
    // Positions rather than pointers: the page lists grow, and the whole State is copied and
    // restored, so a pointer to an item would not stay valid.
    QList<std::pair<int, int>> pageItems, pagesItems; // (page, item) showing PAGE / PAGES
    std::vector<TotalValue> totals;
    // `y` is where the next band goes, measured from the top of the paper; `bodyTop` is its value
    // just after the page's headers. When the two are equal, nothing of the body is on the page
    // yet.
    double y = 0, bodyTop = 0;
    int openGroups = 0; // group levels whose header is printed and footer not yet
    int sections = 0;
};

// Handles given out by ReportSource::compile for an item's value and its print-when condition. -1
// means there is none; condition() takes that as true.
struct Compiled {
    int value = -1;
    int when = -1;
};

// One layout run over one form. The lookup tables are keyed by the addresses of the form's bands
// and items, so the form must outlive this object and stay unchanged while it works. Methods that
// return bool report failure through `error_`, and callers pass it straight up.
class Layout
{
  public:
    Layout(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error)
        : form_(form), source_(source), out_(out), error_(error)
    {
    }

    // The order matters: prepare() compiles the where condition that selectRows() evaluates, and
    // finishPages() must write the page numbers before the pages are copied out. On failure `out_`
    // has its page settings but no pages.
    bool run()
    {
        out_ = LaidOutReport();
        out_.paper = form_.paperSize();
        out_.landscape = form_.landscape;
        out_.marginLeft = form_.marginLeft;
        out_.marginTop = form_.marginTop;
        out_.columnWidth = form_.columnWidth;
        out_.rowHeight = form_.rowHeight;
        out_.fonts = form_.fonts;
        const FormBand *footer = form_.band(BandKind::PageFooter);
        // The lowest point the body may reach. On a 279.4 mm page with a 12.7 mm bottom margin and
        // a 10 mm footer it is 256.7 mm.
        footerTop_ = out_.paper.height() - form_.marginBottom - (footer ? footer->height : 0);
        groups_ = form_.groups();
        // One entry per form total, in the same order, so an index into form_.totals also serves
        // for state_.totals, totalHandles_ and source_.setTotal().
        state_.totals.assign(size_t(form_.totals.size()), TotalValue());

        if (!prepare() || !selectRows())
            return false;
        const bool done = form_.isLabelSheet() ? runLabels() : runBands();
        if (!done)
            return false;
        finishPages();
        out_.pages = state_.pages;
        return true;
    }

  private:
    // --- preparing: every expression compiled once, every record chosen ---

    bool compile(ItemKind kind, const QString &text, int line, int &handle)
    {
        QString why;
        handle = source_.compile(kind, text, why);
        // A negative handle means the text did not compile. A line of 0 stands for an unknown
        // place in the form file, and the message then goes without the "line N:" prefix.
        if (handle < 0) {
            error_ = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
            return false;
        }
        return true;
    }

    // Compiles everything before a row is chosen, so a bad expression stops the report even if the
    // band it belongs to would not print.
    bool prepare()
    {
        for (const FormBand &band : form_.bands) {
            if (!band.when.isEmpty() &&
                !compile(ItemKind::Expr, band.when, band.line, bandWhen_[&band]))
                return false;
            for (const FormItem &it : band.items) {
                Compiled c;
                // Text, Var, Line and Box have no expression of their own to compile; a Var is
                // looked up by name when it is printed.
                const bool valued = it.kind == ItemKind::Field || it.kind == ItemKind::Expr ||
                                    it.kind == ItemKind::Barcode ||
                                    (it.kind == ItemKind::Image && it.imageExpr);
                if (valued &&
                    !compile(it.kind == ItemKind::Field ? ItemKind::Field : ItemKind::Expr, it.text,
                             it.line, c.value))
                    return false;
                if (!it.when.isEmpty() && !compile(ItemKind::Expr, it.when, it.line, c.when))
                    return false;
                items_.insert(&it, c);
                // A fixed picture is loaded now: a file that cannot be read fails the report
                // before layout starts, and later uses come from the cache.
                if (it.kind == ItemKind::Image && !it.imageExpr && !loadImage(it, it.text, true))
                    return false;
            }
        }
        for (const QString &g : groups_) {
            int h = -1;
            // A group expression has no line of its own, so errors in it are reported at its
            // header band, if there is one.
            const FormBand *header = form_.band(BandKind::GroupHeader, g);
            if (!compile(ItemKind::Expr, g, header ? header->line : 0, h))
                return false;
            groupHandles_.push_back(h);
        }
        for (const FormTotal &t : form_.totals) {
            int h = -1;
            if (!t.expression.isEmpty() && !compile(ItemKind::Expr, t.expression, t.line, h))
                return false;
            // -1 is pushed too, for a total without an expression, to keep the handles in step
            // with form_.totals.
            totalHandles_.push_back(h);
        }
        if (!form_.where.isEmpty() && !compile(ItemKind::Expr, form_.where, 0, whereHandle_))
            return false;
        return true;
    }

    bool evaluate(int handle, ReportValue &v, int line)
    {
        QString why;
        if (!source_.evaluate(handle, v, why)) {
            error_ = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
            return false;
        }
        return true;
    }

    // Evaluates a print-when, where or COUNT condition. Without a handle the result is true. A
    // value that is not logical is an error, not a false: a number such as 1 is refused. `what` is
    // the condition's text, for the message.
    bool condition(int handle, int line, bool &out, const QString &what)
    {
        out = true;
        if (handle < 0)
            return true;
        ReportValue v;
        if (!evaluate(handle, v, line))
            return false;
        if (v.value.typeId() != QMetaType::Bool) {
            error_ = QStringLiteral("line %1: the condition %2 is not true or false")
                         .arg(line)
                         .arg(what);
            return false;
        }
        out = v.value.toBool();
        return true;
    }

    // Fills rows_ with the numbers of the source rows to print, in source order. Without a where
    // condition the source is not moved, as each row number is simply taken over.
    bool selectRows()
    {
        const int rows = source_.rowCount();
        rows_.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            if (whereHandle_ >= 0) {
                if (!source_.setRow(r, error_))
                    return false;
                bool keep = true;
                if (!condition(whereHandle_, 0, keep, form_.where)) {
                    error_ = QStringLiteral("the record condition %1: %2").arg(form_.where, error_);
                    return false;
                }
                if (!keep)
                    continue;
            }
            rows_.push_back(r);
        }
        return true;
    }

    // `i` counts the selected rows, not the source's. If where keeps source rows 2, 5 and 9,
    // setRow(1) moves the source to row 5.
    bool setRow(size_t i) { return source_.setRow(rows_[i], error_); }

    // --- totals ---

    void publishTotals()
    {
        for (int i = 0; i < form_.totals.size(); ++i) {
            const TotalValue &t = state_.totals[size_t(i)];
            double v = 0;
            switch (form_.totals[i].kind) {
            case TotalKind::Sum:
                v = t.sum;
                break;
            case TotalKind::Count:
                v = double(t.count);
                break;
            case TotalKind::Average:
                // The published value of an average, minimum or maximum with no lines is 0; for
                // the average the test also avoids dividing by zero.
                v = t.count ? t.sum / double(t.count) : 0;
                break;
            case TotalKind::Minimum:
                v = t.count ? t.min : 0;
                break;
            case TotalKind::Maximum:
                v = t.count ? t.max : 0;
                break;
            }
            source_.setTotal(i, v);
        }
    }

    // One total's share of the current record. It is worked out apart from apply() because
    // placeDetail may need to add the same share twice, before and after a page break.
    struct Contribution {
        int total;
        double value;
    };

    // What the current record adds to the totals over `over` (empty: the
    // main table).
    bool contributions(const QString &over, std::vector<Contribution> &out)
    {
        out.clear();
        for (int i = 0; i < form_.totals.size(); ++i) {
            const FormTotal &t = form_.totals[i];
            // `over` is empty on both sides for the main table, so main-table totals are left
            // alone while child lines are being counted, and the other way round.
            if (!sameName(t.over, over))
                continue;
            const int handle = totalHandles_[size_t(i)];
            if (t.kind == TotalKind::Count) {
                bool counted = true;
                // A COUNT without a condition has handle -1, which condition() answers with true,
                // so every line counts.
                if (!condition(handle, t.line, counted, t.expression))
                    return false;
                if (counted)
                    out.push_back({i, 1});
                continue;
            }
            ReportValue v;
            if (!evaluate(handle, v, t.line))
                return false;
            if (v.value.typeId() != QMetaType::Double) {
                error_ = QStringLiteral("line %1: the total %2 needs a number, not %3")
                             .arg(t.line)
                             .arg(t.name, t.expression);
                return false;
            }
            out.push_back({i, v.value.toDouble()});
        }
        return true;
    }

    void apply(const std::vector<Contribution> &add)
    {
        for (const Contribution &c : add) {
            TotalValue &t = state_.totals[size_t(c.total)];
            // The first value sets both bounds. Starting from the zeros in TotalValue would give a
            // maximum of 0 for the values -5 and -3 instead of -3.
            if (t.count == 0) {
                t.min = t.max = c.value;
            } else {
                t.min = std::min(t.min, c.value);
                t.max = std::max(t.max, c.value);
            }
            t.sum += c.value;
            ++t.count;
        }
    }

    // Sets the totals of one scope back to empty. `group` matters for Group scope alone and is
    // compared with the expression's exact text, so a total restarts just with the group whose
    // expression it names.
    void resetTotals(TotalScope scope, const QString &group = {})
    {
        for (int i = 0; i < form_.totals.size(); ++i)
            if (form_.totals[i].scope == scope &&
                (scope != TotalScope::Group || form_.totals[i].group == group))
                state_.totals[size_t(i)] = TotalValue();
    }

    // --- bands ---

    bool text(const FormItem &item, const Compiled &c, QString &out, Special &special)
    {
        special = Special::None;
        switch (item.kind) {
        case ItemKind::Text:
            out = item.text;
            return true;
        case ItemKind::Field:
        case ItemKind::Expr: {
            ReportValue v;
            if (!evaluate(c.value, v, item.line))
                return false;
            out = valueText(v, item.picture);
            return true;
        }
        case ItemKind::Var: {
            ReportValue v;
            // The source's variables and totals come first: a variable named DATE hides the
            // built-in one. For PAGE and PAGES the text stays empty here, and finishPages() writes
            // it.
            if (source_.variable(item.text, v)) {
                out = valueText(v, item.picture);
                return true;
            }
            const QString name = item.text.toUpper();
            if (name == QLatin1String("PAGE"))
                special = Special::Page;
            else if (name == QLatin1String("PAGES"))
                special = Special::Pages;
            else if (name == QLatin1String("DATE"))
                out = dateToText(service<Clock>().today());
            else {
                error_ =
                    QStringLiteral("line %1: unknown variable %2").arg(item.line).arg(item.text);
                return false;
            }
            return true;
        }
        default:
            return true;
        }
    }

    // Metrics on the measuring device, made once per font name whatever its case. The pointer
    // stays valid as long as this Layout, since the cache shares ownership and is not cleared.
    const QFontMetricsF *metricsFor(const QString &fontName)
    {
        auto it = metrics_.find(fontName.toUpper());
        if (it == metrics_.end())
            it = metrics_.insert(
                fontName.toUpper(),
                std::make_shared<QFontMetricsF>(qtFont(form_.font(fontName)), &measureDevice()));
        return it->get();
    }

    // Leaves the picture in lastImage_, which the caller must read before the next call. With
    // `required` false, a picture that cannot be read gives a null image and success, so one
    // record's missing file does not stop the report. Failures are not cached, so such a file is
    // tried again each time it is named.
    bool loadImage(const FormItem &item, const QString &name, bool required)
    {
        const QString path = source_.imagePath(name);
        if (path.isEmpty() || !images_.contains(path)) {
            QImage image;
            if (!path.isEmpty())
                image.load(path);
            if (image.isNull()) {
                if (required) {
                    error_ = QStringLiteral("line %1: the picture %2 cannot be read")
                                 .arg(item.line)
                                 .arg(name);
                    return false;
                }
                lastImage_ = QImage();
                return true;
            }
            images_.insert(path, image);
        }
        lastImage_ = images_.value(path);
        return true;
    }

    // Works out one item for the current record: whether it shows, its text, barcode or picture,
    // and how far its height differs from the design. Positions stay relative to the band, since
    // items above may still move it.
    bool buildItem(const FormItem &it, const Compiled &c, Pending &p)
    {
        p.item.kind = it.kind;
        p.item.font = it.font;
        p.item.align = it.align;
        p.item.pen = it.pen;
        p.item.rect = QRectF(it.x, it.y, it.w, it.h);
        // A line may run upwards with a negative height, so top and bottom are sorted: y 10 with h
        // -4 spans 6 to 10.
        p.designTop = std::min(it.y, it.y + it.h);
        p.designBottom = std::max(it.y, it.y + it.h);
        bool visible = true;
        if (!condition(c.when, it.line, visible, it.when))
            return false;
        if (!visible) {
            p.shown = false;
            // A hidden item gives up its height just when suppressBlank is set; otherwise its
            // place stays empty and nothing below moves.
            if (it.suppressBlank)
                p.delta = -std::abs(it.h);
            return true;
        }
        if (isTextKind(it.kind)) {
            QString value;
            if (!text(it, c, value, p.special))
                return false;
            QStringList lines = splitLines(value);
            if (it.suppressBlank) {
                // Blank lines go from anywhere in the text, not just its end: "A", "", "B" closes
                // up to two lines.
                lines.removeIf(isBlank);
                // PAGE and PAGES have no text yet at this point, which must not be mistaken for a
                // blank value.
                if (lines.isEmpty() && p.special == Special::None) {
                    p.shown = false;
                    p.delta = -std::abs(it.h);
                    return true;
                }
            }
            if (it.wrap) {
                // The width in characters of the text grid, the same measure drawPage and
                // reportText cut by: 50.8 mm at 2.54 mm a column is 20. At least 1, because
                // wrapLine could not finish with none.
                const int columns = std::max(1, int(std::lround(it.w / form_.columnWidth)));
                const FormFont *font = form_.font(it.font);
                // A fixed-pitch or unknown font is wrapped by counting characters alone; other
                // fonts are measured as well.
                const QFontMetricsF *metrics =
                    font && !qtFont(font).fixedPitch() ? metricsFor(it.font) : nullptr;
                // A little room to spare, for devices whose glyphs come out wider.
                const double width = it.w / 25.4 * kMeasureDpi * 0.98;
                QStringList wrapped;
                for (const QString &l : std::as_const(lines))
                    wrapped << wrapLine(l, columns, metrics, width);
                lines = wrapped;
            }
            // Padding spaces would push right-aligned text away from its edge and centred text off
            // its middle. Leading spaces of right-aligned text and all spaces of left-aligned text
            // are kept.
            for (QString &l : lines) {
                if (it.align == Align::Right)
                    while (l.endsWith(QLatin1Char(' ')))
                        l.chop(1);
                else if (it.align == Align::Center)
                    l = l.trimmed();
            }
            p.item.lines = lines;
            const double lh = lineHeight(form_.font(it.font));
            // Text may need more room than the design gives it, wrapped or not, but the item does
            // not shrink below its own height. Three lines at 10 points take 12.7 mm, so an item 5
            // mm high gets a delta of 7.7.
            const double h = std::max(it.h, lh * double(lines.size()));
            p.item.rect.setHeight(h);
            p.delta = h - it.h;
            return true;
        }
        if (it.kind == ItemKind::Barcode) {
            ReportValue v;
            if (!evaluate(c.value, v, it.line))
                return false;
            // Without a picture, a number is encoded with its decimals as valueText prints it. The
            // blanks around a padded field are taken off so they do not become part of the code.
            const QString data = valueText(v, {}).trimmed();
            QString why;
            if (!encodeBarcode(it.symbology, data, it.humanReadable, QSizeF(it.w, it.h),
                               p.item.barcode, why)) {
                error_ = QStringLiteral("line %1: %2").arg(it.line).arg(why);
                return false;
            }
            return true;
        }
        if (it.kind == ItemKind::Image) {
            QString name = it.text;
            if (it.imageExpr) {
                ReportValue v;
                if (!evaluate(c.value, v, it.line))
                    return false;
                name = valueText(v, {}).trimmed();
            }
            // A picture named in the form must load; one named by a record's data may be missing,
            // and then nothing is drawn for it.
            if (!loadImage(it, name, !it.imageExpr))
                return false;
            p.item.image = lastImage_;
        }
        return true;
    }

    // Items below one that came out taller or took no room move with it:
    // each item moves as far as the lowest items right above it that share
    // some of its width.
    static void shiftItems(QList<Pending> &items)
    {
        bool changed = false;
        for (const Pending &p : items)
            changed = changed || std::abs(p.delta) > kEpsilon;
        if (!changed)
            return;
        // Sorted by design top so that whatever lies above an item has its final shift before the
        // item uses it. That is how shifts add up down a column.
        std::vector<int> order(size_t(items.size()));
        for (int i = 0; i < items.size(); ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return items[a].designTop < items[b].designTop; });
        auto left = [](const Pending &p) {
            return std::min(p.item.rect.left(), p.item.rect.right());
        };
        auto right = [](const Pending &p) {
            return std::max(p.item.rect.left(), p.item.rect.right());
        };
        for (size_t j = 0; j < order.size(); ++j) {
            Pending &below = items[order[j]];
            double nearest = -1e300;
            double shift = 0;
            for (size_t i = 0; i < j; ++i) {
                const Pending &above = items[order[i]];
                // Skips items that do not end above this one or that merely touch it sideways, so
                // changes in one column leave a neighbouring column alone.
                if (above.designBottom > below.designTop + kEpsilon ||
                    right(above) <= left(below) + kEpsilon ||
                    left(above) >= right(below) - kEpsilon)
                    continue;
                // The shift an item passes on is its own plus its change in height. Take three
                // items 5 mm high at 0, 5 and 10, the middle one suppressed: the third finds the
                // middle one nearest, gets 0 - 5 = -5, and prints at 5.
                const double moved = above.shift + above.delta;
                if (above.designBottom > nearest + kEpsilon) {
                    nearest = above.designBottom;
                    shift = moved;
                } else if (std::abs(above.designBottom - nearest) <= kEpsilon) {
                    // Of several items ending at the same height the one that moved least upwards,
                    // or most downwards, decides, so the item below clears them all.
                    shift = std::max(shift, moved);
                }
            }
            below.shift = shift;
        }
        for (Pending &p : items)
            p.item.rect.translate(0, p.shift);
    }

    // Evaluates a band's items for the current record and works out the band's height, without
    // touching the page. It may therefore be called, judged too tall for the page, and called
    // again after the break. Totals are published first so that expressions read their current
    // values.
    bool build(const FormBand &band, QList<Pending> &items, double &height)
    {
        publishTotals();
        items.clear();
        double designLowest = 0, lowest = 0;
        bool any = false;
        for (const FormItem &it : band.items) {
            Pending p;
            if (!buildItem(it, items_.value(&it), p))
                return false;
            designLowest = std::max(designLowest, p.designBottom);
            items << std::move(p);
        }
        shiftItems(items);
        QList<Pending> shown;
        for (Pending &p : items) {
            if (!p.shown)
                continue;
            any = true;
            // The lowest point really printed, while designLowest is the lowest point in the form,
            // hidden items included. Comparing the two tells whether the band grew or shrank.
            lowest = std::max(lowest, p.designBottom + p.shift + std::max(0.0, p.delta));
            shown << std::move(p);
        }
        items = std::move(shown);
        if (form_.isLabelSheet() && band.kind == BandKind::Detail) {
            // The label grid fixes where each label goes, so the height of its band does not
            // follow its contents.
            height = band.height;
        } else if (!any) {
            // With nothing shown and some item marked suppressBlank, just the space below the
            // lowest item is left: a 20 mm band whose items end at 15 takes 5 mm. Without such an
            // item the band keeps its design height.
            height = std::max(0.0, band.height - designLowest);
            bool suppressed = false;
            for (const FormItem &it : band.items)
                suppressed = suppressed || it.suppressBlank;
            if (!suppressed)
                height = band.height;
        } else if (lowest >= designLowest - kEpsilon) {
            // Growth first uses up the free space at the foot of the band: in a 20 mm band, items
            // ending at 18 leave it at 20, items ending at 24 make it 24.
            height = std::max(band.height, lowest);
        } else {
            // The band loses what its contents lost, so the gap below them stays: a 20 mm band
            // whose items end at 10 instead of 15 becomes 15 mm high.
            height = std::max(0.0, band.height - (designLowest - lowest));
        }
        return true;
    }

    // Moves the items onto the page; `items` is spent.
    void put(QList<Pending> &items, double x, double y)
    {
        // Callers must have started a page. The size of the page before the append is the new
        // item's index, which is what finishPages() uses to find it again.
        QList<PlacedItem> &page = state_.pages.last();
        const int pageIndex = int(state_.pages.size()) - 1;
        for (Pending &p : items) {
            p.item.rect.translate(x, y);
            if (p.special == Special::Page)
                state_.pageItems.append({pageIndex, int(page.size())});
            else if (p.special == Special::Pages)
                state_.pagesItems.append({pageIndex, int(page.size())});
            page << std::move(p.item);
        }
    }

    bool shown(const FormBand &band, bool &out)
    {
        return condition(bandWhen_.value(&band, -1), band.line, out, band.when);
    }

    // True when the band would run into the page footer's space and the body already holds
    // something. The second test lets a band taller than a whole page print at the top of one
    // instead of breaking for ever.
    bool needsBreak(double height) const
    {
        return state_.y + height > footerTop_ + kEpsilon && state_.y > state_.bodyTop + kEpsilon;
    }

    // Places a band at the current height, on a new page if it does not fit. A null band or one
    // whose condition is false takes no room and is no error. startPage() passes mayBreak as
    // false, since a break while the headers are being placed would call it again.
    bool place(const FormBand *band, bool mayBreak = true)
    {
        if (!band)
            return true;
        bool visible = true;
        if (!shown(*band, visible))
            return false;
        if (!visible)
            return true;
        QList<Pending> items;
        double height = 0;
        if (!build(*band, items, height))
            return false;
        // The band is built anew after the break because starting a page resets the page totals,
        // which its items may print.
        if (mayBreak && needsBreak(height)) {
            if (!endPage() || !startPage() || !build(*band, items, height))
                return false;
        }
        put(items, form_.marginLeft, state_.y);
        state_.y += height;
        return true;
    }

    // A detail band of the main table (`over` empty) or of a child: the
    // record's share of the totals is counted before the band is printed,
    // so running totals include it, and moved to the next page with it, so
    // page totals hold what each page shows.
    bool placeDetail(const FormBand *band, const QString &over)
    {
        // The shares are evaluated once, while the record is current, and then applied as often as
        // the page break requires.
        std::vector<Contribution> add;
        if (!contributions(over, add))
            return false;
        bool visible = band != nullptr;
        if (band && !shown(*band, visible))
            return false;
        // A line that is not printed still counts in the totals, so a form without a detail band
        // can print group sums alone.
        if (!visible) {
            apply(add);
            return true;
        }
        const std::vector<TotalValue> before = state_.totals;
        apply(add);
        QList<Pending> items;
        double height = 0;
        if (!build(*band, items, height))
            return false;
        if (needsBreak(height)) {
            // The old page's footer must not include this record, and startPage() then clears the
            // page totals. With lines of 10, 20 and 30, the third not fitting, the first page's
            // sum is 30 and the new page starts with 30; a report sum goes on to 60.
            state_.totals = before;
            if (!endPage() || !startPage())
                return false;
            apply(add);
            if (!build(*band, items, height))
                return false;
        }
        put(items, form_.marginLeft, state_.y);
        state_.y += height;
        return true;
    }

    // Opens a page: title on the first page, page header, then the repeated headers of the groups
    // still open. The new page takes the number after the last one and stays in the same section.
    // The page totals are cleared before the bands print.
    bool startPage()
    {
        const bool first = state_.pages.isEmpty();
        state_.pages.append(QList<PlacedItem>());
        PageInfo info;
        if (!first) {
            info = state_.pageInfo.last();
            ++info.number;
        }
        state_.pageInfo.append(info);
        resetTotals(TotalScope::Page);
        state_.y = form_.marginTop;
        if (first && !place(form_.band(BandKind::Title), false))
            return false;
        if (!place(form_.band(BandKind::PageHeader), false))
            return false;
        // The headers of the groups that go on over the break.
        for (int i = 0; i < state_.openGroups && i < groups_.size(); ++i) {
            const FormBand *header = form_.band(BandKind::GroupHeader, groups_[i]);
            if (header && header->repeat && !place(header, false))
                return false;
        }
        // Set after the headers are placed, since needsBreak() and the keep-together logic use it
        // to tell whether the body is still empty.
        state_.bodyTop = state_.y;
        return true;
    }

    // Prints the page footer for the current record and totals. It does not advance `y`, so
    // startPage() or the end of the layout has to follow.
    bool endPage()
    {
        const FormBand *footer = form_.band(BandKind::PageFooter);
        if (!footer)
            return true;
        bool visible = true;
        if (!shown(*footer, visible))
            return false;
        if (!visible)
            return true;
        QList<Pending> items;
        double height = 0;
        if (!build(*footer, items, height))
            return false;
        // Hung from the bottom margin by its built height, so its lower edge stays in place when
        // its contents grow or shrink.
        put(items, form_.marginLeft, out_.paper.height() - form_.marginBottom - height);
        return true;
    }

    bool breakPage() { return endPage() && startPage(); }

    bool groupKeys(QStringList &keys)
    {
        keys.clear();
        for (size_t i = 0; i < groupHandles_.size(); ++i) {
            ReportValue v;
            const FormBand *header = form_.band(BandKind::GroupHeader, groups_[int(i)]);
            if (!evaluate(groupHandles_[i], v, header ? header->line : 0))
                return false;
            // Groups are told apart by the printed text of their value, not the value itself:
            // 1.001 and 1.004 with two decimals are both "1.00" and fall into one group.
            keys << valueText(v, {});
        }
        return true;
    }

    // Clears the group's totals, breaks the page if the header asks for it, and prints the header.
    // Outer levels have to be started before inner ones.
    bool startGroup(int level)
    {
        const FormBand *header = form_.band(BandKind::GroupHeader, groups_[level]);
        resetTotals(TotalScope::Group, groups_[level]);
        // On a page whose body is still empty the group already has a new page; breaking again
        // would leave an empty one.
        const bool content = state_.y > state_.bodyTop + kEpsilon;
        if (header && content && (header->newPage || header->resetPage)) {
            if (!breakPage())
                return false;
        }
        if (header && header->resetPage) {
            // Changes the page already started, whose header may hold a PAGE item. That is why
            // these items are filled in at the end. The new section number makes PAGES count this
            // group's pages apart.
            state_.pageInfo.last().number = 1;
            state_.pageInfo.last().section = ++state_.sections;
        }
        if (!place(header))
            return false;
        // Raised after the header is placed: if placing it broke the page, startPage() repeated
        // just the outer headers and this one was not printed twice.
        state_.openGroups = level + 1;
        return true;
    }

    // Closes the groups from the innermost out to level `downTo`. The source must stand on the
    // group's last record, as the footers are evaluated from it.
    bool endGroups(int downTo)
    {
        for (int i = int(groups_.size()) - 1; i >= downTo; --i) {
            if (!place(form_.band(BandKind::GroupFooter, groups_[i])))
                return false;
            // Lowered after the footer is placed, so a footer pushed to a new page still gets its
            // group's repeated header above it.
            state_.openGroups = i;
        }
        return true;
    }

    // Prints the child lines of the current main record, one child band after the other in form
    // order. Each goes through placeDetail, so child lines count in the totals over their alias
    // and break pages like main lines.
    bool children()
    {
        for (const FormBand *band : form_.childBands()) {
            int count = 0;
            if (!source_.childRows(band->over, count, error_))
                return false;
            for (int i = 0; i < count; ++i)
                if (!source_.setChildRow(band->over, i, error_) || !placeDetail(band, band->over))
                    return false;
        }
        return true;
    }

    // A group kept together is laid out from its header; when it ran over a
    // page break without starting at the top of a page, everything it
    // placed is taken back and it is laid out again from a new page.
    struct Keep {
        // `level` and `row` say which group is kept and where it starts; `state` and `previous`
        // are what body() needs to begin again there. `pages` and `atTop` tell whether the group
        // crossed a break it could have avoided.
        int level = -1;
        size_t row = 0;
        State state;
        QStringList previous;
        int pages = 0;
        bool atTop = false;
    };

    enum class Pass { Failed, Done, Again };

    // Lays the records out from row `from`; Again with `keep` holding where
    // to start over when a kept group broke.
    Pass body(size_t from, QStringList previous, size_t retryRow, std::optional<Keep> &keep)
    {
        keep.reset();
        QStringList keys;
        // A group that began at the top of a page is not moved, since a new page would give it no
        // more room. Nor is one beginning at the row just retried, which could otherwise start
        // over without end.
        auto keptGroupBroke = [&]() {
            return keep && keep->row != retryRow && int(state_.pages.size()) > keep->pages &&
                   !keep->atTop;
        };
        for (size_t r = from; r < rows_.size(); ++r) {
            if (!setRow(r) || !groupKeys(keys))
                return Pass::Failed;
            // The outermost group level whose key changed, or -1. All levels from there inwards
            // end and start again, even with equal keys: from (A, 1) to (B, 1) both levels change.
            // The first row starts every level.
            int changed = r == 0 ? 0 : -1;
            for (int i = 0; r > 0 && i < groups_.size(); ++i)
                if (keys[i] != previous[i]) {
                    changed = i;
                    break;
                }
            // Not done at the row a retry starts from: the saved state was taken after the footers
            // of the groups before it were printed.
            if (r > from && changed >= 0) {
                // A group's footer shows the values of its last record.
                if (!setRow(r - 1) || !endGroups(changed))
                    return Pass::Failed;
                // A change at the kept level or further out ends the kept group, footer included,
                // so this is the moment to see whether it fitted.
                if (keep && changed <= keep->level) {
                    if (keptGroupBroke())
                        return Pass::Again;
                    keep.reset();
                }
                // The source was moved back one record for the footers; the headers and the detail
                // band need the new one.
                if (!setRow(r))
                    return Pass::Failed;
            }
            if (changed >= 0) {
                // On a retry the group goes to a fresh page and is not watched again; if it is
                // longer than a page, it is simply split.
                if (r == retryRow) {
                    if (state_.y > state_.bodyTop + kEpsilon && !breakPage())
                        return Pass::Failed;
                } else if (!keep) {
                    // The outermost group marked keepTogether among those starting here is
                    // watched. While it is open, kept groups inside it are not watched on their
                    // own.
                    for (int i = changed; i < groups_.size(); ++i) {
                        const FormBand *header = form_.band(BandKind::GroupHeader, groups_[i]);
                        if (header && header->keepTogether) {
                            // Taken before any header of this row is placed, so on a retry the
                            // headers of outer groups starting here move along with it. The lists
                            // are implicitly shared, so the copy costs little until pages change.
                            keep = Keep{i,
                                        r,
                                        state_,
                                        previous,
                                        int(state_.pages.size()),
                                        state_.y <= state_.bodyTop + kEpsilon};
                            break;
                        }
                    }
                }
                for (int i = changed; i < groups_.size(); ++i)
                    if (!startGroup(i))
                        return Pass::Failed;
            }
            if (!placeDetail(form_.band(BandKind::Detail), {}) || !children())
                return Pass::Failed;
            previous = keys;
        }
        // The source still stands on the last record, which the closing footers need.
        if (!rows_.empty() && !endGroups(0))
            return Pass::Failed;
        return keptGroupBroke() ? Pass::Again : Pass::Done;
    }

    bool runBands()
    {
        // The title and page header may use fields, so the first record is made current before the
        // first page starts.
        if (!rows_.empty() && !setRow(0))
            return false;
        if (!startPage())
            return false;
        // size_t(-1) matches no row, so the first pass runs without a retry. Each later pass
        // starts from a group further on than the last, because the retried row is not watched
        // again; this is what ends the loop.
        size_t from = 0, retryRow = size_t(-1);
        QStringList previous;
        for (;;) {
            std::optional<Keep> keep;
            const Pass pass = body(from, previous, retryRow, keep);
            if (pass == Pass::Failed)
                return false;
            if (pass == Pass::Done)
                break;
            // Take back what the kept group placed and lay it out again,
            // from a new page.
            state_ = keep->state;
            // Start of the pass and row to retry are the same: rows before the kept group are in
            // the restored state and are not laid out again.
            from = retryRow = keep->row;
            previous = keep->previous;
        }
        return finishBody();
    }

    // By now the groups are closed, so a summary pushed to a new page does not get group headers
    // above it.
    bool finishBody()
    {
        if (!place(form_.band(BandKind::Summary)))
            return false;
        return endPage();
    }

    // Places each selected record in the next cell of a grid, row by row, starting at cell `start`
    // of the first sheet. Groups and the summary take no part. Columns and rows must both be at
    // least 1, as the clamps need an upper bound no lower than 1.
    bool runLabels()
    {
        const FormLabels &l = form_.labels;
        const int perSheet = l.columns * l.rows;
        int start = l.start;
        if (!l.startVariable.isEmpty()) {
            ReportValue v;
            // If the variable exists, its value replaces the form's start, and one that is not a
            // finite number means 1. An unknown variable leaves the form's own start.
            if (source_.variable(l.startVariable, v)) {
                bool ok = false;
                const double n = v.value.toString().trimmed().toDouble(&ok);
                // Clamped before it is made whole: any number stays on the sheet.
                start = ok && std::isfinite(n) ? int(std::clamp(n, 1.0, double(perSheet))) : 1;
            }
        }
        start = std::clamp(start, 1, perSheet);
        if (!rows_.empty() && !setRow(0))
            return false;
        if (!startPage())
            return false;
        const FormBand *band = form_.band(BandKind::Detail);
        int position = start - 1;
        for (size_t r = 0; r < rows_.size(); ++r) {
            if (!setRow(r))
                return false;
            // Tested before a label is placed rather than after, so a last label that fills its
            // sheet is not followed by an empty one. It also comes before the totals are added, so
            // each sheet's page totals hold its own labels.
            if (position >= perSheet) {
                if (!breakPage())
                    return false;
                position = 0;
            }
            std::vector<Contribution> add;
            if (!contributions({}, add))
                return false;
            apply(add);
            bool visible = band != nullptr;
            if (band && !shown(*band, visible))
                return false;
            if (visible) {
                QList<Pending> items;
                double height = 0;
                if (!build(*band, items, height))
                    return false;
                // With 3 columns and start 5 the position is 4: column 4 % 3 = 1 and row 4 / 3 =
                // 1, the middle label of the second row.
                put(items, form_.marginLeft + (position % l.columns) * l.across,
                    state_.bodyTop + (position / l.columns) * l.down);
            }
            // Counts up for a label that is not shown too, so its place on the sheet stays empty.
            ++position;
        }
        return endPage();
    }

    // Replaces the lines of the PAGE and PAGES items. It has to wait for the last page, since a
    // section's length and a restarted page number are not known when the items are placed.
    void finishPages()
    {
        for (const auto &[page, index] : state_.pageItems)
            state_.pages[page][index].lines =
                QStringList{QString::number(state_.pageInfo[page].number)};
        QHash<int, int> sectionPages;
        // A section's page count is its highest number. Pages numbered 1, 2, 3 in one section and
        // 1, 2 in the next print 3 as PAGES on the first three and 2 on the other two.
        for (const PageInfo &info : std::as_const(state_.pageInfo))
            sectionPages[info.section] = std::max(sectionPages.value(info.section), info.number);
        for (const auto &[page, index] : state_.pagesItems)
            state_.pages[page][index].lines =
                QStringList{QString::number(sectionPages.value(state_.pageInfo[page].section))};
    }

    const ReportForm &form_;
    ReportSource &source_;
    LaidOutReport &out_;
    QString &error_;
    QStringList groups_;
    double footerTop_ = 0;
    State state_;
    std::vector<int> rows_;
    QHash<const FormItem *, Compiled> items_;
    QHash<const FormBand *, int> bandWhen_;
    std::vector<int> groupHandles_;
    std::vector<int> totalHandles_;
    int whereHandle_ = -1;
    QHash<QString, std::shared_ptr<QFontMetricsF>> metrics_;
    QHash<QString, QImage> images_;
    QImage lastImage_;
};

// The longest start of `line` that fits `width` device pixels.
QString fitted(const QString &line, const QFontMetricsF &metrics, double width)
{
    // Binary search over the length, taking it that a longer start is not narrower. `lo` is a
    // length known to fit, with 0 to begin with, so the result can be empty.
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    qsizetype lo = 0, hi = line.size();
    while (lo < hi) {
        // Rounded up so that `lo` moves on when `hi` is just one more; rounded down, the loop
        // would stand still.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.left(lo);
}

} // namespace

// Lays the report out into `out`, replacing what it held. The form and the source must not be
// changed during the call, and the source is left on whatever record was read last.
bool layoutReport(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error)
{
    error.clear();
    Layout layout(form, source, out, error);
    return layout.run();
}

// Draws one page at the given resolution, which may be that of a printer, a PDF or a zoomed
// preview. A page number out of range draws nothing.
void drawPage(const LaidOutReport &report, int page, QPainter &painter, double dpiX, double dpiY)
{
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto px = [&](const QRectF &r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    // One font and its metrics per form font, not per item.
    QHash<QString, std::pair<QFont, std::shared_ptr<QFontMetricsF>>> fonts;
    for (const PlacedItem &item : report.pages.value(page)) {
        const QRectF r = px(item.rect);
        if (item.kind == ItemKind::Line || item.kind == ItemKind::Box) {
            QPen pen(Qt::black);
            // At least one device unit wide, so a thin line stays visible at low resolution: 0.25
            // mm at 96 dpi would be 0.94.
            pen.setWidthF(std::max(item.pen * sx, 1.0));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.kind == ItemKind::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else
                painter.drawRect(r);
            continue;
        }
        if (item.kind == ItemKind::Barcode) {
            drawBarcode(painter, item.barcode, r);
            continue;
        }
        if (item.kind == ItemKind::Image) {
            if (item.image.isNull())
                continue;
            // Fits the picture inside the item without distorting it and centres it: a 200 by 100
            // picture in a square of 100 units becomes 100 by 50, with 25 above and below.
            const QSizeF fit = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.x() + (r.width() - fit.width()) / 2,
                                r.y() + (r.height() - fit.height()) / 2, fit.width(), fit.height());
            painter.drawImage(target, item.image);
            continue;
        }
        auto found = fonts.find(item.font.toUpper());
        if (found == fonts.end()) {
            const FormFont *formFont = nullptr;
            for (const FormFont &f : report.fonts)
                if (f.name.compare(item.font, Qt::CaseInsensitive) == 0)
                    formFont = &f;
            // Measured on the painter's own device, not the layout's measuring device, because the
            // cut below has to hold for the glyphs really drawn.
            const QFont font = qtFont(formFont);
            found = fonts.insert(item.font.toUpper(),
                                 {font, std::make_shared<QFontMetricsF>(font, painter.device())});
        }
        const QFont &font = found->first;
        const QFontMetricsF &metrics = *found->second;
        painter.setFont(font);
        painter.setPen(Qt::black);
        const FormFont *formFont = nullptr;
        for (const FormFont &f : report.fonts)
            if (f.name.compare(item.font, Qt::CaseInsensitive) == 0)
                formFont = &f;
        const double lh = lineHeight(formFont) * sy;
        Qt::Alignment align = Qt::AlignLeft;
        if (item.align == Align::Center)
            align = Qt::AlignHCenter;
        else if (item.align == Align::Right)
            align = Qt::AlignRight;
        // Cut the text itself rather than clip it, so no hidden text is left
        // in the document: to the columns of the text grid, as the text
        // export does, and a proportional font also to the item's width.
        const int columns = std::max(1, int(std::lround(item.rect.width() / report.columnWidth)));
        const bool fixedPitch = font.fixedPitch();
        for (int i = 0; i < item.lines.size(); ++i) {
            QString line = item.lines[i].left(columns);
            if (!fixedPitch)
                line = fitted(line, metrics, r.width());
            // Lines are set one lineHeight apart from the item's top, as buildItem reckoned them.
            const QRectF lineRect(r.x(), r.y() + i * lh, r.width(), lh);
            painter.drawText(lineRect, int(align | Qt::AlignTop | Qt::TextSingleLine), line);
        }
    }
}

// Prints all pages to a paged device. The paper size and orientation in `report` are not applied
// here, so the caller has to set them on the device first.
bool drawReport(const LaidOutReport &report, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < report.pages.size(); ++i) {
        // A paged device is on its first page as soon as painting begins, so a new one is asked
        // for from the second page on.
        if (i > 0 && !device.newPage())
            return false;
        drawPage(report, i, painter, device.logicalDpiX(), device.logicalDpiY());
    }
    return painter.end();
}

// Writes the report as plain text on a grid of columnWidth by rowHeight cells. Lines, boxes,
// barcodes and pictures are left out. Each line of an item takes one row, whatever its font size.
QString reportText(const LaidOutReport &report)
{
    QString out;
    for (int p = 0; p < report.pages.size(); ++p) {
        QStringList rows;
        for (const PlacedItem &item : report.pages[p]) {
            if (!isTextKind(item.kind))
                continue;
            // Counted from the margin, so text at the margin starts in column 0: an item at 63.5
            // mm with a 12.7 mm margin and 2.54 mm columns starts at 20. Positions left of the
            // margin or above it go to 0.
            const int col0 = std::max(
                0, int(std::lround((item.rect.x() - report.marginLeft) / report.columnWidth)));
            const int width = std::max(1, int(std::lround(item.rect.width() / report.columnWidth)));
            const int row0 = std::max(
                0, int(std::lround((item.rect.y() - report.marginTop) / report.rowHeight)));
            for (int i = 0; i < item.lines.size(); ++i) {
                // Cut to the item's width, which also keeps the start column of right-aligned and
                // centred text from falling below col0. Four characters right-aligned in a width
                // of 10 start at col0 + 6.
                const QString text = item.lines[i].left(width);
                int col = col0;
                if (item.align == Align::Right)
                    col = col0 + width - int(text.size());
                else if (item.align == Align::Center)
                    col = col0 + (width - int(text.size())) / 2;
                const int row = row0 + i;
                while (rows.size() <= row)
                    rows << QString();
                QString &line = rows[row];
                // The row is padded first so that the replace below overwrites cells that exist
                // and leaves text further right where it is. Where items overlap, the later one
                // wins, spaces included.
                if (line.size() < col + text.size())
                    line = line.leftJustified(col + text.size(), QLatin1Char(' '));
                line.replace(col, text.size(), text);
            }
        }
        // The form feed stands between pages, so none follows the last one.
        if (p > 0)
            out += QLatin1Char('\f');
        for (QString &row : rows) {
            while (row.endsWith(QLatin1Char(' ')))
                row.chop(1);
            out += row + QStringLiteral("\r\n");
        }
    }
    return out;
}

} // namespace reports
