#pragma once
// A StatusNotifierWatcher on a test bus: it records every item that registers, and can give its
// name up and take it again, as a panel that restarts.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace testing_support {

class FakeStatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    explicit FakeStatusNotifierWatcher(QDBusConnection bus);
    ~FakeStatusNotifierWatcher() override;
    bool claim();
    void release();
    QStringList registered;

public slots:
    void RegisterStatusNotifierItem(const QString &service) { registered << service; }

private:
    QDBusConnection m_bus;
};

} // namespace testing_support
