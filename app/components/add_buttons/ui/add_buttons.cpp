/*
 * Every control here turns its list's place into a ComposerPreset when it is built and opens the
 * composer with it on each press. The presses start coroutines that run detached, so a control can
 * be destroyed while its composer is open. QPointer and Lifetime guards cover that case, while the
 * state container is held by plain reference and must outlive the controls.
 */
#include "app/components/add_buttons/ui/add_buttons.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/interaction/state/haptics.h"
#include "toolkit/async/detached.h"

#include <QPointer>

namespace add_buttons {
namespace {

constexpr char32_t kAddGlyph = 0xF537;

// The composer outlives a press; the button may go first, so only the pointer travels.
std::function<void()> opener(toolkit::state::Container &state, QWidget *context, ComposerPreset preset)
{
    // The preset is passed on without being moved out, so a second press starts from the same
    // values as the first.
    return [&state, guard = QPointer<QWidget>(context), preset = std::move(preset)] {
        if (!guard)
            return;
        toolkit::async::runDetached(showComposer(guard.data(), state, preset), QStringLiteral("[Composer]"));
    };
}

} // namespace

AddTaskButton::AddTaskButton(toolkit::state::Container &state, std::optional<QDate> date,
                             std::optional<QString> projectId, std::optional<QString> sectionId,
                             QWidget *parent)
    : AddRow(QStringLiteral("Add task"), {}, parent)
{
    // The base class is built with an empty action because the opener needs this widget as its
    // context; the real action follows here.
    setAction(opener(state, this, addTaskPreset(date, std::move(projectId), std::move(sectionId))));
}

AddNoteButton::AddNoteButton(toolkit::state::Container &state, std::optional<QString> projectId,
                             QWidget *parent, std::function<void(const models::Note &)> created)
    : AddRow(QStringLiteral("Add note"), {}, parent)
{
    if (!created) {
        setAction(opener(state, this, addNotePreset(std::move(projectId))));
        return;
    }
    // With a callback the composer's result matters, so the press goes through the member
    // coroutine instead of the plain opener.
    setAction([this, &state, preset = addNotePreset(std::move(projectId)), created = std::move(created)] {
        toolkit::async::runDetached(composeThenOpen(state, preset, created), QStringLiteral("[Composer]"));
    });
}

// The preset and the callback are taken by value: they then live in the coroutine's frame and
// survive the suspension, whatever happens to the button's own copies.
QCoro::Task<> AddNoteButton::composeThenOpen(toolkit::state::Container &state, ComposerPreset preset,
                                             std::function<void(const models::Note &)> created)
{
    // Taken before the first suspension, since afterwards the button may be gone and m_lifetime
    // with it.
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    QCoro::Task<std::optional<models::Note>> composing = showComposer(this, state, std::move(preset));
    const std::optional<models::Note> note = co_await std::move(composing);
    // The guard is tested first because isVisible() needs a living button. No note, or a button
    // hidden meanwhile, ends without the callback.
    if (!guard || !note || !isVisible())
        co_return;
    created(*note);
}

controls::GlyphButton *addItemIconButton(toolkit::state::Container &state, std::optional<QString> projectId,
                                         std::optional<QString> areaId, std::optional<QDate> date, QWidget *parent)
{
    auto *button = new controls::GlyphButton(kAddGlyph, 22, QStringLiteral("Add item (Q)"), {}, parent);
    // The radius is half the minimum side, so a 44 px box comes out round.
    button->setBox({.padding = 8, .minimumSide = 44, .radius = 22});
    button->setIconRole(&theme::AppColors::textMuted);
    // Set after construction because the opener guards the button itself.
    button->setOnTap([tap = opener(state, button, addItemPreset(std::move(projectId), std::move(areaId), date))] {
        interaction::haptics::tap();
        tap();
    });
    return button;
}

} // namespace add_buttons
