/*
 * Joins a search field, a match counter and three buttons, and does no searching itself. Edits go
 * out through onChange, and the owner brings the result back with setMatches(). refreshCounter()
 * derives the counter and the state of the step buttons from the field's text and the last counts,
 * so it has to run after a change to either.
 */
#include "app/components/controls/ui/list_find_bar.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

namespace {

constexpr char32_t kUpGlyph = 0xE356;   // keyboard arrow up
constexpr char32_t kDownGlyph = 0xE353; // keyboard arrow down
constexpr char32_t kCloseGlyph = 0xE16A; // close
const theme::TextStyle kCounter{12, 500, 0, 1.3, {}};

constexpr std::chrono::milliseconds kFindTooltipDelay{400};

} // namespace

ListFindBar::ListFindBar(Callbacks callbacks, QWidget *parent) : QWidget(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("listFindBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 4, 20, 4);
    row->setSpacing(4);
    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Find in this list…");
    options.onChanged = [this](const QString &text) {
        // Runs before onChange, so it shows the new text with the previous counts until
        // setMatches() brings new ones.
        refreshCounter();
        if (m_callbacks.onChange)
            m_callbacks.onChange(text);
    };
    options.onEscape = [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    };
    m_search = new overlay::AppSearchField(options);
    m_search->lineEdit()->setObjectName(QStringLiteral("listFindField"));
    // The filter sees Enter before the line edit does; eventFilter() depends on it.
    m_search->lineEdit()->installEventFilter(this);
    row->addWidget(m_search, 1);
    m_counter = new theme::TextLabel(QString(), kCounter.withColor(theme::appColorsOf(this).textMuted));
    m_counter->setObjectName(QStringLiteral("listFindCounter"));
    m_counter->setMinimumWidth(64);
    m_counter->setAlignment(Qt::AlignCenter);
    row->addWidget(m_counter);
    // Wraps a callback so that an empty one makes the button do nothing instead of throwing
    // std::bad_function_call.
    const auto call = [](const std::function<void()> &f) {
        return [f] {
            if (f)
                f();
        };
    };
    m_previous = new GlyphButton(kUpGlyph, 18, QStringLiteral("Previous (Shift+Enter)"),
                                 call(m_callbacks.onPrevious));
    m_next = new GlyphButton(kDownGlyph, 18, QStringLiteral("Next (Enter)"), call(m_callbacks.onNext));
    m_close = new GlyphButton(kCloseGlyph, 18, QStringLiteral("Close (Esc)"), call(m_callbacks.onClose));
    for (GlyphButton *button : {m_previous, m_next, m_close}) {
        // The text stays the same; the call is there to set the delay.
        button->setTooltipText(button->tooltip(), kFindTooltipDelay);
        row->addWidget(button);
    }
    refreshCounter();
}

QLineEdit *ListFindBar::field() const
{
    return m_search->lineEdit();
}

QString ListFindBar::counterText(const QString &query, qint64 matchCount, qint64 currentIndex)
{
    // A query of spaces counts as blank, whatever the match count says.
    if (query.trimmed().isEmpty())
        return {};
    if (matchCount <= 0)
        return QStringLiteral("No results");
    // currentIndex counts from 0: index 1 of 5 matches reads "2 of 5".
    return QString::number(currentIndex + 1) + QStringLiteral(" of ") + QString::number(matchCount);
}

void ListFindBar::setMatches(qint64 matchCount, qint64 currentIndex)
{
    m_count = matchCount;
    m_index = currentIndex;
    refreshCounter();
}

void ListFindBar::refreshCounter()
{
    m_counter->setText(counterText(m_search->text(), m_count, m_index));
    // Depends on the count alone, so the buttons keep their state after an edit until the owner
    // reports.
    m_previous->setEnabled(m_count > 0);
    m_next->setEnabled(m_count > 0);
}

bool ListFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The count is not asked here: Enter reaches the callback with no matches too, while
            // the buttons are disabled.
            const auto &step = (key->modifiers() & Qt::ShiftModifier) ? m_callbacks.onPrevious : m_callbacks.onNext;
            if (step)
                step();
            // Consumed even without a callback, so the line edit never handles Enter itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
