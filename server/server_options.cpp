/*
 * Turns the command line and the environment into a ServerOptions, or into a help or error
 * outcome. parseServerOptions works in stages: the command line as a whole, then host, port and
 * data folder through pick, which lets an option override its variable, then the TLS trio, which
 * has no variables, and last the settings that come from the environment alone. The first bad
 * value ends the parse through failure, so one message is reported at a time. Nothing is opened or
 * created here.
 */
#include "server/server_options.h"

#include <QCommandLineParser>
#include <QStandardPaths>

#include <optional>

namespace server {

namespace {

const QString hostVariable = QStringLiteral("VARNOSET_SERVER_HOST");
const QString portVariable = QStringLiteral("VARNOSET_SERVER_PORT");
const QString dataDirVariable = QStringLiteral("VARNOSET_SERVER_DATA_DIR");

struct Setting final {
    QString value;
    QString source; // for messages: "--port" or the variable's name
};

// An option beats its variable; an empty variable counts as unset, as in the shell's ${X:-...}.
std::optional<Setting> pick(const QCommandLineParser &parser, const QCommandLineOption &option,
                            const QProcessEnvironment &environment, const QString &variable)
{
    // An option given with an empty value, as in --host=, still counts as set and hides the
    // variable; the caller then rejects the empty text.
    if (parser.isSet(option))
        return Setting{parser.value(option), QStringLiteral("--") + option.names().constFirst()};
    const QString fromEnvironment = environment.value(variable);
    if (!fromEnvironment.isEmpty())
        return Setting{fromEnvironment, variable};
    return std::nullopt;
}

// Pairs a variable with the int member it fills, so one loop can check and store the settings that
// must be above 0.
struct PositiveSetting final {
    const char *variable;
    int ServerOptions::*member;
};

ParsedOptions failure(const QString &message)
{
    // A fresh result, so options filled in before the error do not reach the caller.
    ParsedOptions parsed;
    parsed.outcome = ParsedOptions::Outcome::Error;
    parsed.error = message;
    return parsed;
}

} // namespace

ParsedOptions parseServerOptions(const QStringList &arguments,
                                 const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show usage."));
    const QCommandLineOption host(QStringLiteral("host"), QString(), QStringLiteral("H"));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption tlsPort(QStringLiteral("tls-port"), QString(), QStringLiteral("N"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QString(), QStringLiteral("FILE"));
    parser.addOptions({help, host, port, dataDir, tlsPort, tlsCert, tlsKey});
    // parse, unlike process, neither prints nor exits on a bad command line; the error goes back
    // to the caller. An unknown option is reported even when --help stands beside it.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    // Checked before positional arguments and values, so --help with --port abc still yields Help.
    if (parser.isSet(help)) {
        ParsedOptions parsed;
        parsed.outcome = ParsedOptions::Outcome::Help;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().constFirst()));

    ParsedOptions parsed;
    ServerOptions &options = parsed.options;
    // When pick finds neither source, the default in ServerOptions stands. The same goes for the
    // port.
    if (const auto setting = pick(parser, host, environment, hostVariable)) {
        if (setting->value.isEmpty())
            return failure(QStringLiteral("%1 needs a host").arg(setting->source));
        options.host = setting->value;
    }
    if (const auto setting = pick(parser, port, environment, portVariable)) {
        bool ok = false;
        const int value = setting->value.toInt(&ok);
        // Text such as "80x" clears ok, and 65536 fails the range check. 0 passes, as it asks for
        // a free port.
        if (!ok || value < 0 || value > 65535)
            return failure(QStringLiteral("invalid port \"%1\" in %2 (expected 0 to 65535)")
                               .arg(setting->value, setting->source));
        options.port = value;
    }
    if (const auto setting = pick(parser, dataDir, environment, dataDirVariable)) {
        if (setting->value.isEmpty())
            return failure(QStringLiteral("%1 needs a folder").arg(setting->source));
        options.dataDir = setting->value;
    } else {
        // Looked up only when neither source names a folder; on Linux this is typically
        // ~/.local/share/varnoset-server.
        options.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/varnoset-server");
    }
    if (parser.isSet(tlsPort) || parser.isSet(tlsCert) || parser.isSet(tlsKey)) {
        // All three or none. Past this check each has been given, though its value may still be
        // empty: an empty port fails toInt below, while the two file names need their own test.
        if (!parser.isSet(tlsPort) || !parser.isSet(tlsCert) || !parser.isSet(tlsKey))
            return failure(QStringLiteral("--tls-port, --tls-cert and --tls-key go together"));
        bool ok = false;
        const int value = parser.value(tlsPort).toInt(&ok);
        if (!ok || value < 0 || value > 65535)
            return failure(QStringLiteral("invalid port \"%1\" in --tls-port (expected 0 to 65535)")
                               .arg(parser.value(tlsPort)));
        if (parser.value(tlsCert).isEmpty() || parser.value(tlsKey).isEmpty())
            return failure(QStringLiteral("--tls-cert and --tls-key need a file"));
        // tlsPort is set only here, after the checks, so a value in it means that both file names
        // are non-empty.
        options.tlsPort = value;
        options.tlsCertificate = parser.value(tlsCert);
        options.tlsKey = parser.value(tlsKey);
    }
    // Any non-empty text turns this on, "0" included, while the switches below compare with one
    // exact value.
    options.verbose = !environment.value(QStringLiteral("VARNOSET_SERVER_VERBOSE")).isEmpty();
    // These switches are assigned whenever parsing gets this far, so changing a default in
    // ServerOptions has no effect on the result unless the comparison here changes too.
    options.testRoutes = environment.value(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"))
                         == QStringLiteral("1");
    // On unless the variable is exactly "0": an unset one reads as empty text, which differs from
    // "0". The assistant switch works the same way; the switches that compare with == are off when
    // unset.
    options.calendarStandIn = environment.value(QStringLiteral("VARNOSET_SERVER_CALENDAR_STAND_IN"))
                              != QStringLiteral("0");
    options.googleStandIn = environment.value(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"))
                            == QStringLiteral("1");
    options.minimumHashCost = environment.value(QStringLiteral("VARNOSET_SERVER_PASSWORD_HASH"))
                              == QStringLiteral("minimum");
    options.assistantStandIn =
        environment.value(QStringLiteral("VARNOSET_SERVER_ASSISTANT_STAND_IN")) != QStringLiteral("0");
    // Not in the table below, whose loop rejects the 0 that is allowed here.
    if (const QString text = environment.value(QStringLiteral("VARNOSET_SERVER_CHAT_TOKEN_MS")); !text.isEmpty()) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 0)
            return failure(QStringLiteral("invalid value \"%1\" in VARNOSET_SERVER_CHAT_TOKEN_MS "
                                          "(expected a whole number from 0)")
                               .arg(text));
        options.chatTokenMs = value;
    }
    // A new setting of this kind needs a row here and an int member, whose default applies when
    // the variable is unset or empty.
    const PositiveSetting positives[] = {
        {"VARNOSET_SERVER_ACCESS_TTL_SECONDS", &ServerOptions::accessTtlSeconds},
        {"VARNOSET_SERVER_AUTH_RATE_LIMIT", &ServerOptions::authRateLimit},
        {"VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS", &ServerOptions::authRateWindowSeconds},
        {"VARNOSET_SERVER_CALENDAR_REFRESH_SECONDS", &ServerOptions::calendarRefreshSeconds},
        {"VARNOSET_SERVER_SSE_PING_SECONDS", &ServerOptions::ssePingSeconds},
        {"VARNOSET_SERVER_MAX_PAGE_SIZE", &ServerOptions::maximumPageSize},
        {"VARNOSET_SERVER_APPROVAL_SECONDS", &ServerOptions::approvalSeconds},
        {"VARNOSET_SERVER_CHAT_MAX_ROUNDS", &ServerOptions::chatMaxRounds},
        {"VARNOSET_SERVER_RELEASE_WATCH_SECONDS", &ServerOptions::releaseWatchSeconds},
    };
    for (const PositiveSetting &setting : positives) {
        const QString variable = QString::fromLatin1(setting.variable);
        const QString text = environment.value(variable);
        if (text.isEmpty())
            continue;
        bool ok = false;
        const int value = text.toInt(&ok);
        // "0", "-5" and "15s" all end the parse with an error instead of falling back to the
        // default.
        if (!ok || value <= 0)
            return failure(QStringLiteral("invalid value \"%1\" in %2 (expected a whole number above 0)")
                               .arg(text, variable));
        // The dot binds tighter than .*, so this writes the member of options that setting.member
        // points to.
        options.*setting.member = value;
    }
    return parsed;
}

// The defaults quoted in this text are typed by hand, not read from ServerOptions: the 900 here is
// 15 * 60 there. A changed default has to be entered in both places, and a new option is not
// listed until it is added here.
QString usageText()
{
    return QStringLiteral(
        "Usage: varnoset-server [--host H] [--port N] [--data-dir DIR]\n"
        "                       [--tls-port N --tls-cert FILE --tls-key FILE]\n"
        "\n"
        "The local Varnoset server.\n"
        "\n"
        "  --host H         address to listen on (default 127.0.0.1, or VARNOSET_SERVER_HOST)\n"
        "  --port N         port to listen on, 0 for a free one (default 8787, or\n"
        "                   VARNOSET_SERVER_PORT)\n"
        "  --data-dir DIR   data folder, created if missing (default the user's data folder\n"
        "                   + /varnoset-server, or VARNOSET_SERVER_DATA_DIR)\n"
        "  --tls-port N     a second port, with TLS, for the application's releases (0 for a\n"
        "                   free one); with --tls-cert and --tls-key, the listener's PEM\n"
        "                   certificate and key\n"
        "  -h, --help       show this text\n"
        "\n"
        "Set VARNOSET_SERVER_VERBOSE to log each request on stderr.\n"
        "VARNOSET_SERVER_ACCESS_TTL_SECONDS sets how long access tokens last (default 900);\n"
        "VARNOSET_SERVER_AUTH_RATE_LIMIT and VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS how many\n"
        "sign-in and sign-up attempts an e-mail or address may make per window (default 10\n"
        "per 300 s).\n"
        "VARNOSET_SERVER_SSE_PING_SECONDS sets how often event streams send a keep-alive\n"
        "comment (default 15).\n"
        "VARNOSET_SERVER_MAX_PAGE_SIZE sets the most rows one page of a list holds (default\n"
        "10000); a list cut there answers \"has_more\" and goes on at the next offset.\n"
        "VARNOSET_SERVER_ASSISTANT_STAND_IN=0 turns the local assistant off; otherwise\n"
        "VARNOSET_SERVER_CHAT_TOKEN_MS sets the time between the words of its replies (default\n"
        "20), VARNOSET_SERVER_APPROVAL_SECONDS how long a reply waits for an approval (default\n"
        "120) and VARNOSET_SERVER_CHAT_MAX_ROUNDS how many tool calls a reply makes before it\n"
        "pauses (default 3).\n"
        "Releases are published under DATA/releases/<platform>/stable/ (varnoset-release\n"
        "publish); VARNOSET_SERVER_RELEASE_WATCH_SECONDS sets how often they are looked at\n"
        "(default 5), and a new one is announced on every open event stream.\n"
        "The first line on stdout is \"listening on http://H:N\" with the actual port; with\n"
        "--tls-port, \"listening with TLS on https://H:N\" follows.\n");
}

} // namespace server
