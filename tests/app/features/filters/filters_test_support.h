#pragma once
// The filters' widget tests: a signed-in window on the real server, with the application's look
// for the renders, and a way to let every motion end before a shot.

#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QTest>

namespace filters_test {

class FiltersOnServer : public tasks_test::TasksOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    // The entrances and chip motions run on the fake clock, the surfaces' own on real time.
    void settleMotion()
    {
        for (int i = 0; i < 40; ++i) {
            m_time.advance(std::chrono::milliseconds(25));
            QCoreApplication::processEvents();
        }
        QTest::qWait(450);
    }
};

} // namespace filters_test
