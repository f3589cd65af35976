// The area and project dialogs as the sidebar and the screens open them, with what each closes
// with in the log; and their colour and icon rows on their own.

#include "tools/gallery/pages/pages.h"

#include "app/components/pickers/ui/colour_choice_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/theme/state/color_hex.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "toolkit/async/detached.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;

// Three states come in: no value gives "none", an empty string gives "cleared", and a value such
// as #6B7DA3 is printed as it stands. The optional is tested before it is read, so the order of
// the two tests matters.
QString colourOf(const std::optional<QString> &color)
{
    return color ? (color->isEmpty() ? QStringLiteral("cleared") : *color) : QStringLiteral("none");
}

// A template, because each coroutine lambda has a type of its own. Ask must be callable with a
// QPointer<QWidget> and return a task that runDetached accepts. It is stored in a lambda that is
// not mutable, so its call operator has to be const.
template<typename Ask>
QPushButton *opener(const QString &label, Ask ask)
{
    auto *button = new QPushButton(label);
    // The button is also the context object, so the connection ends with it. The connection holds
    // the copy of ask, and with it the captured log that the coroutine still reads after its
    // co_await; a closure local to the click handler would be gone by then.
    QObject::connect(button, &QPushButton::clicked, button, [button, ask] {
        // A click handler is no coroutine and cannot await the dialog, so the task is handed over
        // and the handler returns. The owner goes in as a QPointer, which turns null if the button
        // is deleted while the dialog is open.
        toolkit::async::runDetached(ask(QPointer<QWidget>(button)), QStringLiteral("[Gallery]"));
    });
    // The button has no parent yet; the caller has to put it in a layout or a widget that takes it
    // over.
    return button;
}

// Each entry follows one pattern: await the dialog, then write exactly one line to the log, for an
// answer or for a cancel. An empty optional means cancelled, and the fields are read only in the
// other branch.
QWidget *openers(const Log &log)
{
    using namespace projects;
    return row({
        opener(QStringLiteral("Create area…"),
               [log](QPointer<QWidget> owner) -> QCoro::Task<> {
                   const auto result = co_await CreateAreaDialog::ask(owner);
                   log(result ? QStringLiteral("Create area: ") + result->name + QStringLiteral(", ")
                                    + colourOf(result->color) + QStringLiteral(", icon ") + result->icon
                              : QStringLiteral("Create area: cancelled"));
               }),
        opener(QStringLiteral("Edit area…"),
               [log](QPointer<QWidget> owner) -> QCoro::Task<> {
                   // The start values are text: the colour as a hex string and the icon as a
                   // decimal number in a string. The result's icon is likewise appended as it
                   // comes.
                   const auto result = co_await EditAreaDialog::ask(owner, QStringLiteral("Work"),
                                                                    QStringLiteral("#6B7DA3"), QStringLiteral("59124"));
                   log(result ? QStringLiteral("Edit area: ") + result->name + QStringLiteral(", ")
                                    + colourOf(result->color) + QStringLiteral(", icon ") + result->icon
                              : QStringLiteral("Edit area: cancelled"));
               }),
        opener(QStringLiteral("Create project…"),
               [log](QPointer<QWidget> owner) -> QCoro::Task<> {
                   // This and the sub-project entry below open the same dialog; just the kind,
                   // "area" or "project", and the parent's name differ.
                   const auto result =
                       co_await CreateProjectDialog::ask(owner, QStringLiteral("area"), QStringLiteral("Work"));
                   log(result ? QStringLiteral("Create project: ") + result->name + QStringLiteral(", ")
                                    + colourOf(result->color)
                              : QStringLiteral("Create project: cancelled"));
               }),
        opener(QStringLiteral("Create sub-project…"),
               [log](QPointer<QWidget> owner) -> QCoro::Task<> {
                   const auto result = co_await CreateProjectDialog::ask(owner, QStringLiteral("project"),
                                                                         QStringLiteral("Website relaunch"));
                   log(result ? QStringLiteral("Create sub-project: ") + result->name + QStringLiteral(", ")
                                    + colourOf(result->color)
                              : QStringLiteral("Create sub-project: cancelled"));
               }),
        opener(QStringLiteral("Edit project…"),
               [log](QPointer<QWidget> owner) -> QCoro::Task<> {
                   const auto result = co_await EditProjectDialog::ask(owner, QStringLiteral("Website relaunch"),
                                                                       QStringLiteral("#AE5F4D"));
                   // Three outcomes here instead of two. The archive flag is tested before the
                   // name and colour, so an archive answer is logged alone, whatever else the
                   // result holds.
                   if (!result)
                       log(QStringLiteral("Edit project: cancelled"));
                   else if (result->archive)
                       log(QStringLiteral("Edit project: archive"));
                   else
                       log(QStringLiteral("Edit project: ") + result->name + QStringLiteral(", ")
                           + colourOf(result->color));
               }),
    });
}

// The two rows over one choice, as a dialog holds them.
class ChoiceRows final : public QWidget {
public:
    // The two rows must exist before rebuild() runs, since it writes to both of them. They start
    // with empty inputs for that reason and get their real ones at the end of this constructor.
    explicit ChoiceRows(Log log) : m_log(std::move(log))
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(20);
        m_colours = new pickers::ColourChoiceRow({});
        m_icons = new pickers::IconChoiceRow({});
        // Adding the rows to the layout makes them children of this widget, so they are deleted
        // along with it. That is why their callbacks may hold a bare this.
        column->addWidget(m_colours);
        column->addWidget(m_icons);
        // Taken from the dialogs' own constant, so the rows are laid out here at the same content
        // width.
        setFixedWidth(projects::kItemDialogContentWidth);
        rebuild();
    }

private:
    // Pushes the current choice into both rows. The rows are given the choice as input, so each
    // pick goes round in a circle: callback, member, log, rebuild. A callback that skipped the
    // rebuild would leave the rows with the old inputs.
    void rebuild()
    {
        m_colours->setInputs({m_colour, [this](const std::optional<QColor> &colour) {
                                  // Stored before rebuild(), which reads the member. An empty
                                  // optional is a valid pick and is logged as "none".
                                  m_colour = colour;
                                  m_log(QStringLiteral("Colour: ")
                                        + (colour ? theme::colorToHexString(*colour) : QStringLiteral("none")));
                                  rebuild();
                              },
                              std::nullopt, std::nullopt});
        // The icon row takes the colour as well as the icon, so a new colour has to reach this row
        // too and not just the colour row.
        m_icons->setInputs({m_icon, m_colour,
                            [this](char32_t icon) {
                                m_icon = icon;
                                // The icon is logged as a decimal number, so the one set at the
                                // start would read 62268.
                                m_log(QStringLiteral("Icon: ") + QString::number(icon));
                                rebuild();
                            },
                            std::nullopt});
    }

    Log m_log;
    // Member initialisers run before the constructor's body, so the first rebuild() already shows
    // this colour and the icon below.
    std::optional<QColor> m_colour = QColor(QStringLiteral("#8CA381"));
    char32_t m_icon = 62268; // Education
    pickers::ColourChoiceRow *m_colours = nullptr;
    pickers::IconChoiceRow *m_icons = nullptr;
};

} // namespace

// The builder captures nothing and takes all it needs from the context it is called with, so each
// call makes a fresh page with its own choice.
Page projectDialogsPage()
{
    return {QStringLiteral("projects"), QStringLiteral("Area and project dialogs"),
            [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Dialogs"), openers(context.log)));
                layout->addWidget(section(QStringLiteral("Colour and icon rows"), new ChoiceRows(context.log)));
                // The stretch takes up spare height, which keeps the sections at the top.
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
