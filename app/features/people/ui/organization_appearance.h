#pragma once
// "Customize organization", opened from the organization page's colour tile: a preview, the
// twelve colours (the one equal to the chosen colour marked) and the initials with the 25 icons;
// Save hands the colour as "#RRGGBB" and the icon as its decimal code point ("" for the
// initials) to the page's save, Cancel or a click beside it changes nothing. And the organization
// page's "Organization not found".

#include "app/components/interaction/ui/pressable.h"
#include "app/models/organization.h"
#include "toolkit/state/state.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace overlay {
class Surface;
}

namespace people {

class OrganizationAvatarView;

inline constexpr int kCustomizeWidth = 320;

// Awaited with the colour text and the icon text.
using AppearanceSave = std::function<QCoro::Task<>(QString color, QString icon)>;

QCoro::Task<> openCustomizeOrganizationDialog(QWidget *context, toolkit::state::Container &container,
                                              models::Organization organization, AppearanceSave save);

// One 36 × 36 choice of the dialog: a colour, or a letter or glyph on the fill.
class AppearanceSwatch final : public interaction::Pressable {
    Q_OBJECT
public:
    struct Face {
        std::optional<QColor> color; // a colour swatch
        QString letter;              // the initials option
        char32_t glyph = 0;          // an icon option
        bool selected = false;
        QColor selectedColor;        // the options' fill and ink while selected
    };

    AppearanceSwatch(Face face, std::function<void()> onTap, QWidget *parent = nullptr);
    void setFace(Face face);
    [[nodiscard]] const Face &face() const { return m_face; }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Face m_face;
};

class CustomizeOrganizationDialog final : public QWidget {
    Q_OBJECT
public:
    CustomizeOrganizationDialog(toolkit::state::Container &container, const models::Organization &organization,
                                overlay::Surface &surface, QWidget *parent = nullptr);

    [[nodiscard]] const QColor &selectedColor() const { return m_color; }
    // None: the initials.
    [[nodiscard]] const std::optional<QString> &selectedIcon() const { return m_icon; }
    [[nodiscard]] const QList<AppearanceSwatch *> &colorSwatches() const { return m_colors; }
    // The initials option first, then the icons in their order.
    [[nodiscard]] const QList<AppearanceSwatch *> &iconOptions() const { return m_icons; }
    [[nodiscard]] OrganizationAvatarView *preview() const { return m_preview; }

    void selectColor(const QColor &color);
    void selectIcon(std::optional<QString> icon);

private:
    void refresh();

    QColor m_color;
    std::optional<QString> m_icon;
    QString m_initials;
    OrganizationAvatarView *m_preview = nullptr;
    QList<AppearanceSwatch *> m_colors;
    QList<AppearanceSwatch *> m_icons;
};

// A large muted building, "Organization not found" and "This organization may have been
// deleted", centred.
class OrganizationNotFoundView final : public QWidget {
    Q_OBJECT
public:
    explicit OrganizationNotFoundView(QWidget *parent = nullptr);
};

} // namespace people
