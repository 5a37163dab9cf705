#pragma once
// How the imports take the bytes of a text file as text: the one reading of
// UTF-8 and of the tables' own code page (Windows-1252) that every reader of
// outside text files shares. The text is then stored through DBSERVER,
// which puts "?" for a character the tables cannot hold.
#include <QByteArray>
#include <QString>

enum class FileEncoding {
    // UTF-8 when the file starts with the UTF-8 byte-order mark, or when the
    // whole of it is valid UTF-8 and it holds a character beyond ASCII; else
    // Windows-1252, byte for byte, so that a file the program wrote reads
    // back exactly.
    Detect,
    // UTF-8 (a byte-order mark is dropped); a sequence that is not UTF-8
    // becomes U+FFFD, which the tables store as "?".
    Utf8,
    // Windows-1252, byte for byte.
    Windows1252,
};

QString fileText(const QByteArray &bytes, FileEncoding encoding = FileEncoding::Detect);
