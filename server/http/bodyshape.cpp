/*
 * Reads request bodies as a CBOR stream, skipping values with next() rather than decoding them, so
 * their shape is judged before the full decoder runs. inspectCallBody walks the top-level map to
 * the "args" array and hands it to inspectArguments. inspectArguments counts elements up to one
 * past the allowed number and stops at the first nested one. isPlainLoginBody accepts only a
 * definite two-entry map of "user" and "password" texts of bounded length. shortText reads the
 * keys for both walks.
 */
#include "bodyshape.h"

#include <QCborStreamReader>

namespace appserver::http {

namespace {

// A key longer than this comes back empty, which matches no key the readers look for.
constexpr qint64 kMaxKeyBytes = 64;

// The text at the reader (a key), when it is short; an empty text otherwise. The reader
// moves past it either way.
QString shortText(QCborStreamReader &reader)
{
    // A key that is not a text, or whose stated length is too long, is skipped without being read.
    if (!reader.isString() || (reader.isLengthKnown() && reader.length() > quint64(kMaxKeyBytes))) {
        reader.next();
        return QString();
    }
    QString text;
    // Indefinite-length texts arrive in chunks, so reading goes on until a chunk's status is no
    // longer Ok.
    for (auto chunk = reader.readString(); chunk.status == QCborStreamReader::Ok; chunk = reader.readString()) {
        text += chunk.data;
        if (text.size() > kMaxKeyBytes)
            return QString();
    }
    return text;
}

// Counts the elements of the array at the reader, up to `allowed` + 1.
void inspectArguments(QCborStreamReader &reader, int allowed, CallBodyShape &shape)
{
    if (reader.isLengthKnown()) {
        shape.countKnown = true;
        // With allowed 2, a stated length of 2 gives a count of 2; a length of 5 is caught below
        // and keeps its full size, 5.
        shape.argumentCount = qint64(qMin<quint64>(reader.length(), quint64(allowed) + 1));
        if (reader.length() > quint64(allowed)) {
            shape.argumentCount = qint64(reader.length());
            shape.tooManyArguments = true;
            return;
        }
    }
    // If the array cannot be entered, the shape keeps whatever was already set.
    if (!reader.enterContainer())
        return;
    qint64 counted = 0;
    while (reader.hasNext() && reader.lastError() == QCborError::NoError) {
        // With allowed 2, the third element makes counted 3, which flags too many. An indefinite
        // array then reports 3 as its count.
        if (++counted > allowed) {
            shape.tooManyArguments = true;
            break;
        }
        // A tag counts as nested because a tagged value may wrap any structure.
        if (reader.isArray() || reader.isMap() || reader.isTag()) {
            shape.nestedArgument = true;
            break;
        }
        reader.next();
    }
    if (!shape.countKnown)
        shape.argumentCount = counted;
}

} // namespace

CallBodyShape inspectCallBody(const QByteArray &body, int allowedArguments)
{
    CallBodyShape shape;
    QCborStreamReader reader(body);
    // A body that is not a map comes back with nothing flagged, and the full decoder gives the
    // protocol's message.
    if (!reader.isMap() || !reader.enterContainer())
        return shape;
    while (reader.hasNext() && reader.lastError() == QCborError::NoError) {
        const QString key = shortText(reader);
        if (key == QLatin1String("args") && reader.isArray()) {
            inspectArguments(reader, allowedArguments, shape);
            return shape;
        }
        // Values of other keys, and an "args" that is not an array, are skipped without being
        // decoded.
        reader.next();
    }
    return shape;
}

bool isPlainLoginBody(const QByteArray &body, qint64 maxTextBytes)
{
    QCborStreamReader reader(body);
    // An indefinite-length map, or one with any other number of entries, is refused.
    if (!reader.isMap() || !reader.isLengthKnown() || reader.length() != 2 || !reader.enterContainer())
        return false;
    bool user = false;
    bool password = false;
    while (reader.hasNext() && reader.lastError() == QCborError::NoError) {
        const QString key = shortText(reader);
        // For a key other than the two names, seen aliases the password flag, but the next check
        // refuses such keys first. A repeated "user" finds its flag set and is refused.
        bool &seen = key == QLatin1String("user") ? user : password;
        if ((key != QLatin1String("user") && key != QLatin1String("password")) || seen)
            return false;
        // The value must state its byte length, which is checked against the limit without the
        // text being read.
        if (!reader.isString() || !reader.isLengthKnown() || reader.length() > quint64(maxTextBytes))
            return false;
        seen = true;
        reader.next();
    }
    // A stream error, such as a truncated body, refuses the body even when both keys were seen.
    return user && password && reader.lastError() == QCborError::NoError;
}

} // namespace appserver::http
