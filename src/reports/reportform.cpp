// The report form file format.
//
// A form is a UTF-8 text file, one statement per line. Blank lines and lines
// whose first non-blank character is "#" are ignored. A statement is a
// keyword followed by its arguments, separated by blanks; an argument that
// holds blanks is written in double quotes, a double quote inside it doubled
// (""). Keywords are not case-sensitive. Lengths are millimetres, written
// with a "." for decimals; font sizes are points.
//
//   FORM "title"                        the form's title (optional)
//   PAGE LETTER|LEGAL|A4 [PORTRAIT|LANDSCAPE]
//   PAGE width height [PORTRAIT|LANDSCAPE]
//                                       paper (given upright; LANDSCAPE turns
//                                       it); default LETTER PORTRAIT
//   MARGINS left top right bottom       default 12.7 all round
//   TEXTGRID column-width row-height    the grid of the plain-text export:
//                                       an item at x lands in column
//                                       (x - left margin) / column-width
//   TABLE alias                         a table the form reads; the first is
//                                       the main table, whose records make
//                                       the detail lines
//   VARIABLE name ["default"]           a variable the caller may set
//   FONT name "family" size [BOLD] [ITALIC] [FIXED]
//                                       a font items refer to by name; FIXED
//                                       asks for a fixed-pitch face
//   BAND kind height ["group expression"]
//     item ...
//   END
//
// Band kinds: TITLE (once, at the top of the first page), PAGEHEADER (top of
// every page), GROUPHEADER and GROUPFOOTER (with the xBase expression whose
// change of value starts a new group; groups nest in the order their headers
// appear, and a footer names the expression of a header), DETAIL (once per
// record), SUMMARY (once, after the last record) and PAGEFOOTER (bottom of
// every page). A band whose text items hold more lines than its height
// grows to fit them.
//
// Items, placed relative to the band's top left corner:
//   TEXT  x y w h font align "text"     literal text
//   FIELD x y w h font align NAME       a field of the main table
//   EXPR  x y w h font align "expr"     an xBase expression over the main table
//   VAR   x y w h font align NAME       a variable; PAGE, PAGES (page count)
//                                       and DATE (today) are built in
//   LINE  x y w h [pen]                 a line from (x, y) to (x+w, y+h)
//   BOX   x y w h [pen]                 a rectangle
// align is LEFT, CENTER or RIGHT. Text is cut to the item's width; a value
// holding line breaks prints one line below the other.
#include "reports/reportform.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <optional>

namespace reports
{

const FormFont *ReportForm::font(const QString &name) const
{
    for (const FormFont &f : fonts)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList ReportForm::groups() const
{
    QStringList out;
    for (const FormBand &b : bands)
        if (b.kind == BandKind::GroupHeader && !out.contains(b.group))
            out << b.group;
    return out;
}

const FormBand *ReportForm::band(BandKind kind, const QString &group) const
{
    for (const FormBand &b : bands)
        if (b.kind == kind && b.group == group)
            return &b;
    return nullptr;
}

QSizeF ReportForm::paperSize() const
{
    return landscape ? QSizeF(pageSize.height(), pageSize.width()) : pageSize;
}

namespace
{

struct Names {
    const char *word;
    int value;
};

constexpr Names kBandNames[] = {
    {"TITLE", int(BandKind::Title)},
    {"PAGEHEADER", int(BandKind::PageHeader)},
    {"GROUPHEADER", int(BandKind::GroupHeader)},
    {"DETAIL", int(BandKind::Detail)},
    {"GROUPFOOTER", int(BandKind::GroupFooter)},
    {"SUMMARY", int(BandKind::Summary)},
    {"PAGEFOOTER", int(BandKind::PageFooter)},
};

constexpr Names kItemNames[] = {
    {"TEXT", int(ItemKind::Text)}, {"FIELD", int(ItemKind::Field)}, {"EXPR", int(ItemKind::Expr)},
    {"VAR", int(ItemKind::Var)},   {"LINE", int(ItemKind::Line)},   {"BOX", int(ItemKind::Box)},
};

constexpr Names kAlignNames[] = {
    {"LEFT", int(Align::Left)},
    {"CENTER", int(Align::Center)},
    {"RIGHT", int(Align::Right)},
};

template <size_t N> int lookup(const Names (&names)[N], const QString &word)
{
    for (const Names &n : names)
        if (word.compare(QLatin1String(n.word), Qt::CaseInsensitive) == 0)
            return n.value;
    return -1;
}

template <size_t N> QString nameOf(const Names (&names)[N], int value)
{
    for (const Names &n : names)
        if (n.value == value)
            return QLatin1String(n.word);
    return {};
}

// Splits a statement into its arguments; false on an unterminated quote.
bool tokenize(const QString &line, QStringList &out)
{
    out.clear();
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString token;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        token += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                token += line[i++];
            }
            if (!closed)
                return false;
            if (i < n && !line[i].isSpace())
                return false;
        } else {
            while (i < n && !line[i].isSpace())
                token += line[i++];
        }
        out << token;
    }
    return true;
}

