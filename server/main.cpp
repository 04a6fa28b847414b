// zorvan-club-server: the club's web services and table ports on one database.
#include "server/admin_http.h"
#include "server/club_database.h"
#include "server/club_http.h"
#include "server/club_service.h"
#include "server/operator_log.h"
#include "server/server_metrics.h"
#include "server/table_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTextStream>

#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zorvan::club;

namespace {

// Reports to standard error with the program's name and gives 1, so main can end with return
// Fail(...).
int Fail(const QString& message) {
    std::fprintf(stderr, "zorvan-club-server: %s\n", qPrintable(message));
    return 1;
}

// SIGTERM and SIGINT end the event loop, so that requests in flight are answered and the
// database is closed cleanly; SIGHUP reads the certificate again. The handler only writes the
// signal's number, which the loop reads.
int signalPipe[2] = {-1, -1};

// Keeps to one write of the signal number as a byte into one end of the socket pair; everything
// else happens in the event loop that reads the other end.
void OnSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// If the socket pair cannot be made, no handler is installed and the signals keep their default
// action. The notifier is owned by app, and the handlers are set only after it exists, so any byte
// written has a reader.
void OnSignals(QCoreApplication& app, std::function<void()> reload) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, reload] {
        char byte = 0;
        // A failed read leaves the loop running; each byte stands for one signal.
        if (::read(signalPipe[1], &byte, 1) != 1) return;
        // SIGHUP only reloads; SIGTERM and SIGINT quit the loop, which makes app.exec() return in
        // main.
        if (byte == SIGHUP)
            reload();
        else
            app.quit();
    });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGHUP, OnSignal);
}

// Reads the whole file; false only when it cannot be opened, as with an empty path.
bool ReadFile(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    *bytes = file.readAll();
    return true;
}

// The arguments with the configuration file's settings put first: the parser takes the last
// value an option is given, so the command line wins. Lines are "key = value" with an option's
// long name as the key; "#" starts a comment line.
std::optional<QStringList> WithConfig(const QStringList& arguments, const QString& path,
                                      const QStringList& keys, QString* error) {
    // An unreadable config file stops the server with its path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    // Program name first, then each setting as an option and its value, then the original
    // arguments after the name: a line "http-port = 9000" becomes "--http-port", "9000".
    QStringList merged{arguments.value(0)};
    // Counts every line, blank and comment ones too, so an error names the line as an editor shows
    // it.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // With no "=", left(-1) gives the whole line, so the test below checks equals first to
        // tell the two errors apart.
        const QString key = line.left(equals).trimmed();
        // The first unknown key or malformed line ends the merge, and nothing from the file is
        // used then.
        if (equals < 0 || !keys.contains(key)) {
            *error =
                equals < 0
                    ? QStringLiteral("%1:%2: not \"key = value\"").arg(path).arg(number)
                    : QStringLiteral("%1:%2: unknown key \"%3\"").arg(path).arg(number).arg(key);
            return std::nullopt;
        }
        // Only the first "=" splits, so a value may itself hold "="; an empty value is passed on
        // as given.
        merged << QStringLiteral("--") + key << line.mid(equals + 1).trimmed();
    }
    // mid(1) drops the original program name, which is already first.
    return merged + arguments.mid(1);
}

// The certificate and key files as they are now on disk.
bool LoadTls(ClubHttp& http, const QString& certificatePath, const QString& keyPath,
             QString* error) {
    QByteArray certificate, key;
    // Both files must be readable. An unset option gives an empty path, so giving only one of
    // --tls-cert and --tls-key fails here.
    if (!ReadFile(certificatePath, &certificate) || !ReadFile(keyPath, &key)) {
        *error = QStringLiteral("--tls-cert and --tls-key need readable PEM files");
        return false;
    }
    const QSslCertificate chain(certificate);
    // The key is tried as RSA and then as EC; the parsed objects only vet the PEM, and UseTls gets
    // the raw bytes.
    QSslKey privateKey(key, QSsl::Rsa);
    if (privateKey.isNull()) privateKey = QSslKey(key, QSsl::Ec);
    if (chain.isNull() || privateKey.isNull()) {
        *error =
            QStringLiteral("--tls-cert and --tls-key need a PEM certificate and its RSA or EC key");
        return false;
    }
    // UseTls's own message is kept and prefixed with the option names.
    if (http.UseTls(certificate, key, error)) return true;
    *error = QStringLiteral("--tls-cert and --tls-key: %1").arg(*error);
    return false;
}

