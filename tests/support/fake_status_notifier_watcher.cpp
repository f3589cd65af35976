/*
 * Exports the watcher object before taking its name, so an item that reacts to the name can
 * register at once. Release gives up the name alone: the object stays exported and earlier
 * registrations stay listed until the test clears them.
 */
#include "tests/support/fake_status_notifier_watcher.h"

namespace testing_support {

namespace {
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
}

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots);
    claim();
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    release();
}

bool FakeStatusNotifierWatcher::claim()
{
    return m_bus.registerService(QString::fromLatin1(kWatcherName));
}

void FakeStatusNotifierWatcher::release()
{
    m_bus.unregisterService(QString::fromLatin1(kWatcherName));
}

} // namespace testing_support
