/*
 * Builds two screens around raw materials: one edits the share each material has in a sellable
 * product, the other applies percentage price changes of materials to a chosen set of sales
 * titles. Both use the same material grid, the same item pickers and the same update right. On the
 * first screen the product list drives the share grid, and a save collects and checks the whole
 * grid before a single store call. The second screen gathers titles and material changes from its
 * two grids and hands them on together after a confirmation. Button handlers run through guarded,
 * because reading a cell can throw a refusal.
 */
#include "salesmgmt/raw_material_screens.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
#include "salesmgmt/price_change_store.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

using documents::document_column;

// Tested in three places that have to agree: when the save buttons are enabled, and again at the
// start of save() and apply_change().
const QString update_right = QStringLiteral("MENU_SALE_UPDATEABLE");
const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// The kind of the look-up catalogue behind the material drop-downs: the company's active items.
QString active_items_kind() {
    // The kind is added to the shared catalogue on the first call. The find() test keeps the
    // second screen, or a reopened one, from adding it again, so callers can simply use the
    // returned name without a separate set-up step.
    static const QString kind = QStringLiteral("sale_mavad_part_list");
    if (!lookup_catalogue::shared().find(kind))
        lookup_catalogue::shared().add({kind,
                                        QStringLiteral("stock_part"),
                                        QStringLiteral("stock_part"),
                                        [](db::connection& c, int company) { return active_items(c, company); },
                                        {{QStringLiteral("number"), QStringLiteral("كد كالا"), 100},
                                         {QStringLiteral("name"), QStringLiteral("نام كالا"), 220}},
                                        QStringLiteral("number"),
                                        QStringLiteral("number")});
    return kind;
}

// A typed percentage of a grid cell; a text that is no number is refused with its row.
core::rate percent_in(widgets::data_grid* grid, int row, const QString& column) {
    // Group separators are dropped before parsing, so "1,250.5" is read as 1250.5. A blank cell is
    // no error and gives a default rate; callers that must tell blank from zero look at the cell
    // text themselves, as save() does.
    QString t = grid->text(row, column).trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return {};
    const auto v = core::rate::parse(t);
    if (!v) {
        // The bad cell is made current before the throw, so the grid stands on it when the refusal
        // is reported. The throw also ends the caller's loop, so no store call is reached with a
        // half-read grid.
        grid->set_current(row, column);
        throw refusal(invalid_value, grid->objectName());
    }
    return *v;
}

// The save buttons follow the user's right to change sales data at each activation.
void enable_update(QWidget* screen, const session_state& s) {
    // The button is looked up by its object name, so this works for either screen without a member
    // for it; a screen that has no such button is left alone.
    if (auto* b = screen->findChild<QPushButton*>(QStringLiteral("m_update")))
        b->setEnabled(s.rights.contains(update_right));
}

// Number and name come first and the screen's own columns after them. Code that adds rows by
// position, such as show_shares(), depends on this order.
widgets::data_grid* make_materials_grid(QWidget* parent, std::vector<widgets::grid_column> extra) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QStringLiteral("SSDBGrid2"));
    std::vector<widgets::grid_column> cols{document_column(QStringLiteral("number"), QStringLiteral("كد مواد اوليه"), {}, 110),
                                           document_column(QStringLiteral("name"), QStringLiteral("نام مواد اوليه"), {}, 240)};
    cols.insert(cols.end(), extra.begin(), extra.end());
    g->set_columns(cols);
    // Users can append lines, so a reader of this grid has to expect rows that are partly or
    // wholly blank.
    g->set_allow_add_new(true);
    // The Delete key removes the lines chosen whole by their header, at once.
    g->set_allow_delete(true);
    return g;
}

// The material pickers stand on one list of items: F9 narrows both, by the whole name as one piece.
documents::item_drop_down_rules material_pickers() {
    return {.f9 = documents::item_drop_down_rules::narrowing::one_piece, .narrows_codes = true};
}

}  // namespace

// --- share percentages ----------------------------------------------------------------------

