/*
 * Asks for a note's title and the place to save it, and returns both or nothing. The closed
 * dropdown field opens a list surface, whose chosen row number travels back through onClosed and
 * the choose callback to SaveToNoteDialog::select(), which updates the field. submit() builds the
 * result from the title and the selected option, and its callback closes the dialog's surface with
 * that result. showSaveToNoteDialog() awaits the surface and unpacks the answer. The row number is
 * used as an index into the options throughout, so their order must stay the same from model to
 * dialog.
 */
#include "app/features/notes/ui/save_to_note_dialog.h"

#include "app/components/controls/ui/validated_action.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace notes {

namespace {

constexpr int kRowHeight = 36;
constexpr int kIndentPerDepth = 16;
constexpr int kIconSize = 18;
constexpr int kRowPadding = 12;
constexpr int kIconGap = 8;
constexpr int kListPadding = 4;
// Includes the padding above and below, so the rows themselves get at most 320 - 2 * 4 = 312
// pixels.
constexpr int kListMaxHeight = 320;
constexpr int kDialogWidth = 340;
constexpr int kDialogPadding = 20;
constexpr char32_t kNoteIcon = 0xF3E8; // sticky_note_2
constexpr char32_t kExpandMoreIcon = 0xE246;

// Starts above Qt::UserRole to stay clear of the roles Qt uses itself.
enum Role { kIconRole = Qt::UserRole + 1, kDepthRole, kSelectedRole };

const theme::TextStyle kLabelStyle{12, 400, 0, 1.3, {}};
const theme::TextStyle kFieldCaption{12, 500, 0, 1.3, {}};

// One place: indented by its depth, its icon in the muted colour, the label cut with an ellipsis.
void paintDestinationRow(QPainter &p, const QRect &rect, const theme::AppColors &colors, char32_t icon,
                         int depth, const QString &label, qreal dpr)
{
    // At depth 2 the icon starts 12 + 2 * 16 = 44 pixels from the row's left edge.
    const int left = rect.left() + kRowPadding + depth * kIndentPerDepth;
    const QPixmap glyph = icons::pixmap(icon, kIconSize, colors.textMuted, dpr);
    p.drawPixmap(QPoint(left, rect.center().y() - kIconSize / 2 + 1), glyph);
    const int textLeft = left + kIconSize + kIconGap;
    // A deep indent in a narrow row could make this negative, so it stops at zero.
    const qreal width = std::max(0, rect.right() - kRowPadding - textLeft);
    const theme::TextBlock text(label, kLabelStyle.withColor(colors.text), width, 1, false);
    text.draw(p, QPointF(textLeft, rect.center().y() - text.size().height() / 2 + 1), width, Qt::AlignLeft);
}

class DestinationDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole row without calling the base class, so the style's own selection and focus
    // marks don't appear.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const theme::AppColors colors = theme::appColorsOf(option.widget);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect.adjusted(kListPadding, 0, -kListPadding, 0);
        // This is the choice held when the list was built, not the view's current index, so the
        // tint stays put while the keyboard moves through the rows.
        const bool selected = index.data(kSelectedRole).toBool();
        const bool hovered = option.state & QStyle::State_MouseOver;
        if (selected || hovered) {
            p->setPen(Qt::NoPen);
            // The selected tint wins when the pointer is over the selected row.
            p->setBrush(selected ? colors.accentTint : colors.hoverOverlay);
            p->drawRoundedRect(QRectF(row), 6, 6);
        }
        paintDestinationRow(*p, row, colors, char32_t(index.data(kIconRole).toUInt()),
                            index.data(kDepthRole).toInt(), index.data(Qt::DisplayRole).toString(),
                            option.widget ? option.widget->devicePixelRatioF() : 1.0);
        p->restore();
    }
    // The fixed height is what lets destinationList() and open() work out the list's height from
    // the number of rows.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {0, kRowHeight}; }
};