QString quoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString number(double v)
{
    return QString::number(v, 'g', 10);
}

class Parser
{
  public:
    Parser(ReportForm &form, QString &error) : form_(form), error_(error) {}

    bool run(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            QString l = lines[i];
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            const QString trimmed = l.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            QStringList args;
            if (!tokenize(trimmed, args))
                return fail(QStringLiteral("unterminated quoted text"));
            const QString keyword = args.takeFirst().toUpper();
            if (!statement(keyword, args))
                return false;
        }
        if (band_) {
            line_ = bandLine_;
            return fail(QStringLiteral("BAND without END"));
        }
        return finish();
    }

  private:
    bool fail(const QString &what)
    {
        error_ = QStringLiteral("line %1: %2").arg(line_).arg(what);
        return false;
    }

    bool toNumber(const QString &text, double &out, const char *what)
    {
        bool ok = false;
        out = text.toDouble(&ok);
        if (!ok)
            return fail(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text));
        return true;
    }

    bool count(const QStringList &args, int min, int max, const QString &keyword)
    {
        if (args.size() < min || args.size() > max)
            return fail(QStringLiteral("wrong number of arguments to %1").arg(keyword));
        return true;
    }

    bool statement(const QString &keyword, const QStringList &args)
    {
        const int itemKind = lookup(kItemNames, keyword);
        if (itemKind >= 0)
            return item(ItemKind(itemKind), keyword, args);
        if (keyword == QLatin1String("END")) {
            if (!band_)
                return fail(QStringLiteral("END without BAND"));
            if (!count(args, 0, 0, keyword))
                return false;
            form_.bands << *band_;
            band_.reset();
            return true;
        }
        if (band_)
            return fail(QStringLiteral("%1 inside a band").arg(keyword));
        if (keyword == QLatin1String("FORM")) {
            if (!count(args, 1, 1, keyword))
                return false;
            form_.title = args[0];
            return true;
        }
        if (keyword == QLatin1String("PAGE"))
            return page(args);
        if (keyword == QLatin1String("MARGINS")) {
            if (!count(args, 4, 4, keyword))
                return false;
            double m[4];
            for (int i = 0; i < 4; ++i)
                if (!toNumber(args[i], m[i], "margin") || m[i] < 0)
                    return m[i] < 0 ? fail(QStringLiteral("negative margin")) : false;
            form_.marginLeft = m[0];
            form_.marginTop = m[1];
            form_.marginRight = m[2];
            form_.marginBottom = m[3];
            return true;
        }
        if (keyword == QLatin1String("TEXTGRID")) {
            if (!count(args, 2, 2, keyword))
                return false;
            double c = 0, r = 0;
            if (!toNumber(args[0], c, "column width") || !toNumber(args[1], r, "row height"))
                return false;
            if (c <= 0 || r <= 0)
                return fail(QStringLiteral("the text grid must be larger than 0"));
            form_.columnWidth = c;
            form_.rowHeight = r;
            return true;
        }
        if (keyword == QLatin1String("TABLE")) {
            if (!count(args, 1, 1, keyword))
                return false;
            for (const QString &t : std::as_const(form_.tables))
                if (t.compare(args[0], Qt::CaseInsensitive) == 0)
                    return fail(QStringLiteral("table %1 named twice").arg(args[0]));
            form_.tables << args[0];
            return true;
        }
        if (keyword == QLatin1String("VARIABLE")) {
            if (!count(args, 1, 2, keyword))
                return false;
            for (const QString &v : std::as_const(form_.variables))
                if (v.compare(args[0], Qt::CaseInsensitive) == 0)
                    return fail(QStringLiteral("variable %1 declared twice").arg(args[0]));
            form_.variables << args[0];
            form_.variableDefaults << (args.size() > 1 ? args[1] : QString());
            return true;
        }
        if (keyword == QLatin1String("FONT"))
            return font(args);
        if (keyword == QLatin1String("BAND"))
            return band(args);
        return fail(QStringLiteral("unknown statement %1").arg(keyword));
    }

    bool page(const QStringList &args)
    {
        if (!count(args, 1, 3, QStringLiteral("PAGE")))
            return false;
        QStringList rest = args;
        const QString first = rest.takeFirst().toUpper();
        if (first == QLatin1String("LETTER"))
            form_.pageSize = QSizeF(215.9, 279.4);
        else if (first == QLatin1String("LEGAL"))
            form_.pageSize = QSizeF(215.9, 355.6);
        else if (first == QLatin1String("A4"))
            form_.pageSize = QSizeF(210, 297);
        else {
            if (rest.isEmpty())
                return fail(QStringLiteral("unknown paper %1").arg(first));
            double w = 0, h = 0;
            if (!toNumber(first, w, "page width") || !toNumber(rest.takeFirst(), h, "page height"))
                return false;
            if (w <= 0 || h <= 0)
                return fail(QStringLiteral("the page must be larger than 0"));
            form_.pageSize = QSizeF(w, h);
        }
        form_.landscape = false;
        if (!rest.isEmpty()) {
            const QString o = rest.takeFirst().toUpper();
            if (o == QLatin1String("LANDSCAPE"))
                form_.landscape = true;
            else if (o != QLatin1String("PORTRAIT"))
                return fail(QStringLiteral("unknown orientation %1").arg(o));
        }
        if (!rest.isEmpty())
            return fail(QStringLiteral("wrong number of arguments to PAGE"));
        return true;
    }

    bool font(const QStringList &args)
    {
        if (!count(args, 3, 6, QStringLiteral("FONT")))
            return false;
        FormFont f;
        f.name = args[0];
        f.family = args[1];
        if (!toNumber(args[2], f.size, "font size"))
            return false;
        if (f.size <= 0)
            return fail(QStringLiteral("font size must be larger than 0"));
        for (int i = 3; i < args.size(); ++i) {
            const QString flag = args[i].toUpper();
            if (flag == QLatin1String("BOLD"))
                f.bold = true;
            else if (flag == QLatin1String("ITALIC"))
                f.italic = true;
            else if (flag == QLatin1String("FIXED"))
                f.fixedPitch = true;
            else
                return fail(QStringLiteral("unknown font style %1").arg(args[i]));
        }
        if (form_.font(f.name))
            return fail(QStringLiteral("font %1 declared twice").arg(f.name));
        form_.fonts << f;
        return true;
    }

    bool band(const QStringList &args)
    {
        if (!count(args, 2, 3, QStringLiteral("BAND")))
            return false;
        const int kind = lookup(kBandNames, args[0]);
        if (kind < 0)
            return fail(QStringLiteral("unknown band %1").arg(args[0]));
        FormBand b;
        b.kind = BandKind(kind);
        if (!toNumber(args[1], b.height, "band height"))
            return false;
        if (b.height < 0)
            return fail(QStringLiteral("negative band height"));
        const bool grouped = b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter;
        if (grouped != (args.size() == 3))
            return fail(grouped ? QStringLiteral("a group band needs its group expression")
                                : QStringLiteral("only group bands have an expression"));
        if (grouped) {
            b.group = args[2].trimmed();
            if (b.group.isEmpty())
                return fail(QStringLiteral("empty group expression"));
            if (b.kind == BandKind::GroupFooter && !form_.band(BandKind::GroupHeader, b.group))
                return fail(QStringLiteral("group footer without a group header: %1").arg(b.group));
        }
        if (form_.band(b.kind, b.group))
            return fail(QStringLiteral("band %1 given twice").arg(args[0].toUpper()));
        band_ = b;
        bandLine_ = line_;
        return true;
    }

    bool item(ItemKind kind, const QString &keyword, const QStringList &args)
    {
        if (!band_)
            return fail(QStringLiteral("%1 outside a band").arg(keyword));
        const bool shape = kind == ItemKind::Line || kind == ItemKind::Box;
        if (shape ? !count(args, 4, 5, keyword) : !count(args, 7, 7, keyword))
            return false;
        FormItem it;
        it.kind = kind;
        it.line = line_;
        double *v[4] = {&it.x, &it.y, &it.w, &it.h};
        for (int i = 0; i < 4; ++i)
            if (!toNumber(args[i], *v[i], "position"))
                return false;
        if (shape) {
            if (args.size() == 5 && !toNumber(args[4], it.pen, "pen width"))
                return false;
        } else {
            if (it.w <= 0)
                return fail(QStringLiteral("item width must be larger than 0"));
            it.font = args[4];
            if (!form_.font(it.font))
                return fail(QStringLiteral("unknown font %1").arg(it.font));
            const int align = lookup(kAlignNames, args[5]);
            if (align < 0)
                return fail(QStringLiteral("unknown alignment %1").arg(args[5]));
            it.align = Align(align);
            it.text = args[6];
            if ((kind == ItemKind::Field || kind == ItemKind::Expr) && form_.tables.isEmpty())
                return fail(QStringLiteral("%1 in a form without a table").arg(keyword));
            if (kind != ItemKind::Text && it.text.trimmed().isEmpty())
                return fail(QStringLiteral("%1 needs a name or expression").arg(keyword));
        }
        band_->items << it;
        return true;
    }

    bool finish()
    {
        const QSizeF paper = form_.paperSize();
        if (form_.marginLeft + form_.marginRight >= paper.width() ||
            form_.marginTop + form_.marginBottom >= paper.height())
            return fail(QStringLiteral("the margins leave no room on the page"));
        static const QStringList builtIn = {QStringLiteral("PAGE"), QStringLiteral("PAGES"),
                                            QStringLiteral("DATE")};
        for (const FormBand &b : std::as_const(form_.bands))
            for (const FormItem &it : b.items) {
                if (it.kind != ItemKind::Var || builtIn.contains(it.text.toUpper()) ||
                    form_.variables.contains(it.text, Qt::CaseInsensitive))
                    continue;
                line_ = it.line;
                return fail(QStringLiteral("undeclared variable %1").arg(it.text));
            }
        return true;
    }

    ReportForm &form_;
    QString &error_;
    int line_ = 0;
    int bandLine_ = 0;
    std::optional<FormBand> band_;
};

} // namespace

