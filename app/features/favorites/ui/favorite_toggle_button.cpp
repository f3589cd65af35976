/*
 * Shows whether one item is a favourite and toggles it on a tap. The tap starts a detached toggle
 * on the favourites store and changes nothing in the button itself; the new state comes back
 * through the watch on isFavoritedProvider, which calls show to set the label, the tooltip and the
 * star. The same path therefore serves changes made elsewhere.
 */
#include "app/features/favorites/ui/favorite_toggle_button.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/favorites/state/favorites_store.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QVariantAnimation>

namespace favorites {

namespace {

constexpr char32_t kStar = 0xE5F9;
constexpr char32_t kStarOutline = 0xE5FD;
const QColor kCoral(0xE2, 0x72, 0x5B);

// The star, drawn at the swap's scale.
class Star final : public QWidget {
public:
    explicit Star(QWidget *parent = nullptr) : QWidget(parent)
    {
        // Slightly larger than the 20 pixel glyph, which leaves one pixel on each side at full
        // scale.
        setFixedSize(22, 22);
        // Lets a press on the star reach the button beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void set(bool filled, qreal scale)
    {
        m_filled = filled;
        m_scale = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor color = m_filled ? kCoral : theme::appColorsOf(this).textSubtle;
        const QPixmap glyph = icons::pixmap(m_filled ? kStar : kStarOutline, 20, color, devicePixelRatioF());
        // The origin moves to the centre before scaling, and the glyph is drawn from -10 to 10
        // around it, so the star shrinks towards its middle and not towards a corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(m_scale, m_scale);
        p.drawPixmap(QPointF(-10, -10), glyph);
    }

private:
    bool m_filled = false;
    qreal m_scale = 1;
};

// The id is taken by value because the coroutine keeps its parameters across the wait, while a
// reference to the button's member could outlive the button. The store rethrows a failed write,
// and it is turned into a toast here.
QCoro::Task<> toggleGuarded(toolkit::state::Container *container, QString id, models::FavoriteType type)
{
    try {
        QCoro::Task<> toggling = container->notifier(favoritesProvider).toggle(id, type);
        co_await std::move(toggling);
    } catch (...) {
        feedback::showFailureToast(container->notifier(feedback::currentToastProvider),
                                   std::current_exception());
    }
}

} // namespace

FavoriteToggleButton::FavoriteToggleButton(toolkit::state::Container &container, QString entityId,
                                           models::FavoriteType type, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_entityId(std::move(entityId)), m_type(type),
      m_watch(container)
{
    setObjectName(QStringLiteral("favoriteToggle"));
    auto *star = new Star;
    m_star = star;
    setChild(star);
    setCornerRadius(8);
    setMinimumTarget(44);
    m_swap = new QVariantAnimation(this);
    m_swap->setStartValue(0.0);
    m_swap->setEndValue(1.0);
    connect(m_swap, &QVariantAnimation::valueChanged, this, [this, star](const QVariant &value) {
        // Shrinks to nothing and grows back with the other star.
        const qreal t = value.toReal();
        // The scale runs 1, 0.5, 0, 0.5, 1 as t goes through 0, 0.25, 0.5, 0.75 and 1.
        star->set(m_favorite, t < 0.5 ? 1 - t * 2 : (t - 0.5) * 2);
    });
    toolkit::state::Container *state = &container;
    setOnTap([this, state] {
        toolkit::async::runDetached(toggleGuarded(state, m_entityId, m_type),
                                    QStringLiteral("[FavoriteToggleButton] toggle"));
    });
    // Comes after the star and the animation are made, since show uses both.
    m_watch.on(isFavoritedProvider(favoriteKey(m_entityId, m_type)), [this](bool favorite) { show(favorite); });
}

// Ends a running swap while the star and the members its callback reads still exist; the animation
// itself is a child and goes later.
FavoriteToggleButton::~FavoriteToggleButton()
{
    m_swap->stop();
}

void FavoriteToggleButton::show(bool favorite)
{
    // The first value only tells the button where it stands, so it is drawn at full size at once;
    // a swap needs a known earlier state that differs.
    const bool changed = m_known && favorite != m_favorite;
    m_favorite = favorite;
    m_known = true;
    const QString label = favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites");
    setLabel(label);
    setTooltipText(label);
    if (changed) {
        m_swap->stop();
        lifecycle::playOrSettle(*m_swap, theme::tokensOf(this).motion.fade);
    } else {
        // The cast holds because the constructor puts nothing but a Star in m_star, which is typed
        // as a plain widget as the class is local to this file.
        static_cast<Star *>(m_star)->set(favorite, 1);
    }
}

} // namespace favorites
