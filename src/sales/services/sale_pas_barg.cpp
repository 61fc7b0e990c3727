/*
 * Runs the service sheet screen, with its entry page, search page and two picture pages, and the
 * dialog that makes sheets final up to a date. The constructor builds the pages and then shows the
 * last sheet; load_serial fills the controls from the store, and read_sheet gathers them again for
 * save_record. Boxes and filters are found by their object names, so a name given while building
 * must match the one used when reading. Pictures are fetched when their tab is opened, and
 * remembered serials keep the same picture from being fetched twice. Stores are built anew for
 * each use from the session's connection, user and rights.
 */
#include "sales/services/sale_pas_barg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "library/document_referral.h"
#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/services/service_book_queries.h"
#include "sales/services/service_filter_boxes.h"
#include "sales/services/service_kinds.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_picture_store.h"
#include "documents/document_picture_tab.h"
#include "sales/services/service_request_store.h"
#include "sales/services/service_rules.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

// Latin-1 is enough for the plain control and column names passed here; Persian captions go
// through QStringLiteral instead, as Latin-1 cannot hold them.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

using documents::document_column;

// For a request picture, yes adds a page, while no replaces the page shown or, when the view is
// empty, removes it.
const QString store_as_new =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ");
const QString delete_picture = QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ");

}  // namespace

// Builds the pages before it loads anything, because load_serial and empty_file look up the header
// boxes by name and write to both grids. A control added to the sheet must therefore exist before
// show_serial runs at the end.
sale_pas_barg::sale_pas_barg(session_state& s, QWidget* parent)
    : service_screen(s, "sale_pas_barg", QStringLiteral("برگه خدمات & فروش "), parent) {
    // An unknown go-to number keeps the sheet shown without a word; the list walks from its
    // current row towards the shown sheet, ending on its last row when that row's number is above.
    tells_unknown_number_ = false;
    list_unlisted_ = unlisted_shown::last_when_above;
    list_takes_focus_ = true;
    // The sheet closes by its exit button only: Esc leaves it open.
    show_exit_button(true);
    set_closes_on_escape(this, false);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_);
    QWidget* header = build_header(entry_);
    v->addWidget(header);
    build_grids(entry_);
    auto* grids = new QTabWidget(entry_);
    grids->setObjectName(n("SSTab3"));
    // Each grid with its line buttons under it.
    for (const auto& [grid, caption, insert, remove] :
         {std::tuple{items_, QStringLiteral("كالاي خدماتي"), "insert_row", "del_row"},
          std::tuple{parts_, QStringLiteral("كالاي مصرفي"), "insert_row1", "del_row1"}}) {
        auto* page = new QWidget(grids);
        auto* pv = new QVBoxLayout(page);
        pv->setContentsMargins(0, 0, 0, 0);
        // build_grids makes both grids as children of the entry page; here each moves to its own
        // tab page, beside the buttons that act on it.
        grid->setParent(page);
        pv->addWidget(grid, 1);
        pv->addLayout(line_buttons(page, grid, insert, remove));
        grids->addTab(page, caption);
    }
    v->addWidget(grids, 3);
    auto* inner = new QTabWidget(entry_);
    inner->setObjectName(n("SSTab2"));
    auto* remark = widgets::text_box(entry_, "Mattach", 1000);
    inner->addTab(remark, QStringLiteral("ملاحظات"));
    // The same kind code goes to the referral button below, so the grid and the button deal with
    // the same kind of document.
    automation_kind_ = sheet_automation_code;
    inner->addTab(referral_grid(entry_), QStringLiteral("اتوماسيون"));
    inner->addTab(history_grid(entry_), QStringLiteral("اطلاعات ثبت"));
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    QPushButton* final = widgets::push_button(entry_, "final", QStringLiteral("قطعي نمودن"));
    connect(final, &QPushButton::clicked, this, [this] {
        guarded(n("final"), [this] {
            // The dialog lives on the stack, so show_form has to run it to its end before this
            // handler returns.
            sale_pas_barg_final dialog(session(), this);
            show_form(&dialog, form_kind::dialog);
        });
    });
    buttons->addWidget(final);
    add_referral_button(this, buttons, session(), n("MENU_SALE_SEND2AUTO"), sheet_automation_code);
    buttons->addStretch(1);
    v->addLayout(buttons);

    tabs->addTab(entry_, QStringLiteral("ورود اطلاعات"));
    build_search(tabs);
    build_pictures(tabs);
    use_document_tabs(tabs, entry_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    // The header's line edits and combo boxes are found by type, so a new one placed there is
    // watched without more code. The check box is neither type, and the remark lies outside the
    // header, so both are named separately.
    for (QLineEdit* b : header->findChildren<QLineEdit*>()) watch(b);
    for (QComboBox* c : header->findChildren<QComboBox*>()) watch(c);
    watch(findChild<QCheckBox*>(n("mbatel")));
    watch(remark);
    fit_to_work_area(QSize(1100, 720));
    // Declared outside the guarded call, so that show_serial still has a value to work with, an
    // empty one, when no last serial was obtained.
    std::optional<qint64> last;
    guarded(objectName(), [&] { last = last_serial(); });
    show_serial(last);
}

