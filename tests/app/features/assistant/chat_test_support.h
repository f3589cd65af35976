#pragma once
// A signed-in window against a real server for the assistant's chat: sessions made past the
// client, the next reply scripted frame by frame, the server's request log, and the events of a
// stream read to its end.

#include "app/features/assistant/assistant_module.h"
#include "app/features/assistant/state/chat_repository.h"
#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/chat_units.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QByteArray>

namespace chat_test {

using namespace tasks_test;
using assistant::ChatStreamEvent;
using assistant::ChatStreamState;
namespace ts = toolkit::state;

inline ChatStreamEvent delta(const char *text)
{
    return ChatStreamEvent{ChatStreamEvent::ContentDelta{QString::fromUtf8(text)}};
}

inline QByteArray deltaFrame(const char *text)
{
    return QByteArray("data: ") + toolkit::json::dumpBytes(Json{{"type", "content_delta"}, {"content", text}}) + "\n\n";
}

inline QByteArray frame(const Json &event)
{
    return QByteArray("data: ") + toolkit::json::dumpBytes(event) + "\n\n";
}

class ChatOnServer : public TasksOnServer {
protected:
    static void SetUpTestSuite() { assistant::registerModule(); }

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}, {"VARNOSET_SERVER_VERBOSE", "1"}};
        return options;
    }

    std::shared_ptr<assistant::ChatRepository> chat() { return window().read(assistant::chatRepositoryProvider); }
    assistant::ChatStreamNotifier &stream() { return window().notifier(assistant::chatStreamProvider); }
    const ChatStreamState &streamState() { return stream().state(); }

    QString newSession()
    {
        return QString::fromStdString(send("POST", "/chat/sessions", Json{{"title", nullptr}})["session"]["id"]
                                          .get<std::string>());
    }
    // The caller's next reply writes these frames, `delayMs` apart, then stays open that long.
    void script(const QList<QByteArray> &frames, int delayMs = 30, int hangSeconds = 0)
    {
        Json encoded = Json::array();
        for (const QByteArray &bytes : frames)
            encoded.push_back(bytes.toBase64().toStdString());
        (void)send("POST", "/_test/chat/script",
                   Json{{"frames", encoded}, {"delay_ms", delayMs}, {"hang_seconds", hangSeconds}});
    }
    // The server answers the next request of that method and path with `status` and `reply`.
    void refuse(const char *method, const QString &path, int status, Json reply)
    {
        (void)send("POST", "/_test/refuse",
                   Json{{"method", method}, {"path", text(path)}, {"status", status}, {"reply", std::move(reply)}});
    }
    // How many requests of that line the server has answered ("GET /tasks").
    int served(const QString &line)
    {
        return int(server().stderrText().count(line + QStringLiteral(" -> ")));
    }
    Json serverMessages(const QString &session)
    {
        return send("GET", "/chat/sessions/" + session + "/messages")["messages"];
    }

    // Every event of the stream, in batches as they came.
    static QList<QList<ChatStreamEvent>> batchesOf(std::shared_ptr<assistant::ChatEventStream> events)
    {
        QList<QList<ChatStreamEvent>> batches;
        while (true) {
            std::optional<QList<ChatStreamEvent>> next = runTask(events->next());
            if (!next)
                return batches;
            batches.push_back(std::move(*next));
        }
    }
    static QList<ChatStreamEvent> eventsOf(std::shared_ptr<assistant::ChatEventStream> stream)
    {
        QList<ChatStreamEvent> all;
        for (const QList<ChatStreamEvent> &batch : batchesOf(std::move(stream)))
            all += batch;
        return all;
    }
    static std::string describe(const QList<ChatStreamEvent> &events)
    {
        std::string out;
        for (const ChatStreamEvent &event : events)
            out += models::toString(event).toStdString() + "; ";
        return out;
    }
};

} // namespace chat_test
