#pragma once
// The steps of one reply: the timeline of step lines with its rail and the view that opens it to
// a tool card per call; the tool card itself (status icon, title, summary, the failure box with
// "Ask AI to retry", the expandable result); and the notice that a reply paused after its steps.

#include "app/components/cards/ui/entity_card_view.h"
#include "app/features/assistant/state/tool_words.h"
#include "app/features/assistant/ui/card_painting.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace display {
class NoticeBanner;
}

namespace loading {
class LoadingSpinner;
}

namespace interaction {
class Pressable;
}

namespace assistant {

class ChatResultView;
class PromptButton;

// A part that opens from the top and closes to nothing, its height and opacity following one
// animation (a jump with animations off). While closed its content is hidden.
class RevealBox final : public QWidget {
public:
    RevealBox(QWidget *content, int durationMs, bool open, QWidget *parent = nullptr);
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // 0 … 1: how far it is open now.
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] QWidget *content() const { return m_content; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int contentHeight(int width) const;
    void place();

    QWidget *m_content;
    QVariantAnimation *m_animation;
    bool m_open;
    qreal m_progress;
};

// A 32 px circle telling a call's status: a spinner while it runs, a check, a failure mark, or
// the declined mark.
class ToolStepStatusIcon final : public QWidget {
public:
    explicit ToolStepStatusIcon(models::ToolCallStatus status, QWidget *parent = nullptr);
    void setStatus(models::ToolCallStatus status);
    [[nodiscard]] models::ToolCallStatus status() const { return m_status; }
    [[nodiscard]] loading::LoadingSpinner *spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    models::ToolCallStatus m_status;
    loading::LoadingSpinner *m_spinner = nullptr;
};

// One step of the timeline: its dot on the rail, the label (with " x3" for three calls) and the
// detail. The current step's label is stronger.
class ToolStepLine final : public MeasuredView<QWidget> {
public:
    ToolStepLine(ToolStepRow step, bool current, QWidget *parent = nullptr);
    [[nodiscard]] const ToolStepRow &step() const { return m_step; }
    [[nodiscard]] bool isCurrent() const { return m_current; }
    [[nodiscard]] QString labelText() const;
    // The dot's colour for a status, as painted.
    [[nodiscard]] static QColor dotColor(models::ToolCallStatus status, const theme::AppColors &colors);

protected:
    qreal measure(qreal width, QPainter *painter) const override;

private:
    ToolStepRow m_step;
    bool m_current;
};

// The step lines over a 22 px rail, and the trailing view (the approval prompt) under them. With
// a toggle the lines are one button that opens or closes what each step returned.
class ToolStepTimeline final : public QWidget {
public:
    ToolStepTimeline(QList<ToolStepRow> steps, bool streaming, bool expanded, QWidget *trailing,
                     std::function<void()> onToggle, QWidget *parent = nullptr);
    void setSteps(QList<ToolStepRow> steps, bool streaming, bool expanded);
    void setToggle(std::function<void()> onToggle);
    [[nodiscard]] QList<ToolStepLine *> lines() const { return m_lines; }
    // Null without a toggle.
    [[nodiscard]] interaction::Pressable *toggleArea() const { return m_toggle; }
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QList<ToolStepRow> m_steps;
    bool m_streaming;
    bool m_expanded;
    std::function<void()> m_onToggle;
    QVBoxLayout *m_outer = nullptr;
    QWidget *m_linesBox = nullptr;
    interaction::Pressable *m_toggle = nullptr;
    QWidget *m_trailing = nullptr;
    QList<ToolStepLine *> m_lines;
};

// The tool card of one call. A successful call starts collapsed; its header opens the result when
// it has one worth showing. A failure shows in a box, with "Ask AI to retry" when a retry is given.
class ChatResultCardView final : public QWidget {
public:
    ChatResultCardView(models::ToolCallState call, std::function<void()> retry, cards::CardOpenHandler onOpen,
                       QWidget *parent = nullptr);
    ~ChatResultCardView() override;

    // The same call as it went on (the live reply).
    void setCall(models::ToolCallState call);
    [[nodiscard]] const models::ToolCallState &call() const { return m_call; }
    [[nodiscard]] models::ToolCallStatus status() const;
    [[nodiscard]] bool isExpandable() const;
    [[nodiscard]] bool isExpanded() const;
    // What a tap on the header does.
    void toggle();
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    // The border colour the status asks for (the shown one moves to it over 300 ms).
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] ToolStepStatusIcon *statusIcon() const { return m_icon; }
    [[nodiscard]] interaction::Pressable *header() const;
    // Null while the card offers none.
    [[nodiscard]] PromptButton *retryButton() const;
    [[nodiscard]] bool showsFailure() const;
    [[nodiscard]] ChatResultView *resultView() const { return m_resultView; }
    QSize sizeHint() const override { return painting::hintAtWidth(*this, QWidget::sizeHint()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Header;
    void sync(bool animate);
    void rebuildFailure();
    void rebuildResult();

    models::ToolCallState m_call;
    std::function<void()> m_retry;
    cards::CardOpenHandler m_onOpen;
    std::optional<bool> m_expandedOverride;
    Header *m_header = nullptr;
    ToolStepStatusIcon *m_icon = nullptr;
    RevealBox *m_failure = nullptr;
    QWidget *m_failureBox = nullptr;
    PromptButton *m_retryButton = nullptr;
    RevealBox *m_result = nullptr;
    ChatResultView *m_resultView = nullptr;
    QColor m_borderFrom;
    QColor m_borderTo;
    qreal m_borderProgress = 1;
    QVariantAnimation *m_borderAnimation = nullptr;
};

// The steps of one reply: the timeline, and the tool cards under it while expanded. `retry` is
// asked for a failed call's card only.
class ToolStepsView final : public QWidget {
public:
    ToolStepsView(QList<models::ToolCallState> calls, bool streaming, QWidget *trailing,
                  std::function<void(const models::ToolCallState &)> retry, cards::CardOpenHandler onOpen,
                  QWidget *parent = nullptr);

    void setCalls(QList<models::ToolCallState> calls);
    void setStreaming(bool streaming);
    [[nodiscard]] const QList<ToolStepRow> &rows() const { return m_rows; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void toggle();
    [[nodiscard]] ToolStepTimeline *timeline() const { return m_timeline; }
    [[nodiscard]] QList<ChatResultCardView *> cards() const { return m_cards; }
    [[nodiscard]] RevealBox *cardsBox() const { return m_cardsBox; }
    QSize sizeHint() const override { return painting::hintAtWidth(*this, QWidget::sizeHint()); }

private:
    void syncCards();
    void syncShown();

    QList<models::ToolCallState> m_calls;
    QList<ToolStepRow> m_rows;
    bool m_streaming;
    bool m_expanded = false;
    QWidget *m_trailing;
    std::function<void(const models::ToolCallState &)> m_retry;
    cards::CardOpenHandler m_onOpen;
    ToolStepTimeline *m_timeline = nullptr;
    RevealBox *m_cardsBox = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<ChatResultCardView *> m_cards;
};

// "Paused after 3 tool steps" with "Continue".
class PausedStepsNotice final : public QWidget {
public:
    PausedStepsNotice(int stepCount, std::function<void()> onContinue, QWidget *parent = nullptr);
    [[nodiscard]] display::NoticeBanner *banner() const { return m_banner; }
    [[nodiscard]] static QString message(int stepCount);

private:
    display::NoticeBanner *m_banner;
};

} // namespace assistant
