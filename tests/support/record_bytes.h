#pragma once
// The records of a DBF file as they stand on disk, one byte string each (the
// deleted mark included), to tell which records a window changed.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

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
