#pragma once
// A first look at a request body, read as a CBOR stream without building it in memory:
// what a body may hold is checked before the body is decoded, so that a small body
// cannot unfold into a large structure (an array of millions of zeros costs a byte
// each on the wire and tens of bytes each decoded, and would be echoed back).

#include <QByteArray>
#include <QtGlobal>

namespace appserver::http {

struct CallBodyShape {
    bool tooManyArguments = false;   // "args" has more elements than allowed
    bool nestedArgument = false;     // an argument is an array, a map or a tagged value
    qint64 argumentCount = 0;        // as far as it was counted (allowed + 1 at most)
    bool countKnown = false;         // the array said its length
};

// The shape of a call body's "args" against the method's argument count. A body that is
// not a map with "args" comes back with nothing flagged: the full reader refuses it with
// the protocol's own message.
CallBodyShape inspectCallBody(const QByteArray &body, int allowedArguments);

// True when the body is a map of exactly "user" and "password", each a text of at most
// maxTextBytes bytes, and nothing else.
bool isPlainLoginBody(const QByteArray &body, qint64 maxTextBytes);

} // namespace appserver::http
