// The "Also known as" section of a person over sample aliases: two of the user's own and one the
// server found in notes. Adding or removing reaches no server here and shows its failure.

#include "tools/gallery/pages/pages.h"

#include "app/features/links/state/alias_state.h"
#include "app/features/links/ui/aliases_section.h"

#include <QVBoxLayout>

namespace gallery {

Page aliasesPage()
{
    return {QStringLiteral("aliases"), QStringLiteral("Aliases"), [](PageContext &context) -> QWidget * {
                const links::ItemPair person{QStringLiteral("person"), QStringLiteral("sample-person")};
                if (!context.container.exists(links::entityAliasesProvider(person)))
                    context.container.overrideBuild(
                        links::entityAliasesProvider(person),
                        [](toolkit::state::Ref) -> QCoro::Task<QList<links::EntityAlias>> {
                            co_return QList<links::EntityAlias>{
                                {QStringLiteral("a1"), QStringLiteral("Rob"), QStringLiteral("derived")},
                                {QStringLiteral("a2"), QStringLiteral("Bobby"), QStringLiteral("manual")},
                                {QStringLiteral("a3"), QStringLiteral("Robert the Builder"), QStringLiteral("manual")},
                            };
                        });
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *aliases = new links::AliasesSection(context.container, std::get<0>(person), std::get<1>(person));
                aliases->setFixedWidth(420);
                layout->addWidget(section(QStringLiteral("Also known as, on a person's page"), aliases));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
