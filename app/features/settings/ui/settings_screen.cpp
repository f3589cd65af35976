#include "app/features/settings/ui/settings_screen.h"

#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/settings/ui/settings_sections.h"
#include "app/features/settings/ui/settings_version_footer.h"
#include "toolkit/router/router.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace settings {

SettingsScreen::SettingsScreen(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("settingsScreen"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Settings");
    layout->addWidget(new structure::PageHeader(container, header, this));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, tokens.spacing.lg, 20, tokens.spacing.xl);
    column->setSpacing(tokens.spacing.sm);
    for (const SettingsSection &section : settingsSections()) {
        auto *heading = new QLabel(section.title, body);
        theme::TextStyle style = tokens.text.statusLabel;
        heading->setFont(style.font());
        heading->setObjectName(QStringLiteral("settingsSection_") + section.id);
        column->addWidget(heading);
        for (const SettingsRow &row : section.rows) {
            auto *button = new QPushButton(row.title, body);
            button->setObjectName(QStringLiteral("settingsRow"));
            button->setProperty("variant", QStringLiteral("text"));
            button->setCursor(Qt::PointingHandCursor);
            const QString location = row.location;
            connect(button, &QPushButton::clicked, this, [this, location] {
                if (toolkit::router::Router *router = toolkit::router::routerOf(this))
                    router->push(location);
            });
            QWidget *badge = row.badge ? row.badge(container) : nullptr;
            // The row as one widget, so that it can come and go as a whole.
            auto *line = new QWidget(body);
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(tokens.spacing.sm);
            button->setParent(line);
            lineLayout->addWidget(button);
            if (badge)
                lineLayout->addWidget(badge, 0, Qt::AlignVCenter);
            lineLayout->addStretch(1);
            column->addWidget(line);
            if (row.shownWhile)
                row.shownWhile(m_watch, [line](bool shown) { line->setVisible(shown); });
        }
        if (section.build)
            if (QWidget *own = section.build(container))
                column->addWidget(own);
        column->addSpacing(tokens.spacing.lg);
    }
    column->addStretch(1);
    column->addWidget(new SettingsVersionFooter(container, body));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
}

void SettingsScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace settings
