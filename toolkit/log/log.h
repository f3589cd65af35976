#pragma once
// The one global log function. A line begins with its component's tag ("[BOOT] ", "[Sync] ")
// or with "Name: "; it goes to standard error and to the log file in the application's data folder.

#include <QString>

#include <QStringList>

#include <functional>
#include <memory>

namespace toolkit::log {

void write(const QString &line);

// Warnings and worse among the diagnostic records.
inline constexpr int kWarningLevel = 900;

// A developer's diagnostic record under a name ("graph", "interactions") as one line:
// "[name] text", then the level when it has one, the error and its stack (frames joined by
// " | ") where given.
void record(const QString &name, int level, const QString &text, const QString &error = {},
            const QString &stack = {});

// The file lines are appended to; by default "logs/varnoset.log" in the application's data
// folder, opened at the first line. An empty path writes no file.
void setLogFile(const QString &path);
[[nodiscard]] QString logFile();
void setEchoToStderr(bool echo);

// Extra receivers of every line (tests read what was logged through this).
using Sink = std::function<void(const QString &line)>;
[[nodiscard]] int addSink(Sink sink);
void removeSink(int id);

// Holds a sink for its own lifetime and keeps the lines it saw.
class Capture final {
public:
    Capture();
    ~Capture();
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] bool contains(const QString &fragment) const;

private:
    int m_id;
    struct Lines;
    std::shared_ptr<Lines> m_lines;
};

} // namespace toolkit::log

inline void appLog(const QString &line)
{
    toolkit::log::write(line);
}
