/*
 * Builds the item screen's search page, turns its boxes into a stock_part_search, and prints,
 * clears or regroups the items found. A search stores its rows in `result_` and fills the grid
 * `results_` from them; printing needs both, so they are set and emptied together. Sending to a
 * mix reads the grid alone, because the user's view of the list decides the members and their
 * order. The page must be built before the other methods run, since they use its controls without
 * testing for null.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_part_controls.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/number_fields.h"
#include "platform/widgets/text_format.h"
#include "shell/screen_registry.h"

// The item screen's search tab, its result list and what acts on the result.
namespace masterdata {

using namespace stock_part_controls;

// The controls are created with `page` as parent, which owns them; the members are plain pointers
// that stay valid as long as the page does. The text boxes and pickers are created first and
// placed afterwards, while the range boxes are created and placed in one go.
void stock_part::build_search_tab(QWidget* page) {
    auto* form = new QGridLayout(page);
    mnumber1_ = widgets::text_box(page, "mnumber1", 20);
    mname1_ = widgets::text_box(page, "mname1", 40);
    mfanni1_ = widgets::text_box(page, "mfanni1", 100);
    mbarcode1_ = widgets::text_box(page, "mbarcode1", 20);
    widgets::align_left_while_focused(mbarcode1_);
    mtarif_ = widgets::text_box(page, "mtarif", 20);
    miran_code1_ = widgets::text_box(page, "miran_code1", 20);
    mname_latin1_ = widgets::text_box(page, "mname_latin1", 40);
    mnumber_latin1_ = widgets::text_box(page, "mnumber_latin1", 40);
    comment_ = widgets::text_box(page, "comment", 100);
    mtabag1_ = picker(page, "mtabag1");
    mband_1_ = picker(page, "mband_1");
    mband_2_ = picker(page, "mband_2");
    mband_3_ = picker(page, "mband_3");
    munit_1_ = picker(page, "munit_1");
    mcountry1_ = picker(page, "mcountry1");
    mshakhes1_ = picker(page, "mshakhes1");
    mdate1_ = new widgets::jalali_date_edit(page);
    mdate1_->setObjectName(QStringLiteral("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(page);
    mdate2_->setObjectName(QStringLiteral("mdate2"));
    // The current grid row, shared by the two helpers below through reference. `pair` leaves it
    // alone so that two pairs fit on one row, and the caller moves on; `range` moves on by itself.
    int r = 0;
    // Takes two grid columns, the caption at `col` and the box beside it, so a second pair on the
    // same row starts at column 2.
    auto pair = [&](const QString& caption, QWidget* w, int col) {
        form->addWidget(new QLabel(caption, page), r, col);
        form->addWidget(w, r, col + 1);
    };
    // A range: the two boxes and the button "تا" that copies the first into the second.
    auto range = [&](const QString& caption, const char* from, const char* to, const char* copy, QLineEdit*& a,
                     QLineEdit*& b) {
        // `a` and `b` are references to the members, so these assignments set the fields that
        // search() and on_clear_search() read later.
        a = widgets::text_box(page, from);
        b = widgets::text_box(page, to);
        QPushButton* c = widgets::push_button(page, copy, QStringLiteral("تا"));
        pair(caption, a, 0);
        form->addWidget(c, r, 2);
        // The row moves on only with this last widget; the caption, first box and button before it
        // must still land on the same row.
        form->addWidget(b, r++, 3);
        // The two pointers are captured by value. A capture by reference would outlive this call's
        // parameters, as the click comes long after the page is built.
        connect(c, &QPushButton::clicked, this, [this, a, b] { numbers_->copy_value(a, b); });
    };
    pair(QStringLiteral("كد كالا"), mnumber1_, 0);
    pair(QStringLiteral("نام كالا"), mname1_, 2);
    ++r;
    pair(QStringLiteral("طبقه كالا"), mtabag1_, 0);
    pair(QStringLiteral("گروه كالا"), mband_1_, 2);
    ++r;
    pair(QStringLiteral("گروه فرعي 1"), mband_2_, 0);
    pair(QStringLiteral("گروه فرعي 2"), mband_3_, 2);
    ++r;
    pair(QStringLiteral("واحد كالا"), munit_1_, 0);
    pair(QStringLiteral("كشور سازنده"), mcountry1_, 2);
    ++r;
    pair(QStringLiteral("مشخصات فني"), mfanni1_, 0);
    pair(QStringLiteral("باركد "), mbarcode1_, 2);
    ++r;
    pair(QStringLiteral("كد بين المللي"), mnumber_latin1_, 0);
    pair(QStringLiteral("نام بين المللي"), mname_latin1_, 2);
    ++r;
    // The indicator picker and its description share a row, without captions. The search uses them
    // only when both are filled.
    form->addWidget(mshakhes1_, r, 1);
    form->addWidget(mtarif_, r, 3);
    ++r;
    pair(QStringLiteral("شناسه کالا"), miran_code1_, 0);
    ++r;
    range(QStringLiteral("از قيمت استاندارد"), "mstandard1", "mstandard2", "SSCommand7", mstandard1_, mstandard2_);
    range(QStringLiteral("از قيمت فروش"), "mprice1", "mprice2", "SSCommand6", mprice1_, mprice2_);
    range(QStringLiteral("از حداقل موجودي"), "mmin_inv1", "mmin_inv2", "SSCommand10", mmin_inv1_, mmin_inv2_);
    range(QStringLiteral("از حداكثر موجودي"), "mmax_inv1", "mmax_inv2", "SSCommand5", mmax_inv1_, mmax_inv2_);
    range(QStringLiteral("از نقطه سفارش"), "mlimit_inv1", "mlimit_inv2", "SSCommand9", mlimit_inv1_, mlimit_inv2_);
    range(QStringLiteral("از ميزان سفارش"), "morder_inv1", "morder_inv2", "SSCommand8", morder_inv1_, morder_inv2_);
    // The date range is laid out by hand like the number ranges, because `range` makes text boxes
    // and copies through `numbers_`, while these are date editors.
    pair(QStringLiteral("از تاريخ ايجاد"), mdate1_, 0);
    QPushButton* copy_date = widgets::push_button(page, "SSCommand14", QStringLiteral("تا"));
    form->addWidget(copy_date, r, 2);
    form->addWidget(mdate2_, r++, 3);
    // Copies the first date as text, so an end date equal to the start date, a search for a single
    // day, takes one click.
    connect(copy_date, &QPushButton::clicked, this, [this] { mdate2_->set_date_text(mdate1_->date_text()); });
    auto* flags = new QGridLayout;
    mactive1_ = widgets::check_box(page, "mactive1", QStringLiteral("كالاي فعال"));
    mun_active1_ = widgets::check_box(page, "mun_active1", QStringLiteral("كالاي غير فعال"));
    mkhadamat1_ = widgets::check_box(page, "mkhadamat1", QStringLiteral("فقط خدمات"));
    marzesh1_ = widgets::check_box(page, "marzesh1", QStringLiteral("عدم تعلق ارزش افزوده"));
    with_shenaseh_ = widgets::check_box(page, "with_shenaseh", QStringLiteral("با شناسه کالا"));
    without_shenaseh_ = widgets::check_box(page, "without_shenaseh", QStringLiteral("بدون شناسه کالا"));
    s_mavad_ = widgets::check_box(page, "mactive_mavad1", QStringLiteral("مواد اوليه"));
    s_sale_ = widgets::check_box(page, "mactive_sale1", QStringLiteral("فروش"));
    s_kharid_ = widgets::check_box(page, "mactive_kharid1", QStringLiteral("خريد"));
    s_amval_ = widgets::check_box(page, "mactive_amval1", QStringLiteral("اموال"));
    s_stock_ = widgets::check_box(page, "mactive_stock1", QStringLiteral("انبار"));
    s_product_ = widgets::check_box(page, "mactive_product1", QStringLiteral("محصول"));
    // Running index that fills rows of six: box 7 goes to row 7 / 6 = 1, column 7 % 6 = 1. The
    // order of the list below is thus the order on the page.
    int i = 0;
    for (QCheckBox* c : {mactive1_, mun_active1_, mkhadamat1_, marzesh1_, with_shenaseh_, without_shenaseh_, s_mavad_,
                         s_sale_, s_kharid_, s_amval_, s_stock_, s_product_}) {
        flags->addWidget(c, i / 6, i % 6);
        ++i;
    }
    // The boxes have a grid of their own, spanning all four columns, so their widths do not
    // disturb the caption and box columns above.
    form->addLayout(flags, r++, 0, 1, 4);
    // Either identifier box unticks the other.
    connect(with_shenaseh_, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box fires its own handler with `on` false, which does nothing, so
        // the two do not call each other in a loop. Both may be off, and then the identifier is
        // not looked at.
        if (on) without_shenaseh_->setChecked(false);
    });
    connect(without_shenaseh_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) with_shenaseh_->setChecked(false);
    });
    form->addWidget(comment_, r, 1);
    ++r;
    auto* calc = widgets::push_button(page, "m_calc", QStringLiteral("محاسبه"));
    auto* sendto = widgets::push_button(page, "sendto", QStringLiteral("انتقال به مجموع کالا"));
    form->addWidget(calc, r, 0);
    // This button is not created here but fetched by name, so it must exist before the page is
    // built.
    QPushButton* undo = button("m_undo");
    undo->setParent(page);
    // Qt hides a widget when its parent changes, so without this call the button would stay
    // invisible on the page.
    undo->show();
    form->addWidget(undo, r, 1);
    form->addWidget(sendto, r, 2);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { search(); }); });
    // Leaving the technical specifications checks the text; leaving a search picker with a text
    // that is no entry of its list says so, and the focus stays.
    widgets::on_every_leave(mfanni1_, [this] {
        // An accepted text returns at once; only a refused one brings the notice and puts the
        // focus back in the box.
        if (is_safe_text_rule(mfanni1_->text())) return;
        active_prompts().notice(this, unsafe_text_message());
        mfanni1_->setFocus();
    });
    // The indicator picker is not among these, so a text missing from its list may be left there
    // and simply finds nothing if no item carries it.
    for (QComboBox* p : {mtabag1_, mband_1_, mband_2_, mband_3_, munit_1_, mcountry1_}) refuse_unlisted_on_leaving(p);
    // The barcode is typed left-aligned and shown right-aligned.
    mbarcode1_->installEventFilter(this);
    connect(undo, &QPushButton::clicked, this, [this] { on_clear_search(); });
    connect(sendto, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("sendto"), [this] { on_send_to_mix(); }); });
}

// Reads the page afresh on each call and replaces the previous result. It does not trim or skip
// blank texts itself; search_items does that.
void stock_part::search() {
    // Runs before anything is read, because the range helper below takes an unreadable number as 0
    // and would then search with a bound the user never typed.
    if (QLineEdit* bad = numbers_->first_invalid({mstandard1_, mstandard2_, mprice1_, mprice2_, mmin_inv1_, mmin_inv2_,
                                                  mmax_inv1_, mmax_inv2_, mlimit_inv1_, mlimit_inv2_, morder_inv1_,
                                                  morder_inv2_})) {
        active_prompts().message(this, widgets::invalid_number_message());
        // The focus goes to the first bad box in the order listed above. The earlier result stays
        // in the list, as nothing has been changed yet.
        bad->setFocus();
        return;
    }
    stock_part_search s;
    s.number = mnumber1_->text();
    s.name = mname1_->text();
    // The pickers give their current text rather than an index, and search_items compares that
    // text with the item's stored text.
    s.tabag = mtabag1_->currentText();
    s.band = mband_1_->currentText();
    s.band1 = mband_2_->currentText();
    s.band2 = mband_3_->currentText();
    s.unit = munit_1_->currentText();
    s.fanni = mfanni1_->text();
    s.country = mcountry1_->currentText();
    s.barcode = mbarcode1_->text();
    // Leaves both ends unset unless both boxes are filled, which matches the rule in search_items
    // that half a range is no condition.
    auto range = [this](QLineEdit* a, QLineEdit* b, std::optional<qint64>& from, std::optional<qint64>& to) {
        // A zero typed into a box counts although its display form shows it blank.
        if (!numbers_->filled(a) || !numbers_->filled(b)) return;
        // Both boxes hold numbers (checked above); whole-number boxes keep whole values.
        from = numbers_->hundredths(a).value_or(0) / 100;
        // Hundredths to whole units by integer division, which cuts any fraction: 1250.75 is held
        // as 125075 and becomes 1250.
        to = numbers_->hundredths(b).value_or(0) / 100;
    };
    range(mstandard1_, mstandard2_, s.standard_from, s.standard_to);
    range(mprice1_, mprice2_, s.price_from, s.price_to);
    range(mmin_inv1_, mmin_inv2_, s.min_inv_from, s.min_inv_to);
    range(mmax_inv1_, mmax_inv2_, s.max_inv_from, s.max_inv_to);
    range(mlimit_inv1_, mlimit_inv2_, s.limit_inv_from, s.limit_inv_to);
    range(morder_inv1_, morder_inv2_, s.order_inv_from, s.order_inv_to);
    s.active_mavad = s_mavad_->isChecked();
    s.active_sale = s_sale_->isChecked();
    s.active_kharid = s_kharid_->isChecked();
    s.active_amval = s_amval_->isChecked();
    s.active_stock = s_stock_->isChecked();
    s.active_product = s_product_->isChecked();
    s.active = mactive1_->isChecked();
    s.inactive = mun_active1_->isChecked();
    s.khadamat = mkhadamat1_->isChecked();
    s.number_latin = mnumber_latin1_->text();
    s.name_latin = mname_latin1_->text();
    s.arzesh = marzesh1_->isChecked();
    // An empty date box may hand over its mask of blanks and slashes; search_items recognises that
    // and ignores it.
    s.date_from = mdate1_->date_text();
    s.date_to = mdate2_->date_text();
    s.shakhes = mshakhes1_->currentText();
    s.tarif = mtarif_->text();
    // The two boxes untick each other, so at most one of these is true and the two opposite
    // conditions never meet in one query.
    s.with_iran_code = with_shenaseh_->isChecked();
    s.without_iran_code = without_shenaseh_->isChecked();
    s.iran_code = miran_code1_->text();
    // The query finishes before `result_` is assigned, so if it throws, the old rows and the old
    // grid remain and still belong together.
    result_ = search_items(*store_->context().conn, store_->context().company, s);
    // Must follow every change of `result_`: print_list takes the rows from there but their order
    // from the grid.
    results_->fill(result_);
}

void stock_part::print_list() {
    // With nothing listed there is nothing to print, and the call ends without a message.
    if (results_->row_count() == 0) return;
    guarded(QStringLiteral("print"), [this] {
        // The list prints the items as the list shows them, in its order.
        printed_list p =
            print_stock_part_list(rows_as_listed(result_, *results_, QStringLiteral("number")), session(), comment_->text());
        // The message does not stop the printing: the preview opens after it all the same.
        if (!p.message.isEmpty()) active_prompts().notice(this, p.message);
        // The document is moved into the preview, so `p.document` must not be used after this
        // line. The preview has no parent here and frees itself when it is closed, through the
        // attribute set next.
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        set_placement(preview, {});  // centred across the area as enlarged, at its top
        show_form(preview);
    });
}

// Returns the page to an empty search without running one, so the list stays empty until the next
// search.
void stock_part::on_clear_search() {
    // Rows and grid are emptied together; otherwise print_list would pair a grid with rows it no
    // longer shows.
    result_ = {};
    results_->clear_rows();
    use_saved_layout(results_, QStringLiteral("stock_part2.grd"));
    // The comment box is not in this list, so a text typed for the printed list survives the
    // clearing.
    for (QLineEdit* e :
         {mnumber1_, mname1_, mbarcode1_, miran_code1_, mfanni1_, mnumber_latin1_, mname_latin1_, mtarif_})
        e->clear();
    // Includes the indicator picker, so that no leftover text there can join a description typed
    // later and narrow the next search.
    for (QComboBox* p : {mtabag1_, mband_1_, mband_2_, mband_3_, munit_1_, mcountry1_, mshakhes1_})
        p->setEditText(QString());
    // These boxes are emptied through `numbers_` and not with clear(), because search() asks the
    // same object whether a box is filled and what it holds.
    for (QLineEdit* e : {mprice1_, mprice2_, mstandard1_, mstandard2_, mmin_inv1_, mmin_inv2_, mmax_inv1_, mmax_inv2_,
                         mlimit_inv1_, mlimit_inv2_, morder_inv1_, morder_inv2_})
        numbers_->show_value(e, QString());
    // The date editors have their own way of clearing, as they are not plain text boxes and cannot
    // join the loop above.
    mdate1_->clear_date();
    mdate2_->clear_date();
    // The inactive, services and identifier boxes stay as they are.
    for (QCheckBox* c : {mactive1_, marzesh1_, s_mavad_, s_sale_, s_kharid_, s_amval_, s_stock_, s_product_})
        c->setChecked(false);
}

void stock_part::on_send_to_mix() {
    // The members are the rows the list shows, in the order it shows them.
    if (results_->row_count() == 0) return;
    // Asked before anything is read or stored, so a "no" leaves both the data and the list as they
    // were.
    if (!active_prompts().yes_no(
            this, QStringLiteral(" ليست کالاهاي انتخاب شده به عنوان يک مجموعه کالا تعريف ميگردد \r\r ادامه ...... ")))
        return;
    // The codes are collected from the grid row by row, so the mix follows the order on screen
    // even where it differs from the order of `result_`.
    std::vector<QString> codes;
    for (int i = 0; i < results_->row_count(); ++i) codes.push_back(listed_code(i));
    // All codes go over in one call. If it throws, the two lines below are skipped and no "saved"
    // notice appears; the button runs this method inside `guarded`.
    store_->create_mix(codes);
    // Row 0 exists because an empty list returned at the top.
    results_->set_current(0, QStringLiteral("number"));
    active_prompts().notice(this, stock_part_msg::saved);
}

}  // namespace masterdata