bool parseReportForm(const QString &text, ReportForm &form, QString &error)
{
    ReportForm parsed;
    error.clear();
    Parser parser(parsed, error);
    if (!parser.run(text))
        return false;
    form = parsed;
    return true;
}

bool loadReportForm(const QString &path, ReportForm &form, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        error = QStringLiteral("%1 is not UTF-8 text").arg(path);
        return false;
    }
    if (!parseReportForm(text, form, error)) {
        error = path + QStringLiteral(", ") + error;
        return false;
    }
    return true;
}

QString serializeReportForm(const ReportForm &form)
{
    QStringList out;
    if (!form.title.isEmpty())
        out << QStringLiteral("FORM ") + quoted(form.title);
    out << QStringLiteral("PAGE %1 %2 %3")
               .arg(number(form.pageSize.width()), number(form.pageSize.height()),
                    form.landscape ? QStringLiteral("LANDSCAPE") : QStringLiteral("PORTRAIT"));
    out << QStringLiteral("MARGINS %1 %2 %3 %4")
               .arg(number(form.marginLeft), number(form.marginTop), number(form.marginRight),
                    number(form.marginBottom));
    out << QStringLiteral("TEXTGRID %1 %2").arg(number(form.columnWidth), number(form.rowHeight));
    for (const QString &t : form.tables)
        out << QStringLiteral("TABLE ") + quoted(t);
    for (int i = 0; i < form.variables.size(); ++i)
        out << QStringLiteral("VARIABLE %1 %2")
                   .arg(quoted(form.variables[i]), quoted(form.variableDefaults.value(i)));
    for (const FormFont &f : form.fonts) {
        QString l =
            QStringLiteral("FONT %1 %2 %3").arg(quoted(f.name), quoted(f.family), number(f.size));
        if (f.bold)
            l += QStringLiteral(" BOLD");
        if (f.italic)
            l += QStringLiteral(" ITALIC");
        if (f.fixedPitch)
            l += QStringLiteral(" FIXED");
        out << l;
    }
    for (const FormBand &b : form.bands) {
        QString l =
            QStringLiteral("BAND %1 %2").arg(nameOf(kBandNames, int(b.kind)), number(b.height));
        if (!b.group.isEmpty())
            l += QLatin1Char(' ') + quoted(b.group);
        out << l;
        for (const FormItem &it : b.items) {
            QString s = QStringLiteral("  %1 %2 %3 %4 %5")
                            .arg(nameOf(kItemNames, int(it.kind)), number(it.x), number(it.y),
                                 number(it.w), number(it.h));
            if (it.kind == ItemKind::Line || it.kind == ItemKind::Box)
                s += QLatin1Char(' ') + number(it.pen);
            else
                s += QStringLiteral(" %1 %2 %3")
                         .arg(quoted(it.font), nameOf(kAlignNames, int(it.align)), quoted(it.text));
            out << s;
        }
        out << QStringLiteral("END");
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace reports
