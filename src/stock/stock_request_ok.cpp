/*
 * Builds the approval screen for one goods request on top of the shared approval frame. The
 * constructor hands the frame its names, captions and result columns, lets it build the widgets,
 * then applies the user's rights, the saved grid layouts and the company's own captions before it
 * opens the asked-for request. The build methods supply the parts special to this kind: the head,
 * two delivery tabs and the picture page. After that the screen follows `loaded_`: swap() fills
 * the boxes from it, or empties and disables them when it holds nothing, and the picture buttons
 * look at it when they need the request.
 */
#include "stock/stock_request_ok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/request/approval_search_panel.h"
#include "documents/request/request_approval_parts.h"
#include "documents/request/request_cells.h"
#include "library/find_file.h"
#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/picture_scan.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "stock/goods_request_queries.h"
#include "stock/warehouse_document_queries.h"

namespace stock {

namespace {

// Reads the bytes as Latin-1, so it suits only plain ASCII object, column and right names; Persian
// captions go through QStringLiteral or fromUtf8 instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// A date with its digits blank: four spaces for the year and two each for month and day, with the
// slashes kept.
const QString empty_date = QStringLiteral("    /  /  ");
// One order rules the whole set of delivery fields: these names, the captions below, the boxes in
// `delivery_` and the values listed in swap(). A field moved in one of them must move in all, or a
// value lands under another field's caption.
const char* const delivery_names[8] = {"mnum_distribute", "mnum_gomrok",  "mdate_distribute", "mcar_driver",
                                       "mnum_barnameh",   "mname_driver", "mno_car",          "mname_barnameh"};
const char* const delivery_captions[8] = {"شماره پخش",     "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

}  // namespace

stock_request_ok::stock_request_ok(session_state& session, qint64 serial, QWidget* parent)
    : documents::request_approval_screen(
          session,
          {n("stock_request_ok"),
           QStringLiteral("تاييد درخواست كالا & انبارداري"),
           n("MENU_STOCK_UPDATEABLE"),
           documents::request_book::goods,
           n("SSDBGrid1"),
           documents::approval_widths{},
           140,
           160,
           {widgets::make_column("serial", QStringLiteral("سريال"), 70),
            widgets::make_column("date", QStringLiteral("تاريخ"), 90),
            widgets::make_column("name_person", QStringLiteral("شخص درخواست كننده"), 160),
            widgets::make_column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
            widgets::make_column("name_person_ok", QStringLiteral("شخص تاييد كننده"), 160)},
           QStringLiteral("تصوير"),
           QSize(1100, 700)},
          parent) {
    // Without a request on show only the entry tab opens.
    pages_need_a_request_ = true;
    // Has to come before everything below, which uses the grids, the search page and the buttons
    // without testing for null. Called from this constructor's body, it also reaches this class's
    // overrides of the virtual build methods; from the base constructor it could not.
    build();
    // The approver may correct the lines' attributes besides the approved quantities.
    for (const char* attribute : {"dish", "dish_serial"}) lines_->set_column_locked(n(attribute), false);
    findChild<QPushButton*>(n("m_update"))->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    if (session_.conn)
        guarded(this, n("SSPanel1"), [&] {
            // The requesting units stay empty until their list drops down (bind_goods_lists).
            search_page_->set_lists(request_persons(*session_.conn, session_.company), {});
        });
    if (session_.conn)
        guarded(this, n("SSPanel1"), [&] {
            search_page_->bind_goods_lists(session_, masterdata::coded_list_kind::requesting_units,
                                           masterdata::coded_list_kind::first_attributes);
        });
    // With no layout folder set, no layout file is read or written and the grids keep their
    // designed columns.
    if (!session_.layout_report_folder.isEmpty()) {
        // The three tests below stop at the first that fails, and the last one does the loading
        // itself. A good file is therefore loaded and not rewritten, while a missing or rejected
        // one is written from the grid.
        const QString path = QDir(session_.layout_report_folder).filePath(objectName() + QStringLiteral(".grd"));
        // A saved layout that no longer loads, or lacks the line number or the attribute column,
        // is replaced by the designed one.
        if (!QFileInfo::exists(path) || !saved_layout_holds(path, {n("radif"), n("dish")}) ||
            !lines_->load_layout(path).ok)
            lines_->save_layout(path);
        // The result list keeps a layout file of its own. Only its absence causes a write here;
        // the required columns are not checked as they are for the lines.
        results_path_ = QDir(session_.layout_report_folder).filePath(n("stock_request_ok1.grd"));
        if (QFileInfo::exists(results_path_))
            results_->load_layout(results_path_);
        else
            results_->save_layout(results_path_);
    }
    // Without a connection the constructor ends here: captions stay as designed and no request is
    // opened.
    if (!session_.conn) return;
    guarded(this, objectName(), [&] {
        // A delivery caption the company has not set is left as built. The settings count from 0
        // and the labels from 1, so `takmil[4]` renames `mtakmil5`, the first label of the second
        // tab.
        const warehouse_view_settings s = read_warehouse_view_settings(*session_.conn, session_.company);
        for (int i = 0; i < 8; ++i)
            if (s.takmil[i])
                if (auto* l = findChild<QLabel*>(QStringLiteral("mtakmil%1").arg(i + 1))) l->setText(*s.takmil[i]);
        // Applied after the saved layout, so the company's captions and visibility have the last
        // word over what the file holds. One setting shows or hides both attribute columns
        // together.
        lines_->set_caption(n("dish"), s.dish_name);
        lines_->set_caption(n("dish_serial"), s.dish_name2);
        search_page_->set_attribute_captions(s.dish_name, s.dish_name2);
        lines_->set_column_visible(n("dish"), s.dish_not_zero);
        lines_->set_column_visible(n("dish_serial"), s.dish_not_zero);
    });
    // Comes last, so that the request appears in grids whose layout, captions and visible columns
    // are already settled.
    open_on(serial);
}

// The number and find boxes are made first because the grid below places them through their
// members. The boxes made here are read-only: the approver sees who asked and when but cannot
// change it.
void stock_request_ok::build_head(QWidget* entry, QGridLayout* head) {
    make_number_box(entry);
    make_find_box(entry);
    mdate_ = widgets::read_only_box(entry, "MDATE");
    mperson_ = widgets::read_only_box(entry, "Mperson");
    mname_person_ = widgets::read_only_box(entry, "mname_person");
    mvahead_ = widgets::read_only_box(entry, "Mvahead");
    mserial_pish_ = widgets::read_only_box(entry, "mserial_pish");
    head->addWidget(new QLabel(QStringLiteral("شماره"), entry), 0, 0);
    head->addWidget(mserial_, 0, 1);
    head->addWidget(mfind_sanad_, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 3);
    head->addWidget(mdate_, 0, 4);
    head->addWidget(mserial_pish_, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("شخص درخواست كننده"), entry), 1, 0);
    head->addWidget(mname_person_, 1, 1);
    head->addWidget(mperson_, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("واحد درخواست كننده"), entry), 1, 3);
    // Spans columns 4 and 5, so the unit's name gets the width that the date and the pro-forma
    // number share in the row above.
    head->addWidget(mvahead_, 1, 4, 1, 2);
}

