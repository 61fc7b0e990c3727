#include "library/session_state.h"
#include "masterdata/stock_dish.h"
#include "masterdata/stock_inv_stock.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_rename_code.h"
#include "masterdata/stock_stock.h"
#include "library/print_layouts.h"
#include "shell/screen_registry.h"

namespace masterdata {

// The item screens open by name from the menus, the launchers and other screens. The item and
// stock screens open on the item the opening screen names.
void register_item_screens() {
    // The item screen's print button shows the printed item list when its result grid has rows.
    print_layouts::add({QStringLiteral("STOCK_PART1_REP"),
                        [](QWidget* screen) { open_item_layout(QStringLiteral("STOCK_PART1_REP"), screen); },
                        QStringLiteral("stock_part"), QStringLiteral("SSDBGrid3")});
    screen_registry::add_keyed(QStringLiteral("stock_part"), [](QWidget* p, const QVariant& part) {
        return new stock_part(current_session(), part.toString(), p);
    });
    screen_registry::add(QStringLiteral("stock_stock"),
                         [](QWidget* p) { return new stock_stock(current_session(), p); });
    screen_registry::add(QStringLiteral("stock_rename_code"),
                         [](QWidget* p) { return new stock_rename_code(current_session(), p); });
    screen_registry::add_keyed(QStringLiteral("stock_inv_stock"), [](QWidget* p, const QVariant& part) {
        return new stock_inv_stock(current_session(), part.toString(), p);
    });
    screen_registry::add(QStringLiteral("stock_dish"), [](QWidget* p) { return new stock_dish(current_session(), p); });
}

bool open_item_layout(const QString& layout, QWidget* screen) {
    if (layout.compare(QStringLiteral("STOCK_PART1_REP"), Qt::CaseInsensitive) != 0) return false;
    auto* items = qobject_cast<stock_part*>(screen);
    if (!items) return false;
    items->print_list();
    return true;
}

namespace {
const bool registered = (register_item_screens(), true);
}

}  // namespace masterdata
