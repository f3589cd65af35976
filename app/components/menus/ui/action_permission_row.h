#pragma once
// One action of the assistant's permission list: its short label, and a drop-down of the three
// levels. The drop-down reports a level only when it differs from the current one; the row keeps
// no value, its owner gives the new one back.

#include "app/components/interaction/ui/pressable.h"
#include "app/models/enums/action_permission_level.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace overlay {
class Surface;
}

namespace menus {

// "Ask each time", "Always allow", "Always deny".
[[nodiscard]] QString actionPermissionLabel(models::ActionPermissionLevel level);
// The three levels in their menu order.
[[nodiscard]] const QList<models::ActionPermissionLevel> &actionPermissionLevels();

class ActionPermissionMenu final : public interaction::Pressable {
    Q_OBJECT
public:
    ActionPermissionMenu(models::ActionPermissionLevel level,
                         std::function<void(models::ActionPermissionLevel)> onChange, QWidget *parent = nullptr);

    void setLevel(models::ActionPermissionLevel level);
    [[nodiscard]] models::ActionPermissionLevel level() const { return m_level; }
    // The open list, or null.
    [[nodiscard]] overlay::Surface *menu() const;
    overlay::Surface *openMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    models::ActionPermissionLevel m_level;
    std::function<void(models::ActionPermissionLevel)> m_onChange;
    QPointer<overlay::Surface> m_menu;
};

class ActionPermissionRow final : public QWidget {
    Q_OBJECT
public:
    // `label` is the action's short label ("Read tasks").
    ActionPermissionRow(const QString &actionType, const QString &label, models::ActionPermissionLevel level,
                        std::function<void(models::ActionPermissionLevel)> onChange, QWidget *parent = nullptr);

    [[nodiscard]] QString actionType() const { return m_actionType; }
    [[nodiscard]] ActionPermissionMenu *menu() const { return m_menu; }
    void setLevel(models::ActionPermissionLevel level);

private:
    QString m_actionType;
    ActionPermissionMenu *m_menu;
};

} // namespace menus
