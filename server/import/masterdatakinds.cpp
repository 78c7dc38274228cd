/*
 * Defines the fixed list of importable reference tables and the lookups over it. buildKinds runs
 * once, into a function-local static, on the first call to masterDataKinds. Pointers and
 * references returned by the lookups therefore stay valid for the program's life. Each entry gives
 * the kind's command-line name, its table, its columns with size and rule, its key, the tables it
 * references and the tables that reference it, plus any extra unique columns.
 */
#include "masterdatakinds.h"

#include "servererror.h"

namespace appserver {

namespace {

QString s(const char *text)
{
    // Used for the descriptions, which hold accented letters that a Latin-1 reading of the UTF-8
    // source bytes would garble.
    return QString::fromUtf8(text);
}

MasterColumn code(const char *name, int size)
{
    // Column names are plain ASCII, so a Latin-1 view of them is enough.
    return {QLatin1String(name), size, ColumnRule::Code};
}

MasterColumn name(const char *column, int size)
{
    return {QLatin1String(column), size, ColumnRule::Name};
}

QList<MasterDataKind> buildKinds()
{
    // A link matches rows by the same column names, so the key list of the referenced table serves
    // as the link's columns. FILIAL reaches MUNICIPIO through CDPAIS, SGESTADO and CDMUNICIPIO,
    // which FILIAL also has.
    const QStringList country{QStringLiteral("CDPAIS")};
    const QStringList state{QStringLiteral("CDPAIS"), QStringLiteral("SGESTADO")};
    const QStringList municipality{QStringLiteral("CDPAIS"), QStringLiteral("SGESTADO"), QStringLiteral("CDMUNICIPIO")};
    const QStringList region{QStringLiteral("CDREGIAO")};
    const QStringList supplier{QStringLiteral("CDFORNECED")};
    const QStringList branch{QStringLiteral("CDFILIAL")};
    const QStringList periodicity{QStringLiteral("CDPERIENTR")};
    // This is FILIAL's only dependent: rows of FORNATENDE found by CDFILIAL keep a branch from
    // being deleted.
    const TableLink pairsOfBranch{QStringLiteral("FORNATENDE"), branch, s("fornecedor que atende")};
    // Each entry lists, in order: kind, table, columns, key, references, dependents and unique
    // columns. For fornecedores, IDTPIJURFORN has size 1 for J or F, NRINSJURFORN has 14 for a
    // CNPJ's digits and is unique besides the key. For cobertura, the key is the supplier-region
    // pair, and each part must exist in FORNECEDOR and REGIAO.
    return {
        {QStringLiteral("paises"), QStringLiteral("PAIS"), {code("CDPAIS", 4), name("NMPAIS", 30)}, country, {},
         {{QStringLiteral("ESTADO"), country, s("estado")}}, {}},
        {QStringLiteral("estados"), QStringLiteral("ESTADO"),
         {code("CDPAIS", 4), code("SGESTADO", 2), name("NMESTADO", 30)}, state,
         {{QStringLiteral("PAIS"), country, s("país")}},
         {{QStringLiteral("MUNICIPIO"), state, s("município")}}, {}},
        {QStringLiteral("municipios"), QStringLiteral("MUNICIPIO"),
         {code("CDPAIS", 4), code("SGESTADO", 2), code("CDMUNICIPIO", 4), name("NMMUNICIPIO", 30)}, municipality,
         {{QStringLiteral("ESTADO"), state, s("estado")}},
         {{QStringLiteral("FILIAL"), municipality, s("filial")}}, {}},
        {QStringLiteral("regioes"), QStringLiteral("REGIAO"), {code("CDREGIAO", 3), name("NMREGIAO", 30)}, region, {},
         {{QStringLiteral("FILIAL"), region, s("filial")},
          {QStringLiteral("FORNREGIAO"), region, s("fornecedor que atende a região")}}, {}},
        {QStringLiteral("filiais"), QStringLiteral("FILIAL"),
         {code("CDFILIAL", 4), code("CDREGIAO", 3), name("NMFILIAL", 30), code("CDPAIS", 4), code("SGESTADO", 2),
          code("CDMUNICIPIO", 4)},
         branch,
         {{QStringLiteral("REGIAO"), region, s("região")}, {QStringLiteral("MUNICIPIO"), municipality, s("município")}},
         {pairsOfBranch}, {}},
        {QStringLiteral("fornecedores"), QStringLiteral("FORNECEDOR"),
         {code("CDFORNECED", 21), {QStringLiteral("IDTPIJURFORN"), 1, ColumnRule::LegalPersonType},
          {QStringLiteral("NRINSJURFORN"), 14, ColumnRule::RegistrationNumber}, name("NMFANTFORN", 40),
          name("NMRAZSOCFORN", 40)},
         supplier, {},
         {{QStringLiteral("FORNATENDE"), supplier, s("filial atendida")},
          {QStringLiteral("FORNREGIAO"), supplier, s("região atendida")}},
         {QStringLiteral("NRINSJURFORN")}},
        {QStringLiteral("cobertura"), QStringLiteral("FORNREGIAO"), {code("CDFORNECED", 21), code("CDREGIAO", 3)},
         {QStringLiteral("CDFORNECED"), QStringLiteral("CDREGIAO")},
         {{QStringLiteral("FORNECEDOR"), supplier, s("fornecedor")}, {QStringLiteral("REGIAO"), region, s("região")}},
         {}, {}},
        {QStringLiteral("periodicidades"), QStringLiteral("PERIENTR"), {code("CDPERIENTR", 2), name("NMPERIENTR", 20)},
         periodicity, {}, {{QStringLiteral("FORNATENDE"), periodicity, s("fornecedor que atende")}}, {}},
    };
}

} // namespace

const MasterColumn *MasterDataKind::column(const QString &columnName) const
{
    // This is a linear search with exact case; the returned pointer points into columns and lives
    // as long as the kind.
    for (const MasterColumn &c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

QStringList MasterDataKind::columnNames() const
{
    QStringList names;
    for (const MasterColumn &c : columns)
        names.append(c.name);
    return names;
}

QStringList MasterDataKind::nonKeyColumns() const
{
    QStringList names;
    // Kept in table order, skipping every column named in the key.
    for (const MasterColumn &c : columns)
        if (!key.contains(c.name))
            names.append(c.name);
    return names;
}

const QList<MasterDataKind> &masterDataKinds()
{
    // A function-local static is initialised once, even with concurrent first calls.
    static const QList<MasterDataKind> kinds = buildKinds();
    return kinds;
}

const MasterDataKind *findMasterDataKind(const QString &kind)
{
    for (const MasterDataKind &k : masterDataKinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

const MasterDataKind &requireMasterDataKind(const QString &kind)
{
    if (const MasterDataKind *found = findMasterDataKind(kind))
        return *found;
    // Lists every kind name in table order for the message, such as "paises, estados, municipios,
    // …".
    QStringList names;
    for (const MasterDataKind &k : masterDataKinds())
        names.append(k.kind);
    throw ServerError(QStringLiteral("Tipo de cadastro desconhecido: \"%1\" (use um destes: %2).")
                          .arg(kind, names.join(QStringLiteral(", "))));
}

} // namespace appserver
