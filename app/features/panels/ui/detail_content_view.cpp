/*
 * Chooses the view shown for a kind of detail content. buildDetailContent() looks the kind up in a
 * process-wide table filled by setDetailContentBuilder() and uses that builder's view; with no
 * builder, or one that returns null, it makes a DetailPlaceholderCard from the kind's glyph, title
 * and message. Registering a builder affects only views built afterwards.
 */
#include "app/features/panels/ui/detail_content_view.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/panels/ui/upcoming_card.h"

#include <QHash>
#include <QVBoxLayout>

namespace panels {

namespace {

// Keyed by int(kind), so a kind has one builder at most and a second registration replaces the
// first.
QHash<int, DetailContentBuilder> &builders()
{
    static QHash<int, DetailContentBuilder> registered;
    return registered;
}

} // namespace

char32_t detailKindGlyph(DetailPanelKind kind)
{
    switch (kind) {
    case DetailPanelKind::todaysNote: return 0xEF11; // calendar_today
    case DetailPanelKind::task: return 0xE159;       // check_circle
    case DetailPanelKind::note: return 0xEFAE;       // description
    }
    // Reached only by a value outside the cases above; a switch with no default lets the compiler
    // warn when a new kind is not handled.
    return 0;
}

void setDetailContentBuilder(DetailPanelKind kind, DetailContentBuilder builder)
{
    if (builder)
        builders().insert(int(kind), std::move(builder));
    else
        builders().remove(int(kind));
}

DetailContentView *buildDetailContent(toolkit::state::Container &container, const DetailPanelContent &content)
{
    if (const auto it = builders().constFind(int(content.kind)); it != builders().constEnd())
        if (DetailContentView *view = (*it)(container, content))
            return view;
    // Made without a parent, so the caller has to take it over.
    return new DetailPlaceholderCard(content.kind);
}

QString DetailPlaceholderCard::titleOf(DetailPanelKind kind)
{
    switch (kind) {
    case DetailPanelKind::todaysNote: return QStringLiteral("Today's daily note");
    case DetailPanelKind::task: return QStringLiteral("Task details");
    case DetailPanelKind::note: return QStringLiteral("Note");
    }
    return {};
}

QString DetailPlaceholderCard::messageOf(DetailPanelKind kind)
{
    switch (kind) {
    case DetailPanelKind::todaysNote:
        return QStringLiteral("Today's note will be written here, beside your tasks.");
    case DetailPanelKind::task:
        return QStringLiteral("The task's fields, subtasks and history will open here.");
    case DetailPanelKind::note:
        return QStringLiteral("The note will open here to read and edit.");
    }
    return {};
}

DetailPlaceholderCard::DetailPlaceholderCard(DetailPanelKind kind, QWidget *parent)
    : DetailContentView(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("detailPlaceholderCard"));
    const int margin = theme::tokensOf(this).spacing.xl;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, margin, margin, margin);
    auto *glyph = new feedback::GlyphView(detailKindGlyph(kind), 28, [](const QWidget *w) {
        return theme::appColorsOf(w).textFaint;
    });
    outer->addWidget(new UpcomingCard(glyph, titleOf(kind), messageOf(kind), this));
    // Takes the spare height, so the card stays at the top.
    outer->addStretch(1);
}

} // namespace panels
