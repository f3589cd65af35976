/*
 * Lays a find and replace bar over the top of the editor. Query edits and option toggles run
 * through findNow(), which searches the page with m_search and shows the current match as the
 * editor's selection; replacements come back from m_search as transactions that the editor
 * applies. While the bar is open, a listener searches again after edits to the note; open() starts
 * it and closeBar() ends it. The matches live in m_search and go stale with an edit, so the
 * replacing methods drop them after applying and then refresh the label.
 */
#include "app/features/editor/ui/note_find_bar.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace editor {

namespace find_bar_detail {

constexpr QRgb kFindAccent = 0xFFE2725B;

// restyle() finds five of these buttons by object name, so a name changed in the constructor has
// to change there too. With tab focus only, a click doesn't move the focus to the button.
QToolButton *barButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(26, 26);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLineEdit *barField(const QString &name, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setFixedHeight(28);
    field->setFrame(false);
    QFont font = field->font();
    font.setPixelSize(13);
    field->setFont(font);
    return field;
}

// A compact field: the theme pads a field's text on every side; here the text keeps `side` px
// at the left and right and the whole 28 px height.
int fieldInset(const QLineEdit *field, int side)
{
    const theme::Theme *theme = theme::themeOf(field);
    const int pad = theme ? theme->textField.contentPadding : 16;
    // Negative when the theme pads more than is wanted, to take the excess back: 8 px wanted with
    // a padding of 16 gives -8, and the text keeps 8.
    return side - pad;
}

} // namespace find_bar_detail

using namespace find_bar_detail;

