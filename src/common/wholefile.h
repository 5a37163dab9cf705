#pragma once
// Whole-file replacement for the small text files the program rewrites
// (return address, header and footer texts, tax list): the new contents
// are written beside the file and take its place only once complete.
#include <QByteArray>
#include <QString>

// Replaces the file by `bytes` only once they are all written: a file that
// cannot be written keeps its old contents. False with the reason in *error.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
