#include "runner/app_library.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QWidget>

namespace {

using testing_support::waitUntil;

QList<QWidget *> visibleWindowsTitled(const QString &title)
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == title)
            found.push_back(widget);
    return found;
}

TEST(AppEntryTest, OpensTheMainWindow)
{
    toolkit::engine::Engine engine;
    runner::AppLibrary library(QStringLiteral(VARNOSET_APP_LIBRARY));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    ASSERT_TRUE(visibleWindowsTitled(QStringLiteral("Varnoset")).isEmpty());

    EXPECT_EQ(library.callEntry(engine,
                                {QStringLiteral("varnoset"), QStringLiteral("--profile"),
                                 QStringLiteral("tëst")}),
              0);

    const QList<QWidget *> windows = visibleWindowsTitled(QStringLiteral("Varnoset"));
    ASSERT_EQ(windows.size(), 1);
    QPointer<QWidget> window = windows.front();
    EXPECT_EQ(window->size(), QSize(1280, 720));

    // Closing the window releases it.
    window->close();
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(AppLibraryTest, EntryArgumentsAreUtf8WithoutTheProgramName)
{
    const QStringList arguments{QStringLiteral("/usr/bin/varnoset"), QStringLiteral("--open"),
                                QStringLiteral("Tâche ✓")};
    const QByteArray utf8 = QByteArray::fromHex("54c3a2636865 20e29c93"); // "Tâche ✓"
    EXPECT_EQ(runner::AppLibrary::entryArguments(arguments), (QByteArrayList{"--open", utf8}));
    EXPECT_TRUE(runner::AppLibrary::entryArguments({QStringLiteral("varnoset")}).isEmpty());
    EXPECT_TRUE(runner::AppLibrary::entryArguments({}).isEmpty());
}

TEST(AppLibraryTest, FailuresSayWhatWentWrong)
{
    struct Case {
        const char *name;
        QString path;
        QString expected;
    };
    const QString missing = QStringLiteral("/nonexistent/data/libvarnoset_app.so");
    const QString notALibrary = QStringLiteral(__FILE__);
    const QString withoutEntry =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    const Case cases[] = {
        {"missing file", missing, QStringLiteral("not found at ") + missing},
        {"not a library", notALibrary, QStringLiteral("cannot load the application library ")},
        {"no entry point", withoutEntry, QStringLiteral("has no entry point varnoset_app_main")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runner::AppLibrary library(c.path);
        EXPECT_FALSE(library.load());
        EXPECT_TRUE(library.errorString().contains(c.expected))
            << library.errorString().toStdString();
        toolkit::engine::Engine engine;
        EXPECT_EQ(library.callEntry(engine, {QStringLiteral("varnoset")}), 1);
    }
}

} // namespace
