#include "app/features/sync/ui/sync_now_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/sync/sync_service.h"

#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sync_ui {

SyncNowButton::Source SyncNowButton::sourceOf(core::sync::SyncService &service)
{
    core::sync::SyncService *s = &service;
    Source source;
    source.isSyncing = [s] { return s->isSyncing(); };
    source.syncingChanges = [s] { return s->isSyncingChanges(); };
    source.requestSync = [s](bool calendar) {
        toolkit::async::runDetached(s->requestSync(calendar), QStringLiteral("[SyncNow]"));
    };
    return source;
}

SyncNowButton::SyncNowButton(core::sync::SyncService &service, QWidget *parent)
    : SyncNowButton(sourceOf(service), parent)
{
}

SyncNowButton::SyncNowButton(Source source, QWidget *parent)
    : QAbstractButton(parent), m_source(std::move(source))
{
    icons::ensureFontsLoaded();
    setToolTip(QStringLiteral("Sync now"));
    setAccessibleName(QStringLiteral("Sync now"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSide, kSide);

    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(kTurnMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });

    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_source.requestSync)
            m_source.requestSync(true);
    });

    if (m_source.syncingChanges)
        m_syncing = m_source.syncingChanges().listen([this](bool syncing) { setSyncing(syncing); });
    setSyncing(m_source.isSyncing && m_source.isSyncing());
}

SyncNowButton::~SyncNowButton() = default;

bool SyncNowButton::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void SyncNowButton::setSyncing(bool syncing)
{
    if (syncing && !toolkit::motion::reducedMotion()) {
        if (!isSpinning())
            m_spin->start();
        return;
    }
    m_spin->stop();
    m_angle = 0;
    update();
}

void SyncNowButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? colors.pressedOverlay : colors.hoverOverlay);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const QPixmap glyph =
        icons::pixmap(icons::glyphs::sync, kIconSize, colors.textSecondary, devicePixelRatioF());
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.drawPixmap(QPointF(-kIconSize / 2.0, -kIconSize / 2.0), glyph);
}

} // namespace sync_ui
