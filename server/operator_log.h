#pragma once
// The operator's log on standard error (journald keeps it under a service): one line per request
// and every warning, each line with its time, and a warning raised while a request is answered
// with that request's id, so the two can be found together. Request bodies never go to the log:
// they carry passwords and seat tokens.
#include <QString>

#include <string>
#include <string_view>

namespace zorvan::club {

// A fresh id: a per-process random part and a count, so ids of two runs do not meet.
std::string NewRequestId();

// While it lives, what the calling thread logs carries `id`.
class RequestScope {
  public:
    explicit RequestScope(const std::string& id);
    ~RequestScope();
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

  private:
    const std::string* previous_;
};

// Routes Qt's messages (the database's refusals, the tables' notes) to the operator's log.
void InstallOperatorLog();

void LogRequest(std::string_view id, const QString& caller, std::string_view family, int status,
                double seconds);

} // namespace zorvan::club
