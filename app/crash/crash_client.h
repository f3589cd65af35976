#pragma once
// Our crash-report client: runs the hooks on every item, keeps the newest breadcrumbs, writes
// each item that passes as a file and, with a DSN, posts it to the service.

#include "app/crash/crash_items.h"
#include "app/crash/report_sender.h"
#include "app/crash/report_store.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace crash {

using EventHook = std::function<std::optional<CrashEvent>(CrashEvent, const CrashHint &)>;
using TransactionHook =
    std::function<std::optional<CrashTransaction>(CrashTransaction, const CrashHint &)>;
using BreadcrumbHook =
    std::function<std::optional<Breadcrumb>(std::optional<Breadcrumb>, const CrashHint &)>;
using SpanHook = std::function<std::optional<StreamedSpan>(StreamedSpan, const CrashHint &)>;

struct CrashOptions {
    QString dsn;         // empty: nothing is posted
    QString environment;
    double transactionSampleRate = 1.0;
    EventHook beforeSend;
    TransactionHook beforeSendTransaction;
    BreadcrumbHook beforeBreadcrumb;
    SpanHook beforeSendSpan;
    QString reportFolder;            // empty: defaultReportFolder()
    std::function<double()> random;  // in [0, 1); empty: the global generator
    int maxBreadcrumbs = 100;
    int maxReports = 50;
};

// "crash_reports" in the application's data folder.
[[nodiscard]] QString defaultReportFolder();

// The type name and text of a thrown object.
[[nodiscard]] QString exceptionTypeName(const std::exception_ptr &error);

class CrashClient final {
public:
    explicit CrashClient(CrashOptions options);
    CrashClient(const CrashClient &) = delete;
    CrashClient &operator=(const CrashClient &) = delete;

    // Fills in what the event leaves empty (id, time, environment and, when asked, the
    // breadcrumbs so far), then runs the event hook.
    void captureEvent(CrashEvent event, const CrashHint &hint, bool withBreadcrumbs = true);
    // `stack` stands in when the error kept none of its own.
    void captureException(const std::exception_ptr &error, const QString &mechanism,
                          const QString &stack);
    void captureError(const QString &error, const QString &stack, const QString &mechanism);
    // Sampled first, then the transaction hook.
    void captureTransaction(CrashTransaction transaction, const CrashHint &hint);
    void captureSpan(StreamedSpan span, const CrashHint &hint);
    // Through the breadcrumb hook into the newest maxBreadcrumbs.
    void addBreadcrumb(Breadcrumb breadcrumb, const CrashHint &hint);

    [[nodiscard]] std::vector<Breadcrumb> breadcrumbs() const;
    // Items a hook dropped, or failed on and so dropped.
    [[nodiscard]] int discardedByHooks() const { return m_discarded.load(); }
    [[nodiscard]] int sampledOut() const { return m_sampledOut.load(); }
    [[nodiscard]] const CrashOptions &options() const { return m_options; }
    [[nodiscard]] const ReportStore &store() const { return m_store; }
    [[nodiscard]] bool sends() const { return m_sender.enabled(); }

private:
    template<typename Hook, typename Item>
    auto applyHook(const Hook &hook, Item item, const CrashHint &hint)
        -> decltype(hook(std::move(item), hint));
    void deliver(const Json &item, const QString &kind);

    CrashOptions m_options;
    ReportStore m_store;
    ReportSender m_sender;
    mutable QMutex m_mutex;
    std::deque<Breadcrumb> m_breadcrumbs;
    std::atomic<int> m_discarded{0};
    std::atomic<int> m_sampledOut{0};
};

} // namespace crash
