/*
 * Checks the two ways a logged line leaves the logger: to registered sinks, including the scoped
 * Capture, and to a log file chosen with setLogFile. Sinks and the file are shared by the whole
 * process, so each test has to undo what it registers or sets. The file tests read the log back
 * from disk and compare whole lines. Two tests log from other threads, to check that captures can
 * come and go meanwhile and that lines in the file are not mixed.
 */
#include "toolkit/log/log.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

namespace logging = toolkit::log;

TEST(LogTest, LineReachesSinksUntilRemoved)
{
    QStringList seen;
    // The sink refers to a local list, so it has to be removed by its id before that list goes out
    // of scope.
    const int id = logging::addSink([&seen](const QString &line) { seen.push_back(line); });
    appLog(QStringLiteral("[Test] while added"));
    logging::removeSink(id);
    appLog(QStringLiteral("[Test] after removal"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("[Test] while added")});
}

TEST(LogTest, SinkMayLogWithoutDeadlock)
{
    logging::Capture capture;
    // Comparing with the exact text ends the recursion: the line logged from inside reaches this
    // sink again but does not match, so nothing more is logged.
    const int id = logging::addSink([](const QString &line) {
        if (line == QLatin1String("[Test] outer"))
            appLog(QStringLiteral("[Test] from a sink"));
    });
    appLog(QStringLiteral("[Test] outer"));
    logging::removeSink(id);
    EXPECT_TRUE(capture.contains(QStringLiteral("[Test] from a sink")));
}

TEST(LogTest, CaptureCollectsOnlyWhileItLives)
{
    logging::Capture outer;
    {
        logging::Capture inner;
        appLog(QStringLiteral("[Test] one"));
        EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("[Test] one")});
    }
    appLog(QStringLiteral("[Test] two"));
    // Created after "two" was logged, so it must hold only "three"; a capture does not receive
    // earlier lines.
    logging::Capture later;
    appLog(QStringLiteral("[Test] three"));
    EXPECT_EQ(later.lines(), QStringList{QStringLiteral("[Test] three")});
    EXPECT_EQ(outer.lines(), (QStringList{QStringLiteral("[Test] one"), QStringLiteral("[Test] two"),
                                          QStringLiteral("[Test] three")}));
}

// A line logged on another thread may reach a capture's sink while that capture is being
// destroyed; that must neither crash nor leave the sink behind.
TEST(LogTest, CapturesComeAndGoWhileAnotherThreadLogs)
{
    std::atomic<bool> stop = false;
    std::thread writer([&stop] {
        while (!stop)
            appLog(QStringLiteral("[Test] busy"));
    });
    // A capture may collect no line or several before it is read, so only the content is checked,
    // not the count.
    for (int i = 0; i < 500; ++i) {
        logging::Capture capture;
        for (const QString &line : capture.lines())
            ASSERT_EQ(line, QStringLiteral("[Test] busy"));
    }
    // The writer reads stop by reference, so it has to be joined before stop goes out of scope.
    stop = true;
    writer.join();
}

class LogFileTest : public ::testing::Test {
protected:
    // Turns file logging off after each test, while the temporary folder still exists; the folder
    // is removed only when the fixture is destroyed.
    void TearDown() override { logging::setLogFile(QString()); }

    // Returns an empty list when the file cannot be opened, so callers check the size before they
    // index.
    static QStringList fileLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Each line ends in a newline, so splitting "a\nb\n" gives "a", "b" and an empty piece,
        // which is dropped. Only one is dropped, so a stray blank line would still show.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir m_dir;
};

TEST_F(LogFileTest, AppendsOneStampedLinePerCallWithUtf8Intact)
{
    // None of these folders exist yet, so the logger has to create them.
    const QString path = m_dir.path() + QStringLiteral("/not/yet/there/test.log");
    logging::setLogFile(path);
    EXPECT_EQ(logging::logFile(), path);
    const QStringList messages = {QStringLiteral("[Test] first"),
                                  QStringLiteral("[Test] Grüße, 日本語, 🙂"),
                                  QStringLiteral("Name: last")};
    for (const QString &message : messages)
        appLog(message);

    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), messages.size()) << lines.join('\n').toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The stamp is everything up to the first space, so its format must not contain one; the
        // message starts just after that space.
        const QString stamp = lines[i].section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(QDateTime::fromString(stamp, Qt::ISODateWithMs).isValid()) << lines[i].toStdString();
        EXPECT_EQ(lines[i].mid(stamp.size() + 1), messages[i]);
    }

    // A new session appends rather than truncating.
    logging::setLogFile(QString());
    logging::setLogFile(path);
    appLog(QStringLiteral("[Test] next session"));
    const QStringList after = fileLines(path);
    // Three lines from the first session plus one; a truncated file would hold only one.
    ASSERT_EQ(after.size(), messages.size() + 1);
    EXPECT_TRUE(after.last().endsWith(QStringLiteral(" [Test] next session")));
}

TEST_F(LogFileTest, LaterLinesGoToTheNewFileOnly)
{
    const QString first = m_dir.path() + QStringLiteral("/first.log");
    const QString second = m_dir.path() + QStringLiteral("/second.log");
    logging::setLogFile(first);
    appLog(QStringLiteral("[Test] to first"));
    logging::setLogFile(second);
    appLog(QStringLiteral("[Test] to second"));
    logging::setLogFile(QString());
    appLog(QStringLiteral("[Test] to no file"));

    const QStringList firstLines = fileLines(first);
    const QStringList secondLines = fileLines(second);
    ASSERT_EQ(firstLines.size(), 1);
    ASSERT_EQ(secondLines.size(), 1);
    EXPECT_TRUE(firstLines[0].endsWith(QStringLiteral(" [Test] to first")));
    EXPECT_TRUE(secondLines[0].endsWith(QStringLiteral(" [Test] to second")));
}

TEST_F(LogFileTest, LinesFromManyThreadsStayWhole)
{
    const QString path = m_dir.path() + QStringLiteral("/threads.log");
    logging::setLogFile(path);
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    // Long lines make it more likely that a write split between threads shows up.
    const QString padding(200, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &padding] {
            // The thread takes t by value because the loop goes on changing it; padding is shared
            // by reference and outlives the joined threads.
            for (int i = 0; i < kLinesEach; ++i)
                appLog(QStringLiteral("[Test] t%1 n%2 %3").arg(t).arg(i).arg(padding));
        });
    for (std::thread &thread : threads)
        thread.join();

    const QStringList lines = fileLines(path);
    // 4 threads with 200 lines each give 800 lines; fewer would mean that lines were lost or
    // joined together.
    ASSERT_EQ(lines.size(), kThreads * kLinesEach);
    // Anchored at both ends, so a line that is cut short, or has part of another in it, does not
    // match.
    const QRegularExpression whole(QStringLiteral("^\\S+ \\[Test\\] t\\d n\\d+ x{200}$"));
    for (const QString &line : lines)
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

} // namespace
