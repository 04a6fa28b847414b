/*
 * Holds the process's receiver in an atomic pointer, falling back to a do-nothing receiver when
 * none, or null, is set.
 */
#include "server/server_events.h"

#include <atomic>

namespace zorvan::club {

namespace {
ServerEvents dropped;
std::atomic<ServerEvents*> current{&dropped};
} // namespace

ServerEvents& Events() {
    return *current.load(std::memory_order_acquire);
}

void SetEvents(ServerEvents* events) {
    current.store(events ? events : &dropped, std::memory_order_release);
}

} // namespace zorvan::club
