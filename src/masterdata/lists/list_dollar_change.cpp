/*
 * Shows an editable grid of currency conversion factors and moves the whole list between that grid
 * and its store. The constructor builds the widgets, connects the buttons and ends with load(),
 * which fills both currency drop-downs and then the grid. A click on the save button runs save(),
 * which collects the cells through grid_rows() and hands them to the store. Loading and saving
 * both run inside guarded(), and its result decides whether saving is enabled and what save()
 * reports.
 */
#include "masterdata/lists/list_dollar_change.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "library/help_system.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/lists/list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::lists {

namespace {

const QString col1 = QStringLiteral("col1");
const QString zarib = QStringLiteral("zarib");
const QString equal = QStringLiteral("equal");
const QString dollar = QStringLiteral("dollar");

}  // namespace

list_dollar_change::list_dollar_change(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("list_dollar_change"));
    setWindowTitle(QStringLiteral("نرخ تبديل انواع ارزهاي خارجي"));
    // Closing destroys the window, so it must be created with new, and a pointer to it must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column(col1, QStringLiteral("نام ارز"), 120),
                        widgets::make_column(zarib, QStringLiteral("ضريب"), 80),
                        widgets::make_column(equal, QStringLiteral("مساوي"), 50).read_only(),
                        widgets::make_column(dollar, QStringLiteral("نام ارز"), 120)});
    grid_->set_enter_as_tab(false);
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->installEventFilter(this);
    // Every row the grid shows or adds reads "=" in its third column.
    connect(grid_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) {
        // The handler walks all rows, not just the current one, and writes only cells that differ,
        // so rows already reading "=" are left untouched.
        for (int r = 0; r < grid_->row_count(); ++r)
            if (grid_->text(r, equal) != QStringLiteral("=")) grid_->set_text(r, equal, QStringLiteral("="));
    });
    currencies1_ = new widgets::grid_drop_down(this);
    currencies2_ = new widgets::grid_drop_down(this);
    for (widgets::grid_drop_down* d : {currencies1_, currencies2_}) {
        d->set_columns({widgets::make_column(QStringLiteral("explain"), QStringLiteral("نام ارز"), 120)});
        d->set_value_column(QStringLiteral("explain"));
    }
    grid_->attach_drop_down(col1, currencies1_);
    grid_->attach_drop_down(dollar, currencies2_);

    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    // Save and close show the first and second pictures of the dialogs' list, without captions.
    widgets::show_list_picture(command1_, {"ok", 1});
    widgets::show_list_picture(command2_, {"ok", 2});
    help_ = new QPushButton(QStringLiteral("راهنماي نرم افزار"), this);
    help_->setObjectName(QStringLiteral("help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(440, 400);

    connect(command1_, &QPushButton::clicked, this, [this] { save(); });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        // The caption and name go into the session before the help window is created, so they are
        // in place while it opens.
        guarded(this, QStringLiteral("help"), [this] {
            s_.help_caption = QStringLiteral("نرخ تبديل انواع ارزهاي خارجي");
            s_.help_name = QStringLiteral("list_dollar_change");
            auto* h = new help_system(dialog_parent(), s_.conn);
            h->setAttribute(Qt::WA_DeleteOnClose);
            show_form(h);
        });
    });
    // Must stay last: load() uses the grid, both drop-downs and the save button created above.
    load();
}

void list_dollar_change::load() {
    // A failed load may leave the grid empty or half filled. Because a save writes the whole list,
    // the save button is enabled only when everything was read.
    const bool ok = guarded(this, QStringLiteral("load"), [this] {
        QStringList names = coded_list_texts(*s_.conn, masterdata::coded_list_kind::currencies, s_.company);
        std::vector<QVector<QVariant>> rows;
        for (const QString& n : names) rows.push_back({n});
        for (widgets::grid_drop_down* d : {currencies1_, currencies2_})
            d->set_rows(db::row_set(QStringList{QStringLiteral("explain")}, rows));
        grid_->set_redraw(false);
        grid_->clear_rows();
        // The four values follow the column order given to set_columns; "=" is display text and
        // does not come from the store.
        for (const dollar_change_row& r : dollar_change_store(*s_.conn, s_.company).load())
            grid_->add_row({r.dollar1, r.zarib, QStringLiteral("="), r.dollar2});
        // An empty row for typing follows the stored ones: two stored factors give three grid
        // rows.
        grid_->add_row({QString(), QString(), QStringLiteral("="), QString()});
        grid_->set_redraw(true);
    });
    command1_->setEnabled(ok);
}

// Skips the "=" column and passes cells on as typed, so blank rows are included as entries with
// three empty strings.
std::vector<dollar_change_row> list_dollar_change::grid_rows() const {
    std::vector<dollar_change_row> out;
    for (int r = 0; r < grid_->row_count(); ++r)
        out.push_back({grid_->text(r, col1), grid_->text(r, zarib), grid_->text(r, dollar)});
    return out;
}

bool list_dollar_change::save() {
    const bool ok = guarded(this, QStringLiteral("Command1"), [this] {
        // The right is required before the store is reached, within the same guarded step.
        require_list_right(s_, currency_rights());
        dollar_change_store(*s_.conn, s_.company).save(grid_rows());
    });
    // Only a successful save moves to the first cell; after a failure the current cell stays where
    // the user was working.
    if (ok && grid_->row_count() > 0) grid_->set_current(0, col1);
    return ok;
}

// Returning true ends the event here, so neither the main Enter key nor the keypad one reaches the
// grid.
bool list_dollar_change::eventFilter(QObject* watched, QEvent* e) {
    if (watched == grid_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace masterdata::lists
