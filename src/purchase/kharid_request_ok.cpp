/*
 * Shows one purchase request at a time for approval, on top of the shared approval screen. The
 * constructor builds the widgets, applies the saved grid layouts, fills captions and search lists,
 * and only then opens the wanted request. From there `loaded_` is the state the methods share:
 * swap() redraws the screen from it and treats an empty value as no request on screen, and the
 * picture tab asks it which request is meant. Changing tabs keeps the result list and the request
 * on screen in step.
 */
#include "purchase/kharid_request_ok.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "documents/document_picture_tab.h"
#include "documents/request/approval_search_panel.h"
#include "documents/request/request_approval_parts.h"
#include "documents/request/request_cells.h"
#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/print_layouts.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/stock_part_queries.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_request_print.h"
#include "reports/report_lists.h"

namespace purchase {

namespace {

// Private to this source file, like the helper of the same name in the entry screen's source; the
// two would clash if both sources were compiled as one unit.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The settings go to the base in one braced list, matched by position, so a value added or moved
// here has to follow the field order of the base's record.
kharid_request_ok::kharid_request_ok(session_state& session, qint64 serial, QWidget* parent)
    : request_approval_screen(session,
                              {n("kharid_request_ok"),
                               QStringLiteral("تاييد درخواست خريد & خريد "),
                               n("MENU_KHARID_UPDATEABLE"),
                               documents::request_book::purchase,
                               n("SSDBGRID1"),
                               documents::approval_widths{240, 100, 70, 200},
                               160,
                               180,
                               {widgets::make_column("serial", QStringLiteral("سريال"), 70),
                                widgets::make_column("date", QStringLiteral("تاريخ"), 90),
                                widgets::make_column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
                                widgets::make_column("name_person", QStringLiteral("شخص درخواست كننده"), 160),
                                widgets::make_column("name_person_ok", QStringLiteral("شخص تاييد كننده"), 160)},
                               QStringLiteral("تصوير تاييد درخواست"),
                               QSize(1150, 700)},
                              parent) {
    // Has to come first, since the layouts, captions and lists below work on grids and pages that
    // must already exist. It is called from this body so that build_head() and
    // build_picture_page() of this class are the ones reached.
    build();
    // Done before the captions are set, so the company's own attribute names replace whatever
    // captions a layout file brought along.
    use_saved_layouts();
    // Without a connection the screen stays built but empty: no captions or lists are read and no
    // request is opened.
    if (!session_.conn) return;
    guarded(this, objectName(), [&] {
        db::connection& c = *session_.conn;
        const QVariant a =
            c.scalar(db::named(c, u"SELECT {dish_name} FROM {stock_setup} WHERE {company} = ?"), {session_.company});
        const QVariant b =
            c.scalar(db::named(c, u"SELECT {dish_name2} FROM {stock_setup} WHERE {company} = ?"), {session_.company});
        lines_->set_caption(n("dish"), a.toString().trimmed());
        lines_->set_caption(n("dish_serial"), b.toString().trimmed());
        // The requesters and units come from the same sources as on the entry screen, so a search
        // offers the names a request could be entered with.
        search_page_->set_lists(kharid_request_store(kharid_request_context::from(session_)).requesters(),
                                reports::coded_list(c, session_.company, masterdata::coded_list_kind::requesting_units));
        search_page_->bind_purchase_lists(session_, masterdata::coded_list_kind::requesting_units);
    });
    // Opened last, so that the captions and search lists are dealt with before a request appears.
    open_on(serial);
}

// Lays the head out in two rows. The date, requester and unit boxes are read-only, because a
// request is approved here and its head is not edited.
void kharid_request_ok::build_head(QWidget* entry, QGridLayout* head) {
    // This and make_find_box() have to run before the layout calls, which place `mserial_` and
    // `mfind_sanad_`.
    make_number_box(entry);
    mdate_ = widgets::read_only_box(entry, "MDATE");
    mname_person_ = widgets::read_only_box(entry, "person_list");
    mvahead_ = widgets::read_only_box(entry, "mvahead");
    make_find_box(entry);
    head->addWidget(new QLabel(QStringLiteral("سريال"), entry), 0, 0);
    head->addWidget(mserial_, 0, 1);
    head->addWidget(mfind_sanad_, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 2);
    head->addWidget(mdate_, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("پرسنل درخواست كننده"), entry), 1, 0);
    head->addWidget(mname_person_, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("واحد درخواست كننده"), entry), 1, 2);
    head->addWidget(mvahead_, 1, 3);
    // Column 5 holds no widget and takes all the spare width, so the boxes in columns 0 to 4 do
    // not spread when the window is widened.
    head->setColumnStretch(5, 1);
}