NoteFindBar::NoteFindBar(BlockEditorView *editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("noteFindBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(6);
    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(4);
    m_replaceToggle = barButton(QStringLiteral("varnosetFindReplaceToggle"), QStringLiteral("Replace"), this);
    m_query = barField(QStringLiteral("varnosetFindTextField"), QStringLiteral("Find"), this);
    // A child of the query field and in no layout: it lies over the field's right end, where
    // refreshLabel() moves it.
    m_label = new QLabel(m_query);
    m_label->setObjectName(QStringLiteral("varnosetFindMatchLabel"));
    m_matchCase = barButton(QStringLiteral("varnosetFindMatchCase"), QStringLiteral("Match case"), this);
    m_matchCase->setText(QStringLiteral("Aa"));
    m_matchCase->setCheckable(true);
    m_regex = barButton(QStringLiteral("varnosetFindRegex"), QStringLiteral("Use regex"), this);
    m_regex->setText(QStringLiteral(".*"));
    m_regex->setCheckable(true);
    auto *previous = barButton(QStringLiteral("varnosetFindPrevious"), QStringLiteral("Previous match (Shift+Enter)"), this);
    auto *next = barButton(QStringLiteral("varnosetFindNext"), QStringLiteral("Next match (Enter)"), this);
    auto *close = barButton(QStringLiteral("varnosetFindClose"), QStringLiteral("Close (Esc)"), this);
    findRow->addWidget(m_replaceToggle);
    findRow->addWidget(m_query, 1);
    for (QWidget *w : {static_cast<QWidget *>(m_matchCase), static_cast<QWidget *>(m_regex),
                       static_cast<QWidget *>(previous), static_cast<QWidget *>(next), static_cast<QWidget *>(close)})
        findRow->addWidget(w);
    column->addLayout(findRow);

    m_replaceRow = new QWidget(this);
    auto *replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(30, 0, 0, 0); // under the query field
    replaceRow->setSpacing(4);
    m_replace = barField(QStringLiteral("varnosetReplaceTextField"), QStringLiteral("Replace with"), m_replaceRow);
    auto *one = barButton(QStringLiteral("varnosetReplaceOne"), QStringLiteral("Replace"), m_replaceRow);
    auto *all = barButton(QStringLiteral("varnosetReplaceAll"), QStringLiteral("Replace all"), m_replaceRow);
    replaceRow->addWidget(m_replace, 1);
    replaceRow->addWidget(one);
    replaceRow->addWidget(all);
    column->addWidget(m_replaceRow);
    m_replaceRow->hide();

    connect(m_query, &QLineEdit::textChanged, this, [this](const QString &text) {
        // closeBar() searches for an empty string without touching the field, so the text and
        // m_lastQuery outlive a closing and open() has to search again itself.
        if (text != m_lastQuery) {
            m_lastQuery = text;
            findNow(text);
        }
    });
    connect(m_query, &QLineEdit::returnPressed, this, [this] { goTo(true); });
    connect(m_replace, &QLineEdit::returnPressed, this, [this] { replaceCurrent(); });
    connect(m_matchCase, &QToolButton::toggled, this, [this](bool on) {
        m_search.setMatchCase(on);
        restyle();
        findNow(m_query->text());
    });
    connect(m_regex, &QToolButton::toggled, this, [this](bool on) {
        m_search.setPatternOption(on);
        restyle();
        findNow(m_query->text());
    });
    connect(m_replaceToggle, &QToolButton::clicked, this, [this] { setReplaceRow(!replaceRowShown()); });
    const auto stepping = [this](bool forward) {
        goTo(forward);
        // The bar may be closed within the 50 ms, hence the visibility test; with `this` as
        // context the call is dropped if the bar is destroyed.
        QTimer::singleShot(50, this, [this] {
            if (isVisible())
                m_query->setFocus(Qt::OtherFocusReason);
        });
    };
    connect(previous, &QToolButton::clicked, this, [stepping] { stepping(false); });
    connect(next, &QToolButton::clicked, this, [stepping] { stepping(true); });
    connect(close, &QToolButton::clicked, this, &NoteFindBar::closeBar);
    // After a replace from a button the keys go back to the replacement.
    const auto replacing = [this](bool everything) {
        everything ? replaceAll() : replaceCurrent();
        QTimer::singleShot(50, this, [this] {
            if (isVisible())
                m_replace->setFocus(Qt::OtherFocusReason);
        });
    };
    connect(one, &QToolButton::clicked, this, [replacing] { replacing(false); });
    connect(all, &QToolButton::clicked, this, [replacing] { replacing(true); });
    m_query->installEventFilter(this);
    m_replace->installEventFilter(this);
    // Without an explicit hide() the bar would appear together with its parent. restyle() needs
    // the buttons built, since it looks them up by name.
    hide();
    restyle();
}

void NoteFindBar::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const auto glyph = [&](QToolButton *button, const char *name) {
        button->setIcon(icons::namedPixmap(QString::fromLatin1(name), 16, colors.textSubtle, devicePixelRatioF()));
    };
    glyph(m_replaceToggle, replaceRowShown() ? "expand_more" : "chevron_right");
    glyph(findChild<QToolButton *>(QStringLiteral("varnosetFindPrevious")), "keyboard_arrow_up");
    glyph(findChild<QToolButton *>(QStringLiteral("varnosetFindNext")), "keyboard_arrow_down");
    glyph(findChild<QToolButton *>(QStringLiteral("varnosetFindClose")), "close");
    glyph(findChild<QToolButton *>(QStringLiteral("varnosetReplaceOne")), "find_replace");
    glyph(findChild<QToolButton *>(QStringLiteral("varnosetReplaceAll")), "done_all");
    for (QToolButton *toggle : {m_matchCase, m_regex}) {
        QPalette palette = toggle->palette();
        palette.setColor(QPalette::ButtonText, toggle->isChecked() ? QColor::fromRgba(kFindAccent) : colors.textSubtle);
        palette.setColor(QPalette::Button, toggle->isChecked() ? colors.accentTint : Qt::transparent);
        toggle->setPalette(palette);
        toggle->setAutoFillBackground(toggle->isChecked());
    }
    // Only the replacement field's margins are set here: the query field's right margin depends on
    // the match label, so refreshLabel() sets those.
    m_replace->setTextMargins(fieldInset(m_replace, 8), fieldInset(m_replace, 0), fieldInset(m_replace, 8),
                              fieldInset(m_replace, 0));
    for (QLineEdit *field : {m_query, m_replace}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, colors.backgroundSunken);
        palette.setColor(QPalette::Text, colors.text);
        palette.setColor(QPalette::PlaceholderText, colors.textSubtle);
        field->setPalette(palette);
    }
    QFont font = m_label->font();
    font.setPixelSize(12);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, colors.textMuted);
    m_label->setPalette(palette);
    m_replaceToggle->setToolTip(replaceRowShown() ? QStringLiteral("Hide replace") : QStringLiteral("Replace"));
}