material_shares_screen::material_shares_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_MAVAD"));
    setWindowTitle(QStringLiteral("درصد سهم بري & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    db::connection& c = *s.conn;
    auto* v = new QVBoxLayout(this);
    auto* g = new QHBoxLayout;
    tabag_ = coded_box(this, "mtabag", c, 15, s.company);
    band_ = coded_box(this, "mgroup", c, 16, s.company);
    require_in_list(tabag_, this, invalid_value);
    require_in_list(band_, this, invalid_value);
    auto* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    g->addWidget(new QLabel(QStringLiteral("طبقه كالا"), this));
    g->addWidget(tabag_);
    g->addWidget(new QLabel(QStringLiteral("گروه كالا"), this));
    g->addWidget(band_);
    g->addWidget(calc);
    g->addStretch();
    v->addLayout(g);

    products_ = new widgets::data_grid(this);
    products_->setObjectName(QStringLiteral("SSDBGrid1"));
    products_->set_columns({document_column(QStringLiteral("unit"), QStringLiteral("واحد"), {}, 70),
                            document_column(QStringLiteral("name"), QStringLiteral("نام كالا"), {}, 260),
                            document_column(QStringLiteral("number"), QStringLiteral("كد كالا"), {}, 110)});
    products_->set_read_only(true);
    products_->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(products_, 1);

    const QString share_format = QStringLiteral("##.##");
    shares_ = make_materials_grid(
        this, {document_column(QStringLiteral("amount"), QStringLiteral("درصد سهمبري از في فروش"), share_format, 140)});
    shares_->set_key_filter(QStringLiteral("amount"), number_key);
    attach_item_drop_downs(this, shares_, lookups_, s, active_items_kind(), "part_list", "part_list1", QStringLiteral("number"),
                           QStringLiteral("name"), material_pickers());
    v->addWidget(shares_, 1);

    auto* buttons = new QHBoxLayout;
    auto* update = widgets::push_button(this, "m_update", QStringLiteral("ذخيره"));
    buttons->addWidget(update);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc"), [this] { list_products(); }); });
    connect(update, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_update"), [this] { save(); }); });
    // The signal also arrives when only the column changes. Comparing with shown_ keeps a move
    // within the same product from reloading the share grid, which would throw away shares typed
    // but not yet saved.
    connect(products_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) {
        guarded(this, QStringLiteral("SSDBGrid1"), [this] {
            if (current_product() != shown_) show_shares();
        });
    });
    // A click on the only product, which no move can reach, loads its materials again.
    connect(products_, &QAbstractItemView::clicked, this, [this](const QModelIndex&) {
        // With two or more products this does nothing, since reaching another row already loads
        // its shares through the handler above. With one product the reload replaces unsaved edits
        // with the stored shares.
        guarded(this, QStringLiteral("SSDBGrid1"), [this] {
            if (products_->row_count() == 1) show_shares();
        });
    });
    // Each grid has its own layout name, so the two grids of the screen do not share one saved
    // layout.
    use_saved_layout(s, products_, QStringLiteral("sale_mavad.grd"));
    use_saved_layout(s, shares_, QStringLiteral("sale_mavad1.grd"));
    resize(900, 650);
    // The screen opens on every sellable product and the shares of the first.
    list_products();
}

// Rights are read again whenever the window is activated, so a right granted or withdrawn while
// the screen is open shows on the button at the next activation.
void material_shares_screen::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (screen_activated(this, e)) enable_update(this, s_);
}

// An empty result means that no product is current, and shown_ uses the same convention. The
// number is trimmed here, so comparisons with shown_ are between trimmed values.
QString material_shares_screen::current_product() const {
    const int r = products_->current_row();
    return r < 0 ? QString() : products_->text(r, QStringLiteral("number")).trimmed();
}

void material_shares_screen::list_products() {
    // The local object ends the busy state in its destructor, which covers the early return below
    // as well as an exception from the query.
    begin_busy();
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    const db::row_set rows = sale_products(*s_.conn, s_.company, tabag_->currentText(), band_->currentText());
    // No product under the class and group: the share grid keeps what it shows.
    if (rows.empty()) {
        products_->clear_rows();
        return;
    }
    products_->fill(rows);
    // The explicit call after set_current() is needed because the row handler skips a product
    // equal to shown_. If the first product of the new list is the one already shown, only this
    // call reloads its shares.
    products_->set_current(0, QStringLiteral("number"));
    show_shares();
}

void material_shares_screen::show_shares() {
    // shown_ records which product the share grid belongs to, and save() writes under it rather
    // than under the row current at that time. It is set before the rows are replaced, so a row
    // signal for the same product finds nothing to do.
    shown_ = current_product();
    shares_->clear_rows();
    if (shown_.isEmpty()) return;
    db::row_set rows = material_shares(*s_.conn, s_.company, shown_);
    for (rows.move_first(); !rows.eof(); rows.move_next()) {
        // An amount that from_db() cannot turn into a rate is shown as a default rate instead of
        // stopping the load.
        const QString share = core::rate::from_db(rows.value(QStringLiteral("amount"))).value_or(core::rate()).format();
        shares_->add_row({rows.text(QStringLiteral("number")), rows.text(QStringLiteral("name")), share});
    }
}

