#pragma once
// How an organization and a person look wherever they are drawn: the organization's colour tile
// with its icon or initials (or its logo) in four sizes, and a person's round avatar with its
// initials (over its picture). Painted, so that a painted list draws them the same as a widget;
// pictures come through the window's one image cache, web addresses only, and one that cannot be
// loaded leaves the tile or the initials as they are without one.

#include "app/models/organization.h"
#include "app/models/person.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace theme {
struct AppColors;
}

namespace toolkit::state {
class Container;
}

namespace people {

// Olive: a missing or unreadable colour.
inline constexpr QRgb kDefaultOrganizationColor = 0x7A8560;
// The Business glyph: no icon, or one the catalogue does not know.
inline constexpr char32_t kOrganizationGlyph = 61195;

// The organization's colour, read leniently, Olive otherwise.
[[nodiscard]] QColor organizationColor(const std::optional<QString> &color);
// The glyph of a stored icon text (none or empty: no icon).
[[nodiscard]] std::optional<char32_t> organizationIconGlyph(const std::optional<QString> &icon);

enum class AvatarForm { page, row, picker, preview };

struct AvatarMetrics {
    int side = 40;
    qreal radius = 8;
    int iconSize = 20;
    bool showsLogo = true;
};
[[nodiscard]] AvatarMetrics avatarMetrics(AvatarForm form);

struct OrganizationLook {
    QColor color;
    std::optional<char32_t> glyph; // none: the initials
    QString initials;
};
[[nodiscard]] OrganizationLook organizationLook(const models::Organization &organization);

// The tile in `rect`: the logo when given (and the form shows logos), else the colour at 20 %
// with the glyph or the bold initials, in the text colour (the organization's colour for the
// picker and the preview).
void paintOrganizationAvatar(QPainter &painter, const QRectF &rect, const OrganizationLook &look, AvatarForm form,
                             const theme::AppColors &colors, const QImage *logo = nullptr);
// The round avatar: the id's colour at 18 % with bold initials in the text colour, or the
// picture cropped to the circle with white initials over it.
void paintPersonAvatar(QPainter &painter, const QRectF &rect, const models::PersonWithOrg &person,
                       const theme::AppColors &colors, const QImage *picture = nullptr);

// The pictures of a view's avatars: asked for while painting, loaded once through the image
// cache, and `changed` called when one arrives. A failed or refused address stays without a
// picture (and is not asked for again).
class AvatarPictures final {
public:
    AvatarPictures(toolkit::state::Container &container, std::function<void()> changed);
    ~AvatarPictures();
    AvatarPictures(const AvatarPictures &) = delete;
    AvatarPictures &operator=(const AvatarPictures &) = delete;

    // The picture, when it has arrived; starts loading it otherwise.
    [[nodiscard]] const QImage *picture(const std::optional<QString> &url, int side);
    [[nodiscard]] bool failed(const QString &url) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// An organization's tile as a widget: the page form (with a click to customise while it shows
// no logo) and the preview.
class OrganizationAvatarView final : public QWidget {
    Q_OBJECT
public:
    OrganizationAvatarView(toolkit::state::Container &container, AvatarForm form, QWidget *parent = nullptr);
    ~OrganizationAvatarView() override;

    void setOrganization(const models::Organization &organization);
    // The preview shows the dialog's choices over the organization's initials.
    void setLook(OrganizationLook look);
    [[nodiscard]] const OrganizationLook &look() const { return m_look; }
    // The page form's tap; it is offered only while no logo shows.
    void setOnCustomize(std::function<void()> onCustomize);
    // Whether the logo is what shows now.
    [[nodiscard]] bool showsLogo() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void syncInteraction();

    AvatarForm m_form;
    OrganizationLook m_look;
    std::optional<QString> m_logoUrl;
    std::function<void()> m_onCustomize;
    AvatarPictures m_pictures;
};

} // namespace people
