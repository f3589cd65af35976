// The small pieces of the task screens: the completed group, the description box and the row's
// quick-action buttons.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/task_elements/ui/completed_items_group.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;

// Assembles three small task widgets, each made by its own function and filled with fixed sample
// text. The widgets get their behaviour through callbacks: one builds a row for an id, others read
// or lock an editor, and others write to the log. These callbacks outlive the functions that
// create them, so they hold copies of the titles and the log function, or pointers to widgets.
QWidget *completedSection()
{
    const QHash<QString, QString> titles = {{QStringLiteral("a"), QStringLiteral("Book the venue")},
                                            {QStringLiteral("b"), QStringLiteral("Send the invitations")},
                                            {QStringLiteral("c"), QStringLiteral("Order the cake")}};
    auto *group = new task_elements::CompletedItemsGroup([titles](const QString &id) -> QWidget * {
        auto *label = new theme::TextLabel(titles.value(id), theme::TextStyle{13, 400, 0, 1.6, {}});
        label->setContentsMargins(18, 2, 0, 2);
        return label;
    });
    group->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group->setFixedWidth(320);
    return group;
}

QWidget *descriptionSection(const Log &log)
{
    // The text is set before textChanged is connected below, so filling in the sample doesn't
    // count as an edit.
    auto *editor = new QPlainTextEdit(QStringLiteral("Bring the projector.\nAsk Sam about the seating plan."));
    editor->setFrameShape(QFrame::NoFrame);
    auto *box = new task_elements::TaskDescriptionBox(
        editor,
        {[editor] { return editor->toPlainText().split(QLatin1Char('\n')); },
         [editor](bool readOnly) { editor->setReadOnly(readOnly); }},
        [log] { log(QStringLiteral("description changed")); });
    // The box doesn't get the editor's signal by itself here, so edits are passed on by hand. With
    // the box as context, the connection ends when the box is destroyed.
    QObject::connect(editor, &QPlainTextEdit::textChanged, box, [box] { box->contentChanged(); });
    box->setFixedWidth(420);
    return box;
}

QWidget *quickActions(const Log &log)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Read once, before the box has a parent; the buttons get this fixed colour.
    const QColor muted = theme::appColorsOf(box).textMuted;
    const std::pair<char32_t, const char *> actions[] = {
        {0xEF11, "Set due date"}, {0xF07B, "Set priority"}, {0xF091, "Move to location"}, {0xE404, "More actions"}};
    for (const auto &[glyph, tooltip] : actions) {
        // One string is both the button's name and its log line. The handler captures its own
        // copy, so it doesn't depend on the loop variables.
        const QString name = QString::fromLatin1(tooltip);
        auto *button = new controls::GlyphButton(glyph, 14, name, [log, name] { log(name); });
        button->setBox({.padding = 4, .minimumSide = 0, .radius = 4});
        button->setHover(controls::GlyphButton::Hover::tint);
        button->setIconColor(muted);
        layout->addWidget(button);
    }
    // The stretch takes up the spare width and keeps the buttons together at the left.
    layout->addStretch(1);
    return box;
}

} // namespace

Page taskElementsPage()
{
    return {QStringLiteral("task-elements"), QStringLiteral("Task pieces"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Completed subtasks"), completedSection()));
                layout->addWidget(section(QStringLiteral("Description box"), descriptionSection(context.log)));
                layout->addWidget(section(QStringLiteral("A row's quick actions"), quickActions(context.log)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
