/*
 * Loads the application as a shared library and calls its entry point, as a runner process would.
 * A successful call returns 0 at once and the window appears later from the event loop, so that
 * test polls for it. The other tests need no window: they check the argument conversion and the
 * error text kept after a failed load.
 */
#include "runner/app_library.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>

namespace {

using testing_support::waitUntil;

// An engine without the host's plug-ins cannot set up its window: the boot ends in the
// fatal-start page, in a window of its own since the engine has no view.
TEST(AppEntryTest, ReturnsAtOnceAndShowsTheFatalPageWithoutPlugins)
{
    toolkit::engine::Engine engine;
    runner::AppLibrary library(QStringLiteral(VARNOSET_APP_LIBRARY));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();

    EXPECT_EQ(library.callEntry(engine,
                                {QStringLiteral("varnoset"), QStringLiteral("--profile"),
                                 QStringLiteral("tëst")}),
              0);

    const auto fatalPage = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible()
                && widget->objectName() == QLatin1String("FatalStartPage"))
                return widget;
        // The cast gives both returns the type QWidget *, which the lambda needs to deduce its
        // result.
        return static_cast<QWidget *>(nullptr);
    };
    EXPECT_TRUE(waitUntil([&] { return fatalPage() != nullptr; }));
    // A QPointer turns null when its widget is destroyed, so the last wait proves that closing the
    // page deletes it and does not merely hide it.
    QPointer<QWidget> window = fatalPage();
    ASSERT_TRUE(window);
    window->close();
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(AppLibraryTest, EntryArgumentsAreUtf8WithoutTheProgramName)
{
    const QStringList arguments{QStringLiteral("/usr/bin/varnoset"), QStringLiteral("--open"),
                                QStringLiteral("Tâche ✓")};
    // Written as bytes so that the check does not depend on the encoding of this source: â is c3
    // a2 and ✓ is e2 9c 93. fromHex skips the space between the groups.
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
    // The file is removed when this object goes out of scope, so it has to outlive the loop below.
    QTemporaryFile notALibraryFile(QDir::tempPath() + QStringLiteral("/varnoset_app_XXXXXX.so"));
    ASSERT_TRUE(notALibraryFile.open());
    notALibraryFile.write("not a shared library\n");
    notALibraryFile.close();
    const QString notALibrary = notALibraryFile.fileName();
    // A real library that loads without trouble, which leaves the missing entry point as the
    // reason to fail.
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
        // Calling the entry after a failed load is allowed and gives 1, the exit code of a
        // failure.
        EXPECT_EQ(library.callEntry(engine, {QStringLiteral("varnoset")}), 1);
    }
}

} // namespace