// Lays the header out in caption and editor pairs and wires the technician and project lookups.
// Each lookup has companion boxes holding what was really picked, and read_sheet takes the
// technician's name and the project's code from those boxes rather than from the combo's typed
// text.
QWidget* sale_pas_barg::build_header(QWidget* page) {
    auto* header = new QWidget(page);
    auto* g = new QGridLayout(header);
    // Each logical column takes two grid columns: place(1, 2, ...) puts the caption in column 4
    // and the editor in column 5. Column 6 is thus free for the person button, and column 7 takes
    // the spare width.
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, header), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    place(0, 0, QStringLiteral("سريال"), serial_box(header, "mfind_serial"));
    date_ = date_box(header);
    place(0, 1, QStringLiteral("تاريخ"), date_);
    place(0, 2, QStringLiteral("ش درخواست"), widgets::text_box(header, "mdarkhast", 18));
    place(1, 0, QStringLiteral("درخواست كننده"), person_box(header));
    g->addWidget(person_record_button(header), 1, 6);
    widgets::lookup_combo* technician = widgets::lookup_box(header, "service_list", sales::lookup_min_width);
    technician->set_columns({document_column(n("name"), QStringLiteral("نام"), {}, 200)});
    technician->set_display_column(n("name"));
    guarded(n("service_list"), [&] { technician->set_rows(technician_names(*session().conn, session().company)); });
    // Clears the selection after the rows are set, so that no technician appears picked on an
    // empty sheet.
    technician->setCurrentIndex(-1);
    widgets::text_box(header, "mservice", 0, true);
    // The technician is the one last picked: a name typed by hand is refused, an emptied box
    // names none.
    connect(technician, &widgets::lookup_combo::chosen, this,
            [this, technician](int) { box("mservice")->setText(technician->currentText().trimmed()); });
    require_last_choice(
        technician, this, [this] { return box("mservice")->text(); }, [this] { box("mservice")->clear(); }, {});
    place(1, 1, QStringLiteral("نام سرويسكار"), technician);
    place(1, 2, QStringLiteral("قرارداد"), contract_box(header));
    widgets::lookup_combo* project = widgets::lookup_box(header, "projeh_list", sales::lookup_min_width);
    bind_lookup(project, lookups_, session(), n("list_projeh"));
    project->set_columns(project_columns());
    project->setCurrentIndex(-1);
    widgets::text_box(header, "MPROJEH", 0, true);
    widgets::text_box(header, "mprojeh_code", 0, true);
    // Name and code are copied in one step so that they cannot name two different projects. It
    // serves both the pick itself and the last-choice check below.
    auto take_project = [this, project] {
        box("MPROJEH")->setText(project->currentText().trimmed());
        box("mprojeh_code")->setText(project->value().toString().trimmed());
    };
    connect(project, &widgets::lookup_combo::chosen, this, take_project);
    // Only the project last chosen passes, so the stored code is the project shown.
    require_last_choice(
        project, this, [this] { return box("MPROJEH")->text(); },
        [this] {
            box("MPROJEH")->clear();
            box("mprojeh_code")->clear();
        },
        take_project);
    // Emptying the name drops the code at once, without waiting for the last-choice check, so no
    // code outlives the name it belonged to.
    connect(project, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (t.trimmed().isEmpty()) box("mprojeh_code")->clear();
    });
    place(2, 0, QStringLiteral("نام پروژه"), project);
    place(2, 1, QStringLiteral("گارانتي"), guarantee_box(header, "mgaranti"));
    place(2, 2, QStringLiteral("نوع خدمات"), coded_box(header, "mkhadamat", 80));
    place(3, 0, QStringLiteral("ش فاكتور فروش"), widgets::text_box(header, "msale", 20));
    place(3, 1, QStringLiteral("شماره گارانتي"), widgets::text_box(header, "mgaranti_number", 50));
    // Column 4 with a span of 2 covers the caption and editor places of the third pair, as the
    // check box carries its own caption.
    g->addWidget(widgets::check_box(header, "mbatel", QStringLiteral("باطل شده")), 3, 4, 1, 2);
    g->setColumnStretch(7, 1);
    return header;
}

