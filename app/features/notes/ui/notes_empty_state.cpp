/*
 * Picks the words for an empty notes list from its filter and builds the view around a single
 * button. The filter type `all` decides the button's role: it creates a note there and resets the
 * filter in the other cases. The words and the button's behaviour are chosen separately from the
 * same type, so a change to one needs the other checked.
 */
#include "app/features/notes/ui/notes_empty_state.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "toolkit/async/detached.h"

#include <QPushButton>

namespace notes {

// An area named "Work" gives "No notes in Work", and one without a name gives "No notes in this
// area". A custom filter leaves the switch and takes the general words at the end.
NotesEmptyWords notesEmptyWords(const NotesFilter &filter)
{
    using T = models::NoteFilterType;
    const QString clear = QStringLiteral("Clear filter");
    switch (filter.type) {
    case T::all:
        return {QStringLiteral("No notes yet"),
                QStringLiteral("Ideas, meeting minutes, reference, it all lives here."), QStringLiteral("Create note")};
    case T::inbox:
        return {QStringLiteral("No notes in Inbox"), std::nullopt, clear};
    case T::area:
        return {QStringLiteral("No notes in ") + filter.entityName.value_or(QStringLiteral("this area")), std::nullopt,
                clear};
    case T::project:
        return {QStringLiteral("No notes in ") + filter.entityName.value_or(QStringLiteral("this project")),
                std::nullopt, clear};
    case T::custom:
        break;
    }
    return {QStringLiteral("No notes match this filter"), std::nullopt, clear};
}

QWidget *makeNotesEmptyState(toolkit::state::Container &container, const NotesFilter &filter,
                             std::function<void()> createNote)
{
    const NotesEmptyWords words = notesEmptyWords(filter);
    // Settles the object name, the glyph and the click action together, so the three can't
    // disagree.
    const bool create = filter.type == models::NoteFilterType::all;
    auto *button = new QPushButton(words.button);
    button->setObjectName(create ? QStringLiteral("createNote") : QStringLiteral("clearNotesFilter"));
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    const char32_t glyph = create ? 0xE047 : 0xE16A; // add, close
    structure::followAppColor(button, glyph, 16, &theme::AppColors::accent);
    // The click handler keeps this pointer, so the container must outlive the button.
    toolkit::state::Container *held = &container;
    // The button is also the connection's context, so the handler goes away with it.
    QObject::connect(button, &QPushButton::clicked, button, [held, create, createNote] {
        if (create) {
            interaction::haptics::tap();
            // An empty callback is allowed: the tap is still felt, but nothing opens.
            if (createNote)
                createNote();
            return;
        }
        // Clearing stores a default-constructed filter. The container goes in as a parameter
        // because the temporary lambda's captures would not outlast a suspension.
        toolkit::async::runDetached(
            [](toolkit::state::Container *c) -> QCoro::Task<> { (void)co_await setNoteFilter(*c, NotesFilter{}); }(held),
            QStringLiteral("[NotesEmptyState] clear"));
    });
    logo::EmptyStateOptions options;
    options.icon = char32_t(0xEFAE);
    options.title = words.title;
    options.subtitle = words.subtitle;
    options.action = button;
    return new logo::EmptyStateView(options);
}

} // namespace notes
