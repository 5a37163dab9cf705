// Builds the user guide, Tolvane40.pdf, when the program is built: the help
// pages (the contents page first, then the other pages of the help folder in
// name order) followed by the how-tos of the README (every section but the
// developers' "Commands" and "Code map"), on A4 pages.
//
//   tolvane_userguide OUT.pdf HELP_FOLDER README.md
//
// Runs without a display (QT_QPA_PLATFORM=offscreen); exits 1 with a line on
// stderr when an input cannot be read or the PDF cannot be written.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstdio>

namespace
{

bool readText(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "tolvane_userguide: cannot read %s\n", qPrintable(path));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

// The README without its sections for developers.
QString readmeHowTos(const QString &readme)
{
    static const QStringList developerSections = {QStringLiteral("Commands"),
                                                  QStringLiteral("Code map")};
    QString kept;
    bool keep = true;
    for (const QString &line : readme.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## ")))
            keep = !developerSections.contains(line.mid(3).trimmed());
        if (keep)
            kept += line + QLatin1Char('\n');
    }
    return kept;
}

// Appends `part` to the guide, starting on a new page unless it is the first.
void appendPart(QTextCursor &cursor, const QTextDocument &part, bool first)
{
    if (!first) {
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(breakBefore);
    }
    cursor.insertFragment(QTextDocumentFragment(&part));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tolvane_userguide OUT.pdf HELP_FOLDER README.md\n");
        return 1;
    }
    const QString out = args[1];
    const QDir help(args[2]);

    QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    pages.removeAll(QStringLiteral("contents.html"));
    pages.prepend(QStringLiteral("contents.html"));

    QTextDocument guide;
    guide.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QTextCursor cursor(&guide);
    bool first = true;
    for (const QString &page : std::as_const(pages)) {
        QString html;
        if (!readText(help.filePath(page), html))
            return 1;
        QTextDocument part;
        part.setHtml(html);
        appendPart(cursor, part, first);
        first = false;
    }
    QString readme;
    if (!readText(args[3], readme))
        return 1;
    QTextDocument howTos;
    howTos.setMarkdown(readmeHowTos(readme));
    appendPart(cursor, howTos, first);

    QFile::remove(out);
    QPdfWriter writer(out);
    writer.setTitle(QStringLiteral("Tolvane User Guide"));
    writer.setCreator(QStringLiteral("Tolvane"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    guide.print(&writer);
    if (!QFile::exists(out) || QFile(out).size() == 0) {
        std::fprintf(stderr, "tolvane_userguide: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