// The delivery fields, on two inner tabs.
void stock_request_ok::add_inner_tabs(QTabWidget* inner) {
    for (int p = 0; p < 2; ++p) {
        auto* panel = new QWidget(inner);
        panel->setObjectName(p == 0 ? n("SSPanel2") : n("SSPanel3"));
        auto* g = new QGridLayout(panel);
        for (int i = 0; i < 4; ++i) {
            // Turns tab and row into the shared field index: the second tab (p = 1), third row (i
            // = 2) gives 6, the box `mno_car` with the label `mtakmil7`.
            const int f = p * 4 + i;
            auto* label = new QLabel(QString::fromUtf8(delivery_captions[f]), panel);
            // The constructor finds the labels again by this name to put the company's captions on
            // them, so the two patterns must stay alike.
            label->setObjectName(QStringLiteral("mtakmil%1").arg(f + 1));
            delivery_[f] = widgets::read_only_box(panel, delivery_names[f]);
            g->addWidget(label, i, 0);
            g->addWidget(delivery_[f], i, 1);
        }
        // The empty row under the four fields takes the spare height and keeps them together at
        // the top.
        g->setRowStretch(4, 1);
        inner->addTab(panel, p == 0 ? QStringLiteral("تکميلي 1") : QStringLiteral("تکميلي 2"));
    }
}

