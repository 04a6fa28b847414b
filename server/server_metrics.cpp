/*
 * Implements ServerEvents by counting each report in a prometheus-cpp registry. Families builds
 * every metric once, when ServerMetrics is constructed. Each report method then updates the
 * matching counter, histogram or gauge, and Text serializes all of them in the text format.
 * Unlabelled metrics get their single series at construction. Labelled ones get a series on the
 * first report of each label set, and later reports with the same labels reuse it.
 */
#include "server/server_metrics.h"

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <sstream>

namespace zorvan::club {

namespace {

// From a cached read to a full password derivation on a busy machine.
const prometheus::Histogram::BucketBoundaries kRequestSeconds = {
    0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
// Finer than the request buckets, down to a tenth of a millisecond, for single statements.
const prometheus::Histogram::BucketBoundaries kStatementSeconds = {
    0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 5};

std::string Label(std::string_view text) {
    // Copies the view into the std::string that label maps hold.
    return std::string(text);
}

} // namespace

// Members are built in declaration order, so the registry exists before each builder registers
// with it.
struct ServerMetrics::Families {
    std::shared_ptr<prometheus::Registry> registry = std::make_shared<prometheus::Registry>();
    prometheus::Family<prometheus::Counter>& requests =
        prometheus::BuildCounter()
            .Name("zorvan_http_requests_total")
            .Help("Requests answered, by family and status.")
            .Register(*registry);
    prometheus::Family<prometheus::Histogram>& latency =
        prometheus::BuildHistogram()
            .Name("zorvan_http_request_duration_seconds")
            .Help("Time from a request's header to its reply, by family.")
            .Register(*registry);
    // Registered without labels, so Statement observes this one histogram directly.
    prometheus::Histogram& statements = prometheus::BuildHistogram()
                                            .Name("zorvan_database_statement_duration_seconds")
                                            .Help("Time the database took for each statement.")
                                            .Register(*registry)
                                            .Add({}, kStatementSeconds);
    prometheus::Family<prometheus::Counter>& limited =
        prometheus::BuildCounter()
            .Name("zorvan_limit_refusals_total")
            .Help("Requests and connections refused by a limit, by limit.")
            .Register(*registry);
    prometheus::Counter& matches = prometheus::BuildCounter()
                                       .Name("zorvan_matches_recorded_total")
                                       .Help("Table matches recorded.")
                                       .Register(*registry)
                                       .Add({});
    prometheus::Counter& rejoins = prometheus::BuildCounter()
                                       .Name("zorvan_rejoins_total")
                                       .Help("Seats that came back to their running match.")
                                       .Register(*registry)
                                       .Add({});
    prometheus::Counter& takeovers =
        prometheus::BuildCounter()
            .Name("zorvan_table_takeovers_total")
            .Help("Tables taken up after the start: another server's, or this one's own again.")
            .Register(*registry)
            .Add({});
    prometheus::Gauge& liveTables = prometheus::BuildGauge()
                                        .Name("zorvan_tables_live")
                                        .Help("Tables with a running match.")
                                        .Register(*registry)
                                        .Add({});
    prometheus::Gauge& seated = prometheus::BuildGauge()
                                    .Name("zorvan_seats_connected")
                                    .Help("Table seats whose connection is there.")
                                    .Register(*registry)
                                    .Add({});
};

// Every metric is registered here, so Text lists the unlabelled ones at zero before any report.
ServerMetrics::ServerMetrics() : families_(std::make_unique<Families>()) {}

// Defined here, where Families is complete, since unique_ptr must see the full type to delete it.
ServerMetrics::~ServerMetrics() = default;

void ServerMetrics::Answered(std::string_view family, int status, double seconds) {
    // The status becomes its decimal text, so a 404 reply counts under status "404".
    families_->requests.Add({{"family", Label(family)}, {"status", std::to_string(status)}})
        .Increment();
    // Boundaries go with every call because Add creates a family's series on its first report.
    families_->latency.Add({{"family", Label(family)}}, kRequestSeconds).Observe(seconds);
}

void ServerMetrics::Statement(double seconds) {
    families_->statements.Observe(seconds);
}

void ServerMetrics::Limited(std::string_view limit) {
    families_->limited.Add({{"limit", Label(limit)}}).Increment();
}

void ServerMetrics::MatchRecorded() {
    families_->matches.Increment();
}

void ServerMetrics::Rejoined() {
    families_->rejoins.Increment();
}

void ServerMetrics::TookOver() {
    families_->takeovers.Increment();
}

void ServerMetrics::Tables(int live, int seated) {
    // Gauges are set, not added to: each report replaces the previous numbers.
    families_->liveTables.Set(live);
    families_->seated.Set(seated);
}

std::string ServerMetrics::Text() const {
    std::ostringstream out;
    // Collect snapshots every family; the serializer writes the snapshot as a scraper reads it.
    prometheus::TextSerializer().Serialize(out, families_->registry->Collect());
    return out.str();
}

} // namespace zorvan::club
