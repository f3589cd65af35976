#pragma once
// One lane per record (a task, a note) for the writes that carry its version: a write waits for
// the one before it on the same record to end, so it reads the version that write's reply
// brought and two quick edits both land instead of the second meeting a conflict.

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <coroutine>
#include <deque>
#include <memory>

namespace edits {

class WriteLanes final {
    struct Lane {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    // Held while a write runs; letting it go starts the next write of the record.
    class Turn final {
    public:
        Turn() = default;
        Turn(std::shared_ptr<WriteLanes::Lane> lane, std::weak_ptr<QHash<QString, std::shared_ptr<Lane>>> lanes,
             QString id);
        Turn(Turn &&other) noexcept;
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn();

    private:
        void release();
        std::shared_ptr<Lane> m_lane;
        std::weak_ptr<QHash<QString, std::shared_ptr<Lane>>> m_lanes;
        QString m_id;
    };

    // Completes when it is this write's turn on the record.
    QCoro::Task<Turn> enter(QString id);
    // Writes running or waiting on the record.
    [[nodiscard]] bool isBusy(const QString &id) const;

private:
    std::shared_ptr<QHash<QString, std::shared_ptr<Lane>>> m_lanes =
        std::make_shared<QHash<QString, std::shared_ptr<Lane>>>();
};

} // namespace edits
