#include "app/components/value_entry/ui/value_entry_dialog.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace value_entry {

namespace {

constexpr int kDialogPad = 24;
constexpr int kDialogMinWidth = 320;
const theme::TextStyle kFieldLabel{12, 500, 0, 1.35, {}};
const theme::TextStyle kFieldError{12, 500, 0, 1.35, {}};
const theme::TextStyle kSuffixStyle{14, 400, 0, 1.4, {}};

theme::TextLabel *inked(const QString &text, const theme::TextStyle &style, structure::AppColorField ink)
{
    auto *label = new theme::TextLabel(text, style);
    structure::followAppColor(label, ink);
    return label;
}

QWidget *labelled(const QString &label, QWidget *field, std::optional<QString> suffix, const theme::AppColors &colors)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(inked(label, kFieldLabel, &theme::AppColors::textMuted));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(field, 1);
    if (suffix) {
        auto *after = inked(*suffix, kSuffixStyle, &theme::AppColors::textMuted);
        after->setObjectName(QStringLiteral("valueSuffix"));
        row->addWidget(after);
    }
    column->addLayout(row);
    return box;
}

} // namespace

ValueEntryDialog::ValueEntryDialog(ValueEntryRequest request, std::function<void(const ValueEntryResult &)> onSubmitted,
                                   std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), m_request(std::move(request)), m_onSubmitted(std::move(onSubmitted))
{
    setObjectName(QStringLiteral("valueEntryDialog"));
    setMinimumWidth(kDialogMinWidth);
    const theme::Theme *t = theme::themeOf(this);
    const theme::Theme &th = t ? *t : theme::buildLightTheme();
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPad, kDialogPad, kDialogPad, kDialogPad - 8);
    column->setSpacing(0);
    auto *title = inked(m_request.title, th.dialog.title, &theme::AppColors::text);
    title->setObjectName(QStringLiteral("valueEntryTitle"));
    column->addWidget(title);
    column->addSpacing(16);

    m_number = new QLineEdit(m_request.number.initialText);
    m_number->setObjectName(QStringLiteral("valueNumberField"));
    m_number->setAccessibleName(m_request.number.label);
    m_number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(labelled(m_request.number.label, m_number, m_request.number.suffix, colors));
    m_error = inked(QString(), kFieldError, &theme::AppColors::accent);
    m_error->setObjectName(QStringLiteral("valueError"));
    m_error->hide();
    column->addSpacing(4);
    column->addWidget(m_error);
    connect(m_number, &QLineEdit::textChanged, this, [this] { showError(std::nullopt); });

    if (m_request.text) {
        m_text = new QLineEdit(m_request.text->initialText);
        m_text->setObjectName(QStringLiteral("valueTextField"));
        m_text->setAccessibleName(m_request.text->label);
        column->addSpacing(12);
        column->addWidget(labelled(m_request.text->label, m_text, std::nullopt, colors));
        // Enter in the number moves on to the note; Enter in the note submits.
        connect(m_number, &QLineEdit::returnPressed, this, [this] { m_text->setFocus(); });
        connect(m_text, &QLineEdit::returnPressed, this, [this] { submit(); });
    } else {
        connect(m_number, &QLineEdit::returnPressed, this, [this] { submit(); });
    }

    column->addSpacing(20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("valueCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    theme::setButtonForeground(cancel, colors.textMuted);
    auto *confirm = new QPushButton(m_request.confirmLabel);
    confirm->setObjectName(QStringLiteral("valueConfirm"));
    theme::setButtonVariant(confirm, theme::ButtonVariant::filled);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    connect(confirm, &QPushButton::clicked, this, [this] { submit(); });
}

QString ValueEntryDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void ValueEntryDialog::showError(const std::optional<QString> &message)
{
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    theme::setFieldError(m_number, message.has_value());
}

void ValueEntryDialog::submit()
{
    const QString typed = m_number->text();
    if (m_request.validate) {
        if (const std::optional<QString> message = m_request.validate(typed)) {
            showError(message);
            return;
        }
    }
    // The rule may be lax: what does not read as a finite number never closes the dialog.
    const std::optional<double> value = parseDecimal(typed);
    if (!value) {
        showError(QStringLiteral("Enter a number"));
        return;
    }
    ValueEntryResult result{*value, std::nullopt};
    if (m_text) {
        const QString note = m_text->text().trimmed();
        if (!note.isEmpty())
            result.note = note;
    }
    if (m_onSubmitted)
        m_onSubmitted(result);
}

overlay::Surface *openValueEntryDialog(QWidget *context, ValueEntryRequest request)
{
    const overlay::ContentBuilder content = [request](overlay::Surface &surface) -> QWidget * {
        auto *dialog = new ValueEntryDialog(
            request,
            [s = &surface](const ValueEntryResult &result) {
                s->close(QVariantList{result.value, result.note ? QVariant(*result.note) : QVariant()});
            },
            [s = &surface] { s->dismiss(); });
        surface.setInitialFocus(dialog->numberField());
        return dialog;
    };
    return overlay::openCardDialog(context, content, 420);
}

QCoro::Task<std::optional<ValueEntryResult>> showValueEntryDialog(QWidget *context, ValueEntryRequest request)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openValueEntryDialog(context, std::move(request)));
    const overlay::SurfaceResult result = co_await std::move(waiting);
    if (!result)
        co_return std::nullopt;
    const QVariantList parts = result->toList();
    if (parts.size() != 2)
        co_return std::nullopt;
    ValueEntryResult entry{parts[0].toDouble(), std::nullopt};
    if (parts[1].isValid())
        entry.note = parts[1].toString();
    co_return entry;
}

} // namespace value_entry