// Builds the grid of serviced items and the grid of parts used. The column keys given here are the
// ones read_sheet asks for, and their order is the order in which show_items passes its values, so
// a column added or moved must be followed in both methods.
void sale_pas_barg::build_grids(QWidget* page) {
    items_ = make_grid(page, n("SSDBGrid1"),
                       {document_column(n("number"), QStringLiteral("كد كالاي خدماتي"), {}, 110),
                        document_column(n("name"), QStringLiteral("نام كالاي خدماتي"), {}, 220),
                        document_column(n("serial_number"), QStringLiteral("شماره سريال"), {}, 130),
                        document_column(n("khadamat"), QStringLiteral("نوع خدمات"), {}, 130),
                        document_column(n("garanti"), QStringLiteral("گارانتي"), {}, 80),
                        document_column(n("garanti_number"), QStringLiteral("شماره گارانتي"), {}, 130)});
    // The items grid has to be attached first: the parts grid below is given the address of this
    // result to share its name list.
    const documents::item_drop_downs services = attach_items(items_, "SSDBDropDown1", "SSDBDropDown2", {n("unit")});
    // The kinds are read from the database, so the call is guarded; the guarantee column below
    // needs no query, as its two texts are fixed.
    guarded(n("SSDBGrid1"), [this] {
        attach_texts(items_, n("khadamat"), coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company));
    });
    attach_texts(items_, n("garanti"), {texts::has_guarantee, texts::no_guarantee});
    // Each grid has its own layout file, so changing the columns of one leaves the other as it
    // was.
    use_saved_layout(items_, n("sale_pas_barg.grd"));
    parts_ = make_grid(page, n("SSDBGRID2"),
                       {document_column(n("number"), QStringLiteral("كد كالاي مصرفي"), {}, 110),
                        document_column(n("name"), QStringLiteral("نام كالاي مصرفي"), {}, 220),
                        document_column(n("quantity"), QStringLiteral("مقدار مصرف"), QStringLiteral("###,###.##"), 100),
                        document_column(n("attach"), QStringLiteral("توضيحات"), {}, 260)});
    // The parts grid narrows the same name list by the whole name as one piece.
    attach_items(parts_, "SSDBDropDown10", "SSDBDropDown20", {},
                 {.f9 = documents::item_drop_down_rules::narrowing::one_piece, .shares_names_with = &services});
    // QChar::isDigit accepts every Unicode decimal digit, so Persian digits pass as well as 0 to
    // 9. Comma and dot are let through for amounts such as 1,250.5; a minus sign is not.
    parts_->set_key_filter(n("quantity"), [](QChar ch) {
        return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
    });
    parts_->set_enter_as_tab(true);
    use_saved_layout(parts_, n("sale_pas_barg1.grd"));
}