bool NoteFindBar::replaceRowShown() const
{
    // isVisible() would be false while the bar itself is closed, and open() asks before showing
    // it; isHidden() tells about the row alone.
    return !m_replaceRow->isHidden();
}

void NoteFindBar::setReplaceRow(bool shown)
{
    m_replaceRow->setVisible(shown);
    restyle();
    place();
}

QString NoteFindBar::matchLabel() const
{
    return m_label->text();
}

void NoteFindBar::refreshLabel()
{
    // The text comes first, then the size, since margin and position use the new width. A 40 px
    // label in a 300 px field starts at 254, and the right margin of 48 stops the query's text at
    // 252.
    m_label->setText(m_query->text().isEmpty() ? QString() : m_search.label());
    m_label->adjustSize();
    const int right = m_label->text().isEmpty() ? 0 : m_label->width() + 8;
    m_query->setTextMargins(fieldInset(m_query, 8), fieldInset(m_query, 0), fieldInset(m_query, right), fieldInset(m_query, 0));
    m_label->move(m_query->width() - m_label->width() - 6, (m_query->height() - m_label->height()) / 2);
}

void NoteFindBar::showMatch()
{
    if (auto selection = m_search.selectCurrent())
        m_editor->showSelection(std::move(*selection));
}

// The label is refreshed in every case, the selection only for a usable query: it goes to the
// current match when there are matches, and the editor gets an empty selection change when find()
// reports a search without hits or sets `cleared`.
void NoteFindBar::findNow(const QString &query)
{
    bool cleared = false;
    const NoteSearch::Status status = m_search.find(m_editor->controller()->state().document().page(), query, &cleared);
    // An unfinished pattern leaves the selection where it was.
    if (status != NoteSearch::Status::invalid) {
        if (!m_search.matches().empty())
            showMatch();
        else if (cleared || status == NoteSearch::Status::searched)
            m_editor->showSelection({});
    }
    refreshLabel();
}

void NoteFindBar::goTo(bool next)
{
    if (m_search.goTo(next))
        showMatch();
    refreshLabel();
}

void NoteFindBar::replaceCurrent()
{
    auto t = m_search.replaceCurrent(m_replace->text());
    if (!t)
        return;
    m_editor->applyTransaction(std::move(*t));
    // The edit moved the text behind it, so the old matches are dropped and the page is searched
    // again. Replacing "cat" by "horse" shifts later matches in the same text by 2.
    m_search.clearMatches();
    const QString query = m_search.query();
    m_search.find(m_editor->controller()->state().document().page(), query);
    if (!m_search.matches().empty())
        showMatch();
    refreshLabel();
}

void NoteFindBar::replaceAll()
{
    auto all = m_search.replaceAll(m_replace->text());
    if (all.empty())
        return;
    // Applied in the order m_search gives them, each on the document the one before left. The
    // listener from open() may search again in between, so the matches are dropped after the last
    // one; no new search follows here, even when the replacement contains the query.
    for (auto &t : all)
        m_editor->applyTransaction(std::move(t));
    m_search.clearMatches();
    refreshLabel();
}

void NoteFindBar::open(bool replace)
{
    // On an open bar this only adds the replace row if asked, then focuses and selects the query;
    // a plain find doesn't take the row away. A fresh opening sets the row to what was asked,
    // empties the replacement and keeps the query.
    const bool wasShown = isVisible();
    if (replace && !replaceRowShown())
        setReplaceRow(true);
    if (!wasShown) {
        if (!replace)
            setReplaceRow(false);
        m_replace->clear();
        // Refreshes the matches and the label but shows no match, so typing in the note doesn't
        // pull the caret to one. Transactions that list no changed block are skipped.
        m_edits = m_editor->controller()->transactions().listen([this](const document::TransactionEvent &event) {
            if (event.changedIds.empty() || m_search.query().isEmpty())
                return;
            m_search.find(m_editor->controller()->state().document().page(), m_search.query());
            refreshLabel();
        });
        place();
        show();
        raise();
        if (!m_query->text().isEmpty()) {
            m_search.setCurrentIndex(0);
            findNow(m_query->text());
        }
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m_query->setFocus(Qt::OtherFocusReason);
        });
        refreshLabel();
        return;
    }
    m_query->setFocus(Qt::ShortcutFocusReason);
    m_query->selectAll();
}

