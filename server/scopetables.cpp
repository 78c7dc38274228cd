/*
 * Fills three temporary tables on the connection with the codes of a call's scope (regions,
 * suppliers, branches), so later statements can join them. The constructor creates and empties the
 * tables. Each loader either copies every code from the master table or inserts the listed codes
 * and checks them against it. Branches come last: with "all" they are taken from the regions
 * already loaded, and a scoped caller's branches are limited to its USUARIOFILIAL rows. The counts
 * read back what was loaded.
 */
#include "scopetables.h"

#include "servererror.h"
#include "sqlsupport.h"

namespace appserver {

namespace {

const QString kRegionTable = QStringLiteral("TMPESCREG");
const QString kSupplierTable = QStringLiteral("TMPESCFORN");
const QString kBranchTable = QStringLiteral("TMPESCFIL");

} // namespace

ScopeTables::ScopeTables(const QSqlDatabase &db, const AccessRights &rights) : m_db(db), m_rights(rights)
{
    execSql(m_db, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMPESCREG ("
                                 " CDREGIAO VARCHAR(3) NOT NULL PRIMARY KEY)"));
    execSql(m_db, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMPESCFORN ("
                                 " CDFORNECED VARCHAR(21) NOT NULL PRIMARY KEY)"));
    execSql(m_db, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMPESCFIL ("
                                 " CDFILIAL VARCHAR(4) NOT NULL PRIMARY KEY)"));
    // Temporary tables live as long as the connection, so a reused connection still holds the
    // previous call's codes until they are deleted here.
    for (const QString &table : {kRegionTable, kSupplierTable, kBranchTable})
        execSql(m_db, QStringLiteral("DELETE FROM %1").arg(table));
}

void ScopeTables::loadCodes(const QString &table, const QStringList &codes)
{
    // The table name is one of the constants above; the codes are bound values.
    QSqlQuery insert = prepareQuery(m_db, QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table));
    // The codes go in as one bound column in a single batch. An empty list inserts nothing,
    // because execBatch returns early. A code listed twice breaks the primary key, and the batch
    // fails with a ServerError.
    QVariantList column;
    column.reserve(codes.size());
    for (const QString &code : codes)
        column.append(code);
    execBatch(insert, {column});
}

void ScopeTables::requireKnown(const QString &table, const QString &column, const QString &sourceTable,
                               const QString &message)
{
    // MIN picks one unknown code to name and is NULL when there is none. For example, with "N" and
    // "ZZ" listed and only "N" in REGIAO, the message names "ZZ".
    const QVariant unknown = scalar(m_db, QStringLiteral(
        "SELECT MIN(t.%2) FROM %1 t WHERE NOT EXISTS (SELECT 1 FROM %3 s WHERE s.%2 = t.%2)")
        .arg(table, column, sourceTable));
    if (!unknown.isNull())
        throw ServerError(message.arg(unknown.toString()));
}

void ScopeTables::loadRegions(const Selection &regions)
{
    if (regions.all) {
        execSql(m_db, QStringLiteral("INSERT INTO TMPESCREG SELECT CDREGIAO FROM REGIAO"));
        return;
    }
    loadCodes(kRegionTable, regions.codes);
    requireKnown(kRegionTable, QStringLiteral("CDREGIAO"), QStringLiteral("REGIAO"),
                 ServerTexts::tr("Região não cadastrada: \"%1\"."));
}

// The "all" flag for suppliers arrives as its own argument rather than from the Selection.
void ScopeTables::loadSuppliers(const Selection &suppliers, bool all)
{
    if (all) {
        execSql(m_db, QStringLiteral("INSERT INTO TMPESCFORN SELECT CDFORNECED FROM FORNECEDOR"));
        return;
    }
    loadCodes(kSupplierTable, suppliers.codes);
    requireKnown(kSupplierTable, QStringLiteral("CDFORNECED"), QStringLiteral("FORNECEDOR"),
                 ServerTexts::tr("Fornecedor não cadastrado: \"%1\"."));
}

void ScopeTables::loadBranches(const Selection &branches, bool all)
{
    // Branches outside the caller's scope are left out here rather than refused. Only branches
    // listed by hand are refused.
    if (all && m_rights.scoped) {
        execSql(m_db, QStringLiteral("INSERT INTO TMPESCFIL SELECT f.CDFILIAL FROM FILIAL f"
                                     " WHERE f.CDREGIAO IN (SELECT r.CDREGIAO FROM TMPESCREG r)"
                                     " AND f.CDFILIAL IN (SELECT u.CDFILIAL FROM USUARIOFILIAL u WHERE u.NMUSUARIO = ?)"),
                {m_rights.user});
        return;
    }
    if (all) {
        execSql(m_db, QStringLiteral("INSERT INTO TMPESCFIL SELECT f.CDFILIAL FROM FILIAL f"
                                     " WHERE f.CDREGIAO IN (SELECT r.CDREGIAO FROM TMPESCREG r)"));
        return;
    }
    // Listed branches are not limited to the loaded regions. Each one is checked for existence
    // first, then for scope, so an unknown code is reported as unknown rather than as out of
    // scope.
    loadCodes(kBranchTable, branches.codes);
    requireKnown(kBranchTable, QStringLiteral("CDFILIAL"), QStringLiteral("FILIAL"),
                 ServerTexts::tr("Filial não cadastrada: \"%1\"."));
    if (m_rights.scoped)
        requireWithinScope();
}

void ScopeTables::requireWithinScope()
{
    const QString outside = QStringLiteral(" FROM TMPESCFIL t WHERE NOT EXISTS (SELECT 1 FROM USUARIOFILIAL u"
                                           " WHERE u.NMUSUARIO = ? AND u.CDFILIAL = t.CDFILIAL)");
    // The fragment selects the loaded branches that have no USUARIOFILIAL row for the caller, and
    // their codes go into the message.
    requireNoneOutsideScope(m_db, QStringLiteral("t.CDFILIAL"), outside, {m_rights.user},
                            ServerTexts::tr("Filiais fora do seu escopo de acesso: %1; nada foi alterado."));
}

void ScopeTables::load(const ScopeArguments &scope)
{
    // Regions must be loaded before branches, because the "all" branch copy reads TMPESCREG.
    loadRegions(scope.regions);
    loadSuppliers(scope.suppliers, scope.allSuppliers);
    loadBranches(scope.branches, scope.allBranches);
}

qint64 ScopeTables::supplierCount() const
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TMPESCFORN")).toLongLong();
}

qint64 ScopeTables::branchCount() const
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM TMPESCFIL")).toLongLong();
}

} // namespace appserver