// Every client holds descriptors: take all the system grants rather than the login default.
void RaiseDescriptorLimit() {
    rlimit limit{};
    // Only the soft limit is raised, to the hard one; a failing getrlimit or setrlimit leaves the
    // limit as it was and is not reported.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    RaiseDescriptorLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-club-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));
    InstallOperatorLog();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The club server of Zorvan-Duo: accounts, lists and tables."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption config(
        {QStringLiteral("config")},
        QStringLiteral("Read options from FILE, one \"key = value\" a line with the option's "
                       "name as the key; the command line wins."),
        QStringLiteral("FILE"));
    const QCommandLineOption db({QStringLiteral("db")},
                                QStringLiteral("SQLite database file (created if missing)."),
                                QStringLiteral("FILE"), QStringLiteral("zorvan-club.sqlite"));
    const QCommandLineOption driver({QStringLiteral("db-driver")},
                                    QStringLiteral("QSQLITE or QPSQL."), QStringLiteral("DRIVER"),
                                    QStringLiteral("QSQLITE"));
    const QCommandLineOption dbName({QStringLiteral("db-name")},
                                    QStringLiteral("PostgreSQL database name."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption dbHost({QStringLiteral("db-host")}, QStringLiteral("PostgreSQL host."),
                                    QStringLiteral("HOST"));
    const QCommandLineOption dbPort({QStringLiteral("db-port")}, QStringLiteral("PostgreSQL port."),
                                    QStringLiteral("N"));
    const QCommandLineOption dbUser({QStringLiteral("db-user")}, QStringLiteral("PostgreSQL user."),
                                    QStringLiteral("USER"));
    const QCommandLineOption dbPasswordFile({QStringLiteral("db-password-file")},
                                            QStringLiteral("File holding the PostgreSQL password."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption dbTimeout(
        {QStringLiteral("db-timeout-seconds")},
        QStringLiteral("PostgreSQL: longest wait for a connection or one statement; then the "
                       "request gets a server error."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption noTables(
        {QStringLiteral("no-tables")},
        QStringLiteral("Serve the web services only, no table ports. The table service names each "
                       "table's host on PostgreSQL; else, and before any host took a table, the "
                       "tables at --advertise and --table-base-port (another instance's)."));
    const QCommandLineOption bind({QStringLiteral("bind")}, QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption httpPort({QStringLiteral("http-port")},
                                      QStringLiteral("HTTP port; 0 = any free port."),
                                      QStringLiteral("N"), QStringLiteral("8060"));
    const QCommandLineOption tableHost(
        {QStringLiteral("advertise"), QStringLiteral("table-host")},
        QStringLiteral("Address the table service hands out for this instance's tables; default "
                       "the --bind address (127.0.0.1 when that is 0.0.0.0)."),
        QStringLiteral("HOST"));
    const QCommandLineOption tableBase(
        {QStringLiteral("table-base-port")},
        QStringLiteral("Table k listens on this port + k; 0 = any free ports."),
        QStringLiteral("N"), QStringLiteral("8070"));
    const QCommandLineOption welcome({QStringLiteral("welcome")},
                                     QStringLiteral("Welcome text of the tables."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption newsNumber({QStringLiteral("news-number")},
                                        QStringLiteral("Latest news number."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption mediaDir(
        {QStringLiteral("media-dir")},
        QStringLiteral("Folder of the radio's VelRadio.rad and the music player's musik/."),
        QStringLiteral("DIR"));
    const QCommandLineOption configFile({QStringLiteral("config-file")},
                                        QStringLiteral("Document served as /config.txt."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption moveSeconds(
        {QStringLiteral("move-seconds")}, QStringLiteral("Move clock of a table."),
        QStringLiteral("N"), QString::number(zorvan::clocks::kMoveSeconds));
    const QCommandLineOption graceSeconds(
        {QStringLiteral("move-grace-seconds")}, QStringLiteral("Grace added to the move clock."),
        QStringLiteral("N"), QString::number(zorvan::clocks::kMoveGraceSeconds));
    const QCommandLineOption rejoinSeconds(
        {QStringLiteral("rejoin-seconds")},
        QStringLiteral("How long a running match waits for a seat whose connection went; 0 = the "
                       "seat has left."),
        QStringLiteral("N"), QStringLiteral("45"));
    const QCommandLineOption pingSeconds(
        {QStringLiteral("ping-seconds")},
        QStringLiteral("With a rejoin time: the table asks each seat's connection this often, and "
                       "one that answered and then stays silent for three asks has gone; 0 = "
                       "never asked."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption leaseSeconds(
        {QStringLiteral("lease-seconds")},
        QStringLiteral("PostgreSQL: how long a table's lease lasts unrenewed. A server that dies "
                       "loses its tables after at most this long, and one that cannot renew its "
                       "leases for this long gives its tables up."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption dealSeed({QStringLiteral("deal-seed")},
                                      QStringLiteral("Deal the tables from this seed (tests)."),
                                      QStringLiteral("N"));
    const QCommandLineOption tlsCert({QStringLiteral("tls-cert")},
                                     QStringLiteral("PEM certificate for HTTPS."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption tlsKey({QStringLiteral("tls-key")},
                                    QStringLiteral("PEM private key for HTTPS."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption adminCredit(
        {QStringLiteral("admin-credit")},
        QStringLiteral("Add the amount given after it to NICK's Vels, print the "
                       "balance and exit."),
        QStringLiteral("NICK"));
    const QCommandLineOption adminPassword(
        {QStringLiteral("admin-password")},
        QStringLiteral("Give NICK the password on the first line of standard input and exit."),
        QStringLiteral("NICK"));
    const QCommandLineOption iterations({QStringLiteral("password-iterations")},
                                        QStringLiteral("Key derivation rounds for new passwords."),
                                        QStringLiteral("N"), QString::number(kPasswordIterations));
    const HttpLimits defaults;
    const QCommandLineOption headerLimit(
        {QStringLiteral("http-header-limit")},
        QStringLiteral("Largest request line and header fields in bytes; more is refused (431)."),
        QStringLiteral("BYTES"), QString::number(defaults.headerBytes));
    const QCommandLineOption bodyLimit(
        {QStringLiteral("http-body-limit")},
        QStringLiteral("Largest request body in bytes; more is refused (413)."),
        QStringLiteral("BYTES"), QString::number(defaults.bodyBytes));
    const QCommandLineOption idleSeconds(
        {QStringLiteral("http-idle-seconds")},
        QStringLiteral("A connection waiting this long for a request, or not reading its reply, "
                       "is closed."),
        QStringLiteral("N"), QString::number(defaults.idleSeconds));
    const QCommandLineOption requestSeconds(
        {QStringLiteral("http-request-seconds")},
        QStringLiteral("A request not received whole within this time closes its connection."),
        QStringLiteral("N"), QString::number(defaults.requestSeconds));
    const QCommandLineOption perAddress(
        {QStringLiteral("http-connections-per-address")},
        QStringLiteral("Open HTTP connections one address may hold."), QStringLiteral("N"),
        QString::number(defaults.connectionsPerAddress));
    const QCommandLineOption adminBind(
        {QStringLiteral("admin-bind")},
        QStringLiteral("Address of the operator's port (/healthz, /metrics); keep it private."),
        QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption adminPort(
        {QStringLiteral("admin-port")},
        QStringLiteral("The operator's port; 0 (the default) = any free port, told at the start."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption healthMs(
        {QStringLiteral("health-timeout-ms")},
        QStringLiteral("How long /healthz waits for the database before it answers 503."),
        QStringLiteral("MS"), QStringLiteral("2000"));
    const QCommandLineOption drainSeconds(
        {QStringLiteral("drain-seconds")},
        QStringLiteral("On SIGTERM, how long requests already read may take to be answered."),
        QStringLiteral("N"), QStringLiteral("10"));
    // The only options a --config file may set, all taking a value; --config itself, the admin
    // commands and --no-tables stay on the command line.
    const QList<QCommandLineOption> settable = {
        db,           driver,         dbName,     dbHost,      dbPort,
        dbUser,       dbPasswordFile, bind,       httpPort,    tableHost,
        tableBase,    welcome,        newsNumber, configFile,  moveSeconds,
        graceSeconds, tlsCert,        tlsKey,     iterations,  mediaDir,
        dealSeed,     headerLimit,    bodyLimit,  idleSeconds, requestSeconds,
        perAddress,   rejoinSeconds,  adminBind,  adminPort,   healthMs,
        drainSeconds, pingSeconds,    dbTimeout,  leaseSeconds};
    parser.addOptions(settable);
    parser.addOptions({config, adminCredit, adminPassword, noTables});
    parser.addPositionalArgument(QStringLiteral("amount"),
                                 QStringLiteral("With --admin-credit: the Vels to add."));
    // A first parse only to see whether --config was given. With --help or --version, or when this
    // parse fails, process(app) handles the command line alone, printing and exiting as the parser
    // does.
    if (parser.parse(app.arguments()) && parser.isSet(config) && !parser.isSet(help) &&
        !parser.isSet(version)) {
        QStringList keys;
        // Every name of an option is a key, so both advertise and table-host are accepted.
        for (const QCommandLineOption& option : settable)
            keys << option.names();
        QString error;
        const auto merged = WithConfig(app.arguments(), parser.value(config), keys, &error);
        if (!merged) return Fail(error);
        // The merged list is parsed in full, so an unknown option or a bad value from either
        // source is reported here.
        parser.process(*merged);
    } else {
        parser.process(app);
    }

    // A value that is not a whole number, or is outside low..high, fails; *value holds what toInt
    // gave either way.
    auto number = [&parser](const QCommandLineOption& option, int low, int high, int* value) {
        bool ok = false;
        *value = parser.value(option).toInt(&ok);
        return ok && *value >= low && *value <= high;
    };
    int port = 0, base = 0, news = 0, move = 0, grace = 0, rounds = 0, rejoin = 0, headerBytes = 0,
        bodyBytes = 0, admin = 0, health = 0, drain = 0, ping = 0, dbSeconds = 0, lease = 0;
    // Three limits are parsed straight into limits; the two byte limits go through ints and are
    // copied in below.
    HttpLimits limits;
    // Every number option is checked before any is used, and one message covers them all:
    // --http-port 70000 or --move-seconds 0 stops the server here. The body limit runs up to 64 <<
    // 20, 64 MiB, and the header limit up to 1 << 20, 1 MiB.
    if (!number(httpPort, 0, 65535, &port) || !number(tableBase, 0, 65525, &base) ||
        !number(newsNumber, 0, 99999, &news) || !number(moveSeconds, 1, 3600, &move) ||
        !number(graceSeconds, 0, 3600, &grace) || !number(iterations, 1000, 10000000, &rounds) ||
        !number(headerLimit, 1024, 1 << 20, &headerBytes) ||
        !number(bodyLimit, 1024, 64 << 20, &bodyBytes) ||
        !number(idleSeconds, 1, 3600, &limits.idleSeconds) ||
        !number(requestSeconds, 1, 3600, &limits.requestSeconds) ||
        !number(perAddress, 1, 100000, &limits.connectionsPerAddress) ||
        !number(rejoinSeconds, 0, 999, &rejoin) || !number(adminPort, 0, 65535, &admin) ||
        !number(healthMs, 10, 600000, &health) || !number(drainSeconds, 0, 3600, &drain) ||
        !number(pingSeconds, 0, 999, &ping) || !number(dbTimeout, 1, 3600, &dbSeconds) ||
        !number(leaseSeconds, 2, 600, &lease))
        return Fail(QStringLiteral("a number option is out of range"));
    // The checked ranges are positive, so these casts keep the value.
    limits.headerBytes = static_cast<std::size_t>(headerBytes);
    limits.bodyBytes = static_cast<std::size_t>(bodyBytes);
    // Empty unless --deal-seed is given; any text that is not a whole number stops the server.
    std::optional<std::uint64_t> seed;
    if (parser.isSet(dealSeed)) {
        bool ok = false;
        seed = parser.value(dealSeed).toULongLong(&ok);
        if (!ok) return Fail(QStringLiteral("--deal-seed needs a whole number"));
    }

    DatabaseSettings settings;
    settings.driver = parser.value(driver);
    settings.timeoutSeconds = dbSeconds;
    // Only QPSQL reads the --db-name, host, port, user and password options; an unset or
    // non-numeric --db-port becomes 0 through toInt.
    if (settings.driver == QLatin1String("QPSQL")) {
        settings.name = parser.value(dbName);
        settings.host = parser.value(dbHost);
        settings.port = parser.value(dbPort).toInt();
        settings.user = parser.value(dbUser);
        if (parser.isSet(dbPasswordFile)) {
            QByteArray secret;
            if (!ReadFile(parser.value(dbPasswordFile), &secret))
                return Fail(QStringLiteral("cannot read the password file"));
            // Trimmed so the file's trailing line break is not part of the password.
            settings.password = QString::fromUtf8(secret).trimmed();
        }
    } else if (settings.driver == QLatin1String("QSQLITE")) {
        // QSQLITE uses --db, default zorvan-club.sqlite; any other driver stops here before the
        // database object is made.
        settings.name = parser.value(db);
    } else {
        return Fail(QStringLiteral("unknown database driver %1").arg(settings.driver));
    }
    ClubDatabase database(settings);
    QString error;
    // Migrate must succeed before anything uses the database, the admin commands included.
    if (!database.Migrate(&error)) return Fail(QStringLiteral("database: %1").arg(error));

    ClubOptions options;
    if (parser.isSet(welcome)) options.welcome = parser.value(welcome);
    options.newsNumber = news;
    options.tableHost = parser.value(tableHost);
    if (options.tableHost.isEmpty()) {
        // Parsed here only to choose the advertised host; --bind is checked for real below.
        const QHostAddress bound(parser.value(bind));
        const bool any = bound == QHostAddress(QHostAddress::AnyIPv4) ||
                         bound == QHostAddress(QHostAddress::AnyIPv6) ||
                         bound == QHostAddress(QHostAddress::Any);
        options.tableHost = bound.isNull() || any ? QStringLiteral("127.0.0.1") : bound.toString();
        if (any && !parser.isSet(noTables))
            qWarning("--bind %s without --advertise: the tables are handed out at 127.0.0.1",
                     qPrintable(parser.value(bind)));
    }
    options.passwordIterations = rounds;
    options.mediaFolder = parser.value(mediaDir);
    // Seats are held for rejoining only when --rejoin-seconds is above 0.
    options.seatsHeld = rejoin > 0;
    // The /config.txt document is read once here, at start.
    if (parser.isSet(configFile) && !ReadFile(parser.value(configFile), &options.configText))
        return Fail(QStringLiteral("cannot read %1").arg(parser.value(configFile)));
    ClubService service(database, options);

    // The admin commands act on the database and return before any port is opened or signal
    // handler set. For example, --admin-credit NICK 50 needs exactly that one positional amount
    // and prints the new balance.
    if (parser.isSet(adminCredit)) {
        bool ok = false;
        // A missing positional amount gives an empty string, which toLongLong rejects.
        const qint64 amount = parser.positionalArguments().value(0).toLongLong(&ok);
        if (!ok || parser.positionalArguments().size() != 1)
            return Fail(QStringLiteral("--admin-credit NICK N needs a whole amount N"));
        // An empty result means AdminCredit failed and filled error; the server then exits with 1.
        const auto balance = service.AdminCredit(parser.value(adminCredit), amount, &error);
        if (!balance) return Fail(error);
        std::printf("%lld\n", static_cast<long long>(*balance));
        return 0;
    }

    if (parser.isSet(adminPassword)) {
        // Not an argument: the command line of a process is visible to every user.
        const QString password = QTextStream(stdin).readLine();
        // Only the first line of standard input is read; a refused password gives the service's
        // error and exit status 1.
        if (!service.AdminPassword(parser.value(adminPassword), password, &error))
            return Fail(error);
        return 0;
    }

    // --bind must be a literal address: a host name parses as null and stops the server.
    const QHostAddress address(parser.value(bind));
    if (address.isNull()) return Fail(QStringLiteral("--bind needs an IP address"));
    const QHostAddress adminAddress(parser.value(adminBind));
    if (adminAddress.isNull()) return Fail(QStringLiteral("--admin-bind needs an IP address"));
    ServerMetrics metrics;
    SetEvents(&metrics);
    // Locals are destroyed in reverse order, so this one, declared after metrics, runs while
    // metrics still exists.
    struct Unset {
        ~Unset() { SetEvents(nullptr); }
    } unset; // before the metrics go
    // The operator port opens before the web port. Listen gives the bound port, or 0 when it
    // cannot listen; with --admin-port 0 the printed value is the only way to learn the chosen
    // port.
    AdminHttp operatorPort(database, metrics, std::chrono::milliseconds(health));
    const quint16 adminBound = operatorPort.Listen(adminAddress, static_cast<quint16>(admin));
    if (adminBound == 0)
        return Fail(
            QStringLiteral("cannot listen on %1:%2").arg(adminAddress.toString()).arg(admin));
    ClubHttp http(service, limits);
    // Either TLS option turns HTTPS on; the certificate is given to http before it listens.
    const bool tls = parser.isSet(tlsCert) || parser.isSet(tlsKey);
    if (tls && !LoadTls(http, parser.value(tlsCert), parser.value(tlsKey), &error))
        return Fail(error);
    // The bound port, which differs from --http-port when that is 0; 0 means listening failed.
    const quint16 bound = http.Listen(address, static_cast<quint16>(port));
    if (bound == 0)
        return Fail(QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(port));
    TableClock clock;
    // The clock is kept in milliseconds: --move-seconds 30 gives moveMs 30000.
    clock.moveMs = move * 1000;
    clock.graceMs = grace * 1000;
    clock.rejoinMs = rejoin * 1000;
    clock.pingMs = ping * 1000;
    clock.leaseMs = lease * 1000;
    std::optional<TableServer> tables;
    // Without --no-tables the table ports are taken here; otherwise tables stays empty and the
    // printed tables port is 0.
    if (!parser.isSet(noTables)) {
        tables.emplace(database, clock, seed);
        // Start gets the bind address, the requested base and the host to hand out; false means
        // the table ports could not be taken.
        if (!tables->Start(address, base, options.tableHost))
            return Fail(QStringLiteral("cannot listen on the table ports after %1").arg(base));
        // Table k listens on base + k, so the ports run from Base() + 1.
        qInfo("tables advertised at %s, ports %d..%d", qPrintable(options.tableHost),
              tables->Base() + 1, tables->Base() + kTableCount);
        // Base() rather than --table-base-port, since with 0 the table server picks the ports.
        service.SetTableBase(tables->Base());
    } else {
        // With --no-tables the service hands out the --table-base-port as given.
        service.SetTableBase(base);
    }
    // Before the ports are told: whoever stops the server once it has told them gets a clean stop.
    // A renewed certificate that cannot be read leaves the one in use.
    OnSignals(app, [&] {
        QString reloadError;
        // Without TLS options SIGHUP does nothing.
        if (!tls) return;
        if (LoadTls(http, parser.value(tlsCert), parser.value(tlsKey), &reloadError))
            qInfo("the certificate and key were read again");
        else
            qWarning("%s; the certificate in use is kept", qPrintable(reloadError));
    });
    // Three lines with the bound ports, flushed at once because standard output is fully buffered
    // when it is not a terminal, so a reader of a pipe sees them now.
    std::printf("http %u\ntables %d\nadmin %u\n", static_cast<unsigned>(bound),
                tables ? tables->Base() : 0, static_cast<unsigned>(adminBound));
    std::fflush(stdout);
    // Returns once the signal notifier calls app.quit() for SIGTERM or SIGINT.
    const int code = app.exec();
    // The table server ends without a word to its seats: each running match stays open in the
    // step log, as after a crash, and the next start takes it up.
    qInfo("stopping: answering the requests in flight");
    // Requests already read get up to --drain-seconds to be answered; the exit code is the event
    // loop's.
    http.Stop(std::chrono::seconds(drain));
    return code;
}
