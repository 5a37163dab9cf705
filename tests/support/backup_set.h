#pragma once
// The live files of the store's whole backup set as the tests expect them,
// keyed by each file's name in the set, with where it lives: the program
// folder, the data folder or the station's settings folder.
#include <QString>
#include <map>

inline std::map<QString, QString> backupSetLiveFiles(const QString &program, const QString &data,
                                                     const QString &settings)
{
    return {{QStringLiteral("POSinv.dbf"), data + QStringLiteral("POSINV.DBF")},
            {QStringLiteral("POSinv.fpt"), data + QStringLiteral("POSINV.FPT")},
            {QStringLiteral("invoices.dbf"), program + QStringLiteral("invoices.dbf")},
            {QStringLiteral("invoices.fpt"), program + QStringLiteral("invoices.fpt")},
            {QStringLiteral("clients.dbf"), program + QStringLiteral("clients.dbf")},
            {QStringLiteral("clients.fpt"), program + QStringLiteral("clients.fpt")},
            {QStringLiteral("supplier.dbf"), program + QStringLiteral("supplier.dbf")},
            {QStringLiteral("supplier.fpt"), program + QStringLiteral("supplier.fpt")},
            {QStringLiteral("sales001.dbf"), data + QStringLiteral("sales001.dbf")},
            {QStringLiteral("total001.dbf"), data + QStringLiteral("total001.dbf")},
            {QStringLiteral("backord.dbf"), data + QStringLiteral("backord.dbf")},
            {QStringLiteral("SETUP.DBF"), program + QStringLiteral("SETUP.DBF")},
            {QStringLiteral("staff.dbf"), program + QStringLiteral("staff.dbf")},
            {QStringLiteral("users.dbf"), program + QStringLiteral("users.dbf")},
            {QStringLiteral("dept.dbf"), program + QStringLiteral("dept.dbf")},
            {QStringLiteral("category.dbf"), program + QStringLiteral("category.dbf")},
            {QStringLiteral("numbers.dbf"), program + QStringLiteral("numbers.dbf")},
            {QStringLiteral("fastkeys.dbf"), program + QStringLiteral("fastkeys.dbf")},
            {QStringLiteral("TOLVFTP.INI"), program + QStringLiteral("TOLVFTP.INI")},
            {QStringLiteral("Tolvane40.ini"), settings + QStringLiteral("Tolvane40.ini")}};
}
