/*
 * Lets the user move documents between the session's books and a folder of files, with one dialog
 * for writing and one for reading. In both, the calculate button fills a stored set and shows its
 * headers in the grid, and the save button works on that stored set, so a calculation has to come
 * first. The words record passed to a dialog supplies its names, titles and book, which lets the
 * same two classes serve several books. Steps that reach the data run through `guarded` under the
 * name of their button or screen.
 */
#include "sales/sale_pish_exchange_screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_proforma_texts.h"

namespace sales {

namespace {

namespace texts = proforma_texts;

// The wait cursor for the length of a long step.
struct busy {
    // Qt keeps override cursors on a stack, so this set needs exactly one restore. The destructor
    // gives it on a normal end, an early return and an exception alike.
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

// The header rows' grid: moving in it shows the row number and count in the main window.
widgets::data_grid* list_grid(QWidget* parent) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QStringLiteral("SSDBGrid1"));
    g->set_read_only(true);
    g->set_shows_position(true);
    g->setMinimumHeight(300);
    return g;
}

// The header rows as the grid shows them: the first five cells without outer blanks.
db::row_set shown_headers(const db::row_set& rows) {
    // The trimmed rows go into a new set. The selection or preview that is later written or
    // imported keeps its cells as they were read.
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(rows.record_count()));
    for (int i = 0; i < rows.record_count(); ++i) {
        QVector<QVariant> r = rows.row_at(i);
        // The second bound covers rows shorter than five cells. Cells of other types are left
        // alone: a text " 12 " becomes "12", while a numeric 12 stays a number.
        for (int k = 0; k < 5 && k < r.size(); ++k)
            if (r[k].typeId() == QMetaType::QString) r[k] = r[k].toString().trimmed();
        out.push_back(std::move(r));
    }
    return rows.with_rows(std::move(out));
}

}  // namespace

// Built at the first call and kept until the program ends. The dialogs and the registry hold
// references to such a record, so it must outlive them.
const exchange_screens& proforma_exchange_screens() {
    static const exchange_screens w{&proforma_exchange_book(), QStringLiteral("sale_pish_export"),
                                    QStringLiteral("انتقال اسناد پيش فاکتور & فروش"), QStringLiteral("sale_pish_import"),
                                    QStringLiteral("دريافت اسناد پيش فاکتور & فروش"), texts::imported};
    return w;
}

// Built anew for each use, so it works with the session as it stands at that moment. The record's
// `book` pointer is dereferenced here and must not be null.
sale_proforma_exchange sale_pish_export::exchange() const {
    return sale_proforma_exchange(sale_invoice_context::from(session_), *words_.book);
}

sale_proforma_exchange sale_pish_import::exchange() const {
    return sale_proforma_exchange(sale_invoice_context::from(session_), *words_.book);
}

// ---- Export ----

