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
#include <functional>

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

// One way a table moves under a window while a value typed waits in a field,
// and whether that value is then written into the record typed on or goes
// nowhere.
enum class Typed { Written, Dropped };
struct TableMove {
    const char *name;
    std::function<void()> move;
    Typed outcome;
};

// A field typed into on a page, and the record's value there before and
// after the write.
struct TypedField {
    const char *page;
    const char *field;
    const char *typed;
    QVariant was, written;
};

// A stored value as expected: numbers as numbers, text without trailing
// blanks.
inline void expectStored(const QVariant &stored, const QVariant &expected)
{
    if (expected.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(stored.toDouble(), expected.toDouble());
    else
        EXPECT_EQ(stored.toString().trimmed(), expected.toString());
}

// Types the field's value on `page`, lets `move` move the table, then leaves
// the field.
inline void typeMoveAndLeave(QWidget *page, const TypedField &field, const TableMove &move)
{
    typeOver(page->findChild<QLineEdit *>(QString::fromLatin1(field.field)),
             QString::fromLatin1(field.typed));
    move.move();
    leaveField();
}

// The records a move may leave changed: the one typed on when what was typed
// is written, else none.
inline QList<quint32> changedBy(const TableMove &move, quint32 typedOn)
{
    return move.outcome == Typed::Written ? QList<quint32>{typedOn} : QList<quint32>{};
}
