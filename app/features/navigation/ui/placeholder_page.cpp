/*
 * Stacks a page header with the given title over either a supplied body or a short note, and fills
 * the page with the theme's background.
 */
#include "app/features/navigation/ui/placeholder_page.h"

#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace navigation {

PlaceholderPage::PlaceholderPage(toolkit::state::Container &container, const QString &title,
                                 QWidget *body, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderPage"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = title;
    layout->addWidget(new structure::PageHeader(container, header, this));
    // The page becomes the parent and so deletes the body with itself. The body takes all the
    // height under the header, and the early return keeps the note and its stretch out.
    if (body) {
        body->setParent(this);
        layout->addWidget(body, 1);
        return;
    }
    auto *note = new theme::TextLabel(QStringLiteral("Not built yet"), tokens.text.emptyStateBody, this);
    note->setObjectName(QStringLiteral("placeholderNote"));
    note->setContentsMargins(20, tokens.spacing.lg, 20, 0);
    layout->addWidget(note);
    // Takes up the spare height, so the note stays right under the header.
    layout->addStretch(1);
}

// The colour is looked up at each paint, so a repaint after a theme change uses the new one.
void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace navigation
