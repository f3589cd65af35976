#pragma once
// The "Search" and "Menu" buttons at the end of a page header on compact windows. What they open
// belongs to the shell, which publishes it in `headerActionsProvider`; without it (outside the
// shell) the buttons do nothing and the header leaves them out.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/app_color_text.h"

#include "toolkit/state/units.h"

#include <functional>
#include <memory>

namespace structure {

struct HeaderActions {
    // Opens the command palette over the context.
    std::function<void(QWidget *context)> openSearch;
    // Opens the side menu of the main window's layout; nothing when that layout is not shown.
    std::function<void()> openMenu;
};

class HeaderActionsNotifier final : public toolkit::state::Notifier<std::shared_ptr<const HeaderActions>> {
public:
    void set(HeaderActions actions) { setState(std::make_shared<const HeaderActions>(std::move(actions))); }
    void clear() { setState(nullptr); }

protected:
    std::shared_ptr<const HeaderActions> build() override { return nullptr; }
};

extern const toolkit::state::NotifierUnit<HeaderActionsNotifier> headerActionsProvider;

// An icon (by its name) in one colour of the palette, the label as its tooltip and name, at least
// 44 by 44.
class HeaderIconButton final : public interaction::Pressable {
    Q_OBJECT
public:
    HeaderIconButton(const QString &icon, const QString &label, AppColorField color, std::function<void()> action,
                     QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    AppColorField m_color;
};

class CompactHeaderActions final : public QWidget {
    Q_OBJECT
public:
    CompactHeaderActions(toolkit::state::Container &container, bool showSearch, QWidget *parent = nullptr);

    // Null while search is not shown.
    [[nodiscard]] HeaderIconButton *searchButton() const { return m_search; }
    [[nodiscard]] HeaderIconButton *menuButton() const { return m_menu; }

private:
    HeaderIconButton *m_search = nullptr;
    HeaderIconButton *m_menu = nullptr;
};

} // namespace structure
