/*
 * Runs one import of a reference table from a delimited file inside a single write transaction.
 * MasterDataImport first reads the header to map file titles to table columns, or recognises the
 * supplier-region error screen's titles. It then streams records, checks each loaded value and
 * hands valid rows to a StagingTable. After loading, the staging table runs the checks that need
 * every row, then counts or writes. Each problem, including a CsvError from the reader, goes into
 * the report. The transaction commits only when the report is empty and this is not a dry run.
 */
#include "masterdataimport.h"

#include "inscricao.h"
#include "masterdatakinds.h"
#include "selection.h"
#include "sqlsupport.h"
#include "stagingtable.h"

#include <QFile>
#include <QHash>

namespace appserver {

namespace {

const QString kNumber = QStringLiteral("NRINSJURFORN");
const QString kType = QStringLiteral("IDTPIJURFORN");

// Other_Control is the Unicode Cc category: tab, CR, LF and the other C0 and C1 controls.
bool hasControlCharacter(const QString &value)
{
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The character rule is checked before length, so a long code with accents reports only the
// characters.
QString codeProblem(const QString &value, int size)
{
    if (!contracts::isCodeText(value))
        return QStringLiteral("código \"%1\" contém caracteres não permitidos (só letras e dígitos, sem acentos).")
            .arg(value);
    if (value.size() > size)
        return QStringLiteral("código \"%1\" tem %2 caracteres; o máximo é %3.").arg(value).arg(value.size()).arg(size);
    return QString();
}

// The digits of a CNPJ or CPF written with or without its punctuation; empty when
// something else is in it.
QString registrationDigits(const QString &value)
{
    // Only ASCII digits are kept, since isDigit also accepts digits of other scripts. Dots,
    // slashes and dashes are dropped, and anything else empties the result: "1.2/3-4" gives
    // "1234", and "12a" gives "".
    QString digits;
    for (const QChar c : value) {
        if (c.isDigit() && c.unicode() < 0x80)
            digits.append(c);
        else if (c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('-'))
            return QString();
    }
    return digits;
}

// The type the number must be of: "J" or "F" from the row, else whichever its length says.
QString numberProblem(QString &value, const QString &legalPersonType)
{
    // When the row's type is neither J nor F, which its own column reports, the length decides: 11
    // digits means F. Any other count, including 0 from rejected characters, means J.
    const QString digits = registrationDigits(value);
    QString type = legalPersonType;
    if (type != QLatin1String("J") && type != QLatin1String("F"))
        type = digits.size() == 11 ? QStringLiteral("F") : QStringLiteral("J");
    if (!isValidRegistrationNumber(type, digits))
        return type == QLatin1String("J")
            ? QStringLiteral("\"%1\" não é um CNPJ válido (14 dígitos, com os dígitos verificadores).").arg(value)
            : QStringLiteral("\"%1\" não é um CPF válido (11 dígitos, com os dígitos verificadores).").arg(value);
    // value is in-out. On success the caller stores the digits-only form, so the table holds
    // numbers without punctuation.
    value = digits;
    return QString();
}

// Empty when the value fits the column; registration numbers become digits only.
QString valueProblem(const MasterColumn &column, QString &value, const QString &legalPersonType)
{
    // Blank is checked first for every rule. The reader has already trimmed, so a value of only
    // spaces counts as blank.
    if (value.isEmpty())
        return QStringLiteral("valor obrigatório em branco.");
    switch (column.rule) {
    case ColumnRule::Code:
        return codeProblem(value, column.size);
    case ColumnRule::Name:
        if (hasControlCharacter(value))
            return QStringLiteral("o texto contém caracteres de controle (quebra de linha, tabulação...).");
        // QString::size counts UTF-16 units, so a character outside the Basic Multilingual Plane
        // counts as two here.
        if (value.size() > column.size)
            return QStringLiteral("o texto tem %1 caracteres; o máximo é %2.").arg(value.size()).arg(column.size);
        return QString();
    case ColumnRule::LegalPersonType:
        if (value != QLatin1String("J") && value != QLatin1String("F"))
            return QStringLiteral("\"%1\" não é um tipo de pessoa: use J (jurídica, CNPJ) ou F (física, CPF).").arg(value);
        return QString();
    case ColumnRule::RegistrationNumber:
        return numberProblem(value, legalPersonType);
    }
    return QString();
}

// The part of a text of the error screen before " - ": "SE - Sudeste" gives "SE".
QString leadingCode(const QString &text)
{
    const qsizetype dash = text.indexOf(QStringLiteral(" - "));
    // Without " - " the whole text is kept; the result is trimmed either way.
    return (dash < 0 ? text : text.left(dash)).trimmed();
}

// The error screen's titles: which column of its file holds what.
const QString kScreenSupplier = QStringLiteral("Fornecedor");
const QString kScreenRegion = QString::fromUtf8("Região");
const QString kScreenBranch = QStringLiteral("Filial");

class MasterDataImport {
public:
    MasterDataImport(const QSqlDatabase &db, const ImportRequest &request)
        : m_db(db), m_request(request), m_kind(requireMasterDataKind(request.kind))
    {
        m_report.kind = m_kind.kind;
        m_report.table = m_kind.table;
        m_report.dryRun = request.dryRun;
    }

    ImportReport run()
    {
        QFile file(m_request.file);
        if (!file.open(QIODevice::ReadOnly))
            throw ServerError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                  .arg(m_request.file, file.errorString()));
        // A large file's rows go to a temporary file on SQLite, not into memory.
        if (isSqlite(m_db))
            execSql(m_db, QStringLiteral("PRAGMA temp_store = FILE"));
        Transaction transaction(m_db, Transaction::Kind::Write);
        CsvReader reader(&file, m_request.encoding);
        try {
            if (readHeader(reader))
                load(reader);
        } catch (const CsvError &error) {
            m_report.problems.add(0, 0, QString(), error.message());
        }
        if (!m_request.dryRun && m_report.succeeded())
            transaction.commit();
        return m_report;
    }

private:
    bool isScreenHeader(const QStringList &titles) const
    {
        // The screen form applies only to the FORNREGIAO kind, and only when every title is one of
        // the three screen titles, compared without case.
        if (m_kind.table != QLatin1String("FORNREGIAO"))
            return false;
        for (const QString &title : titles)
            if (title.compare(kScreenSupplier, Qt::CaseInsensitive) != 0
                && title.compare(kScreenRegion, Qt::CaseInsensitive) != 0
                && title.compare(kScreenBranch, Qt::CaseInsensitive) != 0)
                return false;
        return true;
    }

    // The column of the file the title names, by the table's column names or, for the
    // error screen's file, its titles.
    QString columnOfTitle(const QString &title) const
    {
        if (m_screen) {
            if (title.compare(kScreenSupplier, Qt::CaseInsensitive) == 0)
                return kNumber;
            if (title.compare(kScreenRegion, Qt::CaseInsensitive) == 0)
                return QStringLiteral("CDREGIAO");
            return QString();   // the branch: not needed
        }
        // Titles match table columns without case by upper-casing them; the name returned is the
        // table's form.
        const QString upper = title.toUpper();
        return m_kind.column(upper) ? upper : QString();
    }

    bool readHeader(CsvReader &reader)
    {
        CsvRecord header;
        if (!reader.next(header)) {
            m_report.problems.add(1, 0, QString(), QStringLiteral("o arquivo está vazio: falta a linha de cabeçalho "
                                                                  "com os nomes das colunas."));
            return false;
        }
        m_header = header.values;
        m_screen = isScreenHeader(m_header);
        // The screen file needs only the supplier number and the region; any other file must have
        // every column of the table.
        const QStringList required = m_screen ? QStringList{kNumber, QStringLiteral("CDREGIAO")} : m_kind.columnNames();
        for (int i = 0; i < m_header.size(); ++i) {
            const QString column = columnOfTitle(m_header.at(i));
            // In screen mode an unmapped title, the branch, is ignored; otherwise it is a problem.
            // Duplicates are found by mapped name, so "cdpais" and "CDPAIS" collide.
            if (column.isEmpty() && !m_screen)
                m_report.problems.add(header.line, i + 1, m_header.at(i),
                                      QStringLiteral("a coluna não pertence à tabela %1 (colunas: %2).")
                                          .arg(m_kind.table, m_kind.columnNames().join(QStringLiteral(", "))));
            else if (m_fileColumn.contains(column))
                m_report.problems.add(header.line, i + 1, m_header.at(i),
                                      QStringLiteral("coluna repetida no cabeçalho."));
            else if (!column.isEmpty())
                m_fileColumn.insert(column, i + 1);
        }
        for (const QString &column : required)
            if (!m_fileColumn.contains(column))
                m_report.problems.add(header.line, 0, QString(),
                                      QStringLiteral("falta a coluna %1 no cabeçalho.")
                                          .arg(m_screen && column == kNumber ? kScreenSupplier : column));
        // NRINSJURFORN is not a FORNREGIAO column, so in screen mode its Place has a null column,
        // which checkRow treats as a registration number. When a column is missing its index is
        // -1, but readHeader then returns false and load never runs.
        m_loaded = required;
        for (const QString &name : m_loaded)
            m_places.append({m_fileColumn.value(name) - 1, m_kind.column(name)});
        if (m_screen)
            m_fileColumn.insert(QStringLiteral("CDFORNECED"), m_fileColumn.value(kNumber));
        // Any header problem makes this false, so no row is read and the report lists only header
        // problems.
        return m_report.succeeded();
    }

    // The row's values for the loaded columns, checked; false when one is wrong.
    bool checkRow(const CsvRecord &record, QStringList &values)
    {
        // A wrong value count stops the row before any value check, since positions would not line
        // up with the header.
        if (record.values.size() != m_header.size()) {
            m_report.problems.add(record.line, 0, QString(),
                                  QStringLiteral("a linha tem %1 valores; o cabeçalho tem %2 colunas.")
                                      .arg(record.values.size()).arg(m_header.size()));
            return false;
        }
        // The raw type text of the row, when the file has that column, feeds the number check; an
        // invalid type falls back to deciding by length.
        const int typeColumn = m_fileColumn.value(kType, 0);
        const QString type = typeColumn > 0 ? record.values.at(typeColumn - 1) : QString();
        bool ok = true;
        values.clear();
        for (const Place &place : m_places) {
            QString value = record.values.at(place.index);
            QString problem;
            if (!m_screen) {
                problem = valueProblem(*place.column, value, type);
            } else {
                // A screen cell may read "code - name"; only the code part is checked and loaded.
                value = leadingCode(value);
                if (value.isEmpty())
                    problem = QStringLiteral("valor obrigatório em branco.");
                else
                    problem = place.column ? codeProblem(value, place.column->size) : numberProblem(value, QString());
            }
            if (!problem.isEmpty()) {
                m_report.problems.add(record.line, place.index + 1, m_header.at(place.index), problem);
                ok = false;
            }
            // Wrong values are still appended, keeping positions aligned with m_loaded; a row with
            // any problem is not staged.
            values.append(value);
        }
        return ok;
    }

    void load(CsvReader &reader)
    {
        StagingTable staging(m_db, m_kind, m_loaded, m_fileColumn, m_header);
        CsvRecord record;
        QStringList values;
        while (reader.next(record)) {
            // read counts every non-empty record, valid or not.
            ++m_report.read;
            if (checkRow(record, values))
                staging.add(record.line, values);
        }
        // These checks need all rows in place, so they run after finishLoading. The screen file
        // resolves suppliers by number instead of checking repeated keys and unique columns.
        staging.finishLoading();
        if (m_screen) {
            staging.resolveSuppliersByNumber(m_report.problems);
        } else {
            staging.checkRepeatedKeys(m_report.problems);
            staging.checkUniqueColumns(m_request.sync, m_report.problems);
        }
        staging.checkReferences(m_report.problems);
        // Only --sync deletes rows missing from the file, so only then are dependents checked.
        if (m_request.sync)
            staging.checkDeletable(m_report.problems);
        // Any problem from rows or set checks stops here; run then leaves the transaction
        // uncommitted.
        if (!m_report.succeeded())
            return;
        // A dry run counts into the report and writes nothing; otherwise write applies the changes
        // and is given the same report.
        if (m_request.dryRun)
            staging.count(m_request.sync, m_report);
        else
            staging.write(m_request.sync, m_report);
    }

    QSqlDatabase m_db;
    // These refer to the caller's request and to the kind's entry in the static list; the object
    // lives only during importMasterData's call.
    const ImportRequest &m_request;
    const MasterDataKind &m_kind;
    ImportReport m_report;
    QStringList m_header;
    bool m_screen = false;
    // Table column name to its position in the file, from 1.
    QHash<QString, int> m_fileColumn;
    // The table columns whose values checkRow returns, in the same order as m_places.
    QStringList m_loaded;
    // Where each loaded column is in the file (from 0) and its rules; for the error
    // screen's supplier text, no column (it holds the registration number).
    struct Place {
        int index;
        const MasterColumn *column;
    };
    QList<Place> m_places;
};

} // namespace

ImportReport importMasterData(const QSqlDatabase &db, const ImportRequest &request)
{
    return MasterDataImport(db, request).run();
}

} // namespace appserver