// Builds the content of the pick surface. Closing the surface with a row number is how it reports
// a choice.
QWidget *destinationList(overlay::Surface &surface, const QList<SaveNoteDestination> &options, int selected,
                         int width)
{
    // A view does not own its model, so the surface does; the model lives as long as the list is
    // open.
    auto *model = new QStandardItemModel(&surface);
    for (int i = 0; i < options.size(); ++i) {
        auto *item = new QStandardItem(options[i].label);
        // Stored as a plain uint, which QVariant holds directly; the delegate reads it with
        // toUInt() and casts it back.
        item->setData(uint(options[i].icon), kIconRole);
        item->setData(options[i].depth, kDepthRole);
        item->setData(i == selected, kSelectedRole);
        item->setEditable(false);
        model->appendRow(item);
    }
    auto *view = new QListView;
    view->setObjectName(QStringLiteral("saveToList"));
    view->setModel(model);
    // setItemDelegate() takes no ownership, so the view is given as the parent.
    view->setItemDelegate(new DestinationDelegate(view));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    view->setSpacing(0);
    view->setFixedWidth(width);
    // Eight rows take 288 pixels and fit exactly. Nine would need 324, so the view stops at 312
    // and scrolls.
    view->setFixedHeight(std::min(kListMaxHeight - 2 * kListPadding, int(options.size()) * kRowHeight));
    // Starts the keyboard at the present choice. An index outside the model is invalid and leaves
    // no current row.
    view->setCurrentIndex(model->index(selected, 0));
    // The model was filled in the order of the options, so the row equals the option's index.
    // Mouse clicks and keyboard activation share this handler.
    auto choose = [s = &surface](const QModelIndex &index) {
        if (index.isValid())
            s->close(index.row());
    };
    QObject::connect(view, &QListView::clicked, &surface, choose);
    QObject::connect(view, &QListView::activated, &surface, choose);
    surface.setInitialFocus(view);
    // The wrapper adds the space above and below the rows, which open() counts in the surface's
    // height.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, kListPadding, 0, kListPadding);
    layout->addWidget(view);
    return box;
}

} // namespace

// ---- dropdown -----------------------------------------------------------------------------------

