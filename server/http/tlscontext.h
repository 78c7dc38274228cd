#pragma once
// The TLS set-up of the HTTP front: the certificate chain and key from PEM files, TLS 1.2
// with forward-secret AEAD suites only (ECDHE with AES-GCM or ChaCha20-Poly1305), and
// TLS 1.3 with its own suites. Refuses at start, with a Portuguese message, a file that
// cannot be read, a key with a passphrase, and a key that does not match the certificate.

#include <QString>
#include <boost/asio/ssl/context.hpp>
#include <memory>

namespace appserver::http {

std::unique_ptr<boost::asio::ssl::context> makeServerTlsContext(const QString &certificateFile, const QString &keyFile);

} // namespace appserver::http
