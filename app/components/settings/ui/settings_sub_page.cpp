/*
 * Lays out a settings page as a header that stays put above a scrolling column. Header and column
 * are each wrapped by centredPage() under the same maximum width, so their edges line up in a wide
 * window. A page constructs this frame, adds its groups through column() and calls finish() last.
 */
#include "app/components/settings/ui/settings_sub_page.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/centred_page.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace settings {

SettingsSubPage::SettingsSubPage(toolkit::state::Container &container, const QString &name, const QString &title,
                                 const QString &introduction, QWidget *parent, Back back)
    : QWidget(parent)
{
    setObjectName(name);
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = title;
    if (back == Back::toSettings)
        header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    // In the column's width, so that its title stands over the column.
    auto *top = new QWidget;
    top->setMaximumWidth(kSettingsColumnWidth);
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->addWidget(new structure::PageHeader(container, header, top));
    QWidget *centredTop = structure::centredPage(top);
    // Maximum caps the header at the height of its size hint, so spare height goes to the scroll
    // area, which is added with stretch 1.
    centredTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(centredTop);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingsColumn"));
    body->setMaximumWidth(kSettingsColumnWidth);
    m_column = new QVBoxLayout(body);
    // The side margins lie inside the width cap, so a group gets at most 720 - 20 - 20 = 680 px.
    m_column->setContentsMargins(20, tokens.spacing.sm, 20, tokens.spacing.xxl);
    m_column->setSpacing(8);
    if (!introduction.isEmpty()) {
        m_introduction = new theme::TextLabel(introduction, theme::TextStyle{13, 400, 0, 1.45, {}}, body);
        m_introduction->setObjectName(QStringLiteral("pageIntroduction"));
        m_introduction->setWordWrap(true);
        structure::followAppColor(m_introduction, &theme::AppColors::textSecondary);
        m_column->addWidget(m_introduction);
        // This comes on top of the column's own spacing: 8 + 8 = 16 px between the introduction
        // and the first group.
        m_column->addSpacing(8);
    }

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width, so wrapped texts reflow in a narrow window.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    QWidget *centred = structure::centredPage(body);
    centred->setAutoFillBackground(false);
    scroll->setWidget(centred);
    layout->addWidget(scroll, 1);
}

void SettingsSubPage::finish()
{
    // The stretch takes the height the groups leave over. A group added after this call would land
    // below it, at the bottom of the column.
    m_column->addStretch(1);
}

void SettingsSubPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace settings