// Adds the pages for the sheet's own picture and for the pages of its request, and wires their
// save and delete buttons. The handlers share the same opening: they do nothing unless a stored
// sheet is shown, and they refuse a final one. The pages are kept as members so that tab_shown can
// recognise them.
void sale_pas_barg::build_pictures(QTabWidget* tabs) {
    // The sheet's print dialogs count a cancel as a failed print, and say so.
    const documents::picture_tab own = documents::make_picture_tab(this, session(), n("ImgEdit1"), QString(), true);
    sheet_picture_page_ = own.page;
    sheet_picture_ = own.view;
    tabs->addTab(own.page, QStringLiteral(" تصوير برگه خدمات"));
    const documents::picture_tab request = documents::make_picture_tab(this, session(), n("ImgEdit2"), n("1"), true);
    request_picture_page_ = request.page;
    request_picture_ = request.view;
    tabs->addTab(request.page, QStringLiteral("تصوير درخواست "));

    // Makes a new picture store at each call, so connection, company and rights are those of the
    // moment. The handlers capture this lambda by value because they outlive this method.
    auto pictures = [this] { return service_picture_store(*session().conn, session().company, rights_guard::of(session())); };
    connect(own.save, &QPushButton::clicked, this, [this, pictures] {
        guarded(n("picture_save"), [this, pictures] {
            // While a sheet is being added or changed, identity_ does not stand for a settled
            // record to hang a picture on, so the click is passed over silently.
            if (mode() != screen_mode::shown) return;
            // Asks the store instead of relying on loaded_final_, because the sheet may have been
            // made final since it was loaded, for example through the dialog opened from this
            // screen.
            if (store().stored_final(identity_.serial)) throw refusal(texts::final_no_save);
            pictures().replace(sheet_picture_code, identity_,
                               sheet_picture_->stored_bytes());
            // The view already holds this sheet's picture, so marking it as loaded stops
            // show_sheet_picture from fetching it again when the tab is next opened.
            picture79_serial_ = identity_.serial;
            active_prompts().notice(this, texts::saved);
        });
    });
    connect(own.remove, &QPushButton::clicked, this, [this, pictures] {
        guarded(n("picture_delete"), [this, pictures] {
            if (mode() != screen_mode::shown) return;
            // A final sheet refuses first, even with nothing shown to delete.
            if (store().stored_final(identity_.serial)) throw refusal(texts::final_no_save);
            // With no picture on view there is nothing to confirm, so the user is not asked.
            if (!sheet_picture_->is_displayed()) return;
            if (!active_prompts().yes_no(this, delete_picture)) return;
            pictures().remove_all(sheet_picture_code, identity_);
            sheet_picture_->clear();
            active_prompts().notice(this, texts::deleted);
        });
    });
    connect(request.save, &QPushButton::clicked, this, [this, pictures] {
        guarded(n("picture_save1"), [this, pictures] {
            if (mode() != screen_mode::shown) return;
            if (store().stored_final(identity_.serial)) throw refusal(texts::final_no_save);
            const QByteArray bytes = request_picture_->stored_bytes();
            // The answer and the view together decide the action. If the last page is 3, yes
            // stores the picture as page 4, no with a picture overwrites the page on view, and no
            // with an empty view removes that page.
            if (active_prompts().yes_no(this, store_as_new)) {
                // The page after the sheet's last: the picture shown becomes it; with nothing shown
                // nothing is added, and a later store lands on that new page too.
                picture80_page_ = bytes.isEmpty() ? pictures().last_page(identity_.serial) + 1
                                                  : pictures().add_page(identity_, bytes);
            } else if (bytes.isEmpty()) {
                // The page shown is removed for good; the page after it is shown.
                show_request_page(pictures().remove_page(identity_, picture80_page_));
                return;
            } else {
                // Page 0 means that no stored page is on view, so the picture goes after the last
                // one: with no pages yet, last_page 0 gives page 1.
                if (picture80_page_ <= 0) picture80_page_ = pictures().last_page(identity_.serial) + 1;
                pictures().replace_page(identity_, picture80_page_, bytes);
            }
            // Stops tab_shown from going back to page 1 when the tab is opened again for this
            // sheet; the page just stored stays on view.
            picture80_serial_ = identity_.serial;
            active_prompts().notice(this, texts::saved);
        });
    });
    connect(request.remove, &QPushButton::clicked, this, [this, pictures] {
        guarded(n("picture_delete1"), [this, pictures] {
            if (mode() != screen_mode::shown) return;
            // A final sheet refuses first, even with nothing shown to delete.
            if (store().stored_final(identity_.serial)) throw refusal(texts::final_no_save);
            if (!request_picture_->is_displayed()) return;
            if (!active_prompts().yes_no(this, delete_picture)) return;
            // No page number is passed: the deletion covers the sheet's request pictures as a
            // whole, not just the page on view.
            pictures().remove_all(sheet_request_picture_code, identity_);
            request_picture_->clear();
            // With the page number back at 0, a picture saved next is given the page after the
            // last instead of the number of a deleted page.
            picture80_page_ = 0;
            active_prompts().notice(this, texts::deleted);
        });
    });
}

