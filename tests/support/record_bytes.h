#pragma once
// The records of a DBF file as they stand on disk, one byte string each (the
// deleted mark included), to tell which records a window changed; and the
// steps the tests of typing under a moving table share.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include "tables/dbserver.h"

inline QList<QByteArray> recordBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    if (all.size() < 12)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(all.constData());
    const quint32 count = qFromLittleEndian<quint32>(bytes + 4);
    const quint16 header = qFromLittleEndian<quint16>(bytes + 8);
    const quint16 length = qFromLittleEndian<quint16>(bytes + 10);
    QList<QByteArray> records;
    for (quint32 i = 0; i < count && header + qint64(i + 1) * length <= all.size(); ++i)
        records << all.mid(header + qint64(i) * length, length);
    return records;
}

// The record numbers whose bytes differ between two readings, records added
// since the first reading included.
inline QList<quint32> changedRecords(const QList<QByteArray> &before,
                                     const QList<QByteArray> &after)
{
    QList<quint32> changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            changed << quint32(i + 1);
    return changed;
}

// Shows a window and makes it the active one, so that its edits take the
// focus.
inline void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Types `text` over an edit as the user does; the focus stays in it.
inline void typeOver(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The user leaves the field that has the focus.
inline void leaveField()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// Another station puts `value` into `field` of record `recno`, or with no
// field deletes the record, under its lock.
inline void changeElsewhere(const QString &file, quint32 recno, const char *field = nullptr,
                            const QVariant &value = {})
{
    DBSERVER other(file);
    ASSERT_TRUE(other.GoTo(recno) && other.RLock()) << other.Status().toStdString();
    if (field)
        other.FieldPut(QString::fromLatin1(field), value);
    else
        other.Delete();
    other.Commit();
    other.Unlock();
}
