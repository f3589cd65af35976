#pragma once
// The floating formatting bar of a note editor: the inline styles, the text style menu and the
// block kinds, the inserts, the text and highlight colours and "Clear formatting", in five groups
// on a card that comes in fading and rising 4 px over 150 ms. The active states follow the
// selection (a collapsed caret lights only the pending typing style). Every menu holds the
// editor's keep-focus counter while it is open and acts on the selection it opened with.

#include "app/components/interaction/ui/pressable.h"
#include "app/features/editor/state/document/selection.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace theme {
struct AppColors;
}

namespace editor {

class NoteEditorView;

// The twelve text colours and the twelve highlights, in order, with the theme's values.
[[nodiscard]] QList<QColor> textColorSwatches(const theme::AppColors &colors);
[[nodiscard]] QList<QColor> highlightColorSwatches(const theme::AppColors &colors);

class ToolbarButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 32;

    // `text`: drawn instead of an icon (the text style button's "Aa").
    ToolbarButton(QString iconName, QString tooltip, std::function<void()> action, QWidget *parent = nullptr);
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    void setText(QString text);
    // A tint instead of the active look (the text style and colour buttons).
    void setTint(std::optional<QColor> tint);
    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter &p) override;

private:
    QString m_icon;
    QString m_text;
    bool m_active = false;
    std::optional<QColor> m_tint;
};

class FormattingToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMillis = 150;

    explicit FormattingToolbar(NoteEditorView &host, QWidget *parent = nullptr);

    // The active states read again from the editor's selection.
    void refresh();
    [[nodiscard]] ToolbarButton *button(const QString &tooltip) const;
    [[nodiscard]] QWidget *bar() const { return m_bar; }
    [[nodiscard]] qreal entrance() const { return m_entrance; }

    // The menus, opened at their buttons.
    void openTextStyleMenu();
    void openColorMenu(bool highlight);
    // What a colour menu's choice does: the remembered selection, else the current one; none
    // removes the attribute.
    void applyColor(bool highlight, std::optional<QColor> color);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ToolbarButton *add(QHBoxLayout *group, const QString &icon, const QString &tooltip, std::function<void()> action);
    void placeBar();

    NoteEditorView &m_host;
    QWidget *m_bar;
    QList<ToolbarButton *> m_buttons;
    ToolbarButton *m_textStyle = nullptr;
    std::optional<document::Selection> m_remembered;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation m_motion;
    qreal m_entrance = 1;
};

} // namespace editor