// Builds the result grid and the filter boxes. search_rows reads each filter by the name given
// here, so a filter added or renamed must be changed in both methods. The two numbers after the
// names are the box's row and column among the filters.
void sale_pas_barg::build_search(QTabWidget* tabs) {
    filter_boxes* f = add_search_tabs(tabs, n("SSDBGrid4"),
                                      {document_column(n("serial"), QStringLiteral("سريال"), {}, 60),
                                       document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                       document_column(n("service"), QStringLiteral("نام سرويسكار"), {}, 150),
                                       document_column(n("garanti"), QStringLiteral("گارانتي"), {}, 70),
                                       document_column(n("khadamat"), QStringLiteral("نوع خدمات"), {}, 120),
                                       document_column(n("attach"), QStringLiteral("ملاحظات"), {}, 260)},
                                      n("sale_pas_barg3.grd"));
    f->range(QStringLiteral("از سريال"), n("mserial1"), n("mserial2"), 0, 0, true, n("SSCommand11"));
    f->dates(QStringLiteral("از تاريخ"), n("mdate1"), n("mdate2"), 1, 0, n("SSCommand10"));
    f->person(n("person_list1"), 2, 0);
    f->range(QStringLiteral("ش درخواست"), n("mdarkhast1"), n("mdarkhast2"), 3, 0, true, n("SSCommand4"));
    f->range(QStringLiteral("فاكتور فروش"), n("msale1"), n("msale2"), 4, 0, false, n("SSCommand1"));
    f->range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 5, 0, false,
             n("SSCommand3"));
    f->contract(n("gharar_list1"), 6, 0, QStringLiteral("ش قرارداد"));
    f->technician(n("service_list1"), 0, 2);
    f->project(n("projeh_list1"), 1, 2);
    f->choice(n("mgaranti1"), 2, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    // The list is declared outside the guarded query so that the filter is still added, with no
    // choices, when the kinds could not be read; search_rows then still finds it by name.
    QStringList kinds;
    guarded(n("mkhadamat1"), [&] { kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company); });
    f->choice(n("mkhadamat1"), 3, 2, QStringLiteral("نوع خدمات"), kinds);
    f->line(n("mattach1"), 4, 2, QStringLiteral("ملاحظات"));
    f->item(n("part_list1"), 5, 2, QStringLiteral("كالاي خدماتي"));
    f->item(n("part_list2"), 6, 2, QStringLiteral("كالاي مصرفي"), true);
    // The names do not follow the captions: only_output ticks sheets that are not final and
    // only_input the final ones. search_rows passes them on as only_open and only_final.
    f->tick(n("only_output"), QStringLiteral("اسناد غير قطعي"), 0, 4);
    f->tick(n("only_input"), QStringLiteral("اسناد قطعي"), 1, 4);
    f->tick(n("mbatel1"), QStringLiteral("باطل شده"), 2, 4);
    f->tick(n("ok_auto"), QStringLiteral("تاييد Auto"), 3, 4);
    f->tick(n("not_ok_auto"), QStringLiteral("عدم تاييد Auto"), 4, 4);
    // Open and final exclude each other, as do approved and not approved, so a search cannot ask
    // for both sides of a pair at once.
    f->exclusive(n("only_output"), n("only_input"));
    f->exclusive(n("ok_auto"), n("not_ok_auto"));
    // The recipient of a referral: one of the company's active automation users.
    QStringList users;
    guarded(n("list_carbar_auto"), [&] { users = sales::request_automation_users(*session().conn, session().company); });
    f->choice(n("list_carbar_auto"), 5, 4, QStringLiteral("نام گيرنده"), users);
}

// Copies the filter boxes into one filter record and runs the search within the session's company.
// Customer, technician, project, contract and items go in as codes, while guarantee, kind of
// service and recipient go in as the text shown.
db::row_set sale_pas_barg::search_rows() {
    sheet_search_filters f;
    f.serial_from = search_->text_of(n("mserial1"));
    f.serial_to = search_->text_of(n("mserial2"));
    f.date_from = search_->text_of(n("mdate1"));
    f.date_to = search_->text_of(n("mdate2"));
    f.person = search_->code_of(n("person_list1"));
    f.service = search_->code_of(n("service_list1"));
    f.projeh = search_->code_of(n("projeh_list1"));
    f.garanti = search_->text_of(n("mgaranti1"));
    f.khadamat = search_->text_of(n("mkhadamat1"));
    f.darkhast_from = search_->text_of(n("mdarkhast1"));
    f.darkhast_to = search_->text_of(n("mdarkhast2"));
    f.sale_from = search_->text_of(n("msale1"));
    f.sale_to = search_->text_of(n("msale2"));
    f.garanti_number_from = search_->text_of(n("mgaranti_number1"));
    f.garanti_number_to = search_->text_of(n("mgaranti_number2"));
    f.attach = search_->text_of(n("mattach1"));
    f.batel = search_->ticked(n("mbatel1"));
    f.gharar = search_->code_of(n("gharar_list1"));
    f.service_part = search_->code_of(n("part_list1"));
    f.used_part = search_->code_of(n("part_list2"));
    f.only_open = search_->ticked(n("only_output"));
    f.only_final = search_->ticked(n("only_input"));
    f.ok_auto = search_->ticked(n("ok_auto"));
    f.not_ok_auto = search_->ticked(n("not_ok_auto"));
    f.recipient = search_->text_of(n("list_carbar_auto"));
    return sheet_search(*session().conn, session().company, f);
}

// Gives the base screen this sheet's store through the base type. It must be built with the same
// arguments as store(), or the shared screen code and this class would work with different rights
// or users.
std::unique_ptr<service_store_base> sale_pas_barg::base_store() {
    return std::make_unique<service_sheet_store>(*session().conn, who(), rights_guard::of(session()));
}

// Returned by value and built at each call, so it keeps nothing between operations; the current
// user and rights are taken each time.
service_sheet_store sale_pas_barg::store() {
    return service_sheet_store(*session().conn, who(), rights_guard::of(session()));
}

