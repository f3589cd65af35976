#include "app/features/sync/ui/offline_indicator.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sync_ui {

namespace {
constexpr int kIconSize = 14;
}

OfflineIndicator::OfflineIndicator(core::sync::ConnectivityService &service, Describe describe,
                                   QWidget *parent)
    : QWidget(parent), m_service(service), m_describe(std::move(describe))
{
    icons::ensureFontsLoaded();
    setAccessibleName(QStringLiteral("Warning: offline, showing saved data"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(theme::TextStyle{12, 700, 0, 1.0, {}}.font());
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    m_state = std::make_unique<core::sync::OfflineIndicatorState>(m_service, [this] { render(); });
    render();
}

OfflineIndicator::~OfflineIndicator() = default;

QString OfflineIndicator::text() const
{
    return m_text->text();
}

void OfflineIndicator::render()
{
    const bool offline = m_service.isOffline();
    if (offline) {
        const QColor amber = theme::appColorsOf(this).amber;
        m_icon->setPixmap(icons::pixmap(icons::glyphs::cloudOff, kIconSize, amber,
                                        devicePixelRatioF()));
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, amber);
        m_text->setPalette(palette);
        m_text->setText(m_describe ? m_describe() : QString());
        m_text->setVisible(!m_text->text().isEmpty());
    }
    setVisible(offline);
    update();
}

} // namespace sync_ui
