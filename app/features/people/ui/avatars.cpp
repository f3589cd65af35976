/*
 * Paints the avatars of organizations and people, and loads the pictures for them on demand. A
 * paint asks AvatarPictures for a picture; it returns one it holds, or returns null and starts a
 * load, and meanwhile the tile or the initials are drawn. When the load ends, the changed callback
 * has the widget repaint, and that paint finds the picture. The bookkeeping lives in a State
 * shared with the running loads, so it can outlast the AvatarPictures that made it.
 * OrganizationAvatarView adds the click and the keys that open the customize action.
 */
#include "app/features/people/ui/avatars.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/state/palette.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/people/state/people_list_rules.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/log/log.h"
#include "toolkit/state/container.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace people {

namespace {

constexpr qreal kTileOpacity = 0.20;
constexpr qreal kPersonFillOpacity = 0.18;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The picture scaled and cropped to fill the square, drawn through the shape.
void drawCropped(QPainter &painter, const QRectF &rect, const QImage &image, const QPainterPath &shape)
{
    // The shorter side fits and the longer one sticks out evenly: a 200 x 100 picture in a 40 x 40
    // square becomes 80 x 40, with 20 px cut off left and right by the clip.
    const QSizeF scaled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a clip the caller has already set; replacing it would let the picture
    // paint outside that area.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
}

QFont initialsFont(qreal pixelSize)
{
    theme::TextStyle style;
    style.size = pixelSize;
    style.weight = 700;
    return style.font();
}

} // namespace

QColor organizationColor(const std::optional<QString> &color)
{
    // A colour that is missing or cannot be parsed becomes the default, so callers need no case
    // for it.
    return theme::parseHexColorLoose(color).value_or(QColor(kDefaultOrganizationColor));
}

std::optional<char32_t> organizationIconGlyph(const std::optional<QString> &icon)
{
    if (!icon || icon->isEmpty())
        return std::nullopt;
    return icons::iconForCodePoint(icon, kOrganizationGlyph);
}

AvatarMetrics avatarMetrics(AvatarForm form)
{
    switch (form) {
    case AvatarForm::page:
        return {64, 12, 32, true};
    case AvatarForm::row:
        return {40, 8, 20, true};
    case AvatarForm::picker:
        return {32, 6, 16, false};
    case AvatarForm::preview:
        return {80, 16, 40, false};
    }
    // Reached only by a value that is none of the four forms above. A new form needs its own case,
    // or it ends up here.
    return {};
}

OrganizationLook organizationLook(const models::Organization &organization)
{
    return {organizationColor(organization.color), organizationIconGlyph(organization.icon),
            organizationInitials(organization.name)};
}

