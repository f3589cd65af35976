/*
 * Provides the dialog that edits a goal's cover image address, and builds the value entry requests
 * for a goal's target and progress. The dialog reports through callbacks: saving passes on the
 * checked, trimmed address, removing passes an empty string, and cancelling passes nothing.
 * openGoalCoverDialog ties those callbacks to closing or dismissing the surface, and
 * showGoalCoverDialog awaits the outcome as an optional string. The two request builders only fill
 * in data and open nothing.
 */
#include "app/features/goals/ui/goal_page_dialogs.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/value_entry/state/value_rules.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/features/goals/state/goal_values.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace goals {

namespace {

constexpr int kCoverDialogPad = 24;
const theme::TextStyle kCoverFieldLabel{12, 500, 0, 1.35, {}};

// Takes a member of AppColors instead of a colour, so the label is bound to a palette entry and
// not to one fixed value. The label has no parent until a layout adopts it.
theme::TextLabel *coverInked(const QString &text, const theme::TextStyle &style, structure::AppColorField ink)
{
    auto *label = new theme::TextLabel(text, style);
    structure::followAppColor(label, ink);
    return label;
}

// A missing value gives an empty field, not a zero the user never entered.
QString plainGoalNumber(const std::optional<double> &value)
{
    return value ? formatGoalNumber(*value, false, false) : QString();
}

} // namespace

GoalCoverDialog::GoalCoverDialog(const std::optional<QString> &current, std::function<void(const QString &)> onSaved,
                                 std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("goalCoverDialog"));
    setMinimumWidth(340);
    const theme::Theme *t = theme::themeOf(this);
    // themeOf() can give null; the light theme then supplies the title style.
    const theme::Theme &th = t ? *t : theme::buildLightTheme();
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kCoverDialogPad, kCoverDialogPad, kCoverDialogPad, kCoverDialogPad - 8);
    column->setSpacing(0);
    column->addWidget(coverInked(QStringLiteral("Cover image"), th.dialog.title, &theme::AppColors::text));
    column->addSpacing(16);
    column->addWidget(coverInked(QStringLiteral("Image URL"), kCoverFieldLabel, &theme::AppColors::textMuted));
    column->addSpacing(4);
    m_field = new QLineEdit(current.value_or(QString()));
    m_field->setObjectName(QStringLiteral("goalCoverField"));
    m_field->setAccessibleName(QStringLiteral("Image URL"));
    m_field->setPlaceholderText(QStringLiteral("https://..."));
    // This only advises on-screen keyboards and filters nothing, so save() still has to check the
    // text.
    m_field->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addWidget(m_field);
    m_error = coverInked(QString(), kCoverFieldLabel, &theme::AppColors::accent);
    m_error->setObjectName(QStringLiteral("goalCoverError"));
    m_error->hide();
    column->addSpacing(4);
    column->addWidget(m_error);
    // Any edit withdraws the message and the error mark together, so neither outlives the text it
    // was about.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_error->hide();
        theme::setFieldError(m_field, false);
    });
    // Enter takes the same path as the Save button, so it cannot skip the check.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { save(); });

    column->addSpacing(20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Remove is offered whenever a current value was passed in, even an empty one.
    if (current) {
        m_remove = new QPushButton(QStringLiteral("Remove"));
        m_remove->setObjectName(QStringLiteral("goalCoverRemove"));
        theme::setButtonVariant(m_remove, theme::ButtonVariant::text);
        theme::setButtonForeground(m_remove, colors.accent);
        buttons->addWidget(m_remove);
        connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    }
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("goalCoverCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    theme::setButtonForeground(cancel, colors.textMuted);
    auto *confirm = new QPushButton(QStringLiteral("Save"));
    confirm->setObjectName(QStringLiteral("goalCoverSave"));
    theme::setButtonVariant(confirm, theme::ButtonVariant::filled);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    connect(confirm, &QPushButton::clicked, this, [this] { save(); });
}

QString GoalCoverDialog::errorText() const
{
    // Hiding the label leaves its old text in place, so the text alone can't tell whether an error
    // stands. isHidden() is used because isVisible() is also false while the dialog itself is not
    // yet shown.
    return m_error->isHidden() ? QString() : m_error->text();
}

void GoalCoverDialog::save()
{
    // On an error the callback is not reached, so the dialog stays open with the user's text. The
    // check sees the text as typed, whereas the callback gets it trimmed.
    if (const std::optional<QString> message = coverAddressError(m_field->text())) {
        m_error->setText(*message);
        m_error->show();
        theme::setFieldError(m_field, true);
        return;
    }
    if (m_onSaved)
        m_onSaved(m_field->text().trimmed());
}

void GoalCoverDialog::remove()
{
    // Clearing goes through textChanged, which also drops a standing error. The callback comes
    // last because it may close the dialog, and it skips the address check since an empty string
    // here means "no cover".
    m_field->clear();
    if (m_onSaved)
        m_onSaved(QString());
}

overlay::Surface *openGoalCoverDialog(QWidget *context, const std::optional<QString> &current)
{
    // The builder captures its own copy of current, so it doesn't depend on the caller's reference
    // staying alive.
    const overlay::ContentBuilder content = [current](overlay::Surface &surface) -> QWidget * {
        auto *dialog = new GoalCoverDialog(
            current, [s = &surface](const QString &address) { s->close(address); }, [s = &surface] { s->dismiss(); });
        surface.setInitialFocus(dialog->field());
        return dialog;
    };
    return overlay::openCardDialog(context, content, 460);
}

// Gives three outcomes: nullopt when the dialog was dismissed, so the cover should stay as it is;
// an empty string when it was removed; otherwise the new address. Callers must not treat the first
// two alike. The current address is taken by value because a coroutine can outlive its caller's
// arguments.
QCoro::Task<std::optional<QString>> showGoalCoverDialog(QWidget *context, std::optional<QString> current)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openGoalCoverDialog(context, current));
    const overlay::SurfaceResult result = co_await std::move(waiting);
    if (!result)
        co_return std::nullopt;
    co_return result->toString();
}

value_entry::ValueEntryRequest targetRequestOf(const models::Goal &goal)
{
    value_entry::ValueEntryRequest request;
    request.title = QStringLiteral("Edit target");
    request.confirmLabel = QStringLiteral("Save");
    request.number = {QStringLiteral("Target value"), plainGoalNumber(goal.targetValue), std::nullopt};
    request.validate = [](const QString &text) { return validateTargetValue(text); };
    // A percentage goal gets no unit field, so its request carries the number alone; other types
    // start from their present unit, or from an empty field.
    if (goal.goalType != QLatin1String("percentage"))
        request.text = value_entry::ValueFieldInfo{QStringLiteral("Unit (e.g. USD, books)"), goal.unit.value_or(QString()),
                                                   std::nullopt};
    return request;
}

value_entry::ValueEntryRequest progressRequestOf(const models::Goal &goal)
{
    value_entry::ValueEntryRequest request;
    request.title = QStringLiteral("Update progress");
    request.confirmLabel = QStringLiteral("Update");
    request.number = {QStringLiteral("New value"), plainGoalNumber(goal.currentValue), std::nullopt};
    // The rule depends on the goal type, so percentage goals are checked differently from the
    // rest. The field starts from the current value, while the note below starts empty on every
    // opening.
    request.validate = value_entry::goalValueRule(goal.goalType == QLatin1String("percentage"));
    request.text = value_entry::ValueFieldInfo{QStringLiteral("Note (optional)"), QString(), std::nullopt};
    return request;
}

} // namespace goals