DestinationDropdown::DestinationDropdown(QWidget *parent) : QWidget(parent)
{
    // The icons are drawn from a font, which has to be loaded before the first paint.
    icons::ensureFontsLoaded();
    setObjectName(QStringLiteral("saveToDropdown"));
    setAccessibleName(QStringLiteral("Save to"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Replaces the options and the choice together and repaints. It does not call the choose callback,
// so select() can call it from within that callback without a loop. An index out of range is
// accepted, and the field is then painted empty.
void DestinationDropdown::setOptions(const QList<SaveNoteDestination> &options, int selected)
{
    m_options = options;
    m_selected = selected;
    if (selected >= 0 && selected < options.size())
        setAccessibleDescription(options[selected].label);
    update();
}

QSize DestinationDropdown::sizeHint() const
{
    // At least 40 pixels high, and more where the touch target is larger.
    return {kDialogWidth, std::max(40, interaction::touchTargetSize(this))};
}

// Opens the list under this field and returns its surface, or null when there is nothing to list.
// The choice arrives later through the choose callback.
overlay::Surface *DestinationDropdown::open()
{
    if (m_options.isEmpty() || !window())
        return nullptr;
    overlay::SurfaceOptions options;
    options.width = width();
    // The counterpart of the view's height plus its padding: eight rows give 296 pixels, and from
    // nine rows on it is 320.
    options.height = std::min(kListMaxHeight, int(m_options.size()) * kRowHeight + 2 * kListPadding);
    const auto guard = m_lifetime.guard();
    // Works out the field's place in the window anew on each call, so the answer stays right after
    // a resize or a move. Once the field is gone it gives none.
    options.anchorSource = [this, guard]() -> std::optional<QRectF> {
        if (!guard)
            return std::nullopt;
        return QRectF(QRect(mapTo(window(), QPoint(0, 0)), size()));
    };
    options.anchorRect = options.anchorSource();
    // The builder gets copies, so the list doesn't depend on this field's members while it is
    // built.
    const QList<SaveNoteDestination> listed = m_options;
    const int selected = m_selected;
    const int listWidth = width();
    m_list = overlay::openAdaptiveSurface(
        this,
        [listed, selected, listWidth](overlay::Surface &surface) {
            return destinationList(surface, listed, selected, listWidth);
        },
        overlay::SurfaceIntent::pick, options);
    if (m_list) {
        m_list->onClosed([this, guard](const overlay::SurfaceResult &result) {
            // An empty result means the list was closed without a choice, and the old one then
            // stands.
            if (!guard || !result || !m_onChoose)
                return;
            // Called through a copy, so the function stays valid even if the handler replaces
            // m_onChoose or destroys this field.
            const auto choose = m_onChoose;
            choose(result->toInt());
        });
    }
    return m_list;
}

void DestinationDropdown::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Tokens &tokens = theme::tokensOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? colors.borderStrong : colors.border, 1));
    p.setBrush(m_hovered ? colors.surfaceRaised : colors.surface);
    p.drawRoundedRect(box, tokens.radii.field, tokens.radii.field);
    // Without a valid choice only the empty box is drawn; this also guards the index below.
    if (m_selected < 0 || m_selected >= m_options.size())
        return;
    const SaveNoteDestination &chosen = m_options[m_selected];
    const int chevron = 18;
    // Leaves 18 + 12 = 30 pixels for the chevron. In a field 340 wide the row ends at 310, where
    // the chevron begins.
    const QRect row = rect().adjusted(0, 0, -(chevron + kRowPadding), 0);
    // The closed field shows the place without its indent.
    paintDestinationRow(p, row, colors, chosen.icon, 0, chosen.label, devicePixelRatioF());
    const QPixmap down = icons::pixmap(kExpandMoreIcon, chevron, colors.textMuted, devicePixelRatioF());
    p.drawPixmap(QPoint(width() - kRowPadding - chevron, height() / 2 - chevron / 2), down);
}

void DestinationDropdown::mouseReleaseEvent(QMouseEvent *event)
{
    // Opens on release and only inside the field, so pressing and then dragging away cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QWidget::mouseReleaseEvent(event);
}

void DestinationDropdown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        open();
        // Returns without the base class, so the key counts as handled and does not travel on to
        // the dialog. Other keys go to the base class.
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DestinationDropdown::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void DestinationDropdown::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

// ---- dialog -------------------------------------------------------------------------------------

