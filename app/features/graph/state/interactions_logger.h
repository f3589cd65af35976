#pragma once
// Which links the user followed, told to the server in batches: POST "/graph/clicks/batch" with
// {"clicks": [{"link_id"}]}, at most 50 a batch, 5 s after the first click of a batch or at once
// at 50, again after 2, 4, 8 ... 60 s while the server cannot be reached, and dropped when it
// refuses them. At most 200 clicks wait. It shows nothing; it writes diagnostic records under
// "interactions". One logger per signed-in user (interactionsLoggerProvider).

#include "toolkit/async/lifetime.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <exception>
#include <memory>

namespace api {
class HttpClient;
}

namespace graph {

struct ClickEvent {
    QString linkId;
    friend bool operator==(const ClickEvent &, const ClickEvent &) = default;
};

// Whether a failed batch goes back into the queue: time-outs, connection errors, an error of
// no known kind, and replies 408, 429 and 500 or more; never a refusal, a cancel (an open
// circuit too), a bad certificate or anything that is no transport failure.
[[nodiscard]] bool isRetryableClickFailure(const std::exception_ptr &error);

class InteractionsLogger final {
public:
    static constexpr qsizetype kCapacity = 200;
    static constexpr qsizetype kBatchSize = 50;
    static constexpr std::chrono::seconds kFlushDelay{5};
    static constexpr std::chrono::seconds kBackoffBase{2};
    static constexpr std::chrono::seconds kBackoffCap{60};

    explicit InteractionsLogger(std::shared_ptr<api::HttpClient> client);
    ~InteractionsLogger();
    InteractionsLogger(const InteractionsLogger &) = delete;
    InteractionsLogger &operator=(const InteractionsLogger &) = delete;

    void logClick(const QString &linkId) { enqueue(ClickEvent{linkId}); }
    void enqueue(ClickEvent event);
    // Done when the queue has been worked off or a failure stopped it; calls while one runs wait
    // for that one.
    QCoro::Task<> flush();
    [[nodiscard]] std::chrono::milliseconds backoffDelay() const;
    // Stops for good: the pending timer is cancelled and the waiting clicks are dropped.
    void dispose();

    [[nodiscard]] qsizetype queuedCount() const { return qsizetype(m_queue.size()); }
    // The waiting clicks' link ids, oldest first.
    [[nodiscard]] QStringList queuedLinkIds() const;
    [[nodiscard]] int failures() const { return m_failures; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    struct Run;
    void scheduleFlush(std::chrono::milliseconds delay);
    QCoro::Task<> sendBatches();
    static QCoro::Task<> runFlush(InteractionsLogger *self, std::shared_ptr<Run> run,
                                  toolkit::async::Lifetime::Guard alive);

    std::shared_ptr<api::HttpClient> m_client;
    std::deque<ClickEvent> m_queue;
    toolkit::time::Timer m_timer;
    std::shared_ptr<Run> m_inFlight;
    int m_failures = 0;
    bool m_disposed = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace graph
