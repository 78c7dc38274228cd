// The reader of the import files: separator from the header line, RFC 4180 quoting,
// line numbers across quoted line breaks, empty lines, trimming, byte-order mark,
// Windows-1252, and the refusals with their line.

#include "csvreader.h"

#include <QBuffer>
#include <QTest>

class TestCsvReader : public QObject {
    Q_OBJECT

    // Every record as "line:value|value".
    static QStringList read(const QByteArray &bytes, appserver::TextEncoding encoding, QString *error = nullptr)
    {
        // The bytes go through an in-memory QIODevice, opened read-only before the reader is built
        // on it, so the reader is driven the same way as on a file.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        appserver::CsvReader reader(&buffer, encoding);
        QStringList records;
        appserver::CsvRecord record;
        // Reading stops at the first CsvError. The records read before it are still returned, and
        // the message is stored only when the caller passed a pointer.
        try {
            while (reader.next(record))
                records.append(QStringLiteral("%1:%2").arg(record.line).arg(record.values.join(QLatin1Char('|'))));
        } catch (const appserver::CsvError &failure) {
            if (error)
                *error = failure.message();
        }
        return records;
    }

private slots:
    void readsRecords_data()
    {
        // The number before the colon in each expected record is the line where that record
        // starts. Skipped empty lines and quoted line breaks therefore shift it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("semicolon, CRLF, byte-order mark")
            << QByteArray("\xEF\xBB\xBF" "A;B\r\n1;x\r\n") << QStringList{"1:A|B", "2:1|x"};
        QTest::newRow("comma when the header has no semicolon")
            << QByteArray("A,B\n1,x;y\n") << QStringList{"1:A|B", "2:1|x;y"};
        QTest::newRow("semicolon wins over comma")
            << QByteArray("A;B,C\n1;2,3\n") << QStringList{"1:A|B,C", "2:1|2,3"};
        QTest::newRow("quoted separator, doubled quotes, blanks around")
            << QByteArray("A;B\n  \"a;b\"  ;  \"say \"\"hi\"\"\" \n")
            << QStringList{"1:A|B", "2:a;b|say \"hi\""};
        QTest::newRow("line break in quotes counts its line")
            << QByteArray("A;B\r\n1;\"two\r\nlines\"\r\n3;z\r\n")
            << QStringList{"1:A|B", "2:1|two\r\nlines", "4:3|z"};
        QTest::newRow("empty lines and a last line without its end")
            << QByteArray("\n\nA;B\n\n   \n1;x") << QStringList{"3:A|B", "6:1|x"};
        // Two separators give three empty values, which join as two bars.
        QTest::newRow("empty values kept")
            << QByteArray("A;B;C\n;;\n") << QStringList{"1:A|B|C", "2:||"};
        QTest::newRow("accents in UTF-8")
            << QByteArray("A\nSão Paulo\n") << QStringList{"1:A", QString::fromUtf8("2:São Paulo")};
    }

    void readsRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        QString error;
        // Each row is read as UTF-8 and must complete without any error message.
        QCOMPARE(read(bytes, appserver::TextEncoding::Utf8, &error), records);
        QCOMPARE(error, QString());
    }

    void refusesWithTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not UTF-8") << QByteArray("A\nok\nS\xe3o\n") << QString("linha 3: o texto não é UTF-8 válido");
        QTest::newRow("quote never closed") << QByteArray("A;B\n1;\"open\n2;x\n")
                                            << QString("linha 2: aspas abertas e não fechadas");
        QTest::newRow("text after the closing quote") << QByteArray("A;B\n\n1;\"a\"b\n")
                                                      << QString("linha 3: texto depois das aspas");
        // A quoted value of 70000 bytes is over the 65536-byte limit that the message cites.
        QTest::newRow("value larger than any column")
            << QByteArray("A\n\"" + QByteArray(70000, 'x') + "\"\n") << QString("linha 2: valor com mais de 65536 bytes");
    }

    void refusesWithTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString message;
        read(bytes, appserver::TextEncoding::Utf8, &message);
        // Only the start of the message is compared, so text the reader adds after it does not
        // matter. The full message is printed if the check fails.
        QVERIFY2(message.startsWith(error), qPrintable(message));
    }

    // The typographic characters of 0x80-0x9F and Latin-1 above.
    void decodesWindows1252()
    {
        // The byte 0x81, which Windows-1252 leaves unassigned, is expected to come through as
        // U+0081.
        const QByteArray bytes("A\n\x80 \x93" "a\x94 \x96 Cear\xe1 \x8c\x9c \x81\n");
        QCOMPARE(read(bytes, appserver::TextEncoding::Windows1252),
                 (QStringList{"1:A", QString::fromUtf8("2:€ “a” – Ceará Œœ \u0081")}));
        // decodeWindows1252 is also called directly here, with 0x9F and 0xFF.
        QCOMPARE(appserver::decodeWindows1252("\x9f\xff"), QString::fromUtf8("Ÿÿ"));
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