SaveToNoteDialog::SaveToNoteDialog(const QString &initialTitle, const QList<SaveNoteDestination> &source,
                                   QWidget *parent)
    : QWidget(parent), m_options(saveNoteOptions(source))
{
    setObjectName(QStringLiteral("saveToNoteDialog"));
    // Tokens and colours are looked up on the parent when there is one, and otherwise on the
    // dialog itself.
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    setMinimumWidth(kDialogWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kDialogPadding, kDialogPadding, kDialogPadding, kDialogPadding);
    column->setSpacing(tokens.spacing.md);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(tokens.spacing.md);
    auto *icon = new QLabel;
    icon->setFixedSize(20, 20);
    icon->setPixmap(icons::pixmap(kNoteIcon, 20, theme::appColorsOf(parent ? parent : this).text, devicePixelRatioF()));
    header->addWidget(icon);
    auto *heading = new theme::TextLabel(QStringLiteral("Save note"), {16, 700, 0, 1.25});
    heading->setObjectName(QStringLiteral("saveNoteHeading"));
    structure::followAppColor(heading, &theme::AppColors::text);
    header->addWidget(heading, 1);
    column->addLayout(header);

    auto *titleCaption = new theme::TextLabel(QStringLiteral("Title"), kFieldCaption);
    structure::followAppColor(titleCaption, &theme::AppColors::textMuted);
    column->addWidget(titleCaption);
    m_title = new QLineEdit(initialTitle);
    m_title->setObjectName(QStringLiteral("saveNoteTitle"));
    m_title->setPlaceholderText(QStringLiteral("Enter a title…"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    column->addWidget(m_title);

    column->addSpacing(tokens.spacing.xs);
    auto *caption = new theme::TextLabel(QStringLiteral("Save to"), kFieldCaption);
    structure::followAppColor(caption, &theme::AppColors::textMuted);
    column->addWidget(caption);
    m_dropdown = new DestinationDropdown;
    // The field and the dialog each keep the options and the choice; select() keeps the two in
    // step.
    m_dropdown->setOptions(m_options, m_selected);
    m_dropdown->setOnChoose([this](int index) { select(index); });
    column->addWidget(m_dropdown);

    column->addSpacing(tokens.spacing.md);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("saveNoteCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    m_cancel = cancel;
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    buttons->addWidget(cancel);
    auto *save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveNoteSave"));
    theme::setButtonVariant(save, theme::ButtonVariant::filled);
    m_save = save;
    buttons->addWidget(save);
    column->addLayout(buttons);

    // The button's check needs a title with more than spaces: "  " fails and " a " passes.
    controls::ValidatedAction::forButton(
        save, m_title, [this] { return !m_title->text().trimmed().isEmpty(); }, [this] { submit(); });
    // Return goes straight to submit() without the check above, so submit() has to handle a title
    // that gives no result.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { submit(); });
}

// Ignores an index outside the options. That keeps m_selected usable in submit(), which indexes
// the options without a check of its own.
void SaveToNoteDialog::select(int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    m_selected = index;
    m_dropdown->setOptions(m_options, m_selected);
}

void SaveToNoteDialog::submit()
{
    // Needs at least one option and a choice in range. No result leaves the dialog open with
    // nothing reported.
    const std::optional<SaveNoteResult> result = saveNoteResultOf(m_title->text(), m_options[m_selected]);
    if (!result || !m_onSubmit)
        return;
    // The handler may close the surface that owns this dialog. A local copy keeps the function
    // alive until the call returns.
    const auto onSubmit = m_onSubmit;
    onSubmit(*result);
}

overlay::Surface *openSaveToNoteDialog(QWidget *context, const QString &initialTitle,
                                       const QList<SaveNoteDestination> &source)
{
    // The places are the ones held now: the dialog never waits for the network. A tap on the
    // barrier closes it without an answer.
    return overlay::openCardDialog(
        context,
        [initialTitle, source](overlay::Surface &surface) -> QWidget * {
            auto *dialog = new SaveToNoteDialog(initialTitle, source, &surface);
            // The dialog is a child of the surface, so the raw pointer is valid for as long as
            // these handlers can run.
            dialog->setOnSubmit([s = &surface](const SaveNoteResult &result) {
                s->close(QVariant::fromValue(result));
            });
            // Dismissing carries no result, unlike the close above, so the caller can tell Cancel
            // from Save.
            dialog->setOnCancel([s = &surface] { s->dismiss(); });
            // Typing can begin in the title at once; the dropdown is reached with Tab.
            surface.setInitialFocus(dialog->titleField());
            return dialog;
        },
        kDialogWidth);
}

// The title and places are taken by value because a coroutine outlives the call's temporaries. The
// result is empty if the dialog did not open or closed without an answer.
QCoro::Task<std::optional<SaveNoteResult>> showSaveToNoteDialog(QWidget *context, QString initialTitle,
                                                                QList<SaveNoteDestination> source)
{
    overlay::Surface *surface = openSaveToNoteDialog(context, initialTitle, source);
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<overlay::SurfaceResult> waiting = surface->result();
    const overlay::SurfaceResult answer = co_await std::move(waiting);
    // The answer is a QVariant, so its type is tested before unpacking. A failed conversion would
    // otherwise yield a default-built result that looks like a real one.
    if (!answer || !answer->canConvert<SaveNoteResult>())
        co_return std::nullopt;
    const SaveNoteResult result = answer->value<SaveNoteResult>();
    co_return result;
}

} // namespace notes