QWidget* kharid_request_ok::build_picture_page(QTabWidget*) {
    // The approval's picture, read when the tab is opened for another request. Saving with nothing
    // shown removes the stored one.
    const documents::picture_tab pictures = documents::make_picture_tab(this, session_, n("ImgEdit1"), QString());
    // The view and both buttons are kept as members because swap() switches the buttons with the
    // request shown and the user's right.
    picture_ = pictures.view;
    picture_save_ = pictures.save;
    picture_delete_ = pictures.remove;
    // The lambdas look up the request and the store when they are called, not now, when no request
    // is loaded yet. The first returns null while nothing is loaded; otherwise its pointer holds
    // only until `loaded_` is replaced, so it should not be kept.
    documents::connect_approval_picture(
        this, picture_, pictures.save, pictures.remove,
        [this]() -> const documents::loaded_request* { return loaded_ ? &*loaded_ : nullptr; },
        [this] { return store(); }, [this](qint64 serial) { picture_serial_ = serial; });
    return pictures.page;
}

documents::request_store kharid_request_ok::store() const {
    return kharid_request_store(kharid_request_context::from(session_));
}

// Only appends rows, so the history grid has to be empty beforehand, or the previous request's
// actions would stay above the new ones.
void kharid_request_ok::show_history(qint64 serial) {
    for (const kharid_request_store::action& h :
         kharid_request_store(kharid_request_context::from(session_)).history(serial, true))
        history_->add_row({h.carbar, h.amal, h.datetime});
}

void kharid_request_ok::changeEvent(QEvent* e) {
    // Each activation sets the history's row height by the user's zoom.
    if (screen_activated(this, e)) set_activation_row_heights(this, session_.zoom, {n("history")});
    // Every event is passed on to the base, activations included, so its own handling of state,
    // style or language changes is not lost.
    documents::request_approval_screen::changeEvent(e);
}

// Brings the whole screen into line with `loaded_`, both after a request is loaded and when none
// is left. The grids are emptied first in either case, so lines of the previous request cannot mix
// with the new ones.
void kharid_request_ok::swap() {
    clear_grids();
    const bool shown = loaded_.has_value();
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mname_person_}) w->setEnabled(shown);
    // The line grid stays open, empty when no request is shown.
    lines_->setEnabled(true);
    // The buttons are found by object name and used at once, so these names must stay equal to the
    // ones the buttons are given when built.
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last"}) findChild<QPushButton*>(n(b))->setEnabled(shown);
    // Takes both a request and the right. For a user without the right, a loaded request leaves
    // the four navigation buttons on, while update and the picture's save and delete are off.
    findChild<QPushButton*>(n("m_update"))->setEnabled(shown && session_.has_right(n("MENU_KHARID_UPDATEABLE")));
    picture_save_->setEnabled(shown && session_.has_right(n("MENU_KHARID_UPDATEABLE")));
    picture_delete_->setEnabled(picture_save_->isEnabled());
    mserial_->setEnabled(shown);
    if (!shown) tabs_->setCurrentIndex(0);
    // Called before the early return below, so the picture is brought up to date for the empty
    // state as well.
    show_picture();
    if (!shown) {
        // The empty state empties the date, the number and the requester's remark only.
        mserial_->setText(QStringLiteral("0"));
        // A blank date in the year/month/day form: four spaces, then two, then two, with the
        // slashes kept.
        mdate_->setText(QStringLiteral("    /  /  "));
        mattach_->clear();
        // Refreshed here too, so the totals of the previous request do not remain under an empty
        // grid.
        show_totals();
        return;
    }
    // Reached only when `loaded_` holds a request, which the return above ensures.
    show_loaded(loaded_->request);
}

