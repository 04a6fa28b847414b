// zorvan-club-server: the club's web services and table ports on one database.
#include "server/club_database.h"
#include "server/club_http.h"
#include "server/club_service.h"
#include "server/table_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTextStream>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zorvan::club;

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "zorvan-club-server: %s\n", qPrintable(message));
    return 1;
}

// SIGTERM and SIGINT end the event loop, so that the database is closed cleanly; the handler only
// writes a byte, which the loop reads.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

void QuitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
}

bool ReadFile(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    *bytes = file.readAll();
    return true;
}

// Every client holds descriptors: take all the system grants rather than the login default.
void RaiseDescriptorLimit() {
    rlimit limit{};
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

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The club server of Zorvan-Duo: accounts, lists and tables."));
    parser.addHelpOption();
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
    const QCommandLineOption bind({QStringLiteral("bind")}, QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption httpPort({QStringLiteral("http-port")},
                                      QStringLiteral("HTTP port; 0 = any free port."),
                                      QStringLiteral("N"), QStringLiteral("8060"));
    const QCommandLineOption tableHost(
        {QStringLiteral("table-host")},
        QStringLiteral("Table address the table service advertises."), QStringLiteral("HOST"),
        QStringLiteral("127.0.0.1"));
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
    parser.addOptions({db,           driver,         dbName,     dbHost,       dbPort,
                       dbUser,       dbPasswordFile, bind,       httpPort,     tableHost,
                       tableBase,    welcome,        newsNumber, configFile,   moveSeconds,
                       graceSeconds, tlsCert,        tlsKey,     adminCredit,  adminPassword,
                       iterations,   mediaDir,       dealSeed,   headerLimit,  bodyLimit,
                       idleSeconds,  requestSeconds, perAddress, rejoinSeconds});
    parser.addPositionalArgument(QStringLiteral("amount"),
                                 QStringLiteral("With --admin-credit: the Vels to add."));
    parser.process(app);

    auto number = [&parser](const QCommandLineOption& option, int low, int high, int* value) {
        bool ok = false;
        *value = parser.value(option).toInt(&ok);
        return ok && *value >= low && *value <= high;
    };
    int port = 0, base = 0, news = 0, move = 0, grace = 0, rounds = 0, rejoin = 0, headerBytes = 0,
        bodyBytes = 0;
    HttpLimits limits;
    if (!number(httpPort, 0, 65535, &port) || !number(tableBase, 0, 65525, &base) ||
        !number(newsNumber, 0, 99999, &news) || !number(moveSeconds, 1, 3600, &move) ||
        !number(graceSeconds, 0, 3600, &grace) || !number(iterations, 1000, 10000000, &rounds) ||
        !number(headerLimit, 1024, 1 << 20, &headerBytes) ||
        !number(bodyLimit, 1024, 64 << 20, &bodyBytes) ||
        !number(idleSeconds, 1, 3600, &limits.idleSeconds) ||
        !number(requestSeconds, 1, 3600, &limits.requestSeconds) ||
        !number(perAddress, 1, 100000, &limits.connectionsPerAddress) ||
        !number(rejoinSeconds, 0, 999, &rejoin))
        return Fail(QStringLiteral("a number option is out of range"));
    limits.headerBytes = static_cast<std::size_t>(headerBytes);
    limits.bodyBytes = static_cast<std::size_t>(bodyBytes);
    std::optional<std::uint64_t> seed;
    if (parser.isSet(dealSeed)) {
        bool ok = false;
        seed = parser.value(dealSeed).toULongLong(&ok);
        if (!ok) return Fail(QStringLiteral("--deal-seed needs a whole number"));
    }

    DatabaseSettings settings;
    settings.driver = parser.value(driver);
    if (settings.driver == QLatin1String("QPSQL")) {
        settings.name = parser.value(dbName);
        settings.host = parser.value(dbHost);
        settings.port = parser.value(dbPort).toInt();
        settings.user = parser.value(dbUser);
        if (parser.isSet(dbPasswordFile)) {
            QByteArray secret;
            if (!ReadFile(parser.value(dbPasswordFile), &secret))
                return Fail(QStringLiteral("cannot read the password file"));
            settings.password = QString::fromUtf8(secret).trimmed();
        }
    } else if (settings.driver == QLatin1String("QSQLITE")) {
        settings.name = parser.value(db);
    } else {
        return Fail(QStringLiteral("unknown database driver %1").arg(settings.driver));
    }
    ClubDatabase database(settings);
    QString error;
    if (!database.Migrate(&error)) return Fail(QStringLiteral("database: %1").arg(error));

    ClubOptions options;
    if (parser.isSet(welcome)) options.welcome = parser.value(welcome);
    options.newsNumber = news;
    options.tableHost = parser.value(tableHost);
    options.passwordIterations = rounds;
    options.mediaFolder = parser.value(mediaDir);
    options.seatsHeld = rejoin > 0;
    if (parser.isSet(configFile) && !ReadFile(parser.value(configFile), &options.configText))
        return Fail(QStringLiteral("cannot read %1").arg(parser.value(configFile)));
    ClubService service(database, options);

    if (parser.isSet(adminCredit)) {
        bool ok = false;
        const qint64 amount = parser.positionalArguments().value(0).toLongLong(&ok);
        if (!ok || parser.positionalArguments().size() != 1)
            return Fail(QStringLiteral("--admin-credit NICK N needs a whole amount N"));
        const auto balance = service.AdminCredit(parser.value(adminCredit), amount, &error);
        if (!balance) return Fail(error);
        std::printf("%lld\n", static_cast<long long>(*balance));
        return 0;
    }

    if (parser.isSet(adminPassword)) {
        // Not an argument: the command line of a process is visible to every user.
        const QString password = QTextStream(stdin).readLine();
        if (!service.AdminPassword(parser.value(adminPassword), password, &error))
            return Fail(error);
        return 0;
    }

    const QHostAddress address(parser.value(bind));
    if (address.isNull()) return Fail(QStringLiteral("--bind needs an IP address"));
    ClubHttp http(service, limits);
    if (parser.isSet(tlsCert) || parser.isSet(tlsKey)) {
        QByteArray certificate, key;
        if (!ReadFile(parser.value(tlsCert), &certificate) || !ReadFile(parser.value(tlsKey), &key))
            return Fail(QStringLiteral("--tls-cert and --tls-key need readable PEM files"));
        const QSslCertificate chain(certificate);
        QSslKey privateKey(key, QSsl::Rsa);
        if (privateKey.isNull()) privateKey = QSslKey(key, QSsl::Ec);
        if (chain.isNull() || privateKey.isNull())
            return Fail(QStringLiteral(
                "--tls-cert and --tls-key need a PEM certificate and its RSA or EC key"));
        if (!http.UseTls(certificate, key, &error))
            return Fail(QStringLiteral("--tls-cert and --tls-key: %1").arg(error));
    }
    const quint16 bound = http.Listen(address, static_cast<quint16>(port));
    if (bound == 0)
        return Fail(QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(port));
    TableClock clock;
    clock.moveMs = move * 1000;
    clock.graceMs = grace * 1000;
    clock.rejoinMs = rejoin * 1000;
    TableServer tables(database, clock, seed);
    if (!tables.Start(address, base))
        return Fail(QStringLiteral("cannot listen on the table ports after %1").arg(base));
    service.SetTableBase(tables.Base());
    std::printf("http %u\ntables %d\n", static_cast<unsigned>(bound), tables.Base());
    std::fflush(stdout);
    QuitOnSignals(app);
    return app.exec();
}