void material_shares_screen::save() {
    // The button's state is only as fresh as the last activation, so the right is tested again
    // before anything is written.
    if (!s_.rights.contains(update_right)) return;
    if (shown_.isEmpty()) {
        active_prompts().message(this, QStringLiteral(" کالايي مشخص نشده است "));
        return;
    }
    // Every row with a share is saved: one without its material, or a material given twice, is
    // refused with its line rather than left out. A row left wholly empty is no row.
    std::vector<material_share> shares;
    // Numbers are compared trimmed but otherwise exactly: "A10" and "A10 " count as the same
    // material, "A10" and "a10" do not.
    QSet<QString> seen;
    for (int r = 0; r < shares_->row_count(); ++r) {
        const QString material = shares_->text(r, QStringLiteral("number")).trimmed();
        // The percentage is read before the material is checked. A row without a material whose
        // amount is "abc" is therefore refused for the amount, not for the missing material.
        const core::rate share = percent_in(shares_, r, QStringLiteral("amount"));
        const QString line = QStringLiteral("خطا در خط %1\r").arg(r + 1);
        if (material.isEmpty()) {
            // Only a row with number, amount and name all blank is skipped. A row with just the
            // amount 5 goes on to the refusal below, so a typed share is not lost silently.
            if (shares_->text(r, QStringLiteral("amount")).trimmed().isEmpty() &&
                shares_->text(r, QStringLiteral("name")).trimmed().isEmpty())
                continue;
            shares_->set_current(r, QStringLiteral("number"));
            throw refusal(line + QStringLiteral(" كد مواد اوليه وارد نشده است . "), shares_->objectName());
        }
        if (seen.contains(material)) {
            shares_->set_current(r, QStringLiteral("number"));
            throw refusal(line + QStringLiteral(" مواد اوليه تكراري است . "), shares_->objectName());
        }
        seen.insert(material);
        // A material with a blank amount is kept, with the default rate as its share.
        shares.push_back({material, share});
    }
    // Reached only when every row has passed, so a refusal on the last line leaves the stored
    // shares as they were. The whole list goes over in one call, together with the product it
    // belongs to.
    save_material_shares(*s_.conn, s_.company, rights_guard::of(s_), shown_, shares);
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

// --- raw-material price change --------------------------------------------------------------

material_price_screen::material_price_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_price_add"));
    setWindowTitle(QStringLiteral("اعلام تغيير قيمت مواد اوليه & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    const QString percent_format = QStringLiteral("###.##");
    // Increase and decrease are separate columns, and both accept only what number_key lets
    // through while typing; percent_in() still checks the finished text.
    materials_ = make_materials_grid(
        this, {document_column(QStringLiteral("amount_add"), QStringLiteral("در صد افزايش"), percent_format, 100),
               document_column(QStringLiteral("amount_menus"), QStringLiteral("درصد كاهش"), percent_format, 100)});
    materials_->set_key_filter(QStringLiteral("amount_add"), number_key);
    materials_->set_key_filter(QStringLiteral("amount_menus"), number_key);
    const documents::item_drop_downs pickers =
        attach_item_drop_downs(this, materials_, lookups_, s, active_items_kind(), "part_list", "part_list1",
                               QStringLiteral("number"), QStringLiteral("name"), material_pickers());
    // The pickers' name column stays as wide as the grid's.
    const auto follow_name_width = [grid = materials_, pickers] {
        // The grid pointer and the pickers are captured by value, because the handler runs long
        // after the constructor's locals are gone.
        const int at = grid->column_names().indexOf(QStringLiteral("name"));
        if (at < 0) return;
        const int width = grid->columnWidth(at);
        for (widgets::grid_drop_down* p : {pickers.by_number, pickers.by_name}) {
            // The columns are copied, changed and set again as a whole. If the grid's name column
            // is dragged to 300, the name column of both pickers becomes 300 and their other
            // columns keep their widths.
            std::vector<widgets::grid_column> cols = p->list().columns();
            for (widgets::grid_column& c : cols)
                if (c.name == u"name") c.width = width;
            p->set_columns(std::move(cols));
        }
    };
    // A resize of a grid column updates the pickers at once; the opened signal below brings them
    // in line again each time one is dropped down.
    connect(materials_->horizontalHeader(), &QHeaderView::sectionResized, this, follow_name_width);
    for (widgets::grid_drop_down* p : {pickers.by_number, pickers.by_name})
        connect(p, &widgets::grid_drop_down::opened, this, follow_name_width);
    v->addWidget(materials_, 2);

    auto* row = new QHBoxLayout;
    titles_ = new widgets::data_grid(this);
    titles_->setObjectName(QStringLiteral("SSDBGrid1"));
    titles_->set_columns({document_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), {}, 220)});
    titles_->set_allow_add_new(true);
    titles_->set_allow_delete(true);
    // The title cell offers the company's sales titles.
    title_list_ = new widgets::grid_drop_down(this);
    title_list_->setObjectName(QStringLiteral("onvan_list"));
    std::vector<QVector<QVariant>> titles;
    // The titles are read once, while the screen is built. A title added elsewhere later is
    // offered only by a newly opened screen.
    for (const masterdata::coded_list_entry& e : masterdata::file_list_group(*s.conn, masterdata::coded_list_kind::sale_price_titles, s.company))
        titles.push_back({e.explain.trimmed()});
    title_list_->set_rows(db::row_set({QStringLiteral("onvan")}, titles));
    title_list_->set_columns({document_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), {}, 220)});
    title_list_->set_value_column(QStringLiteral("onvan"));
    titles_->attach_drop_down(QStringLiteral("onvan"), title_list_);
    require_in_list(title_list_, QStringLiteral("onvan"), this);
    row->addWidget(titles_, 1);
    auto* all = widgets::push_button(this, "SSCommand1", QStringLiteral("کليه عنوانهاي فروش"));
    row->addWidget(all, 0, Qt::AlignTop);
    v->addLayout(row, 1);

    auto* buttons = new QHBoxLayout;
    auto* update = widgets::push_button(this, "m_update", QStringLiteral("ثبت تغييرات قيمت فروش"));
    buttons->addWidget(update);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("SSCommand1"), [this] { all_titles(); }); });
    connect(update, &QPushButton::clicked, this,
            [this] { guarded(this, QStringLiteral("m_update"), [this] { apply_change(); }); });
    use_saved_layout(s, titles_, QStringLiteral("sale_price_add.grd"));
    use_saved_layout(s, materials_, QStringLiteral("sale_price_add1.grd"));
    resize(800, 600);
}