// Puts the screen back to the state with no sheet: controls, grids, identity, final mark and
// picture marks. load_serial and begin_new both start from it, so a new control must be reset here
// too, or the previous sheet's value would show through.
void sale_pas_barg::empty_file() {
    quietly([this] {
        box("mserial")->setText(n("0"));
        date_->clear_date();
        // The list includes the companion boxes of the technician and project lookups; left
        // filled, they would still count as the last choice after the visible lookups are emptied.
        for (const char* b : {"Mattach", "mdarkhast", "msale", "mgaranti_number", "mservice", "MPROJEH", "mprojeh_code"})
            box(b)->clear();
        show_person(QString());
        show_contract(QString());
        for (const char* p : {"service_list", "projeh_list"}) pick(p)->setCurrentText(QString());
        for (const char* c : {"mgaranti", "mkhadamat"}) combo(c)->setCurrentIndex(-1);
        findChild<QCheckBox*>(n("mbatel"))->setChecked(false);
        items_->clear_rows();
        parts_->clear_rows();
        show_history({});
        show_referrals(0);
    });
    // Without this, a save or a picture command could still be aimed at the sheet shown before.
    identity_ = {};
    loaded_final_ = false;
    // The finalise button shows whether the sheet shown is final: picture 2 of the shared list
    // when it is, 3 when not (and on the empty screen).
    if (QPushButton* f = button("final")) widgets::show_list_picture(f, {"ImageList1", 3});
    // Serial 0 marks both pictures as not loaded, so opening a picture tab for the next sheet
    // fetches them; page 0 means that no request page is on view.
    picture79_serial_ = picture80_serial_ = picture80_page_ = 0;
    if (sheet_picture_) sheet_picture_->clear();
    if (request_picture_) request_picture_->clear();
}

// Values are passed in the column order set in build_grids. Rows are only added, so the grids must
// have been emptied first, which load_serial does through empty_file.
void sale_pas_barg::show_items(const service_sheet& s) {
    for (const service_item_line& l : s.items)
        items_->add_row({l.part, l.name, l.serial_number, l.khadamat, l.garanti, l.garanti_number});
    for (const service_part_line& p : s.parts) parts_->add_row({p.part, p.name, p.quantity, p.attach});
}

// Reads the sheet before touching the screen, so an unknown serial returns false with the current
// sheet still in place. After that, the screen is emptied and filled again from the stored values.
bool sale_pas_barg::load_serial(qint64 serial) {
    const auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    identity_ = l->identity;
    const service_sheet& s = l->doc;
    loaded_final_ = s.final;
    if (QPushButton* f = button("final")) widgets::show_list_picture(f, {"ImageList1", s.final ? 2 : 3});
    quietly([&] {
        box("mserial")->setText(QString::number(s.serial));
        date_->set_date_text(s.date);
        show_person(s.person);
        // The visible lookup and the box behind it are both set, so the stored technician counts
        // as the last choice and read_sheet returns him without a new pick.
        pick("service_list")->setCurrentText(s.service);
        box("mservice")->setText(s.service);
        show_contract(s.gharar);
        box("mprojeh_code")->setText(s.projeh);
        // The sheet stores the project's code, so the name is looked up for display; a code that
        // is not found leaves both name boxes empty.
        const auto project = find_project(*session().conn, session().company, s.projeh);
        pick("projeh_list")->setCurrentText(project.value_or(QString()));
        box("MPROJEH")->setText(project.value_or(QString()));
        combo("mgaranti")->setCurrentIndex(combo("mgaranti")->findText(s.garanti));
        combo("mkhadamat")->setCurrentIndex(combo("mkhadamat")->findText(s.khadamat));
        // A stored kind that is no longer in the coded list is added, so that the sheet shows it
        // and saves it unchanged. With 3 kinds in the list, the added one is number 4 and gets
        // index 3. It stays in the list afterwards, because empty_file resets only the selection.
        if (combo("mkhadamat")->currentIndex() < 0 && !s.khadamat.isEmpty()) {
            combo("mkhadamat")->addItem(s.khadamat);
            combo("mkhadamat")->setCurrentIndex(combo("mkhadamat")->count() - 1);
        }
        box("mdarkhast")->setText(s.darkhast);
        box("msale")->setText(s.sale);
        box("mgaranti_number")->setText(s.garanti_number);
        findChild<QCheckBox*>(n("mbatel"))->setChecked(s.batel);
        box("Mattach")->setText(s.attach);
        show_items(s);
        show_history(l->history);
        show_referrals(s.serial);
    });
    return true;
}

// Starts from an empty screen with the date from latest_date() filled in. The date is set quietly,
// like the other values that do not come from the user.
void sale_pas_barg::begin_new() {
    empty_file();  // the number shows "0" while the new sheet is typed
    quietly([this] { date_->set_date_text(latest_date()); });
    date_->setFocus();
}

