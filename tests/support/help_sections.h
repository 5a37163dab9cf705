#pragma once
// Where the help window stands after it was asked for a topic, checked
// against the pages themselves: the page it shows is one of the help
// folder's, and the section it was opened at is an anchor of that page
// (<a name="..."> or an element's id="...").
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include "controls/helpviewer.h"

namespace testsupport
{

// The page the help window shows, as named in the topic map
// ("contents.html"), and the section it was opened at (empty: its top).
inline QString helpPage(const controls::HelpViewer &viewer)
{
    const auto *browser = viewer.findChild<QTextBrowser *>();
    return browser ? browser->source().fileName() : QString();
}

inline QString helpSection(const controls::HelpViewer &viewer)
{
    const auto *browser = viewer.findChild<QTextBrowser *>();
    return browser ? browser->source().fragment() : QString();
}

// Where the help window stands: "page.html#section".
inline QString helpPlace(const controls::HelpViewer &viewer)
{
    return helpPage(viewer) + QLatin1Char('#') + helpSection(viewer);
}

// Empty when the help window, asked for `topic`, shows the page and section
// that topic is mapped to; otherwise what is wrong. Only "Table Of Contents"
// may open a page at its top: every other topic has a section of its own.
inline QString helpSectionFault(const controls::HelpViewer &viewer, const QString &topic)
{
    const QString page = helpPage(viewer);
    const QString section = helpSection(viewer);
    const QString where = page + QLatin1Char('#') + section;
    if (section.isEmpty()) {
        if (topic.compare(QLatin1String("Table Of Contents"), Qt::CaseInsensitive) == 0)
            return {};
        return QStringLiteral("opens ") + page + QStringLiteral(" at its top, no section");
    }
    QFile file(controls::HelpViewer::helpFolder() + page);
    if (!file.open(QIODevice::ReadOnly))
        return where + QStringLiteral(": no such page");
    const QString html = QString::fromUtf8(file.readAll());
    const QRegularExpression anchor(
        QStringLiteral("\\b(?:name|id)\\s*=\\s*\"%1\"").arg(QRegularExpression::escape(section)));
    if (!html.contains(anchor))
        return where + QStringLiteral(": the page has no such section");
    return {};
}

} // namespace testsupport
