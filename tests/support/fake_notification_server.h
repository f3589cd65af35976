#pragma once
// A notification server on a test bus: it records what Notify and CloseNotification were given,
// answers the capabilities it is told, and lets the test press an action or close a notification.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace testing_support {

class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notified {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
        uint id = 0;
    };

    explicit FakeNotificationServer(QDBusConnection bus, QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")});
    ~FakeNotificationServer() override;
    // Takes the well-known name (again); false when the bus refused.
    bool claim();
    // Gives the name up, as a server that quits.
    void release();

    void setCapabilities(QStringList capabilities) { m_capabilities = std::move(capabilities); }
    [[nodiscard]] const std::vector<Notified> &notified() const { return m_notified; }
    [[nodiscard]] const QList<uint> &closedIds() const { return m_closed; }
    // With a token, ActivationToken comes first, as servers that support it send it.
    void pressAction(uint id, const QString &key, const QString &activationToken = {});
    void dismiss(uint id);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void ActivationToken(uint id, const QString &token);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
    std::vector<Notified> m_notified;
    QList<uint> m_closed;
    uint m_nextId = 1;
};

} // namespace testing_support
