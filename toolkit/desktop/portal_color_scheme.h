/*
 * Joins the portal's D-Bus signal to a stream that changes() hands out, while prefersDark() asks
 * the portal anew.
 */
#pragma once
// The desktop portal's colour-scheme setting over D-Bus (see color_scheme.h).

#include "toolkit/desktop/color_scheme.h"

#include <QDBusVariant>
#include <QObject>

namespace toolkit::desktop {

// QObject must stay the first base, as moc requires for a class with Q_OBJECT.
class PortalColorScheme final : public QObject, public ColorSchemeSource {
    Q_OBJECT
public:
    PortalColorScheme();

    std::optional<bool> prefersDark() override;
    async::Stream<std::optional<bool>> changes() override { return m_changes.stream(); }

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    async::StreamController<std::optional<bool>> m_changes;
};

} // namespace toolkit::desktop
