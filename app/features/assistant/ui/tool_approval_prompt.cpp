/*
 * Builds the card that asks whether a tool call may run and hands the chosen answer to a callback.
 * The constructor lays out the texts once from the approval and the subject, then wires the four
 * buttons to answer(), which turns a tap into one ApprovalResponse. The busy state is not decided
 * here: it is the approval's responding flag, which syncBusy() copies to the buttons and the
 * spinner. The owner changes it by passing an updated approval to setApproval().
 */
#include "app/features/assistant/ui/tool_approval_prompt.h"

#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/assistant/ui/prompt_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace assistant {

namespace {

theme::TextLabel *label(const QString &text, const theme::TextStyle &style, structure::AppColorField color,
                        QWidget *parent, int maxLines = 0)
{
    auto *shown = new theme::TextLabel(text, style, parent);
    shown->setWordWrap(true);
    shown->setMaxLines(maxLines);
    structure::followAppColor(shown, color);
    return shown;
}

// The text look gets a lower, smaller button that keeps its natural width. The other looks expand
// sideways, so the equal stretch factors in the answer row can split that row into halves.
PromptButton *answerButton(const QString &text, PromptButton::Look look, QWidget *parent)
{
    PromptButton::Inputs inputs;
    inputs.label = text;
    inputs.look = look;
    if (look == PromptButton::Look::text) {
        inputs.height = 28;
        inputs.radius = 6;
        inputs.labelStyle = theme::TextStyle{11, 500, 0, 1.2, {}};
    }
    auto *button = new PromptButton(inputs, parent);
    if (look != PromptButton::Look::text)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

ToolApprovalPrompt::ToolApprovalPrompt(PendingToolApproval approval, std::optional<QString> subject, Respond respond,
                                       QWidget *parent)
    : QWidget(parent), m_approval(std::move(approval)), m_subject(std::move(subject)), m_respond(std::move(respond))
{
    setObjectName(QStringLiteral("toolApprovalPrompt"));
    setAccessibleName(QStringLiteral("Waiting for you: ") + question());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *questionLabel = label(question(), theme::TextStyle{14, 700, 0, 1.35, {}}, &theme::AppColors::text, this);
    questionLabel->setObjectName(QStringLiteral("approvalQuestion"));
    texts->addWidget(questionLabel);
    auto *action = label(actionLabel(), theme::TextStyle{11, 500, 0, 1.3, {}}, &theme::AppColors::textMuted, this, 1);
    action->setObjectName(QStringLiteral("approvalAction"));
    texts->addWidget(action);
    top->addLayout(texts, 1);
    m_spinner = new loading::LoadingSpinner(14, this);
    m_spinner->setObjectName(QStringLiteral("approvalSpinner"));
    m_spinner->setLabel(QStringLiteral("Sending your answer"));
    // A hidden widget normally gives up its place in a layout. Keeping its size means the question
    // does not wrap differently when the spinner comes and goes.
    QSizePolicy keepRoom = m_spinner->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(keepRoom);
    top->addWidget(m_spinner, 0, Qt::AlignTop);
    column->addLayout(top);

    // Without details neither the label nor its 4 px gap is added, so the question block is
    // followed directly by the 12 px gap above the buttons.
    if (const std::optional<QString> shown = details()) {
        column->addSpacing(4);
        auto *detailLabel = label(*shown, theme::TextStyle{12, 400, 0, 1.35, {}}, &theme::AppColors::textMuted, this, 2);
        detailLabel->setObjectName(QStringLiteral("approvalDetails"));
        column->addWidget(detailLabel);
    }

    column->addSpacing(12);
    auto *answers = new QHBoxLayout;
    answers->setSpacing(8);
    m_allow = answerButton(QStringLiteral("Allow"), PromptButton::Look::filled, this);
    m_decline = answerButton(QStringLiteral("Not this time"), PromptButton::Look::outlined, this);
    answers->addWidget(m_allow, 1);
    answers->addWidget(m_decline, 1);
    column->addLayout(answers);

    column->addSpacing(4);
    auto *remembered = new QHBoxLayout;
    remembered->setSpacing(2);
    remembered->addStretch(1);
    m_alwaysAllow = answerButton(QStringLiteral("Always allow"), PromptButton::Look::text, this);
    m_neverAllow = answerButton(QStringLiteral("Never allow"), PromptButton::Look::text, this);
    remembered->addWidget(m_alwaysAllow);
    auto *dot = label(QStringLiteral("·"), theme::TextStyle{11, 500, 0, 1.2, {}}, &theme::AppColors::textMuted, this, 1);
    dot->setWordWrap(false);
    remembered->addWidget(dot);
    remembered->addWidget(m_neverAllow);
    remembered->addStretch(1);
    column->addLayout(remembered);

    column->addSpacing(8);
    auto *note = label(explanation(), theme::TextStyle{11, 500, 0, 1.35, {}}, &theme::AppColors::textMuted, this);
    note->setObjectName(QStringLiteral("approvalExplanation"));
    column->addWidget(note);

    // The first pair answers this call only and sends no permission level. The second pair sends
    // the same yes or no together with a level to remember for the tool.
    m_allow->setOnTap([this] { answer(true, std::nullopt); });
    m_decline->setOnTap([this] { answer(false, std::nullopt); });
    m_alwaysAllow->setOnTap([this] { answer(true, models::ActionPermissionLevel::alwaysAllow); });
    m_neverAllow->setOnTap([this] { answer(false, models::ActionPermissionLevel::alwaysDeny); });
    // Has to come after the buttons and the spinner exist, since it uses all five. It also covers
    // an approval that is already being answered when the prompt is built.
    syncBusy();
}

void ToolApprovalPrompt::setApproval(PendingToolApproval approval)
{
    // The labels were filled in the constructor and are not refreshed here, so the new value must
    // be for the same tool and arguments. What takes effect is the responding flag and the call id
    // sent with the answer.
    m_approval = std::move(approval);
    syncBusy();
}

QString ToolApprovalPrompt::question() const
{
    return approvalQuestion(toolLabelsFor(m_approval.toolName), m_subject);
}

QString ToolApprovalPrompt::actionLabel() const
{
    return toolActionLabel(m_approval.toolName);
}

QString ToolApprovalPrompt::explanation() const
{
    return QStringLiteral("Either one applies to every \"") + actionLabel()
           + QStringLiteral("\" from now on. Settings can change it back.");
}

std::optional<QString> ToolApprovalPrompt::details() const
{
    return approvalArgumentDetails(m_approval, m_subject);
}

void ToolApprovalPrompt::answer(bool approved, std::optional<models::ActionPermissionLevel> remember)
{
    // Tapping does not make the prompt busy by itself. It turns busy when the owner passes back an
    // approval with responding set, and from then on answers are dropped here as well as by the
    // disabled buttons.
    if (m_approval.responding || !m_respond)
        return;
    // The call goes through a local copy because the callback may lead to this prompt being
    // deleted, which would destroy m_respond while it is still running. Touch no member after the
    // call.
    const Respond respond = m_respond;
    respond(ApprovalResponse{m_approval.toolCallId, approved, remember});
}

void ToolApprovalPrompt::syncBusy()
{
    const bool busy = m_approval.responding;
    for (PromptButton *button : {m_allow, m_decline, m_alwaysAllow, m_neverAllow})
        button->setEnabled(!busy);
    m_spinner->setVisible(busy);
}

void ToolApprovalPrompt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainterPath box;
    // The half pixel inset puts the middle of the 1 px pen on pixel centres, so the border stays
    // crisp and inside the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(box, colors.surface);
    p.setPen(QPen(colors.borderStrong, 1));
    p.drawPath(box);
}

} // namespace assistant
