#pragma once
// A self-signed certificate for 127.0.0.1 and its key, made by openssl for a test:
// certificado.pem and chave.pem in the folder. Being self-signed, the certificate is also
// the authority a client trusts to accept it.

#include <QString>

bool makeTestCertificate(const QString &folder, QString *error);
