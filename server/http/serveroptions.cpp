/*
 * Turns the command line, merged with an optional configuration file, into a ServerOptions, and
 * builds the help text. parseServerOptions first has withConfigFile place the file's entries ahead
 * of the real arguments, then parses the result once. Each area (database, listen address, TLS,
 * accounts, metrics, limits, master data) is then handed to its own helper. withConfigFile fills
 * s_fromConfigFile, so optionError can add the file location of a bad value. parseTls reads the
 * address that parseListen set, and parseMetricsListen reads the TLS files that parseTls set.
 * Every problem is thrown as a ServerError that ends with a pointer to --help.
 */
#include "serveroptions.h"

#include "accessrights.h"
#include "configfile.h"
#include "servererror.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

namespace appserver::http {

namespace {

// serverHelpText prints this text at the top of --help.
const QString kDescription = QStringLiteral(
    "Servidor de aplicação do Cadastramento Automático de Fornecedor que Atende por HTTP.\n"
    "Atende vários hosts sobre um banco SQLite ou PostgreSQL; o esquema do banco é\n"
    "atualizado ao iniciar. A senha do PostgreSQL vem da variável de ambiente PGPASSWORD\n"
    "ou de --pg-password-file, nunca da linha de comando.");

// Each QCommandLineOption is defined once here, and parsing, the configuration-file check and the
// help text all use these same definitions. A fourth constructor argument is the default, used
// when neither the command line nor the file sets the option.
struct Options {
    // The long name is the last of names(). withConfigFile, wholeNumber and optionError all use it
    // as the option's name.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda e sai.")};
    QCommandLineOption database{QStringLiteral("database"),
        QStringLiteral("Banco SQLite (arquivo; criado quando não existe)."), QStringLiteral("arquivo")};
    QCommandLineOption pgHost{QStringLiteral("pg-host"),
        QStringLiteral("Servidor PostgreSQL: nome, endereço ou pasta do soquete (padrão: localhost)."),
        QStringLiteral("servidor"), QStringLiteral("localhost")};
    QCommandLineOption pgPort{QStringLiteral("pg-port"), QStringLiteral("Porta do PostgreSQL (padrão: 5432)."),
        QStringLiteral("porta"), QStringLiteral("5432")};
    QCommandLineOption pgDatabase{QStringLiteral("pg-database"),
        QStringLiteral("Banco PostgreSQL a usar (em vez de --database)."), QStringLiteral("banco")};
    QCommandLineOption pgUser{QStringLiteral("pg-user"), QStringLiteral("Usuário do PostgreSQL."),
        QStringLiteral("usuário")};
    QCommandLineOption pgPasswordFile{QStringLiteral("pg-password-file"),
        QStringLiteral("Arquivo cuja primeira linha é a senha do PostgreSQL (em vez de PGPASSWORD)."),
        QStringLiteral("arquivo")};
    QCommandLineOption listen{QStringLiteral("listen"),
        QStringLiteral("Endereço e porta em que o servidor escuta (padrão: 127.0.0.1:7402; IPv6 entre "
                       "colchetes, ex.: [::1]:7402; porta 0: uma porta livre)."),
        QStringLiteral("endereço:porta"), QStringLiteral("127.0.0.1:7402")};
    QCommandLineOption tlsCert{QStringLiteral("tls-cert"), QStringLiteral("Certificado TLS (PEM)."),
        QStringLiteral("arquivo")};
    QCommandLineOption tlsKey{QStringLiteral("tls-key"), QStringLiteral("Chave privada TLS (PEM)."),
        QStringLiteral("arquivo")};
    QCommandLineOption allowPlainHttp{QStringLiteral("allow-plain-http"),
        QStringLiteral("Permite HTTP sem TLS num endereço que não é de loopback (senhas e tokens trafegam "
                       "sem criptografia; use só numa rede protegida).")};
    QCommandLineOption addUser{QStringLiteral("add-user"),
        QStringLiteral("Cadastra o usuário (ou troca sua senha) e sai. A senha é lida do terminal sem eco, "
                       "ou da entrada padrão quando ela não é um terminal."), QStringLiteral("nome")};
    QCommandLineOption role{QStringLiteral("role"),
        QStringLiteral("Com --add-user ou --set-user: o papel do usuário, consulta, comprador (padrão de um "
                       "usuário novo) ou supervisor."), QStringLiteral("papel")};
    QCommandLineOption branches{QStringLiteral("branches"),
        QStringLiteral("Com --add-user ou --set-user: as filiais do usuário, códigos entre \"_\" (ex.: _0001_0002_), "
                       "ou T para todas."), QStringLiteral("filiais")};
    QCommandLineOption setUser{QStringLiteral("set-user"),
        QStringLiteral("Muda o papel (--role) ou as filiais (--branches) do usuário e encerra suas sessões; sai."),
        QStringLiteral("nome")};
    QCommandLineOption disableUser{QStringLiteral("disable-user"),
        QStringLiteral("Desativa o usuário: encerra suas sessões e recusa suas entradas; sai."), QStringLiteral("nome")};
    QCommandLineOption enableUser{QStringLiteral("enable-user"),
        QStringLiteral("Reativa o usuário e libera um bloqueio por tentativas de entrada; sai."), QStringLiteral("nome")};
    QCommandLineOption endSessions{QStringLiteral("end-sessions"),
        QStringLiteral("Encerra as sessões abertas do usuário; sai."), QStringLiteral("nome")};
    QCommandLineOption removeUser{QStringLiteral("remove-user"),
        QStringLiteral("Remove o usuário e suas sessões (o que ele cadastrou mantém o seu nome); sai."),
        QStringLiteral("nome")};
    QCommandLineOption listUsers{QStringLiteral("list-users"),
        QStringLiteral("Lista os usuários: papel, filiais, situação, última entrada e sessões abertas; sai.")};
    QCommandLineOption sampleData{QStringLiteral("sample-data"),
        QStringLiteral("Carrega os dados de exemplo num banco que ainda não tem dados.")};
    QCommandLineOption workers{QStringLiteral("workers"),
        QStringLiteral("Chamadas ao banco executadas ao mesmo tempo (padrão: 4); as demais aguardam na fila."),
        QStringLiteral("n"), QStringLiteral("4")};
    QCommandLineOption passwordWorkers{QStringLiteral("password-workers"),
        QStringLiteral("Verificações de senha (login) executadas ao mesmo tempo (padrão: 2)."),
        QStringLiteral("n"), QStringLiteral("2")};
    QCommandLineOption maxBody{QStringLiteral("max-body-mib"),
        QStringLiteral("Tamanho máximo do corpo de uma requisição, em MiB (padrão: 4)."),
        QStringLiteral("MiB"), QStringLiteral("4")};
    QCommandLineOption maxBodyMemory{QStringLiteral("max-body-memory-mib"),
        QStringLiteral("Memória para os corpos de todas as requisições em recepção ao mesmo tempo, em MiB "
                       "(padrão: 128); além disso o servidor responde 503."),
        QStringLiteral("MiB"), QStringLiteral("128")};
    QCommandLineOption maxHeader{QStringLiteral("max-header-kib"),
        QStringLiteral("Tamanho máximo da linha de requisição e dos cabeçalhos, em KiB (padrão: 64)."),
        QStringLiteral("KiB"), QStringLiteral("64")};
    QCommandLineOption maxHeaderLines{QStringLiteral("max-header-lines"),
        QStringLiteral("Número máximo de cabeçalhos de uma requisição (padrão: 100)."), QStringLiteral("n"),
        QStringLiteral("100")};
    QCommandLineOption maxTarget{QStringLiteral("max-target-kib"),
        QStringLiteral("Tamanho máximo do endereço de uma requisição, em KiB (padrão: 8)."), QStringLiteral("KiB"),
        QStringLiteral("8")};
    QCommandLineOption headerTimeout{QStringLiteral("header-timeout"),
        QStringLiteral("Segundos para os cabeçalhos de uma requisição chegarem completos (padrão: 30)."),
        QStringLiteral("segundos"), QStringLiteral("30")};
    QCommandLineOption bodyTimeout{QStringLiteral("body-timeout"),
        QStringLiteral("Segundos que o corpo de uma requisição pode ficar parado (padrão: 30)."),
        QStringLiteral("segundos"), QStringLiteral("30")};
    QCommandLineOption idleTimeout{QStringLiteral("idle-timeout"),
        QStringLiteral("Segundos que uma conexão mantida aberta espera pela próxima requisição (padrão: 60)."),
        QStringLiteral("segundos"), QStringLiteral("60")};
    QCommandLineOption maxConnections{QStringLiteral("max-connections"),
        QStringLiteral("Conexões abertas ao mesmo tempo (padrão: 1024); as demais são fechadas ao chegar."),
        QStringLiteral("n"), QStringLiteral("1024")};
    QCommandLineOption maxConnectionsPerClient{QStringLiteral("max-connections-per-client"),
        QStringLiteral("Conexões abertas ao mesmo tempo por endereço de cliente (padrão: 64)."), QStringLiteral("n"),
        QStringLiteral("64")};
    // Given in seconds; parseDatabase converts it to milliseconds.
    QCommandLineOption dbTimeout{QStringLiteral("db-timeout"),
        QStringLiteral("Tempo máximo, em segundos, de cada comando no banco numa requisição (padrão: 600)."),
        QStringLiteral("segundos"), QStringLiteral("600")};
    QCommandLineOption sessionHours{QStringLiteral("session-hours"),
        QStringLiteral("Duração de uma sessão, em horas (padrão: 8)."), QStringLiteral("horas"),
        QStringLiteral("8")};
    // Import and export of the reference tables (masterdatacli.h).
    QCommandLineOption importKind{QStringLiteral("import"),
        QStringLiteral("Importa o arquivo (último argumento) para o cadastro do tipo dado: paises, estados, "
                       "municipios, regioes, filiais, fornecedores, cobertura ou periodicidades; e sai."),
        QStringLiteral("tipo")};
    QCommandLineOption exportKind{QStringLiteral("export"),
        QStringLiteral("Exporta o cadastro do tipo dado para o arquivo (último argumento) e sai."),
        QStringLiteral("tipo")};
    QCommandLineOption dryRun{QStringLiteral("dry-run"),
        QStringLiteral("Com --import: confere tudo e informa o que mudaria, sem gravar nada.")};
    QCommandLineOption sync{QStringLiteral("sync"),
        QStringLiteral("Com --import: exclui também as linhas da tabela que não estão no arquivo.")};
    QCommandLineOption encoding{QStringLiteral("encoding"),
        QStringLiteral("Com --import: codificação do arquivo, utf-8 (padrão) ou windows-1252."),
        QStringLiteral("codificação")};
    QCommandLineOption config{QStringLiteral("config"),
        QStringLiteral("Arquivo de configuração: as opções longas em linhas nome = valor (sem --; true ou false nas "
                       "opções sem valor; comentários em linhas que começam com #). A linha de comando prevalece "
                       "sobre o arquivo."), QStringLiteral("arquivo")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Mostra a versão e sai.")};
    QCommandLineOption backup{QStringLiteral("backup"),
        QStringLiteral("Grava uma cópia consistente do banco SQLite no arquivo e sai; o servidor pode estar "
                       "atendendo. No PostgreSQL, use pg_dump."), QStringLiteral("arquivo")};
    QCommandLineOption logFormat{QStringLiteral("log-format"),
        QStringLiteral("Formato do log de requisições: text (padrão) ou json, um objeto JSON por linha."),
        QStringLiteral("formato"), QStringLiteral("text")};
    QCommandLineOption metricsListen{QStringLiteral("metrics-listen"),
        QStringLiteral("Endereço e porta de GET /metrics, as métricas no formato do Prometheus (desligado por "
                       "padrão; fora do loopback, só com TLS)."), QStringLiteral("endereço:porta")};

    // This order is the order of --help. An option left out of this list is neither parsed nor
    // accepted from the file.
    QList<QCommandLineOption> all() const
    {
        return {help, database, pgHost, pgPort, pgDatabase, pgUser, pgPasswordFile, listen, tlsCert, tlsKey,
                allowPlainHttp, addUser, role, branches, setUser, disableUser, enableUser, endSessions, removeUser,
                listUsers, sampleData, workers, passwordWorkers, maxBody, maxBodyMemory, maxHeader,
                maxHeaderLines, maxTarget, headerTimeout, bodyTimeout, idleTimeout, maxConnections,
                maxConnectionsPerClient, dbTimeout, sessionHours, importKind, exportKind, dryRun, sync, encoding,
                config, version, metricsListen, backup, logFormat};
    }
};

// Where each option taken from the configuration file came from, by long name.
QHash<QString, QString> s_fromConfigFile;

// The message, with the line of the configuration file when the option's value came from it.
ServerError optionError(const QString &message, const QString &option = {})
{
    // This is empty for options that came from the command line or were never set. In that case
    // only the --help pointer is added; otherwise the file location follows in parentheses.
    const QString where = s_fromConfigFile.value(option);
    return ServerError(message + (where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where))
                       + QStringLiteral(" Veja pkg-appserver --help."));
}

// The options a configuration file may not hold: they ask for something else than a server
// (a one-off command that exits).
bool onlyOnCommandLine(const QString &name)
{
    // These names are refused in the file even with a false value, because the check comes before
    // the value is read.
    static const QStringList commands{
        QStringLiteral("help"),         QStringLiteral("version"),      QStringLiteral("config"),
        QStringLiteral("backup"),       QStringLiteral("add-user"),     QStringLiteral("role"),
        QStringLiteral("branches"),     QStringLiteral("set-user"),     QStringLiteral("disable-user"),
        QStringLiteral("enable-user"),  QStringLiteral("end-sessions"), QStringLiteral("remove-user"),
        QStringLiteral("list-users"),   QStringLiteral("import"),       QStringLiteral("export"),
        QStringLiteral("dry-run"),      QStringLiteral("sync"),         QStringLiteral("encoding")};
    return commands.contains(name);
}

// The entry as a command-line argument: --name=value, or --name for a switch set to true
// (nothing when it is false).
QStringList entryArguments(const ConfigEntry &entry, const QCommandLineOption &option, const QString &where)
{
    const QString name = QStringLiteral("--") + entry.name;
    // An option with a value name takes a value; one without is a switch.
    if (!option.valueName().isEmpty()) {
        if (entry.value.isEmpty())
            throw optionError(QStringLiteral("Falta o valor de %1 (%2).").arg(entry.name, where));
        // The value is passed in the same argument as the name, as --name=value.
        return {name + QLatin1Char('=') + entry.value};
    }
    // Only lowercase "true" or "false" is accepted; "True" or "yes" throws.
    if (entry.value == QLatin1String("true"))
        return {name};
    if (entry.value == QLatin1String("false"))
        return {};
    throw optionError(QStringLiteral("Valor inválido para %1: \"%2\" (use true ou false; %3).")
                          .arg(entry.name, entry.value, where));
}

// The arguments with those of the file named by --config put before the command line's
// own; an option given on the command line is not taken from the file. Without --config
// (or when the command line is wrong, which the caller reports) the arguments as they are.
QStringList withConfigFile(const QStringList &arguments, const Options &o)
{
    // Cleared on every call, so a second parse does not keep locations from an earlier file.
    s_fromConfigFile.clear();
    QCommandLineParser commandLine;
    commandLine.addOptions(o.all());
    // When the real command line does not parse, it is returned unchanged. parseServerOptions then
    // parses it again and reports the error itself.
    if (!commandLine.parse(arguments) || !commandLine.isSet(o.config))
        return arguments;
    const QString path = commandLine.value(o.config);
    QHash<QString, QCommandLineOption> byName;
    for (const QCommandLineOption &option : o.all())
        byName.insert(option.names().constLast(), option);
    QStringList fromFile;
    for (const ConfigEntry &entry : readConfigFile(path)) {
        const QString where = configLocation(path, entry.line);
        const auto option = byName.constFind(entry.name);
        if (option == byName.constEnd())
            throw optionError(QStringLiteral("Opção desconhecida \"%1\" (%2).").arg(entry.name, where));
        if (onlyOnCommandLine(entry.name))
            throw optionError(QStringLiteral("A opção \"%1\" vale só na linha de comando (%2).").arg(entry.name, where));
        // The command line wins. A file entry for an option that is already set is skipped and not
        // recorded in s_fromConfigFile, so errors about that option do not name the file.
        if (commandLine.isSet(*option))
            continue;
        fromFile += entryArguments(entry, *option, where);
        s_fromConfigFile.insert(entry.name, where);
    }
    // The file's arguments go after the program name and before the real arguments. For example,
    // ["pkg-appserver", "--config", "f"] with "workers = 8" in f becomes ["pkg-appserver",
    // "--workers=8", "--config", "f"].
    return arguments.mid(0, 1) + fromFile + arguments.mid(1);
}

qint64 wholeNumber(const QCommandLineParser &parser, const QCommandLineOption &option, qint64 min, qint64 max)
{
    bool ok = false;
    // ok is false for text such as "4x" or "", and that throws.
    const qint64 value = parser.value(option).toLongLong(&ok);
    // Both bounds are inclusive: with a range of 1 to 64, --workers 64 is accepted and 65 is
    // refused.
    if (!ok || value < min || value > max)
        throw optionError(QStringLiteral("Valor inválido para --%1: \"%2\" (informe um número inteiro de %3 a %4).")
                              .arg(option.names().constLast(), parser.value(option)).arg(min).arg(max),
                          option.names().constLast());
    return value;
}

// "address:port" (IPv6 in brackets) into the address and port; false when it is not one.
bool parseAddress(const QString &text, QHostAddress &address, quint16 &port)
{
    // The last colon is used, so an IPv6 host keeps its own colons. "[::1]:7402" splits into
    // "[::1]" and "7402", and then the brackets are stripped.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool portOk = false;
    const uint number = text.mid(colon + 1).toUInt(&portOk);
    // colon <= 0 refuses text with no colon (-1) and an empty host (":7402"). An empty or
    // non-numeric port fails toUInt.
    if (colon <= 0 || !portOk || number > 65535 || !address.setAddress(host))
        return false;
    port = quint16(number);
    return true;
}

void parseListen(const QString &text, ServerOptions &options)
{
    if (!parseAddress(text, options.address, options.port))
        throw optionError(QStringLiteral("Valor inválido para --listen: \"%1\" (use endereço:porta, ex.: "
                                         "127.0.0.1:7402).").arg(text), QStringLiteral("listen"));
}

void parseLogFormat(const QString &text, LogFormat &format)
{
    if (text == QLatin1String("text"))
        format = LogFormat::Text;
    else if (text == QLatin1String("json"))
        format = LogFormat::Json;
    else
        throw optionError(QStringLiteral("Valor inválido para --log-format: \"%1\" (use text ou json).").arg(text),
                          QStringLiteral("log-format"));
}

// --metrics-listen: off by default; off loopback only over TLS, as the counters tell
// about the server's use.
void parseMetricsListen(const QCommandLineParser &parser, const Options &o, ServerOptions &options)
{
    // options.metrics stays false unless the option is given.
    if (!parser.isSet(o.metricsListen))
        return;
    const QString text = parser.value(o.metricsListen);
    if (!parseAddress(text, options.metricsAddress, options.metricsPort))
        throw optionError(QStringLiteral("Valor inválido para --metrics-listen: \"%1\" (use endereço:porta, ex.: "
                                         "127.0.0.1:9402).").arg(text), QStringLiteral("metrics-listen"));
    // usesTls() here depends on parseTls having run first.
    if (!options.metricsAddress.isLoopback() && !options.usesTls())
        throw optionError(QStringLiteral("O endereço de --metrics-listen, %1, não é de loopback: só com TLS "
                                         "(--tls-cert e --tls-key).").arg(options.metricsAddress.toString()),
                          QStringLiteral("metrics-listen"));
    options.metrics = true;
}

QString postgresPassword(const QCommandLineParser &parser, const Options &o)
{
    if (!parser.isSet(o.pgPasswordFile))
        return qEnvironmentVariable("PGPASSWORD");
    QFile file(parser.value(o.pgPasswordFile));
    if (!file.open(QIODevice::ReadOnly))
        throw optionError(QStringLiteral("Não foi possível ler o arquivo de senha \"%1\".").arg(file.fileName()),
                          QStringLiteral("pg-password-file"));
    // The password is for the server's user alone (chmod 600).
    if (QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther))
        throw optionError(QStringLiteral("O arquivo de senha \"%1\" pode ser lido por outros usuários além do dono; "
                                         "deixe-o legível só pelo dono (chmod 600).").arg(file.fileName()),
                          QStringLiteral("pg-password-file"));
    // Only the first line is used. Trailing CR and LF are removed, so "secret\r\n" gives "secret".
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void parseDatabase(const QCommandLineParser &parser, const Options &o, ServerOptions &options)
{
    const bool sqlite = parser.isSet(o.database);
    const bool postgres = parser.isSet(o.pgDatabase);
    // Both engines or neither are refused alike.
    if (sqlite == postgres)
        throw optionError(QStringLiteral("Informe o banco: --database <arquivo> (SQLite) ou --pg-database <banco> "
                                         "(PostgreSQL), um dos dois."));
    DatabaseConfig &db = options.database;
    // The timeout applies to both engines. The default, 600 s, becomes 600000 ms; the maximum,
    // 3600 s, becomes 3600000, which still fits in an int.
    db.statementTimeoutMs = int(wholeNumber(parser, o.dbTimeout, 1, 3600) * 1000);
    if (sqlite) {
        db.engine = DatabaseConfig::Engine::Sqlite;
        db.sqlitePath = parser.value(o.database);
        return;
    }
    db.engine = DatabaseConfig::Engine::Postgres;
    db.postgres.host = parser.value(o.pgHost);
    // The port is checked only for PostgreSQL; in the SQLite branch --pg-port is never read.
    db.postgres.port = int(wholeNumber(parser, o.pgPort, 1, 65535));
    db.postgres.database = parser.value(o.pgDatabase);
    db.postgres.user = parser.value(o.pgUser);
    db.postgres.password = postgresPassword(parser, o);
}

void parseLimits(const QCommandLineParser &parser, const Options &o, HttpLimits &limits)
{
    constexpr qint64 kMiB = 1024 * 1024;
    // Megabytes become bytes: the default 4 gives 4194304.
    limits.maxBodyBytes = wholeNumber(parser, o.maxBody, 1, 1024) * kMiB;
    limits.bodyMemoryBytes = wholeNumber(parser, o.maxBodyMemory, 1, 64 * 1024) * kMiB;
    // Kilobytes become bytes: the default 64 gives 65536, and the maximum 1024 gives 1048576,
    // within int.
    limits.maxHeaderBytes = int(wholeNumber(parser, o.maxHeader, 1, 1024) * 1024);
    limits.maxHeaderLines = int(wholeNumber(parser, o.maxHeaderLines, 1, 10000));
    limits.maxTargetBytes = int(wholeNumber(parser, o.maxTarget, 1, 1024) * 1024);
    limits.headerSeconds = int(wholeNumber(parser, o.headerTimeout, 1, 3600));
    limits.bodyStallSeconds = int(wholeNumber(parser, o.bodyTimeout, 1, 3600));
    limits.idleSeconds = int(wholeNumber(parser, o.idleTimeout, 1, 86400));
    limits.maxConnections = int(wholeNumber(parser, o.maxConnections, 1, 1000000));
    limits.maxConnectionsPerClient = int(wholeNumber(parser, o.maxConnectionsPerClient, 1, 1000000));
    // The shared memory must hold at least one body of the maximum size. The defaults (128 MiB
    // against 4 MiB) pass, but --max-body-mib 8 with --max-body-memory-mib 4 is refused.
    if (limits.bodyMemoryBytes < limits.maxBodyBytes)
        throw optionError(QStringLiteral("--max-body-memory-mib deve ser pelo menos --max-body-mib."));
}

AccountCommand parseAccountCommand(const QCommandLineParser &parser, const Options &o)
{
    // Each command option is paired with its kind, so the loop below handles all seven the same
    // way.
    const QList<std::pair<const QCommandLineOption *, AccountCommand::Kind>> commands{
        {&o.addUser, AccountCommand::Kind::Add},         {&o.setUser, AccountCommand::Kind::Set},
        {&o.disableUser, AccountCommand::Kind::Disable}, {&o.enableUser, AccountCommand::Kind::Enable},
        {&o.endSessions, AccountCommand::Kind::EndSessions}, {&o.removeUser, AccountCommand::Kind::Remove},
        {&o.listUsers, AccountCommand::Kind::List}};
    AccountCommand command;
    for (const auto &[option, kind] : commands) {
        if (!parser.isSet(*option))
            continue;
        // After the first match sets the kind, given() is true, so a second command option throws.
        if (command.given())
            throw optionError(QStringLiteral("Informe um comando de usuário por vez."));
        command.kind = kind;
        // --list-users takes no name; every other command needs a name that is not blank after
        // trimming.
        if (kind != AccountCommand::Kind::List) {
            command.user = parser.value(*option);
            if (command.user.trimmed().isEmpty())
                throw optionError(QStringLiteral("Informe o nome do usuário em --%1.").arg(option->names().constFirst()));
        }
    }
    // These are read whatever the command is, and stay empty when not given.
    command.role = parser.value(o.role);
    command.branches = parser.value(o.branches);
    const bool rights = parser.isSet(o.role) || parser.isSet(o.branches);
    if (rights && command.kind != AccountCommand::Kind::Add && command.kind != AccountCommand::Kind::Set)
        throw optionError(QStringLiteral("--role e --branches acompanham --add-user ou --set-user."));
    // --set-user needs at least one of --role or --branches.
    if (command.kind == AccountCommand::Kind::Set && !rights)
        throw optionError(QStringLiteral("Informe o que muda em --set-user: --role, --branches ou os dois."));
    // The role is checked only when --role is given; otherwise command.role stays empty.
    if (parser.isSet(o.role) && !roleFromName(command.role))
        throw optionError(QStringLiteral("Papel desconhecido: \"%1\" (use %2).")
                              .arg(command.role, roleNames().join(QStringLiteral(", "))));
    return command;
}

void parseTls(const QCommandLineParser &parser, const Options &o, ServerOptions &options)
{
    options.tlsCertificate = parser.value(o.tlsCert);
    options.tlsKey = parser.value(o.tlsKey);
    options.allowPlainHttp = parser.isSet(o.allowPlainHttp);
    // Exactly one of the two files given is an error.
    if (options.tlsCertificate.isEmpty() != options.tlsKey.isEmpty())
        throw optionError(QStringLiteral("--tls-cert e --tls-key são informados juntos."));
    // A loopback address needs nothing. Any other address needs TLS or an explicit
    // --allow-plain-http.
    if (!options.usesTls() && !options.allowPlainHttp && !options.address.isLoopback())
        throw optionError(QStringLiteral("O endereço %1 não é de loopback: informe --tls-cert e --tls-key, ou "
                                         "--allow-plain-http para aceitar HTTP sem criptografia.")
                              .arg(options.address.toString()));
}

} // namespace

QString ServerOptions::urlOf(const QHostAddress &host, quint16 boundPort) const
{
    const QString name = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                          : host.toString();
    return QStringLiteral("%1://%2:%3").arg(usesTls() ? QStringLiteral("https") : QStringLiteral("http"), name)
        .arg(boundPort);
}

ServerOptions parseServerOptions(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    parser.addOptions(o.all());
    // The merged list is what gets parsed, and a parse error carries QCommandLineParser's own
    // text.
    if (!parser.parse(withConfigFile(arguments, o)))
        throw optionError(QStringLiteral("Opção inválida: %1.").arg(parser.errorText()));
    const bool masterData = parser.isSet(o.importKind) || parser.isSet(o.exportKind);   // takes the file
    // Positional arguments are allowed only with --import or --export, which take the file.
    if (!parser.positionalArguments().isEmpty() && !masterData)
        throw optionError(QStringLiteral("Argumento não esperado: \"%1\".").arg(parser.positionalArguments().first()));
    ServerOptions options;
    // Help and version return before any other check, so a missing --database does not block them.
    if (parser.isSet(o.help)) {
        options.helpRequested = true;
        return options;
    }
    if (parser.isSet(o.version)) {
        options.versionRequested = true;
        return options;
    }
    parseDatabase(parser, o, options);
    parseListen(parser.value(o.listen), options);
    parseTls(parser, o, options);
    options.account = parseAccountCommand(parser, o);
    parseMetricsListen(parser, o, options);
    parseLogFormat(parser.value(o.logFormat), options.front.logFormat);
    options.backupFile = parser.value(o.backup);
    if (parser.isSet(o.backup) && options.database.engine != DatabaseConfig::Engine::Sqlite)
        throw optionError(QStringLiteral("--backup copia um banco SQLite; para o PostgreSQL use pg_dump "
                                         "(docs/server.md, \"Backups\")."));
    options.sampleData = parser.isSet(o.sampleData);
    options.front.workers = int(wholeNumber(parser, o.workers, 1, 64));
    options.front.passwordWorkers = int(wholeNumber(parser, o.passwordWorkers, 1, 64));
    parseLimits(parser, o, options.front.limits);
    // Hours become seconds: the default 8 gives 28800. The maximum is 720 hours, that is 30 days.
    options.front.sessionLifetimeSeconds = wholeNumber(parser, o.sessionHours, 1, 24 * 30) * 3600;
    // --import / --export
    try {
        options.masterData = parseMasterDataCommand({parser.value(o.importKind), parser.value(o.exportKind),
                                                     parser.positionalArguments(), parser.isSet(o.dryRun),
                                                     parser.isSet(o.sync), parser.value(o.encoding)});
    } catch (const ServerError &error) {
        // The error is thrown again through optionError to add the --help pointer.
        throw optionError(error.message());
    }
    return options;
}

QString serverHelpText()
{
    QString text = QStringLiteral("Uso: pkg-appserver [opções]\n\n") + kDescription + QStringLiteral("\n\nOpções:\n");
    for (const QCommandLineOption &option : Options().all()) {
        QStringList names;
        for (const QString &name : option.names())
            names.append(name.size() == 1 ? QStringLiteral("-") + name : QStringLiteral("--") + name);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(option.valueName());
        text += QStringLiteral("  %1\n      %2\n").arg(left, option.description());
    }
    return text;
}

} // namespace appserver::http
