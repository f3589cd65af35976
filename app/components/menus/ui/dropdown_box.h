#pragma once
// The drop-down box of the menus and the settings rows: a bordered box with rounded corners
// showing the current option and an expand glyph, that opens the list of options under it. A
// pick gives the selection feedback and reports the option's index; the box keeps showing what
// it was given, the owner gives the new current option back.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace menus {

struct DropdownOption {
    QString label;
    // Makes the option's leading view (a colour dot, an icon); empty: none.
    std::function<QWidget *()> leading;
    // Room before the leading view, for an option under another (a project under its area).
    int indent = 0;
};

class DropdownBox final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit DropdownBox(QWidget *parent = nullptr);

    // -1: none shown.
    void setOptions(QList<DropdownOption> options, int current);
    [[nodiscard]] const QList<DropdownOption> &options() const { return m_options; }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] QString currentLabel() const;
    // The labels' face; the menus' text role when none.
    void setLabelFont(std::optional<QFont> font);
    // The labels in the faint colour (a choice that does not hold now).
    void setDimmed(bool dimmed);
    [[nodiscard]] bool isDimmed() const { return m_dimmed; }
    void setOnPick(std::function<void(int index)> picked) { m_picked = std::move(picked); }
    // What assistive tools call the box; the current option's label when empty.
    void setBoxLabel(const QString &label);

    // The open list, or null.
    [[nodiscard]] overlay::Surface *menu() const { return m_menu; }
    overlay::Surface *openMenu();

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showCurrent();
    [[nodiscard]] QWidget *optionContent(const DropdownOption &option, int lines, bool inBox) const;

    QList<DropdownOption> m_options;
    int m_current = -1;
    std::optional<QFont> m_font;
    bool m_dimmed = false;
    std::function<void(int)> m_picked;
    QString m_boxLabel;
    QPointer<overlay::Surface> m_menu;
};

} // namespace menus
