/*
 * Builds three search screens over service records: each constructor lays out filter boxes and
 * grids, then loads saved layouts and fills in the default dates. For a run, prepare_calc() copies
 * the boxes into a plain filter struct and returns two functions, one that queries on the
 * connection it is given and one that binds the rows to the grids. The two share a result object
 * that must be filled before it is bound. Boxes are addressed by string name, so a name used in a
 * constructor has to match the one read in filters(); a mismatch yields an empty value, not an
 * error.
 */
#include "sales/services/service_book_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_texts.h"

namespace services {

namespace {

// Meant for plain ASCII names. Persian captions go through QStringLiteral, because Latin-1
// decoding would turn each byte of their UTF-8 form into a separate character.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

using reports::report_column;

}  // namespace

// The base is constructed before boxes_, which needs the page and grid that the base supplies. The
// boxes object takes this screen as its QObject parent, so Qt deletes it along with the screen.
service_book_screen::service_book_screen(session_state& s, const QString& name, const QString& caption,
                                         service_book_kind kind, QWidget* parent)
    : reports::report_frame(s, name, caption, parent),
      boxes_(new filter_boxes(this, s, filter_page(), filter_grid())),
      kind_(kind) {
    // These two names are fixed: set_dates() looks for exactly mdate1 and mdate2, and with other
    // names the default period would be dropped without a sign. The pair fills row 0, columns 0
    // and 1, so the books place their own boxes around it.
    boxes_->dates(QStringLiteral("از تاريخ"), n("mdate1"), n("mdate2"), 0, 0);
}

void service_book_screen::set_default_period() {
    guarded(this, n("load"), [this] {
        // If the read throws, date_report_ stays empty and the next call reads again; after one
        // success the stored setting is reused.
        if (!date_report_)
            date_report_ = reports::read_date_report(*session().conn, session().company, reports::report_side::sale);
        // Only the setting is kept between calls. The period is worked out anew each time, so
        // Clear can give other dates than the opening did.
        const reports::report_period p = service_book_period(*session().conn, session().company, kind_, *date_report_);
        boxes_->set_dates(p.from, p.to);
    });
}

void service_book_screen::clear_filters() {
    // This empties the dates too, so the default period has to be set after it; in the reverse
    // order the screen would be left without dates.
    boxes_->clear();
    set_default_period();
    // The list is emptied and takes its saved layout again; the service book's summaries keep
    // what they show.
    grid(1)->bind(db::row_set());
    reload_layout(1);
}

// --- the service book

sale_book_pas::sale_book_pas(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas"), QStringLiteral("دفتر خدمات & فروش "), service_book_kind::sheets,
                          parent) {
    // The final `true` turns on the number key filter for both ends of the pair. The sale and
    // guarantee ranges below leave it off.
    boxes_->range(QStringLiteral("از سريال"), n("mserial1"), n("mserial2"), 1, 0, true);
    // line_of() finds a box only once range() has registered it, so this loop must follow the
    // range above.
    for (const char* b : {"mserial1", "mserial2"}) widgets::align_left_while_focused(boxes_->line_of(n(b)));
    // A box takes the given column for its caption and the next one for its input, which is why
    // the groups start at columns 0, 2 and 4.
    boxes_->person(n("person_list"), 2, 0);
    boxes_->range(QStringLiteral("ش درخواست"), n("mdarkhast1"), n("mdarkhast2"), 3, 0, true);
    boxes_->range(QStringLiteral("فاكتور فروش"), n("msale1"), n("msale2"), 4, 0);
    boxes_->range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 5, 0);
    boxes_->contract(n("gharar_list1"), 6, 0, QStringLiteral("شماره قرارداد"));
    boxes_->technician(n("service_list1"), 0, 2);
    boxes_->project(n("projeh_list1"), 1, 2);
    // The chosen text itself becomes the filter value, not a code or an index, so changing an
    // entry here changes what the query receives.
    boxes_->choice(n("mgaranti1"), 2, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    // Declared outside the guarded block so that the box below is still built, without kinds to
    // choose from, when the read leaves the list empty.
    QStringList kinds;
    guarded(this, n("load"), [&] { kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company); });
    boxes_->choice(n("mkhadamat1"), 3, 2, QStringLiteral("نوع خدمات"), kinds);
    boxes_->line(n("mattach1"), 4, 2, QStringLiteral("ملاحظات"));
    // Both item boxes offer the same items and differ in the filter they feed: part_list1 becomes
    // service_part, part_list2 becomes used_part.
    boxes_->item(n("part_list1"), 5, 2, QStringLiteral("كالاي خدماتي"));
    boxes_->item(n("part_list2"), 6, 2, QStringLiteral("كالاي مصرفي"), false, QStringLiteral("كد كالا"),
                 QStringLiteral("نام"));
    // These two ticks are not tied together through exclusive(), so the filter can carry both,
    // either one or neither.
    boxes_->tick(n("mbatel1"), QStringLiteral("باطل شده"), 0, 4);
    boxes_->tick(n("munbatel1"), QStringLiteral("باطل نشده"), 1, 4);
    // The cartons and buyer's code columns these boxes show on the other books are not in the
    // sheets list: the boxes are shown and take no clicks.
    boxes_->tick(n("carton"), QStringLiteral("كارتن"), 2, 4)->setEnabled(false);
    boxes_->tick(n("code_person"), QStringLiteral("كد خريدار"), 3, 4)->setEnabled(false);
    // The number given here is how the grid is addressed later, by grid(), reload_layout() and
    // keep_layouts_at_run().
    add_grid(
        1, QStringLiteral("برگه هاي خدمات"),
        {report_column("attach", QStringLiteral("ملاحظات"), 240),
         report_column("khadamat", QStringLiteral("نوع خدمات"), 120),
         report_column("garanti", QStringLiteral("گارانتي"), 70),
         report_column("service", QStringLiteral("نام سرويسكار"), 140),
         report_column("date", QStringLiteral("تاريخ"), 80), report_column("serial", QStringLiteral("سريال"), 60)});
    add_grid(2, QStringLiteral("كالاهاي خدماتي"),
             {report_column("quantity", QStringLiteral("تعداد دفعات "), 100, n("###,###")),
              report_column("part_name", QStringLiteral("نام كالا"), 240),
              report_column("part", QStringLiteral("كد كالا"), 100)});
    add_grid(3, QStringLiteral("كالاهاي مصرفي"),
             {report_column("quantity", QStringLiteral("مقدار مصرف"), 100, n("###,###")),
              report_column("part_name", QStringLiteral("نام كالا"), 240),
              report_column("part", QStringLiteral("كد كالا"), 100)});
    // The filters stand above the grid (the service book: above its three tabs); a run leaves
    // the sheets list's columns as the user placed them.
    // The calculate and clear buttons stand at the left, under the ticks.
    buttons_on_panel(4, 4);
    filters_above_tabs();
    keep_layouts_at_run({1});
    // Runs last, once the grids and the date boxes exist. Both steps share one guarded block: if
    // loading the layouts throws, the default period is not set.
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

// Reads the boxes as they stand at the call. code_of() throws a refusal when a person, item,
// contract, technician or project box holds a text that is no valid pick, so a struct comes back
// only if each of those is empty or valid.
service_book_filters sale_book_pas::filters() const {
    service_book_filters f;
    f.serial_from = boxes_->text_of(n("mserial1"));
    f.serial_to = boxes_->text_of(n("mserial2"));
    f.date_from = boxes_->text_of(n("mdate1"));
    f.date_to = boxes_->text_of(n("mdate2"));
    f.person = boxes_->code_of(n("person_list"));
    f.service = boxes_->code_of(n("service_list1"));
    f.projeh = boxes_->code_of(n("projeh_list1"));
    f.garanti = boxes_->text_of(n("mgaranti1"));
    f.khadamat = boxes_->text_of(n("mkhadamat1"));
    f.darkhast_from = boxes_->text_of(n("mdarkhast1"));
    f.darkhast_to = boxes_->text_of(n("mdarkhast2"));
    f.sale_from = boxes_->text_of(n("msale1"));
    f.sale_to = boxes_->text_of(n("msale2"));
    f.garanti_number_from = boxes_->text_of(n("mgaranti_number1"));
    f.garanti_number_to = boxes_->text_of(n("mgaranti_number2"));
    f.attach = boxes_->text_of(n("mattach1"));
    f.batel = boxes_->ticked(n("mbatel1"));
    f.un_batel = boxes_->ticked(n("munbatel1"));
    f.gharar = boxes_->code_of(n("gharar_list1"));
    f.service_part = boxes_->code_of(n("part_list1"));
    f.used_part = boxes_->code_of(n("part_list2"));
    return f;
}

// Everything that reads widgets or the session happens before the job is returned. The query
// function holds only copies and the result pointer, so editing a box during a run does not alter
// that run.
reports::report_frame::calc_job sale_book_pas::prepare_calc() {
    const service_book_filters f = filters();
    const int company = session().company;
    check_service_book_condition(company, f);  // the grids keep what they show
    // Owned by both functions together: the rows outlive the query function and stay available
    // until the binding function is gone too.
    auto out = std::make_shared<service_book_result>();
    return {[f, company, out](db::connection& c) { *out = service_book_rows(c, company, f); },
            [this, out] {
                // The three grids are filled from one result, so the sheets and both item lists
                // belong to the same filters.
                grid(1)->bind(out->sheets);
                grid(2)->bind(out->service_items);
                grid(3)->bind(out->used_items);
            }};
}

// --- the request book

sale_book_pas_request::sale_book_pas_request(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas_request"), QStringLiteral("دفتر درخواست خدمات & فروش "),
                          service_book_kind::requests, parent) {
    boxes_->range(QStringLiteral("از شماره"), n("mserial1"), n("mserial2"), 1, 0, true);
    for (const char* b : {"mserial1", "mserial2"}) widgets::align_left_while_focused(boxes_->line_of(n(b)));
    boxes_->person(n("person_list"), 2, 0);
    // The mdarkhast pair holds the serial number range here, while in the service book the same
    // names hold the request range. filters() below maps it to serial_number_from and
    // serial_number_to.
    boxes_->range(QStringLiteral("شماره سريال"), n("mdarkhast1"), n("mdarkhast2"), 3, 0, true);
    boxes_->range(QStringLiteral("شماره گارانتي"), n("mgaranti_number1"), n("mgaranti_number2"), 4, 0);
    boxes_->contract(n("gharar_list1"), 4, 2, QStringLiteral("شماره قرارداد"));
    boxes_->choice(n("mgaranti1"), 0, 2, QStringLiteral("گارانتي"), {texts::has_guarantee, texts::no_guarantee});
    QStringList kinds;
    guarded(this, n("load"), [&] { kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company); });
    boxes_->choice(n("mkhadamat1"), 1, 2, QStringLiteral("نوع خدمات"), kinds);
    boxes_->line(n("mattach1"), 2, 2, QStringLiteral("ملاحظات"));
    boxes_->item(n("part_list"), 3, 2, QStringLiteral("كالاي خدماتي"));
    boxes_->tick(n("mbatel1"), QStringLiteral("باطل شده"), 0, 4);
    boxes_->tick(n("munbatel1"), QStringLiteral("باطل نشده"), 1, 4);
    add_grid(
        1, QStringLiteral("ليست اطلاعات"),
        {report_column("attach", QStringLiteral("ملاحظات"), 200),
         report_column("serial_number", QStringLiteral("شماره سريال"), 120),
         report_column("khadamat", QStringLiteral("نوع خدمات"), 110),
         report_column("garanti_number", QStringLiteral("شماره گارانتي"), 110),
         report_column("garanti", QStringLiteral("گارانتي"), 70),
         report_column("part_name", QStringLiteral("كالاي خدماتي"), 180),
         report_column("person_name", QStringLiteral("نام درخواست كننده"), 180),
         report_column("date", QStringLiteral("تاريخ"), 80), report_column("serial", QStringLiteral("سريال"), 60)});
    // The calculate and clear buttons stand at the left, under the ticks.
    buttons_on_panel(2, 4);
    filters_above_tabs();
    // keep_layouts_at_run() is not called for this book, so its list follows the frame's own
    // handling of columns at a run.
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

// A refusal can come from the person, item and contract boxes, which are read by code. The other
// values are passed on without a check here.
request_book_filters sale_book_pas_request::filters() const {
    request_book_filters f;
    f.serial_from = boxes_->text_of(n("mserial1"));
    f.serial_to = boxes_->text_of(n("mserial2"));
    f.date_from = boxes_->text_of(n("mdate1"));
    f.date_to = boxes_->text_of(n("mdate2"));
    f.person = boxes_->code_of(n("person_list"));
    f.garanti = boxes_->text_of(n("mgaranti1"));
    f.khadamat = boxes_->text_of(n("mkhadamat1"));
    f.serial_number_from = boxes_->text_of(n("mdarkhast1"));
    f.serial_number_to = boxes_->text_of(n("mdarkhast2"));
    f.garanti_number_from = boxes_->text_of(n("mgaranti_number1"));
    f.garanti_number_to = boxes_->text_of(n("mgaranti_number2"));
    f.attach = boxes_->text_of(n("mattach1"));
    f.batel = boxes_->ticked(n("mbatel1"));
    f.un_batel = boxes_->ticked(n("munbatel1"));
    f.part = boxes_->code_of(n("part_list"));
    f.gharar = boxes_->code_of(n("gharar_list1"));
    return f;
}

// There is no separate condition check as in the service book: a refusal thrown by filters() is
// what stops a run before a job exists.
reports::report_frame::calc_job sale_book_pas_request::prepare_calc() {
    const request_book_filters f = filters();
    const int company = session().company;
    // Starts as an empty row set, so binding before the query has run would show an empty list.
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = request_book_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

// --- the periodic services book

sale_book_pas_doreh::sale_book_pas_doreh(session_state& s, QWidget* parent)
    : service_book_screen(s, n("sale_book_pas_doreh"), QStringLiteral("دفتر روزانه خدمات & فروش "),
                          service_book_kind::periodic, parent) {
    boxes_->person(n("person_list"), 1, 0);
    boxes_->item(n("part_list"), 2, 0, QStringLiteral("كالاي خدماتي"));
    boxes_->contract(n("gharar_list1"), 3, 2, QStringLiteral("شماره قرارداد"));
    QStringList modes, kinds;
    // Both lists are read in one block: if the modes fail to load, the kinds are skipped as well,
    // and both boxes are built without those entries.
    guarded(this, n("load"), [&] {
        modes = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_modes, session().company);
        kinds = coded_list_texts(*session().conn, masterdata::coded_list_kind::service_kinds, session().company);
    });
    boxes_->choice(n("mdoreh1"), 0, 2, QStringLiteral("نحوه ارائه خدمات"), modes);
    // The caption is empty, but place() still adds a label for it, so the box stays in the input
    // column under the one above.
    boxes_->choice(n("mkhadamat1"), 1, 2, QString(), kinds);
    boxes_->line(n("mattach1"), 2, 2, QStringLiteral("ملاحظات"));
    add_grid(
        1, QStringLiteral("ليست اطلاعات"),
        {report_column("attach", QStringLiteral("ملاحظات"), 200),
         report_column("khadamat", QStringLiteral("نوع خدمات"), 110),
         report_column("doreh", QStringLiteral("نحوه ارائه خدمات"), 120),
         report_column("part_name", QStringLiteral("كالاي خدماتي"), 180),
         report_column("person_name", QStringLiteral("نام درخواست كننده"), 180),
         report_column("date", QStringLiteral("تاريخ"), 80), report_column("serial", QStringLiteral("سريال"), 60)});
    // The calculate and clear buttons stand at the left.
    buttons_on_panel(0, 4);
    filters_above_tabs();
    guarded(this, n("load"), [this] {
        load_layouts();
        set_default_period();
    });
}

// Only boxes that this constructor creates are read. Adding a filter takes both a box there and a
// line here under the same name.
periodic_book_filters sale_book_pas_doreh::filters() const {
    periodic_book_filters f;
    f.date_from = boxes_->text_of(n("mdate1"));
    f.date_to = boxes_->text_of(n("mdate2"));
    f.person = boxes_->code_of(n("person_list"));
    f.doreh = boxes_->text_of(n("mdoreh1"));
    f.khadamat = boxes_->text_of(n("mkhadamat1"));
    f.attach = boxes_->text_of(n("mattach1"));
    f.part = boxes_->code_of(n("part_list"));
    f.gharar = boxes_->code_of(n("gharar_list1"));
    return f;
}

// The filters are taken when the run is prepared, and this is where an invalid pick throws; the
// later functions no longer look at the boxes.
reports::report_frame::calc_job sale_book_pas_doreh::prepare_calc() {
    const periodic_book_filters f = filters();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = periodic_book_rows(c, company, f); },
            [this, out] { grid(1)->bind(*out); }};
}

}  // namespace services
