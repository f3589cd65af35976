#pragma once
// One running instance per user. The first start holds a lock file in the user's runtime
// folder and, once its window exists, listens on a local socket beside it; a later start finds
// that socket, hands over its arguments (the launch link among them) and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace runner {

inline constexpr char kSingleInstanceName[] = "VarnosetSingleInstanceMutex";

class SingleInstance final {
public:
    enum class Role { First, Second };
    using HandOffHandler = std::function<void(const QStringList &arguments)>;

    // `folder` empty: the user's runtime folder.
    explicit SingleInstance(QString folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock. When it cannot be taken for any reason other than another live holder,
    // this start runs as the first (two may then run side by side).
    [[nodiscard]] Role acquire();

    // First instance: accepts hand-offs from later starts. False when the socket cannot be
    // opened; the program then runs on without receiving them.
    bool listen(HandOffHandler handler);

    // Second instance: up to `attempts` tries, `interval` apart, to reach the running one and
    // hand it `arguments`. True when it took them.
    [[nodiscard]] bool handOver(const QStringList &arguments, int attempts = 100,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(50));

    [[nodiscard]] QString socketPath() const;
    [[nodiscard]] QString lockPath() const;

private:
    void accept();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    HandOffHandler m_handler;
};

} // namespace runner
