#pragma once
// The footer that closes the settings screen: "Varnoset " and the running version, centred
// under 24 px of space. It asks for the version when first shown and takes no space until the
// answer has come; a footer that is gone by then stores nothing.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace settings {

class SettingsVersionFooter final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsVersionFooter(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QString> &version() const { return m_version; }
    [[nodiscard]] QLabel *label() const { return m_label; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void load();
    void showVersion(const QString &version);

    toolkit::state::Container &m_container;
    QLabel *m_label = nullptr;
    std::optional<QString> m_version;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace settings