sale_pish_export::sale_pish_export(session_state& s, QWidget* parent, const exchange_screens& words)
    : QDialog(parent), session_(s), words_(words) {
    setObjectName(words.export_name);
    setWindowTitle(words.export_title);
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    mserial1_ = new QLineEdit(this);
    mserial1_->setObjectName(QStringLiteral("mserial1"));
    mserial2_ = new QLineEdit(this);
    mserial2_->setObjectName(QStringLiteral("mserial2"));
    for (QLineEdit* e : {mserial1_, mserial2_}) filter_number_keys(e);
    auto* serials = new QHBoxLayout;
    serials->addWidget(mserial1_);
    QPushButton* serial_to = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
    serials->addWidget(serial_to);
    serials->addWidget(mserial2_);
    form->addRow(QStringLiteral("از سريال"), serials);
    mdate1_ = new widgets::jalali_date_edit(this);
    mdate1_->setObjectName(QStringLiteral("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(this);
    mdate2_->setObjectName(QStringLiteral("mdate2"));
    for (widgets::jalali_date_edit* d : {mdate1_, mdate2_}) d->set_check(widgets::jalali_date_edit::check::on_finish);
    auto* dates = new QHBoxLayout;
    dates->addWidget(mdate1_);
    QPushButton* date_to = widgets::push_button(this, "SSCommand2", QStringLiteral("تا"));
    dates->addWidget(date_to);
    dates->addWidget(mdate2_);
    form->addRow(QStringLiteral("از تاريخ"), dates);
    grid_ = list_grid(this);
    form->addRow(grid_);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    QPushButton* save_button = widgets::push_button(this, "m_save", QStringLiteral("ذخيره بصورت XML"));
    buttons->addWidget(calc);
    buttons->addWidget(save_button);
    buttons->addStretch(1);
    form->addRow(buttons);
    // The leading `::` reaches the free function; the bare name would find the member being
    // assigned here. `save` reads the member at each press, so a replacement set after
    // construction takes effect.
    choose_folder = [this] {
        return ::choose_folder(this, session_);
    };
    // The word between the two boxes is a button that copies the lower bound into the upper one.
    // With 120 in the first box, a press makes the range 120 to 120, a single serial.
    connect(serial_to, &QPushButton::clicked, this, [this] { mserial2_->setText(mserial1_->text()); });
    connect(date_to, &QPushButton::clicked, this, [this] { mdate2_->set_date_text(mdate1_->date_text()); });
    connect(calc, &QPushButton::clicked, this, [this] { compute(); });
    connect(save_button, &QPushButton::clicked, this, [this] { save(); });
    guarded(this, objectName(), [this] {
        // The grid takes its saved layout at the opening, over the headers' columns.
        grid_->fill(db::row_set(exchange().header_columns(), {}));
        use_saved_grid_layout(session_.layout_report_folder, grid_, words_.export_name + QStringLiteral(".grd"));
        // The suggested range comes after the grid is set up, so an exception in the steps above
        // leaves the four boxes as they were created.
        const proforma_export_filter f = exchange().export_defaults();
        mserial1_->setText(f.serial_from);
        mserial2_->setText(f.serial_to);
        mdate1_->set_date_text(f.date_from);
        mdate2_->set_date_text(f.date_to);
    });
}

void sale_pish_export::compute() {
    guarded(this, QStringLiteral("m_calc"), [this] {
        // Destroyed while an exception leaves the lambda, so the wait cursor is already gone when
        // a handler outside it runs.
        busy b;
        proforma_export_filter f;
        f.serial_from = mserial1_->text();
        f.serial_to = mserial2_->text();
        f.date_from = mdate1_->date_text();
        f.date_to = mdate2_->date_text();
        // Replaced only after `select` has returned. If it throws, the earlier selection stays and
        // still matches the rows in the grid.
        selection_ = exchange().select(f);
        grid_->fill(shown_headers(selection_.headers()));
        use_saved_grid_layout(session_.layout_report_folder, grid_, words_.export_name + QStringLiteral(".grd"));
    });
}

// Writes what the last `compute` selected. Serials or dates changed in the boxes since then have
// no effect until the calculation is run again.
void sale_pish_export::save() {
    guarded(this, QStringLiteral("m_save"), [this] {
        // True when no calculation has been run as well as when the last one found nothing. The
        // user is told before being asked for a folder.
        if (selection_.headers().empty()) {
            active_prompts().notice(this, texts::export_nothing);
            return;
        }
        // Calling an empty `std::function` would throw, so a missing chooser counts as a cancelled
        // dialog, and both end without a message.
        const QString folder = choose_folder ? choose_folder() : QString();
        if (folder.isEmpty()) return;
        if (!active_prompts().yes_no(this, texts::export_confirm)) return;
        try {
            // Lives only inside the try block, so the refusal below and the closing notice both
            // appear with the normal pointer. Exceptions other than a refusal pass on to
            // `guarded`.
            busy b;
            exchange().write(selection_, folder);
        } catch (const refusal& r) {
            active_prompts().notice(this, r.message());
            return;
        }
        active_prompts().notice(this, exchange().written_notice(folder));
    });
}

// ---- Import ----

sale_pish_import::sale_pish_import(session_state& s, QWidget* parent, const exchange_screens& words)
    : QDialog(parent), session_(s), words_(words) {
    setObjectName(words.import_name);
    setWindowTitle(words.import_title);
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    file_path_ = new QLineEdit(this);
    file_path_->setObjectName(QStringLiteral("file_path"));
    auto* path = new QHBoxLayout;
    path->addWidget(file_path_);
    QPushButton* find = widgets::push_button(this, "mfind12", QStringLiteral("انتخاب"));
    path->addWidget(find);
    form->addRow(path);
    grid_ = list_grid(this);
    form->addRow(grid_);
    mclear_ = new QCheckBox(QStringLiteral("فيلدهاي ارتباطي با ساير اسناد پاک گردد"), this);
    mclear_->setObjectName(QStringLiteral("mclear"));
    form->addRow(mclear_);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    QPushButton* save_button = widgets::push_button(this, "m_save", QStringLiteral("ذخيره  بصورت سند"));
    buttons->addWidget(calc);
    buttons->addWidget(save_button);
    buttons->addStretch(1);
    form->addRow(buttons);
    // A cancelled dialog leaves the path already in the box. The box can also be typed in, and
    // nothing is read until the calculate button is pressed.
    connect(find, &QPushButton::clicked, this, [this] {
        const QString f = ::choose_folder(this, session_);
        if (f.isEmpty()) return;
        file_path_->setText(f);
    });
    connect(calc, &QPushButton::clicked, this, [this] { compute(); });
    connect(save_button, &QPushButton::clicked, this, [this] { save(); });
    // Centred at the top; the grid takes its saved layout at the opening, over the headers'
    // columns, or writes the built-in one.
    set_placement(this, {0});
    guarded(this, objectName(), [this] {
        grid_->fill(db::row_set(exchange().header_columns(), {}));
        use_saved_grid_layout(session_.layout_report_folder, grid_, words_.import_name + QStringLiteral(".grd"));
    });
}

void sale_pish_import::compute() {
    guarded(this, QStringLiteral("m_calc"), [this] {
        try {
            busy b;
            // The preview and its folder change together, after the read has succeeded. If folder
            // A was previewed and reading folder B is then refused, a save still imports A's rows
            // with A's path, although the box shows B.
            proforma_exchange_set read = exchange().read(file_path_->text());
            preview_ = std::move(read);
            preview_folder_ = file_path_->text();
            grid_->fill(shown_headers(preview_.headers()));
            // The headers show in the user's saved column layout of this screen.
            use_saved_grid_layout(session_.layout_report_folder, grid_, words_.import_name + QStringLiteral(".grd"));
        } catch (const refusal& r) {
            // The previous preview stays; the folder box takes the focus.
            active_prompts().message(this, r.message());
            file_path_->setFocus();
        }
    });
}

void sale_pish_import::save() {
    // The pointer is busy while the buyers, agents and items are looked up, plain while the
    // question waits for its answer, and busy again from the answer until the import is done.
    struct busy_while_on {
        bool on = false;
        void set(bool busy) {
            // Repeated calls with the same value do nothing, which keeps begin and end in pairs.
            // After a "no" the pointer is already plain, and the later `set(false)` must not end a
            // second time.
            if (busy == on) return;
            busy ? begin_busy() : end_busy();
            on = busy;
        }
        // Covers exits that no explicit call has handled; it does nothing when the pointer is
        // already plain.
        ~busy_while_on() { set(false); }
    } busy;
    // `busy` is declared outside the lambda, so leaving the lambda does not reset it. That is why
    // the catch block below does so before the exception reaches `guarded`.
    guarded(this, QStringLiteral("m_save"), [this, &busy] {
        try {
            busy.set(true);
            // Takes the folder stored with the preview, not the text now in the box. The check
            // box, by contrast, is read at this moment, so it may be changed after the
            // calculation.
            const proforma_import_outcome out = exchange().import_set(
                preview_, preview_folder_, mclear_->isChecked(), [this, &busy](const QString& q) {
                    busy.set(false);
                    const bool yes = active_prompts().yes_no(this, q);
                    // A "yes" brings the wait cursor back for the import itself; a "no" leaves it
                    // off.
                    busy.set(yes);
                    return yes;
                });
            busy.set(false);
            // A zero `first` ends the save without the success notice.
            if (out.first == 0) return;
            active_prompts().notice(this, words_.imported);
        } catch (...) {
            // A refusal or a failure is shown with the plain pointer.
            busy.set(false);
            throw;
        }
    });
}

// The factories capture `words` by reference and use it each time a screen is opened, so a record
// local to the caller would be gone by then. The session is fetched at the opening too, not at
// registration.
void register_exchange_screens(const exchange_screens& words) {
    screen_registry::add(words.export_name,
                         [&words](QWidget* p) { return new sale_pish_export(current_session(), p, words); });
    screen_registry::add(words.import_name,
                         [&words](QWidget* p) { return new sale_pish_import(current_session(), p, words); });
}

}  // namespace sales
