#include "tests/support/test_program.h"

#include "toolkit/log/log.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace testing_support {

int runTestProgram(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt warns on every start without one (headless machines, CI).
        const QByteArray dir = QDir::tempPath().toUtf8() + "/varnoset-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(dir));
        QFile::setPermissions(QString::fromUtf8(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QStringLiteral("VarnosetTests"));
    QApplication app(argc, argv);
    toolkit::log::setLogFile(QString());
    if (qEnvironmentVariableIsEmpty("VARNOSET_TEST_LOG"))
        toolkit::log::setEchoToStderr(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // One ctest entry runs a whole suite: when all its cases skipped, ctest reports it skipped
    // (SKIP_RETURN_CODE, cmake/VarnosetSuiteTests.cmake).
    const ::testing::UnitTest &run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return 77;
    return result;
}

} // namespace testing_support