// Gathers the sheet as it stands on the screen, without checking it. The serial is not filled in
// here: save_record passes identity_ and the adding state to the store separately.
service_sheet sale_pas_barg::read_sheet() const {
    service_sheet s;
    s.date = date_->date_text();
    s.person = person_code();
    s.service = box("mservice")->text().trimmed();
    s.gharar = contract_number();
    // The code counts only while the visible name has text, so an emptied project box is saved as
    // no project.
    s.projeh = pick("projeh_list")->currentText().trimmed().isEmpty() ? QString() : box("mprojeh_code")->text();
    s.garanti = combo("mgaranti")->currentText();
    s.khadamat = combo("mkhadamat")->currentText();
    s.darkhast = box("mdarkhast")->text();
    s.sale = box("msale")->text();
    s.garanti_number = box("mgaranti_number")->text();
    s.batel = findChild<QCheckBox*>(n("mbatel"))->isChecked();
    s.attach = box("Mattach")->text();
    // Each grid row becomes one line, blank rows included. A refused line's row number is handed
    // straight back to the grid by save_record, so leaving out a row here would put the cursor on
    // the wrong line.
    for (int row = 0; row < items_->row_count(); ++row) {
        service_item_line l;
        l.part = grid_text(items_, row, "number");
        l.name = grid_text(items_, row, "name");
        l.serial_number = grid_text(items_, row, "serial_number");
        l.khadamat = grid_text(items_, row, "khadamat");
        l.garanti = grid_text(items_, row, "garanti");
        l.garanti_number = grid_text(items_, row, "garanti_number");
        s.items.push_back(l);
    }
    for (int row = 0; row < parts_->row_count(); ++row) {
        service_part_line p;
        p.part = grid_text(parts_, row, "number");
        p.name = grid_text(parts_, row, "name");
        p.quantity = grid_text(parts_, row, "quantity");
        p.attach = grid_text(parts_, row, "attach");
        s.parts.push_back(p);
    }
    return s;
}

// Saves what is on the screen and returns the serial as text. An empty result means that the save
// ended without storing and without an error; refusals leave as exceptions.
std::optional<QString> sale_pas_barg::save_record() {
    const service_sheet s = read_sheet();
    try {
        const save_outcome out = store().save(s, adding(), identity_, ask());
        if (!out.saved()) return std::nullopt;
        // Runs only after a successful save, so that the search list takes in the new or changed
        // sheet.
        search_again();
        return QString::number(out.serial);
    } catch (const row_refusal& x) {
        // The refusal names the grid it concerns. The parts grid gets the cursor on its quantity,
        // and a refusal with any other name goes to the item number in the items grid. The
        // comparison is case-sensitive, so the name must be spelled as in build_grids.
        if (x.focus() == QLatin1String("SSDBGRID2"))
            parts_->set_current(x.row(), n("quantity"));
        else
            items_->set_current(x.row(), n("number"));
        // Passed on after the cursor is placed, so the caller still learns that the save was
        // refused and why.
        throw;
    }
}

// The base class goes first, so that the picture buttons set by apply_rights are not overruled by
// its own handling of the mode.
void sale_pas_barg::mode_changed() {
    service_screen::mode_changed();
    apply_rights();
}

