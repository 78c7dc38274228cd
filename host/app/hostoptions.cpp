/*
 * Declares the host's command-line options as constants holding Portuguese source texts, builds
 * parsers whose descriptions are translated on the fly, and turns the arguments into a
 * HostOptions. Problems are returned in HostOptions::error rather than thrown or printed, so the
 * caller decides how to report them. Each call builds a fresh parser, so calling parse or usage
 * again after translations are installed yields translated texts. usage() replaces Qt's own help
 * words with the program's, and needsVncPlatform inspects only environment variables.
 */
#include "hostoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QtGlobal>

namespace {

// The context of this file's texts in the translations. The options' descriptions and
// value names are marked where they are declared and translated when the help is made.
struct Texts {
    // Gives Texts a static tr() in the "HostOptions" context, the same context the
    // QT_TRANSLATE_NOOP markers below use.
    Q_DECLARE_TR_FUNCTIONS(HostOptions)
};

// The help options are the program's own, so that their descriptions are its words
// whatever Qt's translations say (Qt wraps its own before they could be replaced).
const QCommandLineOption kHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")},
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Mostra esta ajuda.")));
const QCommandLineOption kHelpAll(QStringLiteral("help-all"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Mostra esta ajuda e as opções gerais do Qt.")));
// QT_TRANSLATE_NOOP only marks a text for extraction; these constants keep the Portuguese source,
// and translated() looks it up later.
const QCommandLineOption kCaCert(QStringLiteral("ca-cert"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Certificado (PEM) da autoridade que assina o do servidor, além "
                                                    "das do sistema.")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "arquivo")));
const QCommandLineOption kVersion(QStringLiteral("version"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Mostra a versão e sai.")));
const QCommandLineOption kDatabase(QStringLiteral("database"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Banco SQLite (criado com dados de exemplo se não existir).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "arquivo")));
const QCommandLineOption kBranch(QStringLiteral("filial"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Modo de filial única, com a filial indicada.")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "codigo")));
const QCommandLineOption kLanguage(QStringLiteral("lang"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Idioma dos textos do módulo (ex.: pt_BR, en).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "idioma")));
const QCommandLineOption kModule(QStringLiteral("module"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Arquivo do módulo (padrão: ao lado do programa ou, numa "
                                                    "instalação, em ../lib/pkg-cmp04702/modules).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "arquivo")));
const QCommandLineOption kCheckModule(QStringLiteral("check-module"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Carrega o módulo, confere as exportações e sai (sem banco e "
                                                    "sem janela).")));
// parse rejects a value that is not a strict URL with a host.
const QCommandLineOption kServer(QStringLiteral("server"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Servidor de aplicação compartilhado (ex.: "
                                                    "https://compras.exemplo:7402); sem ela, o servidor roda "
                                                    "dentro do programa.")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "url")));
const QCommandLineOption kUser(QStringLiteral("user"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Usuário sugerido na entrada no servidor de aplicação.")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "nome")));
// parse accepts only whole numbers from 1 to 86400.
const QCommandLineOption kServerTimeout(QStringLiteral("server-timeout"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Tempo máximo de cada chamada ao servidor, em segundos (padrão 600).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "segundos")));
// This and the other --pg- options are rejected by parse unless --server is also given.
const QCommandLineOption kPgHost(QStringLiteral("pg-host"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Com --server: servidor PostgreSQL das leituras do programa "
                                                    "(padrão localhost).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "endereco")));
const QCommandLineOption kPgPort(QStringLiteral("pg-port"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Porta do PostgreSQL (padrão 5432).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "porta")));
const QCommandLineOption kPgDatabase(QStringLiteral("pg-database"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Banco PostgreSQL das leituras do programa.")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "banco")));
const QCommandLineOption kPgUser(QStringLiteral("pg-user"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Usuário do PostgreSQL (um papel só de leitura basta).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "usuario")));
const QCommandLineOption kPgPasswordFile(QStringLiteral("pg-password-file"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Arquivo com a senha do PostgreSQL (sem ele, a variável PGPASSWORD).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "arquivo")));
// parse accepts 1 to 65535; main uses the port only when needsVncPlatform is true.
const QCommandLineOption kVncPort(QStringLiteral("vnc-port"),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "Porta VNC em 127.0.0.1 quando não há tela (padrão 5900).")),
    QStringLiteral(QT_TRANSLATE_NOOP("HostOptions", "porta")));

// The option's value as a whole number from min to max, when it is given; false (and
// target unchanged) when it is given but is not such a number.
bool readNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int min, int max, int &target)
{
    // An option that is not given leaves target at its default and counts as valid.
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // For example, with min 1 and max 65535, "0" and "70000" fail the range test and "abc" fails
    // toInt, so all three return false.
    if (!ok || value < min || value > max)
        return false;
    target = value;
    return true;
}

// What is wrong with the command line, in Portuguese.
QString ParseError(const QCommandLineParser &parser)
{
    // Unknown options are reported before any other parser error, joined with ", ".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return Texts::tr("Opção desconhecida: %1").arg(unknown.join(QStringLiteral(", ")));
    // The parser's message, in English or from Qt's translations (Qt's own text, looked
    // up as Qt does; not one of this program's).
    const QString qtText = parser.errorText();
    // Qt's English source text, looked up in Qt's own context so it matches the language
    // errorText() was produced in.
    static const char *const kMissingValue = "Missing value after '%1'.";
    const QStringList missingValue =
        QCoreApplication::translate("QCommandLineParser", kMissingValue).split(QStringLiteral("%1"));
    // The translated template is split at %1 and the text between its two halves is captured; for
    // "Missing value after 'pg-port'." the captured name is pg-port.
    const QRegularExpression missingValuePattern(QRegularExpression::escape(missingValue.value(0)) + QStringLiteral("(.*)")
                                                 + QRegularExpression::escape(missingValue.value(1)));
    const QRegularExpressionMatch match = missingValuePattern.match(qtText);
    if (match.hasMatch())
        return Texts::tr("Falta o valor da opção %1").arg(match.captured(1));
    // Any other parser error is shown wrapped in Qt's own text.
    return Texts::tr("Linha de comando inválida: %1").arg(qtText);
}

// The option with its description and value name in the user's language.
QCommandLineOption translated(QCommandLineOption option)
{
    // The source text is passed to tr as UTF-8; without a translation, tr returns the Portuguese
    // source unchanged.
    option.setDescription(Texts::tr(qUtf8Printable(option.description())));
    // Flag options have no value name, so there is nothing to translate.
    if (!option.valueName().isEmpty())
        option.setValueName(Texts::tr(qUtf8Printable(option.valueName())));
    return option;
}

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(Texts::tr("Sistema de compras: Cadastramento Automático de Fornecedor que Atende."));
    // The options are added in this order, which is the order the help text lists them.
    for (const QCommandLineOption &option : {kHelp, kHelpAll, kDatabase, kBranch, kLanguage, kModule, kCheckModule, kServer, kUser,
                                             kServerTimeout, kPgHost, kPgPort, kPgDatabase, kPgUser, kPgPasswordFile,
                                             kVncPort, kVersion, kCaCert})
        parser.addOption(translated(option));
}

} // namespace

HostOptions HostOptions::parse(const QStringList &arguments, const QString &dataDir)
{
    HostOptions o;
    QCommandLineParser parser;
    addOptions(parser);
    // parse() rather than process(): Qt neither prints nor exits here, and help and version come
    // back as flags.
    const bool parsed = parser.parse(arguments);
    o.language = parser.value(kLanguage);   // the language of the message, too
    if (!parsed) {
        o.error = ParseError(parser);
        return o;
    }
    o.showHelp = parser.isSet(kHelp) || parser.isSet(kHelpAll);
    o.showVersion = parser.isSet(kVersion);
    // Without --database, the file is fornatende.db inside dataDir.
    o.databasePath = parser.isSet(kDatabase) ? parser.value(kDatabase)
                                             : QDir(dataDir).filePath(QStringLiteral("fornatende.db"));
    o.modulePath = parser.value(kModule);
    o.checkModule = parser.isSet(kCheckModule);
    // A value made only of spaces trims to empty, which leaves single-branch mode off.
    o.branch = parser.value(kBranch).trimmed();
    // When --server is not given, the value is empty, giving an empty QUrl.
    o.serverUrl = QUrl(parser.value(kServer), QUrl::StrictMode);
    o.user = parser.value(kUser);
    o.caCertificate = parser.value(kCaCert);
    o.postgres.database = parser.value(kPgDatabase);
    o.postgres.user = parser.value(kPgUser);
    o.postgres.passwordFile = parser.value(kPgPasswordFile);
    // The host is overwritten only when given, so PostgresOptions keeps its own default otherwise.
    if (parser.isSet(kPgHost))
        o.postgres.host = parser.value(kPgHost);
    // For example, "--server compras" parses as a relative URL with an empty host, so it is
    // rejected.
    if (parser.isSet(kServer) && (!o.serverUrl.isValid() || o.serverUrl.host().isEmpty()))
        o.error = Texts::tr("Endereço de servidor inválido: %1").arg(parser.value(kServer));
    // Each failed check overwrites error, so when both the timeout and the VNC port are wrong,
    // only the VNC message remains.
    if (!readNumber(parser, kServerTimeout, 1, 86400, o.serverTimeoutSeconds))
        o.error = Texts::tr("Tempo máximo inválido: %1").arg(parser.value(kServerTimeout));
    if (!readNumber(parser, kPgPort, 1, 65535, o.postgres.port))
        o.error = Texts::tr("Porta do PostgreSQL inválida: %1").arg(parser.value(kPgPort));
    if (!readNumber(parser, kVncPort, 1, 65535, o.vncPort))
        o.error = Texts::tr("Porta VNC inválida: %1").arg(parser.value(kVncPort));
    // The PostgreSQL options name the shared server's database; without a shared server
    // they would be ignored and an SQLite file made instead.
    for (const QCommandLineOption &postgres : {kPgHost, kPgPort, kPgDatabase, kPgUser, kPgPasswordFile})
        if (parser.isSet(postgres) && !parser.isSet(kServer) && o.error.isEmpty())
            o.error = Texts::tr("A opção --%1 vale só com --server (o banco PostgreSQL de um servidor de aplicação "
                                "compartilhado); sem --server o programa usa um banco SQLite (--database).")
                          .arg(postgres.names().constFirst());
    // The PostgreSQL loop above sets error only when it is still empty, so it reports just the
    // first such option and never one that comes after another error.
    return o;
}

QString HostOptions::usage()
{
    QCommandLineParser parser;
    // The same options, translated, as parse uses, so the help matches the language in effect.
    addOptions(parser);
    // The parser's own words come from Qt's translations (or in English) and it names the
    // program by its path, or not at all before an application object exists: the
    // program's words replace them, in its own language.
    const auto parserText = [](const char *text) { return QCoreApplication::translate("QCommandLineParser", text); };
    QString text = parser.helpText();
    // Qt's template, translated the way Qt translates it, so the replacements below find Qt's
    // exact words.
    const QString usage = parserText("Usage: %1");
    text.replace(usage.arg(QStringLiteral("<executable_name>")), Texts::tr("Uso: pkg-host"));
    // The pattern matches the template's prefix at the start of a line followed by the program
    // path; "Usage: /usr/bin/pkg-host [options]" becomes "Uso: pkg-host [options]".
    const QString programPath = QLatin1Char('^') + QRegularExpression::escape(usage.arg(QString())) + QStringLiteral("\\S+");
    text.replace(QRegularExpression(programPath, QRegularExpression::MultilineOption), Texts::tr("Uso: pkg-host"));
    // Replaced after the usage line, so the "[options]" left on that line also becomes "[opções]".
    text.replace(parserText("[options]"), Texts::tr("[opções]"));
    text.replace(parserText("Options:"), Texts::tr("Opções:"));
    return text;
}

bool needsVncPlatform()
{
    // True only when all three are unset or empty; any explicit platform, such as offscreen, turns
    // VNC off.
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
