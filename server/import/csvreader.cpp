#include "csvreader.h"

#include <QIODevice>

namespace appserver {

namespace {

const qsizetype kChunkBytes = 1 << 20;
// No column of the tables holds more than a few dozen characters; a value this large
// is a quote left open, and reading on would hold the rest of the file in memory.
const qsizetype kMaxValueBytes = 64 * 1024;

// 0x80-0x9F in Windows-1252; the five codes it leaves undefined keep their own value.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

CsvError lineError(qint64 line, const QString &what)
{
    return CsvError(QStringLiteral("linha %1: %2").arg(line).arg(what));
}

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

CsvReader::CsvReader(QIODevice *device, TextEncoding encoding) : m_device(device), m_encoding(encoding)
{
}

bool CsvReader::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    m_buffer = m_device->read(kChunkBytes);
    m_pos = 0;
    return !m_buffer.isEmpty();
}

int CsvReader::peek()
{
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos)) : -1;
}

int CsvReader::take()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

// The first line decides: ";" when it has one (what a Brazilian spreadsheet writes),
// else "," when it has one.
void CsvReader::detectSeparator()
{
    m_started = true;
    m_buffer = m_device->read(kChunkBytes);
    if (m_encoding == TextEncoding::Utf8 && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    qsizetype end = m_buffer.indexOf('\n', m_pos);
    const QByteArray first = m_buffer.mid(m_pos, end < 0 ? -1 : end - m_pos);
    if (!first.contains(';') && first.contains(','))
        m_separator = ',';
}

QString CsvReader::decode(const QByteArray &bytes, qint64 line)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_encoding == TextEncoding::Windows1252)
        return decodeWindows1252(bytes);
    m_utf8.resetState();
    QString text = m_utf8.decode(bytes);
    if (m_utf8.hasError())
        throw lineError(line, QStringLiteral("o texto não é UTF-8 válido (informe --encoding windows-1252 se o "
                                             "arquivo foi salvo nessa codificação)"));
    return text;
}

// One record's raw values. A quote opens a quoted value only at its start (after
// blanks); after the closing quote only blanks may come before the separator.
bool CsvReader::readRecord(QList<QByteArray> &fields, qint64 &startLine)
{
    fields.clear();
    startLine = m_line;
    if (peek() < 0)
        return false;
    QByteArray field;
    bool quoted = false;      // inside quotes
    bool closed = false;      // the value's quotes were closed
    for (;;) {
        const int c = take();
        if (c < 0) {
            if (quoted)
                throw lineError(startLine, QStringLiteral("aspas abertas e não fechadas até o fim do arquivo"));
            break;
        }
        if (quoted) {
            if (c == '"' && peek() == '"') {
                take();
                field.append('"');
            } else if (c == '"') {
                quoted = false;
                closed = true;
            } else {
                if (c == '\n')
                    ++m_line;
                field.append(char(c));
            }
        } else if (c == m_separator) {
            fields.append(field);
            field.clear();
            closed = false;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && peek() == '\n')
                take();
            ++m_line;
            break;
        } else if (c == '"' && !closed && field.trimmed().isEmpty()) {
            quoted = true;
            field.clear();
        } else if (closed && c != ' ' && c != '\t') {
            throw lineError(m_line, QStringLiteral("texto depois das aspas que fecham um valor (aspas dentro de "
                                                   "um valor entre aspas são escritas duplicadas: \"\")"));
        } else if (!closed) {
            field.append(char(c));
        }
        if (field.size() > kMaxValueBytes)
            throw lineError(startLine, QStringLiteral("valor com mais de %1 bytes (aspas não fechadas?)")
                                           .arg(kMaxValueBytes));
    }
    fields.append(field);
    return true;
}

bool CsvReader::next(CsvRecord &record)
{
    if (!m_started)
        detectSeparator();
    QList<QByteArray> fields;
    qint64 line = 0;
    while (readRecord(fields, line)) {
        if (fields.size() == 1 && fields.first().trimmed().isEmpty())
            continue;   // an empty line
        record.line = line;
        record.values.clear();
        record.values.reserve(fields.size());
        for (const QByteArray &field : fields)
            record.values.append(decode(field, line).trimmed());
        return true;
    }
    return false;
}

} // namespace appserver