// The approval's picture, read when the page is first opened for the request.
QWidget* stock_request_ok::build_picture_page(QTabWidget* tabs) {
    auto* page = new QWidget(tabs);
    auto* pv = new QVBoxLayout(page);
    // The viewer stands in the sunken frame `Picture1` (the same look at every activation).
    auto* frame = new QFrame(page);
    frame->setObjectName(n("Picture1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* fv = new QVBoxLayout(frame);
    picture_ = new widgets::picture_panel(frame);
    picture_->setObjectName(n("ImgEdit1"));
    fv->addWidget(picture_);
    pv->addWidget(frame, 1);
    auto* pb = new QHBoxLayout;
    const std::pair<const char*, const char*> picture_buttons[] = {
        {"mfind", "انتخاب"}, {"mzoom", "بزرگ نمايي"},         {"mscanner", "اسكنر"},          {"mclear", "پاك كن"},
        {"mprint", "چاپ"},   {"picture_save", "ذخيره تصوير"}, {"picture_delete", "حذف تصوير"}};
    for (const auto& [name, caption] : picture_buttons) {
        auto* b = widgets::push_button(page, name, QString::fromUtf8(caption));
        pb->addWidget(b);
    }
    pb->addStretch(1);
    pv->addLayout(pb);
    // Looks only inside this page and its result is used unchecked, so each name asked for below
    // must stand in the button table above.
    auto pic = [page](const char* name) { return page->findChild<QPushButton*>(n(name)); };
    // Only storing and deleting depend on the right; choosing, scanning, clearing and printing act
    // on the viewer alone.
    for (const char* b : {"picture_save", "picture_delete"})
        pic(b)->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    connect(pic("mzoom"), &QPushButton::clicked, this, [this] {
        if (picture_->is_displayed()) picture_->set_fit(true);
    });
    connect(pic("mclear"), &QPushButton::clicked, this, [this] { picture_->clear(); });
    connect(pic("mprint"), &QPushButton::clicked, this, [this] { print_shown_picture(this, picture_); });
    connect(pic("mscanner"), &QPushButton::clicked, this,
            [this] { library::scan_into(this, picture_); });
    connect(pic("mfind"), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("لطفا فايل مورد نظرتان را انتخاب نماييد"), QString(),
            QStringLiteral("Image(*.bmp *.gif *.jpg *.jpeg *.jpe *.tiff *.tif)"));
        // A cancelled dialog gives an empty path and leaves the shown picture as it was.
        if (!path.isEmpty() && picture_->load_file(path)) picture_->set_fit(false);
    });
    // The page is wired once, while requests come and go, so the request and the store are passed
    // as functions evaluated at each call. The pointer given out points into `loaded_` and holds
    // only until another request replaces it; null means none is on show.
    documents::connect_approval_picture(
        this, picture_, pic("picture_save"), pic("picture_delete"),
        [this]() -> const documents::loaded_request* { return loaded_ ? &*loaded_ : nullptr; },
        [this] { return store(); }, [this](qint64 serial) { picture_serial_ = serial; });
    return page;
}

// Made afresh from the session at each call, so a change in the session's values is taken up by
// the next one.
documents::request_store stock_request_ok::store() const {
    return goods_request_store(goods_request_context::from(session_));
}

// Dereferences the connection without a test, so it may be called only while one is open. The
// three values must follow the order of the history grid's columns.
void stock_request_ok::show_history(qint64 serial) {
    for (const warehouse_action& h : goods_request_history(*session_.conn, session_.company, serial, 10))
        history_->add_row({h.carbar, h.amal, h.zaman});
}

// Brings the screen in line with `loaded_`. The grids are cleared first in both cases, so no line
// of the previous request remains; with nothing loaded the totals are then shown anew for the
// empty grids.
void stock_request_ok::swap() {
    clear_grids();
    if (!loaded_) {
        empty_file();
        show_totals();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mserial_, mtayid_, mtayid_date_, mattach_, mattach_ok_})
        w->setEnabled(true);
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last"}) findChild<QPushButton*>(n(b))->setEnabled(true);
    // empty_file() switches this button off whatever the rights, so showing a request has to
    // decide it again; the browsing buttons come back unconditionally.
    findChild<QPushButton*>(n("m_update"))->setEnabled(session_.has_right(n("MENU_STOCK_UPDATEABLE")));
    const goods_request& r = loaded_->request;
    mperson_->setText(r.person);
    mserial_pish_->setText(QString::number(r.serial_pish));
    // Listed in the order of `delivery_names`: `no_car` stands at index 6 and so fills `mno_car`.
    const QString delivery[8] = {r.num_distribute, r.num_gomrok,  r.date_distribute, r.car_driver,
                                 r.num_barnameh,   r.name_driver, r.no_car,          r.name_barnameh};
    for (int i = 0; i < 8; ++i) delivery_[i]->setText(delivery[i]);
    show_loaded(r);
}

// Puts the number at 0 and the date at its blank form, and disables browsing and saving as well,
// so nothing can be approved while no request is on show.
void stock_request_ok::empty_file() {
    mdate_->setText(empty_date);
    mserial_->setText(QStringLiteral("0"));
    mattach_->clear();
    mperson_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mserial_, mtayid_, mtayid_date_, mattach_, mattach_ok_})
        w->setEnabled(false);
    for (const char* b : {"m_first", "m_pre", "m_next", "m_last", "m_update"})
        findChild<QPushButton*>(n(b))->setEnabled(false);
}

// On activation this only ever switches buttons off; with the right present their state is left as
// swap() and the page set it.
void stock_request_ok::changeEvent(QEvent* e) {
    if (screen_activated(this, e)) {
        set_activation_row_heights(this, session_.zoom, {QStringLiteral("history")});
        // Without the right to change stock documents the save and the picture's save are off.
        if (!session_.has_right(n("MENU_STOCK_UPDATEABLE")))
            for (const char* b : {"m_update", "picture_save"})
                if (auto* button = findChild<QPushButton*>(n(b))) button->setEnabled(false);
    }
    // Passed on for every change event, activation or not, so the base class still does its own
    // handling.
    documents::request_approval_screen::changeEvent(e);
}

}  // namespace stock
