#pragma once
// A streaming reader of the delimited text files spreadsheets save: the separator (";" or
// ",") taken from the header line, RFC 4180 quoting (a quoted value may hold the
// separator, doubled quotes and line breaks), CRLF or LF line ends, empty lines skipped,
// blanks around each value trimmed. The text is UTF-8, with or without a byte-order
// mark, or Windows-1252 when the caller says so. Memory stays bounded: one buffer of
// the file and the record being read.

#include "servererror.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

namespace appserver {

// A file that cannot be read as text of its encoding or as delimited records; the
// message starts with the line.
class CsvError : public ServerError {
public:
    using ServerError::ServerError;
};

enum class TextEncoding { Utf8, Windows1252 };

// Decodes Windows-1252 bytes: Latin-1 except 0x80-0x9F, which hold typographic
// characters (euro sign, curly quotes, dashes, Œ, Š, Ž...).
QString decodeWindows1252(const QByteArray &bytes);

struct CsvRecord {
    qint64 line = 0;        // the line where the record starts, from 1
    QStringList values;     // trimmed
};

class CsvReader {
public:
    CsvReader(QIODevice *device, TextEncoding encoding);

    // Reads the next record that is not an empty line; false at the end of the file.
    // Throws CsvError (with the line) on text that is not valid in the encoding, a
    // quote left open, or a value larger than any column could hold.
    bool next(CsvRecord &record);
    // The separator found in the header line (";" when the header has neither).
    char separator() const { return m_separator; }

private:
    bool fill();
    int peek();
    int take();
    void detectSeparator();
    QString decode(const QByteArray &bytes, qint64 line);
    bool readRecord(QList<QByteArray> &fields, qint64 &startLine);

    QIODevice *m_device;
    TextEncoding m_encoding;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_line = 1;
    bool m_started = false;
    char m_separator = ';';
};

} // namespace appserver