void material_price_screen::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (screen_activated(this, e)) enable_update(this, s_);
}

void material_price_screen::all_titles() {
    // Clearing first means that pressing the button twice does not list the titles twice; titles
    // picked by hand before are replaced.
    titles_->clear_rows();
    // The rows come from the drop-down's own list, without another database read, so the grid gets
    // exactly the titles the picker offers. Column 0 is the only column of that list.
    const db::row_set& rows = title_list_->rows();
    for (int r = 0; r < rows.record_count(); ++r) titles_->add_row({rows.value_at(r, 0).toString()});
}

void material_price_screen::apply_change() {
    if (!s_.rights.contains(update_right)) return;
    // The confirmation comes before the grids are read. Answering no leaves everything untouched,
    // and after a yes the checks below can still stop the run before anything is stored.
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد تغييرات بدون امكان بازگشت ذخيره ميگردد ..... ادامه ")))
        return;
    QStringList titles;
    // Blank lines are left out, so the rows "A", "" and "B" give two titles. At least one title is
    // needed to go on.
    for (int r = 0; r < titles_->row_count(); ++r)
        if (!titles_->text(r, QStringLiteral("onvan")).trimmed().isEmpty()) titles << titles_->text(r, QStringLiteral("onvan"));
    if (titles.isEmpty()) {
        active_prompts().message(this, QStringLiteral(" نام عنوان وارد نشده است . "));
        return;
    }
    std::vector<material_change> changes;
    // Unlike save(), this loop skips no row. The two percentages are passed side by side and not
    // netted: 10 up and 2 down go on as 10 and 2, not as 8. A text that is no number throws here,
    // before the store call.
    for (int r = 0; r < materials_->row_count(); ++r)
        changes.push_back({materials_->text(r, QStringLiteral("number")).trimmed(),
                           percent_in(materials_, r, QStringLiteral("amount_add")),
                           percent_in(materials_, r, QStringLiteral("amount_menus"))});
    roll_up_material_prices(*s_.conn, s_.company, rights_guard::of(s_), changes, titles, true);
    active_prompts().notice(this, QStringLiteral(" ثبت شد "));
}

void register_raw_material_screens() {
    // current_session() is called inside the factory, so each screen gets the session in force
    // when it is created, not the one at registration.
    register_screen(QStringLiteral("sale_MAVAD"), [](QWidget* p) { return new material_shares_screen(current_session(), p); });
    register_screen(QStringLiteral("sale_price_add"),
                    [](QWidget* p) { return new material_price_screen(current_session(), p); });
}

}  // namespace salesmgmt