void NoteFindBar::closeBar()
{
    m_edits.cancel();
    // The caret stays where the shown match ends.
    const auto &selection = m_editor->controller()->state().selection();
    // The end of the shown match is copied before the empty search below, which can change the
    // selection that this reference looks at.
    const bool showingMatch = selection && m_editor->controller()->state().selectionReason() == NoteSearch::kReason;
    const std::optional<document::Position> end =
        showingMatch ? std::optional(selection->end()) : std::nullopt;
    findNow(QString());
    if (end) {
        // Kept out of the history, so this caret move is no undo step of its own.
        document::Transaction caret;
        caret.selectionAfter = document::Selection::caret(*end);
        caret.inHistory = false;
        m_editor->showSelection(std::move(caret));
    }
    hide();
    m_editor->setFocus(Qt::OtherFocusReason);
}

QSize NoteFindBar::sizeHint() const
{
    // The 6 px margins and spacing repeat the constructor's and 28 is the fields' height: 6 + 28 +
    // 6 = 40 for one row, 6 + 28 + 6 + 28 + 6 = 74 for two. place() relies on this height.
    const int row = 28;
    return QSize(480, replaceRowShown() ? 6 + row + 6 + row + 6 : 6 + row + 6);
}

void NoteFindBar::place()
{
    // 12 px in from the editor area's sides, 8 px below its top.
    if (parentWidget())
        setGeometry(12, 8, std::max(0, parentWidget()->width() - 24), sizeHint().height());
}

void NoteFindBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The shadow is drawn first and the surface over it. The surface's outline ends 1 px above the
    // bottom edge, where the shadow shows; the half-pixel offsets put the 1 px pen on whole
    // pixels.
    QColor shadow = colors.shadowColor;
    shadow.setAlphaF(shadow.alphaF() * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), 12, 12);
    p.setBrush(colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 12, 12);
}

void NoteFindBar::keyPressEvent(QKeyEvent *event)
{
    // Serves the bar's buttons when they have the focus; Escape in the two fields is already taken
    // by eventFilter().
    if (event->key() == Qt::Key_Escape) {
        closeBar();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool NoteFindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Escape and Enter belong to the bar while its fields have the keys, not to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key as a normal KeyPress instead of firing a
        // shortcut; the branch below or the field then handles it.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            event->accept();
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
        // Returning true matters: a line edit emits returnPressed with Shift held as well, which
        // would step forward or, in the replacement field, replace the match.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            goTo(false);
            return true;
        }
    }
    if (watched == m_query && event->type() == QEvent::Resize)
        refreshLabel();
    return QWidget::eventFilter(watched, event);
}

void installNoteFind(BlockEditorView *editor, NoteFindBar *bar)
{
    // The commands are handed to the editor and may outlast the bar; the QPointer then turns null
    // and the handlers just return true.
    QPointer<NoteFindBar> target(bar);
    std::vector<BlockEditorView::Command> commands;
    commands.push_back({QStringLiteral("open find in document"), {Qt::CTRL | Qt::Key_F}, QStringLiteral("cmd+f"),
                        QStringLiteral("Find in this note"), [target](QKeyEvent *) {
                            if (target)
                                target->open(false);
                            return true;
                        }});
    commands.push_back({QStringLiteral("open find and replace in document"), {Qt::CTRL | Qt::Key_H},
                        QStringLiteral("cmd+alt+f"), QStringLiteral("Find and replace in this note"),
                        [target](QKeyEvent *) {
                            if (target)
                                target->open(true);
                            return true;
                        }});
    editor->appendCommands(std::move(commands));
}

} // namespace editor
