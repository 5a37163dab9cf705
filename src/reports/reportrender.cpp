#include "reports/reportrender.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <cmath>

#include "common/clock.h"
#include "common/dates.h"

namespace reports
{

double lineHeight(const FormFont *font)
{
    return (font ? font->size : 10.0) * 1.2 * 25.4 / 72.0;
}

namespace
{

bool isTextKind(ItemKind kind)
{
    return kind != ItemKind::Line && kind != ItemKind::Box;
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

// PAGE and PAGES are known only when the item has found its page.
enum class Special { None, Page, Pages };

struct Pending {
    PlacedItem item;
    Special special = Special::None;
};

class Layout
{
  public:
    Layout(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error)
        : form_(form), source_(source), out_(out), error_(error)
    {
    }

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
        footerTop_ = out_.paper.height() - form_.marginBottom - (footer ? footer->height : 0);

        const QStringList groups = form_.groups();
        const int rows = source_.rowCount();
        if (rows > 0 && !source_.setRow(0, error_))
            return false;
        if (!startPage())
            return false;
        QStringList previous;
        for (int r = 0; r < rows; ++r) {
            if (!source_.setRow(r, error_))
                return false;
            QStringList keys;
            for (const QString &g : groups) {
                QString key;
                if (!source_.value(ItemKind::Expr, g, key, error_))
                    return false;
                keys << key;
            }
            int changed = r == 0 ? 0 : -1;
            for (int i = 0; r > 0 && i < groups.size(); ++i)
                if (keys[i] != previous[i]) {
                    changed = i;
                    break;
                }
            if (r > 0 && changed >= 0) {
                // A group's footer shows the values of its last record.
                if (!source_.setRow(r - 1, error_))
                    return false;
                for (int i = int(groups.size()) - 1; i >= changed; --i)
                    if (!place(form_.band(BandKind::GroupFooter, groups[i])))
                        return false;
                if (!source_.setRow(r, error_))
                    return false;
            }
            if (changed >= 0)
                for (int i = changed; i < groups.size(); ++i)
                    if (!place(form_.band(BandKind::GroupHeader, groups[i])))
                        return false;
            if (!place(form_.band(BandKind::Detail)))
                return false;
            previous = keys;
        }
        if (rows > 0)
            for (int i = int(groups.size()) - 1; i >= 0; --i)
                if (!place(form_.band(BandKind::GroupFooter, groups[i])))
                    return false;
        if (!place(form_.band(BandKind::Summary)))
            return false;
        if (!endPage())
            return false;
        const QString total = QString::number(out_.pages.size());
        for (const auto &[page, index] : pagesItems_)
            out_.pages[page][index].lines = QStringList{total};
        return true;
    }

  private:
    bool fail(const FormItem &item, const QString &what)
    {
        error_ = QStringLiteral("line %1: %2").arg(item.line).arg(what);
        return false;
    }

    bool text(const FormItem &item, QString &out, Special &special)
    {
        special = Special::None;
        switch (item.kind) {
        case ItemKind::Text:
            out = item.text;
            return true;
        case ItemKind::Field:
        case ItemKind::Expr:
            if (!source_.value(item.kind, item.text, out, error_))
                return fail(item, error_);
            return true;
        case ItemKind::Var: {
            if (source_.variable(item.text, out))
                return true;
            const QString name = item.text.toUpper();
            if (name == QLatin1String("PAGE"))
                special = Special::Page;
            else if (name == QLatin1String("PAGES"))
                special = Special::Pages;
            else if (name == QLatin1String("DATE"))
                out = dateToText(service<Clock>().today());
            else
                return fail(item, QStringLiteral("unknown variable %1").arg(item.text));
            return true;
        }
        default:
            return true;
        }
    }

    bool build(const FormBand &band, QList<Pending> &items, double &height)
    {
        height = band.height;
        for (const FormItem &it : band.items) {
            Pending p;
            p.item.kind = it.kind;
            p.item.font = it.font;
            p.item.align = it.align;
            p.item.pen = it.pen;
            p.item.rect = QRectF(it.x, it.y, it.w, it.h);
            if (isTextKind(it.kind)) {
                QString value;
                if (!text(it, value, p.special))
                    return false;
                p.item.lines = splitLines(value);
                for (QString &l : p.item.lines) {
                    if (it.align == Align::Right)
                        while (l.endsWith(QLatin1Char(' ')))
                            l.chop(1);
                    else if (it.align == Align::Center)
                        l = l.trimmed();
                }
                const double lh = lineHeight(form_.font(it.font));
                const double h = std::max(it.h, lh * double(p.item.lines.size()));
                p.item.rect.setHeight(h);
                height = std::max(height, it.y + h);
            }
            items << p;
        }
        return true;
    }

    void put(QList<Pending> &items, double y)
    {
        QList<PlacedItem> &page = out_.pages.last();
        for (Pending &p : items) {
            p.item.rect.translate(form_.marginLeft, y);
            if (p.special == Special::Page)
                p.item.lines = QStringList{QString::number(out_.pages.size())};
            else if (p.special == Special::Pages)
                pagesItems_.append({int(out_.pages.size()) - 1, int(page.size())});
            page << p.item;
        }
    }

    bool place(const FormBand *band, bool mayBreak = true)
    {
        if (!band)
            return true;
        QList<Pending> items;
        double height = 0;
        if (!build(*band, items, height))
            return false;
        if (mayBreak && y_ + height > footerTop_ + 1e-6 && y_ > bodyTop_ + 1e-6) {
            if (!endPage() || !startPage())
                return false;
        }
        put(items, y_);
        y_ += height;
        return true;
    }

    bool startPage()
    {
        out_.pages.append(QList<PlacedItem>());
        y_ = form_.marginTop;
        if (out_.pages.size() == 1 && !place(form_.band(BandKind::Title), false))
            return false;
        if (!place(form_.band(BandKind::PageHeader), false))
            return false;
        bodyTop_ = y_;
        return true;
    }

    bool endPage()
    {
        const FormBand *footer = form_.band(BandKind::PageFooter);
        if (!footer)
            return true;
        QList<Pending> items;
        double height = 0;
        if (!build(*footer, items, height))
            return false;
        put(items, out_.paper.height() - form_.marginBottom - height);
        return true;
    }

    const ReportForm &form_;
    ReportSource &source_;
    LaidOutReport &out_;
    QString &error_;
    double y_ = 0, bodyTop_ = 0, footerTop_ = 0;
    QList<std::pair<int, int>> pagesItems_;
};

QFont qtFont(const FormFont *f)
{
    QFont font(f ? f->family : QStringLiteral("Sans Serif"));
    font.setPointSizeF(f ? f->size : 10.0);
    if (f) {
        font.setBold(f->bold);
        font.setItalic(f->italic);
        const QString family = f->family.toLower();
        if (f->fixedPitch || family.startsWith(QLatin1String("courier")) ||
            family.contains(QLatin1String("mono"))) {
            font.setStyleHint(QFont::TypeWriter);
            font.setFixedPitch(true);
        }
    }
    return font;
}

// The longest start of `line` that fits `width` device pixels.
QString fitted(const QString &line, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    qsizetype lo = 0, hi = line.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.left(lo);
}

} // namespace

bool layoutReport(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error)
{
    error.clear();
    Layout layout(form, source, out, error);
    return layout.run();
}

void drawPage(const LaidOutReport &report, int page, QPainter &painter, double dpiX, double dpiY)
{
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto px = [&](const QRectF &r) {
        return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    };
    for (const PlacedItem &item : report.pages.value(page)) {
        const QRectF r = px(item.rect);
        if (!isTextKind(item.kind)) {
            QPen pen(Qt::black);
            pen.setWidthF(std::max(item.pen * sx, 1.0));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.kind == ItemKind::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else
                painter.drawRect(r);
            continue;
        }
        const FormFont *formFont = nullptr;
        for (const FormFont &f : report.fonts)
            if (f.name.compare(item.font, Qt::CaseInsensitive) == 0)
                formFont = &f;
        const QFont font = qtFont(formFont);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, painter.device());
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
            const QRectF lineRect(r.x(), r.y() + i * lh, r.width(), lh);
            painter.drawText(lineRect, int(align | Qt::AlignTop | Qt::TextSingleLine), line);
        }
    }
}

bool drawReport(const LaidOutReport &report, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        drawPage(report, i, painter, device.logicalDpiX(), device.logicalDpiY());
    }
    return painter.end();
}

QString reportText(const LaidOutReport &report)
{
    QString out;
    for (int p = 0; p < report.pages.size(); ++p) {
        QStringList rows;
        for (const PlacedItem &item : report.pages[p]) {
            if (!isTextKind(item.kind))
                continue;
            const int col0 = std::max(
                0, int(std::lround((item.rect.x() - report.marginLeft) / report.columnWidth)));
            const int width = std::max(1, int(std::lround(item.rect.width() / report.columnWidth)));
            const int row0 = std::max(
                0, int(std::lround((item.rect.y() - report.marginTop) / report.rowHeight)));
            for (int i = 0; i < item.lines.size(); ++i) {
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
                if (line.size() < col + text.size())
                    line = line.leftJustified(col + text.size(), QLatin1Char(' '));
                line.replace(col, text.size(), text);
            }
        }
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
