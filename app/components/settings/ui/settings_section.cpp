/*
 * Stacks cards under one heading and shows that heading only while at least one card is not
 * hidden. The section installs itself as event filter on its cards, so code that hides or shows a
 * card need not tell the section. Adding a card and a change in a card's visibility both end in
 * follow(), which recounts from the card layout, the one record of the cards.
 */
#include "app/components/settings/ui/settings_section.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kSectionIcon = 18;

class SectionIcon final : public QWidget {
public:
    SectionIcon(char32_t glyph, QWidget *parent) : QWidget(parent), m_glyph(glyph)
    {
        setFixedSize(kSectionIcon, kSectionIcon);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, icons::pixmap(m_glyph, kSectionIcon, theme::appColorsOf(this).textMuted,
                                               devicePixelRatioF()));
    }

private:
    char32_t m_glyph;
};

} // namespace

SettingsSection::SettingsSection(const QString &name, const QString &title, char32_t icon, QList<QWidget *> cards,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_heading = new QWidget(this);
    m_heading->setObjectName(QStringLiteral("sectionHeading"));
    auto *heading = new QHBoxLayout(m_heading);
    heading->setContentsMargins(4, 0, 4, 0);
    heading->setSpacing(8);
    heading->addWidget(new SectionIcon(icon, m_heading), 0, Qt::AlignVCenter);
    auto *label = new theme::TextLabel(title, theme::TextStyle{16, 700, 0, 1.3, {}}, m_heading);
    label->setObjectName(QStringLiteral("sectionTitle"));
    structure::followAppColor(label, &theme::AppColors::text);
    heading->addWidget(label, 1, Qt::AlignVCenter);
    m_heading->setAccessibleName(title);
    column->addWidget(m_heading);
    m_cards = new QVBoxLayout;
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(16);
    column->addLayout(m_cards);
    for (QWidget *card : cards)
        addCard(card);
}

void SettingsSection::addCard(QWidget *card)
{
    card->setParent(this);
    m_cards->addWidget(card);
    card->installEventFilter(this);
    follow();
}

bool SettingsSection::eventFilter(QObject *watched, QEvent *event)
{
    // The ToParent events follow the card's own show() and hide(), even while the section is off
    // screen. Plain Show and Hide would also arrive when an ancestor is switched.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        follow();
    return QWidget::eventFilter(watched, event);
}

void SettingsSection::follow()
{
    bool any = false;
    // Tests isHidden() and not isVisible(), because no card is visible before the page is on
    // screen and the heading would be dropped. With three cards, two of them hidden, the heading
    // stays; once the third hides too, it goes.
    for (int i = 0; i < m_cards->count(); ++i)
        if (QWidget *card = m_cards->itemAt(i)->widget(); card && !card->isHidden())
            any = true;
    m_heading->setVisible(any);
}

} // namespace settings