void paintOrganizationAvatar(QPainter &painter, const QRectF &rect, const OrganizationLook &look, AvatarForm form,
                             const theme::AppColors &colors, const QImage *logo)
{
    const AvatarMetrics metrics = avatarMetrics(form);
    QPainterPath shape;
    shape.addRoundedRect(rect, metrics.radius, metrics.radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A logo replaces the tile completely: nothing is filled beneath it, so its transparent parts
    // show the background. A null image falls through to the tile.
    if (metrics.showsLogo && logo && !logo->isNull()) {
        drawCropped(painter, rect, *logo, shape);
        painter.restore();
        return;
    }
    painter.fillPath(shape, withAlpha(look.color, kTileOpacity));
    // Picker and preview draw the glyph or initials in the organization's own colour, page and row
    // in the theme's text colour.
    const bool tinted = form == AvatarForm::picker || form == AvatarForm::preview;
    const QColor ink = tinted ? look.color : colors.text;
    if (look.glyph) {
        overlay::drawGlyph(painter, rect, *look.glyph, metrics.iconSize, ink);
    } else {
        painter.setPen(ink);
        // Initials are a little smaller than a glyph would be: 16 px instead of 20 in a row.
        painter.setFont(initialsFont(metrics.iconSize * 0.8));
        painter.drawText(rect, Qt::AlignCenter, look.initials);
    }
    painter.restore();
}

void paintPersonAvatar(QPainter &painter, const QRectF &rect, const models::PersonWithOrg &person,
                       const theme::AppColors &colors, const QImage *picture)
{
    QPainterPath circle;
    circle.addEllipse(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour comes from the id, so a renamed person keeps it. The fill also lies under a
    // picture and shows through its transparent parts.
    painter.fillPath(circle, withAlpha(QColor(QRgb(personAvatarColor(person.id))), kPersonFillOpacity));
    QFont font = initialsFont(rect.height() * 0.35);
    // The initials are drawn in both cases: white and slightly spaced over a picture, in the text
    // colour without one. Their size follows the circle, 14 px for a height of 40.
    if (picture && !picture->isNull()) {
        drawCropped(painter, rect, *picture, circle);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(colors.text);
    }
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter, personInitials(person.name));
    painter.restore();
}

// ---- pictures -------------------------------------------------------------------------------

struct AvatarPictures::State {
    toolkit::state::Container *container = nullptr;
    std::function<void()> changed;
    // An address is in at most one of these three: it goes from loading to loaded or failed, and
    // nothing takes it out of those two again. A failed address is therefore not tried again by
    // the same AvatarPictures.
    QHash<QString, QImage> loaded;
    QSet<QString> loading;
    QSet<QString> failed;
    toolkit::async::Lifetime lifetime; // last
};

AvatarPictures::AvatarPictures(toolkit::state::Container &container, std::function<void()> changed)
    : m_state(std::make_shared<State>())
{
    m_state->container = &container;
    m_state->changed = std::move(changed);
}

AvatarPictures::~AvatarPictures()
{
    // A running load still holds the State, but its guard now tells it to stop, so it no longer
    // calls the changed callback, whose owner may be gone.
    m_state->lifetime.end();
}

bool AvatarPictures::failed(const QString &url) const
{
    // False also for an address that was never asked for or is still loading.
    return m_state->failed.contains(url);
}

const QImage *AvatarPictures::picture(const std::optional<QString> &url, int side)
{
    if (!url || url->isEmpty())
        return nullptr;
    State &state = *m_state;
    // The pointer leads into the hash and may dangle after the next insert, so use it at once and
    // do not keep it. The key is the address alone, without the side.
    if (const auto found = state.loaded.constFind(*url); found != state.loaded.cend())
        return &*found;
    // Repaints come often; this check keeps them from starting a second load for the same address.
    if (state.failed.contains(*url) || state.loading.contains(*url))
        return nullptr;
    // Only the web: a file, a resource or inline data is never read for an avatar.
    if (!image_viewer::isFetchableImageUrl(*url)) {
        state.failed.insert(*url);
        return nullptr;
    }
    const std::shared_ptr<image_viewer::ImageCache> cache = state.container->read(image_viewer::imageCacheProvider);
    if (!cache) {
        state.failed.insert(*url);
        return nullptr;
    }
    // Twice the side, for sharp pictures on a high-density screen.
    const int longest = side * 2;
    // A picture the cache already holds is returned within the same paint, with no load and no
    // changed callback.
    if (std::optional<QImage> held = cache->cached(*url, longest)) {
        const auto inserted = state.loaded.insert(*url, std::move(*held));
        return &*inserted;
    }
    // Marked before the load starts, because a QCoro task runs at once up to its first suspension.
    // Were it marked afterwards, a load that finished straight away would leave the address in
    // loading for good.
    state.loading.insert(*url);
    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    toolkit::async::runDetached(
        [](std::shared_ptr<State> held, toolkit::async::Lifetime::Guard guard, std::shared_ptr<image_viewer::ImageCache> cache,
           QString url, int longest) -> QCoro::Task<> {
            std::optional<QImage> image;
            try {
                // No headers of our own: the cache's fetch gives the bearer token to the API's own
                // address only.
                QCoro::Task<QImage> loading = cache->load(url, {}, longest);
                image = co_await std::move(loading);
            } catch (const std::exception &error) {
                appLog(QStringLiteral("[People] picture not loaded (ignored): ") + QString::fromUtf8(error.what()));
            }
            // Checked after the wait and before anything else: once the lifetime has ended,
            // neither the State nor the callback is touched.
            if (!guard)
                co_return;
            held->loading.remove(url);
            // An exception leaves image empty, and a null image counts the same: both end in
            // failed.
            if (image && !image->isNull())
                held->loaded.insert(url, std::move(*image));
            else
                held->failed.insert(url);
            if (held->changed)
                held->changed();
        }(m_state, state.lifetime.guard(), cache, *url, longest),
        QStringLiteral("[People] picture"));
    return nullptr;
}

// ---- the widget -----------------------------------------------------------------------------

OrganizationAvatarView::OrganizationAvatarView(toolkit::state::Container &container, AvatarForm form, QWidget *parent)
    : QWidget(parent), m_form(form), m_pictures(container, [this] {
          // A failed load turns a page logo back into a tile that can be tapped, so the cursor and
          // focus are updated along with the repaint.
          syncInteraction();
          update();
      })
{
    const int side = avatarMetrics(form).side;
    setFixedSize(side, side);
    // Shown until setOrganization or setLook brings a real look.
    m_look.color = QColor(kDefaultOrganizationColor);
    m_look.initials = QStringLiteral("?");
}

OrganizationAvatarView::~OrganizationAvatarView() = default;

void OrganizationAvatarView::setOrganization(const models::Organization &organization)
{
    m_look = organizationLook(organization);
    m_logoUrl = organization.logoUrl;
    syncInteraction();
    update();
}

void OrganizationAvatarView::setLook(OrganizationLook look)
{
    // Leaves the logo address alone, so what can be tapped stays the same and syncInteraction is
    // not needed.
    m_look = std::move(look);
    update();
}

void OrganizationAvatarView::setOnCustomize(std::function<void()> onCustomize)
{
    m_onCustomize = std::move(onCustomize);
    syncInteraction();
}

bool OrganizationAvatarView::showsLogo() const
{
    // True from the moment there is an address, even while its picture is loading; only a failure
    // makes it false.
    if (!avatarMetrics(m_form).showsLogo || !m_logoUrl || m_logoUrl->isEmpty())
        return false;
    // Asked for while painting; a logo that could not be loaded shows the tile, which customises.
    return !m_pictures.failed(*m_logoUrl);
}

// The tile opens the dialog; a logo has no tap.
void OrganizationAvatarView::syncInteraction()
{
    // Form, callback and logo state decide this together, so the setters of the last two and the
    // pictures' callback run it again. The mouse and key handlers test the same three conditions.
    const bool tappable = m_form == AvatarForm::page && m_onCustomize && !showsLogo();
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(tappable ? QStringLiteral("Customize organization") : QString());
}

QSize OrganizationAvatarView::sizeHint() const
{
    const int side = avatarMetrics(m_form).side;
    return {side, side};
}

void OrganizationAvatarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Forms without a logo do not even ask, so they start no load.
    const QImage *logo = avatarMetrics(m_form).showsLogo ? m_pictures.picture(m_logoUrl, width()) : nullptr;
    paintOrganizationAvatar(painter, QRectF(rect()), m_look, m_form, theme::appColorsOf(this), logo);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::appColorsOf(this).accent, 2));
        const qreal radius = avatarMetrics(m_form).radius;
        // The 2 px pen is centred on its line; moving the line in by 1 px keeps the whole ring
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}

void OrganizationAvatarView::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the avatar before the release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_form == AvatarForm::page
        && m_onCustomize && !showsLogo()) {
        // A copy is called, because the action may replace m_onCustomize or delete this widget
        // while it runs. No member is touched afterwards.
        auto customize = m_onCustomize;
        customize();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OrganizationAvatarView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_form == AvatarForm::page && m_onCustomize && !showsLogo()) {
        auto customize = m_onCustomize;
        customize();
        return;
    }
    // Other keys, and the three above when there is nothing to customize, go to QWidget, which
    // leaves them to the parent.
    QWidget::keyPressEvent(event);
}

} // namespace people
