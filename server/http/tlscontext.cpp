/*
 * Builds the Boost.Asio TLS server context for the HTTP front. makeServerTlsContext first checks
 * that both PEM files open. It then fixes the protocol versions and TLS 1.2 ciphers on the native
 * OpenSSL context, loads the chain and key, and verifies that they pair. Each failure throws
 * ServerError naming the file, and the caller owns the returned context.
 */
#include "tlscontext.h"

#include "servererror.h"

#include <QFile>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace appserver::http {

namespace {

namespace ssl = boost::asio::ssl;

// SSL_CTX_set_cipher_list governs only TLS 1.2 and below; TLS 1.3 suites are configured separately
// in OpenSSL and stay at its defaults.
const char kTls12Suites[] = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                            "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                            "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// Opening the file first gives a plain read error (missing file, permissions) before OpenSSL's
// less specific parse errors.
void requireReadable(const QString &path, const QString &what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServerError(QStringLiteral("Não foi possível ler %1 \"%2\": %3.").arg(what, path, file.errorString()));
}

} // namespace

std::unique_ptr<ssl::context> makeServerTlsContext(const QString &certificateFile, const QString &keyFile)
{
    requireReadable(certificateFile, QStringLiteral("o certificado TLS"));
    requireReadable(keyFile, QStringLiteral("a chave TLS"));
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3
                         | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    SSL_CTX *native = context->native_handle();
    // This repeats the no_tlsv1 and no_tlsv1_1 options at the OpenSSL level, so nothing below TLS
    // 1.2 is negotiated.
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(native, kTls12Suites);
    // Server preference makes the order of kTls12Suites decide the suite; renegotiation is refused
    // after the first handshake.
    SSL_CTX_set_options(native, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
    // A key with a passphrase would make OpenSSL ask on the terminal; refuse it instead.
    context->set_password_callback([](std::size_t, ssl::context::password_purpose) { return std::string(); });
    // The error_code overloads report failures without exceptions, so each one can become a
    // Portuguese ServerError.
    boost::system::error_code ec;
    context->use_certificate_chain_file(certificateFile.toStdString(), ec);
    if (ec)
        throw ServerError(QStringLiteral("Certificado TLS inválido: \"%1\" (PEM esperado; detalhe: %2).")
                              .arg(certificateFile, QString::fromStdString(ec.message())));
    context->use_private_key_file(keyFile.toStdString(), ssl::context::pem, ec);
    // A mismatched key is told apart by OpenSSL's reason code and gets the same message as the
    // later explicit check.
    if (ec && ERR_GET_REASON(ec.value()) == X509_R_KEY_VALUES_MISMATCH)
        throw ServerError(QStringLiteral("A chave TLS \"%1\" não corresponde ao certificado \"%2\".")
                              .arg(keyFile, certificateFile));
    if (ec)
        throw ServerError(QStringLiteral("Chave TLS inválida (RSA ou EC em PEM, sem senha): \"%1\" (detalhe: %2).")
                              .arg(keyFile, QString::fromStdString(ec.message())));
    // An explicit pairing check covers any key that use_private_key_file loads without reporting a
    // mismatch.
    if (SSL_CTX_check_private_key(native) != 1)
        throw ServerError(QStringLiteral("A chave TLS \"%1\" não corresponde ao certificado \"%2\".")
                              .arg(keyFile, certificateFile));
    return context;
}

} // namespace appserver::http