// The saved column layouts of the line grid and of the result list; a saved line layout
// without the attribute column `dish` is of an older form and is replaced by the designed one.
void kharid_request_ok::use_saved_layouts() {
    // With no layout folder set, no file is read or written and both grids keep their designed
    // columns.
    if (session_.layout_report_folder.isEmpty()) return;
    const QDir folder(session_.layout_report_folder);
    const QString lines_path = folder.filePath(n("kharid_request_ok.grd"));
    widgets::grid_layout saved;
    // The file is first read into `saved`, apart from the grid, so an old layout can be turned
    // down before it changes any column. The tests stop at the first that fails: the file exists,
    // it can be read, and it has a `dish` column.
    const bool usable = QFileInfo::exists(lines_path) && widgets::grid_layout_file::read(lines_path, saved).ok &&
                        std::any_of(saved.columns.begin(), saved.columns.end(),
                                    [](const widgets::grid_layout::column& c) { return c.name == u"dish"; });
    // An unusable file is never loaded into the grid, so what gets saved in its place is the
    // designed layout. A first run with no file takes the same path: removing a file that is not
    // there does nothing, and the save then creates it.
    if (!usable || !lines_->load_layout(lines_path).ok) {
        QFile::remove(lines_path);
        lines_->save_layout(lines_path);
    }
    // The result list's file is loaded when present and written when not; its columns are not
    // checked as those of the line grid are.
    results_path_ = folder.filePath(n("kharid_request_ok1.grd"));
    if (QFileInfo::exists(results_path_))
        results_->load_layout(results_path_);
    else
        results_->save_layout(results_path_);
}

void kharid_request_ok::tab_shown() {
    QWidget* page = tabs_->currentWidget();
    // Returns after switching back, so the row following and picture refresh below are not run for
    // a page that is no longer current.
    if (page != entry_ && shown_serial() == 0) {
        // The other tabs need a request on screen.
        tabs_->setCurrentIndex(0);
        return;
    }
    // With no rows there is nothing to follow, so the results branch is skipped for an empty list.
    const int rows = results_->row_count();
    if (page == entry_) {
        show_chosen_result();
    } else if (page == results_ && rows > 0) {
        // The list's current row follows the request on screen (to the last or the first row
        // when it is not listed); painting waits meanwhile.
        results_->setUpdatesEnabled(false);
        documents::follow_shown_row(results_, shown_serial());
        // Has to follow the switch-off above, or the list would stay unpainted; turning updates on
        // again makes Qt redraw it with the row already in place.
        results_->setUpdatesEnabled(true);
    }
    show_picture();
}

// Reads the boxes and not `loaded_`, so a remark typed but not yet saved is printed too. Besides
// the fields the entry screen fills, it sets the approver, the approval date and the approval
// remark.
kharid_request_print_data kharid_request_ok::print_data() const {
    kharid_request_print_data d;
    d.serial = mserial_->text();
    d.date = mdate_->text();
    d.person = mname_person_->text();
    d.vahead = mvahead_->text();
    d.person_ok = mname_person_ok_->text();
    d.tayid_date = mtayid_date_->text();
    d.attach = mattach_->toPlainText();
    d.attach_ok = mattach_ok_->toPlainText();
    // The lines as the grid holds them, approved quantities typed and not yet saved included.
    d.lines = documents::read_approval_lines(lines_);
    return d;
}

void register_kharid_request_ok_screen() {
    // Unlike the entry screen's two layouts, this one is registered together with the screen's
    // name and the name of its line grid.
    print_layouts::add({kharid_request_ok_layout,
                        [](QWidget* screen) {
                            if (auto* r = qobject_cast<kharid_request_ok*>(screen))
                                show_kharid_request_print(screen, kharid_request_ok_layout, r->print_data());
                        },
                        n("kharid_request_ok"), n("SSDBGRID1")});
    screen_registry::add_keyed(n("kharid_request_ok"), [](QWidget* p, const QVariant& serial) {
        // A report that named a request opens the approval on it; the menu opens it on the
        // request last opened so.
        session_state& s = current_session();
        // Opened with serial 120, the screen shows 120 and the session remembers it; opened later
        // with no serial, which converts to 0, it shows 120 again. The entry screen's registration
        // reads the same session value, so it too would then open on 120.
        if (serial.toLongLong() != 0) s.open_kharid_request_serial = serial.toLongLong();
        return new kharid_request_ok(s, s.open_kharid_request_serial, p);
    });
}

}  // namespace purchase
