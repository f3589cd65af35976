#pragma once
// A signed-in window against a real varnoset-server (test routes on), a shown host window for
// the composer's surface, and the helpers the capture bar's tests share.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/quick_add/ui/capture_bar.h"
#include "tests/app/features/tags/tags_test_support.h"
#include "toolkit/router/motion.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace quick_add_ui_test {

using quick_add_ui::CaptureBar;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

class QuickAddOnServer : public tags_test::TagsOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }

    void SetUp() override
    {
        TagsOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 700);
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new QWidget(m_host.get());
        layout->addWidget(m_page);
        m_host->show();
        settle();
    }
    void TearDown() override
    {
        m_host.reset();
        TagsOnServer::TearDown();
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i)
            testing_support::processEvents();
    }

    // Opens the capture bar in its surface over the page.
    CaptureBar *open(add_buttons::ComposerPreset preset = {})
    {
        m_surface = CaptureBar::open(m_page, window(), preset);
        settle();
        return bar();
    }
    [[nodiscard]] CaptureBar *bar() const { return m_host->findChild<CaptureBar *>(); }
    void type(const QString &keys) { QTest::keyClicks(bar()->titleField(), keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(bar()->titleField(), key, modifiers);
        settle();
    }
    [[nodiscard]] QString submitLabel() const { return bar()->composer()->submitButton()->text(); }

    // Arms a refusal of the server: after `skip` requests whose path begins with `path`, the next
    // one answers `status` without being applied (a 400: the client does not try again).
    void refuse(const char *method, const QString &path, int skip, int status = 400)
    {
        send("POST", "/_test/refuse",
             Json{{"method", method}, {"path", text(path)}, {"skip", skip}, {"status", status}});
    }
    // The server's tasks with this title.
    QList<Json> serverTasksTitled(const QString &title)
    {
        QList<Json> found;
        const Json reply = send("GET", "/tasks");
        const Json list = reply.is_array() ? reply : reply.value("tasks", Json::array());
        for (const Json &task : list)
            if (task.value("title", std::string()) == text(title))
                found.append(task);
        return found;
    }

    toolkit::motion::ReducedMotionScope m_noMotion{true};
    std::unique_ptr<QWidget> m_host;
    QWidget *m_page = nullptr;
    QPointer<overlay::Surface> m_surface;
};

} // namespace quick_add_ui_test