// Lets the two picture save buttons follow the right to update. findChild returns null for a
// button that has not been built yet, and such a button is passed over.
void sale_pas_barg::apply_rights() {
    for (const char* b : {"picture_save", "picture_save1"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(can_update());
}

// Loads a picture only when its page comes up, so moving between sheets on the entry page costs no
// picture queries.
void sale_pas_barg::tab_shown(int index) {
    service_screen::tab_shown(index);
    // Pages are compared by pointer, not by index, so adding or reordering tabs does not upset the
    // choice.
    QWidget* page = document_tabs()->widget(index);
    if (page == sheet_picture_page_) guarded(n("SSTab1"), [this] { show_sheet_picture(); });
    if (page == request_picture_page_)
        guarded(n("SSTab1"), [this] {
            // The same serial means that its page is already on view, perhaps not page 1, and it
            // is left alone. After empty_file the mark is 0, so a shown serial of 0 also stops
            // here.
            if (shown_serial() == picture80_serial_) return;
            // Remembered only when found, so that a sheet without a page is looked up again.
            show_request_page(1);
            picture80_serial_ = picture80_page_ > 0 ? shown_serial() : 0;
        });
}

// Shows the sheet's own picture, unless the one on view already belongs to this serial.
void sale_pas_barg::show_sheet_picture() {
    const qint64 serial = shown_serial();
    if (serial == picture79_serial_) return;
    const QByteArray bytes = service_picture_store(*session().conn, session().company, rights_guard::of(session())).load(sheet_picture_code, serial);
    // Remembered only when found, so that a sheet without a picture is looked up again.
    picture79_serial_ = bytes.isEmpty() ? 0 : serial;
    // The serial is already marked when set_bytes fails, so a stored picture that cannot be
    // displayed leaves the view empty and is not read again for the same sheet.
    if (bytes.isEmpty() || !sheet_picture_->set_bytes(bytes)) {
        sheet_picture_->clear();
        return;
    }
    sheet_picture_->set_fit(false);
}

// Shows one page of the request and keeps picture80_page_ in step with the view: the page number
// on success, otherwise 0. It serves both the tab change, with page 1, and the page removal, with
// whatever page comes next. The serial mark is left to the caller.
void sale_pas_barg::show_request_page(qint64 page) {
    // A page of 0 or less means that there is nothing to show, so the store is not asked and the
    // empty bytes lead to the clearing below.
    const QByteArray bytes =
        page > 0 ? service_picture_store(*session().conn, session().company, rights_guard::of(session()))
                       .load(sheet_request_picture_code, shown_serial(), page)
                 : QByteArray();
    // Unlike the sheet's own picture, a page that cannot be displayed counts as not found: the
    // page becomes 0, and tab_shown then forgets the serial and tries again next time.
    if (bytes.isEmpty() || !request_picture_->set_bytes(bytes)) {
        request_picture_->clear();
        picture80_page_ = 0;
        return;
    }
    request_picture_->set_fit(false);
    picture80_page_ = page;
}

// Builds the dialog that makes sheets final. It shows the serial and date of the last final sheet
// and offers a date range, of which the user can change the end only.
sale_pas_barg_final::sale_pas_barg_final(session_state& s, QWidget* parent) : QDialog(parent), session_(s) {
    setObjectName(n("sale_pas_barg_final"));
    setWindowTitle(QStringLiteral("فرم قطعي نمودن برگه هاي خدمات & فروش "));
    set_placement(this, {2});
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    auto* last_serial = new QLineEdit(this);
    last_serial->setObjectName(n("Text1"));
    last_serial->setReadOnly(true);
    auto* last_date = new QLineEdit(this);
    last_date->setObjectName(n("Text2"));
    last_date->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("آخرين برگه خدمات قطعي شده"), this), 0, 0);
    g->addWidget(last_serial, 0, 1);
    g->addWidget(last_date, 0, 2);
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(n("text3"));
    // The start date comes from the store's defaults and is not the user's to move, so the box is
    // read-only and is also skipped by the keyboard and mouse focus.
    from_->setReadOnly(true);
    from_->setFocusPolicy(Qt::NoFocus);
    to_ = checked_date_box(this, "text4");
    g->addWidget(new QLabel(QStringLiteral("برگه هاي خدمات از تاريخ"), this), 1, 0);
    g->addWidget(from_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("تا تاريخ"), this), 1, 2);
    g->addWidget(to_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("قطعي ميگردند"), this), 1, 4);
    auto* row = new QHBoxLayout;
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, QStringLiteral("تاييد"));
    QPushButton* cancel = widgets::list_button(this, "ansaraf", {"ok", 2}, QStringLiteral("انصراف"));
    QPushButton* help = widgets::push_button(this, "help", QStringLiteral("راهنماي نرم افزار"));
    for (QPushButton* b : {ok, cancel, help}) row->addWidget(b);
    row->addWidget(widgets::picture_label(this, "image_lock", widgets::picture::locked));
    g->addLayout(row, 2, 0, 1, 5);
    connect(ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, n("help"), [this] {
            // Help is asked for under the sheet's name, not this dialog's own object name, so both
            // lead to the same help entry.
            session_.help_caption = QStringLiteral("فرم قطعي نمودن برگه هاي خدمات & فروش");
            session_.help_name = n("sale_pas_barg");
            help_system h(this, session_.conn);
            show_form(&h);
        });
    });
    // Runs last because it fills the boxes created above. It is guarded, so a failed read leaves
    // the boxes unfilled instead of breaking the construction of the dialog.
    guarded(this, objectName(), [&] {
        const finalise_defaults d =
            service_sheet_store(*session_.conn, {session_.company, session_.user_serial, session_.user_name},
                                rights_guard::of(session_))
                .finalising_defaults();
        last_serial->setText(QString::number(d.last_final_serial));
        last_date->setText(d.last_final_date);
        from_->set_date_text(d.from);
        to_->set_date_text(d.to);
    });
}

// Makes the sheets in the shown date range final. The notice and accept() come after the store
// call in the same guarded block, so when the store throws, neither is reached and the dialog
// stays open for another date.
void sale_pas_barg_final::finalise() {
    guarded(this, n("ok"), [this] {
        service_sheet_store(*session_.conn, {session_.company, session_.user_serial, session_.user_name},
                                rights_guard::of(session_))
            .finalise(from_->date_text(), to_->date_text());
        active_prompts().notice(this, texts::finalised);
        accept();
    });
}

}  // namespace services
