/*
 * Writes the operator's log as single lines to standard error. Qt messages pass through Handle
 * once InstallOperatorLog has run, and LogRequest adds one line per answered request. A
 * RequestScope points a thread-local at the id of the request its thread is answering, so a
 * message logged meanwhile carries "id=..."; scopes nest by restoring the previous pointer. One
 * mutex keeps each write whole across threads.
 */
#include "server/operator_log.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace zorvan::club {

namespace {

// Borrowed, not owned: the string handed to RequestScope must outlive the scope.
thread_local const std::string* currentRequest = nullptr;
std::mutex writeMutex;

QByteArray Now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
}

// One write per line, so that lines of two threads never interleave.
void WriteLine(const QByteArray& line) {
    std::lock_guard lock(writeMutex);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

const char* Level(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "info";
}

void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QByteArray line = Now() + ' ' + Level(type);
    if (currentRequest) line += " id=" + QByteArray::fromStdString(*currentRequest);
    line += ' ' + message.toUtf8() + '\n';
    WriteLine(line);
    // WriteLine has already flushed, so the fatal message is out before the process ends.
    if (type == QtFatalMsg) std::abort();
}

} // namespace

std::string NewRequestId() {
    static const quint32 run = QRandomGenerator::system()->generate();
    static std::atomic<quint32> count{0};
    // Sixteen hex digits in all, for example "000000ff00000001" for a run part of 255 and the
    // first call.
    return QStringLiteral("%1%2")
        .arg(run, 8, 16, QLatin1Char('0'))
        .arg(++count, 8, 16, QLatin1Char('0'))
        .toStdString();
}

RequestScope::RequestScope(const std::string& id) : previous_(currentRequest) {
    currentRequest = &id;
}

RequestScope::~RequestScope() {
    currentRequest = previous_;
}

void InstallOperatorLog() {
    qInstallMessageHandler(Handle);
}

void LogRequest(std::string_view id, const QString& caller, std::string_view family, int status,
                double seconds) {
    WriteLine(Now() + " request id=" + QByteArray(id.data(), qsizetype(id.size())) + " from=" +
              caller.toLatin1() + " family=" + QByteArray(family.data(), qsizetype(family.size())) +
              " status=" + QByteArray::number(status) +
              " ms=" + QByteArray::number(seconds * 1000.0, 'f', 3) + '\n');
}

} // namespace zorvan::club
