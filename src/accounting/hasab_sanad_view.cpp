/*
 * Shows one accounting voucher read-only, found by its tracking number, together with its log,
 * referrals, source documents and scanned pictures. The constructor builds the controls, loads the
 * settings and the voucher through `voucher_view_store`, and lets `swap` copy `voucher_` into
 * boxes that are found again by object name. From then on the current grid line drives the screen:
 * `select_line` fills the detail tabs, relabels the source rows and shows or hides the currency
 * and quantity columns, and `open_source` reads those boxes and labels back to decide which
 * document to open. Pictures are read only once their tab is visited. Column visibility has
 * several sources (saved layout, settings, name/code mode, current line), so `apply_column_rules`
 * has to run after a layout has been loaded.
 */
#include "accounting/hasab_sanad_view.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_invoice_queries.h"
#include "documents/cartable_reply_panel.h"

namespace accounting {

namespace {

// The Persian literals are UTF-8 in the source. Object and column names go through here too, so
// that lookups compare equal QStrings.
QString n(const char* s) {
    return QString::fromUtf8(s);
}

// Used both for taking a referred item from the cartable and for describing the kind to the reply
// panel, so the two cannot drift apart.
const int voucher_referral_kind = 13;

// `format` decides only how zero looks; any other amount is written by `money::format` whichever
// pattern is passed.
QString amount_text(core::money m, const QString& format) {
    // "###,###" writes nothing for 0; "###,##0" writes "0".
    if (m.is_zero()) return format == QLatin1String("###,##0") ? QStringLiteral("0") : QString();
    // Reached for non-zero amounts only, so the choice between blank and "0" is already settled
    // here.
    return m.format(true);
}

}  // namespace

// Registers the screen under its name with a key, the tracking number. Two routes lead here: an
// item taken from the cartable wins and its own document number is used, so `paygir` is ignored
// then; otherwise `paygir` names the voucher and the cartable's selected row is only passed along.
void register_voucher_view_screens() {
    screen_registry::add_keyed(n("hasab_sanad_view"), [](QWidget* p, const QVariant& paygir) -> QWidget* {
        // Opened from the personal cartable, the voucher is the referred one.
        if (auto item = cartable_link::take(voucher_referral_kind))
            return new hasab_sanad_view(current_session(), item->document, item, p);
        // Opened by a document screen on its voucher's tracking number while the cartable is open,
        // its selected row counts when it refers this voucher (the reply panel checks the kind and
        // the number).
        return new hasab_sanad_view(current_session(), paygir.toLongLong(), cartable_link::selected(), p);
    });
}

// The order of the steps matters. The reply panel must exist before `build` puts it on a tab, the
// controls must exist before `swap` looks them up by name, and the saved layout must be loaded
// before `apply_column_rules` overrides it. `paygir` is the tracking number the voucher is loaded
// by; when the store finds none, the screen opens in the state set by `empty_file`.
hasab_sanad_view::hasab_sanad_view(session_state& s, qint64 paygir, std::optional<cartable_link::item> item,
                                   QWidget* parent)
    : QWidget(parent), session_(s), paygir_(paygir) {
    setObjectName(n("hasab_sanad_view"));
    setWindowTitle(n("سند حسابداري  & حسابداري مالي"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An answered or sent row of the cartable about this voucher shows the answer already given.
    const QString given = item && item->kind_text.trimmed() == n("سند حسابداري") && item->document == paygir_
                              ? item->answer
                              : QString();
    documents::referred_kind kind{voucher_referral_kind, n("سند حسابداري"), n("سند حسابداري به شماره پيگيري ")};
    // The usage-log rows write the tracking number straight after the words, which end in a blank.
    kind.audit_blank_led = false;
    kind.viewing_blank_led = false;
    // The item is moved into the panel here, so anything needed from it, such as the earlier
    // answer in `given`, has to be read before this line.
    reply_ = new documents::cartable_reply_panel(session_, kind, std::move(item), this);
    if (!given.isEmpty())
        if (auto* answer = reply_->findChild<QPlainTextEdit*>(n("mpasokh"))) answer->setPlainText(given);
    // Here the answerer's caption is a button of its own, which does nothing.
    if (auto* caption = reply_->findChild<QLabel*>(n("m_auto")); caption && reply_->layout()) {
        // The button takes over both the caption's place in the layout and its object name.
        auto* button = new QPushButton(n("پاسخ گيرنده"), reply_);
        // `replaceWidget` hands back the old layout item, which then belongs to the caller, and it
        // does not delete the replaced label. Hence the two deletions. The name goes to the button
        // only after the label is gone, so a lookup of `m_auto` finds one object.
        delete reply_->layout()->replaceWidget(caption, button);
        delete caption;
        button->setObjectName(n("m_auto"));
    }
    // Until this call the grid, the tabs and the boxes do not exist; everything below relies on
    // them.
    build();
    // The user's saved layout of the line grid, or the built-in one written there when there is
    // none; the settings' columns and the name/code mode then override it.
    if (!session_.layout_report_folder.isEmpty()) {
        const QString file = widgets::grid_layout_file::find(session_.layout_report_folder, n("hasab_sanad_view.grd"));
        if (QFileInfo::exists(file))
            lines_->load_layout(file);
        else
            lines_->save_layout(file);
    }
    // The settings come first because `apply_column_rules` needs them later and because the two
    // check marks take their captions from them, replacing the general caption given in `build`.
    // `swap` comes last, once `voucher_` is set, and it also handles a voucher that was not found.
    guarded(this, n("hasab_sanad_view"), [this] {
        voucher_view_store store(*session_.conn, session_.company);
        settings_ = store.settings();
        findChild<QCheckBox*>(n("mcontrol_red"))->setText(settings_.title_red);
        findChild<QCheckBox*>(n("mcontrol_green"))->setText(settings_.title_green);
        voucher_ = store.load(paygir_);
        swap();
    });
    // Runs after both the layout file and the settings are in, since a saved layout may show
    // columns that the settings switch off.
    apply_column_rules();
    tabs_->setCurrentIndex(0);
    // The reply may be sent only when the referred voucher is the one shown.
    reply_->attach_to(voucher_ ? voucher_->paygir : 0);
    // Once the reply is done the screen closes itself. Inside the MDI area the parent widget is
    // the `QMdiSubWindow`, and closing that takes the frame away together with the screen;
    // standing alone, the widget closes itself.
    connect(reply_, &documents::cartable_reply_panel::done, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    for (const char* name : {"MDATE", "mdate_ataf", "mcontrol_red", "mcontrol_green", "final", "mstation"})
        if (QWidget* w = findChild<QWidget*>(n(name))) {
            // Membership in `passers_` is what makes `eventFilter` move the focus on; installing
            // the filter alone would not.
            passers_.insert(w);
            w->installEventFilter(this);
        }
    // The remarks box is filtered for its Enter key but is not in `passers_`, so it can keep the
    // focus for scrolling and copying.
    if (QWidget* w = findChild<QWidget*>(n("Mattach"))) w->installEventFilter(this);
    resize(1200, 760);
}

// Creates the controls without any voucher data. `swap`, `empty_file`, `select_line` and
// `show_balance` find the boxes again through `findChild` by the object names given here and use
// the result directly, so a name changed here must be changed there as well.
void hasab_sanad_view::build() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(n("SSTab1"));
    outer->addWidget(tabs_);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* header = new QGridLayout;
    auto label = [&](const char* text) { return new QLabel(n(text), page); };
    header->addWidget(label("شماره سند"), 0, 0);
    header->addWidget(widgets::read_only_box(page, "mserial"), 0, 1);
    header->addWidget(label("تاريخ سند"), 0, 2);
    header->addWidget(widgets::read_only_box(page, "MDATE"), 0, 3);
    header->addWidget(label("شماره پيگيري"), 0, 4);
    header->addWidget(widgets::read_only_box(page, "mpaygir"), 0, 5);
    header->addWidget(label("رديف تاريخ"), 0, 6);
    header->addWidget(widgets::read_only_box(page, "mradif_date"), 0, 7);
    header->addWidget(label("نسخه"), 1, 0);
    header->addWidget(widgets::read_only_box(page, "mcopy"), 1, 1);
    header->addWidget(label("نوع سند"), 1, 2);
    header->addWidget(widgets::read_only_box(page, "mstation"), 1, 3);
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        // Shown as stored; a click here stores nothing.
        auto* mark = widgets::check_box(page, name, n("كنترل شد"));
        header->addWidget(mark, 1, name[8] == 'r' ? 4 : 5);
    }
    final_ = new QPushButton(n("قطعي نمودن"), page);
    final_->setObjectName(n("final"));
    header->addWidget(final_, 1, 6);
    con_hasab_ = new QPushButton(n("كد حساب"), page);
    con_hasab_->setObjectName(n("mcon_hasab"));
    header->addWidget(con_hasab_, 1, 7);
    v->addLayout(header);

    lines_ = new widgets::data_grid(page);
    lines_->setObjectName(n("SSDBGrid1"));
    const QString money = n("###,###");
    // `swap` adds its rows by position, so this order and the order of the values in its `add_row`
    // call must be changed together. Several columns without a caption are carriers rather than
    // something to read: `c_dollar` and `c_quantity` steer column visibility, while `kharid`,
    // `sale`, `anbar`, `nagad` and their companions feed the source boxes in `select_line`.
    lines_->set_columns({widgets::make_column("hasab_name", "نام معين", 180).read_only(),
                         widgets::make_column("num_hasab", "كد معين", 180, false).read_only(),
                         widgets::make_column("taf_name", "نام تفصيلي", 180).read_only(),
                         widgets::make_column("number5", "كد تفصيلي", 180, false).read_only(),
                         widgets::make_column("center", "مركز", 60).read_only(),
                         widgets::make_column("projeh", "پروژه", 60).read_only(),
                         widgets::make_column("explain", "شرح", 260).read_only(),
                         widgets::make_column("debit", "بدهكار", 110).with_format(money).read_only(),
                         widgets::make_column("credit", "بستانكار", 110).with_format(money).read_only(),
                         widgets::make_column("number1", "", 40, false).read_only(),
                         widgets::make_column("number2", "", 40, false).read_only(),
                         widgets::make_column("number3", "", 40, false).read_only(),
                         widgets::make_column("number4", "", 40, false).read_only(),
                         widgets::make_column("dollar", "ارز خارجي", 100, false).with_format(n("###,###.##")).read_only(),
                         widgets::make_column("no_dollar", "نوع ارز", 70, false).read_only(),
                         widgets::make_column("dollar_change", "نرخ تبديل", 70, false).read_only(),
                         widgets::make_column("quantity", "تعداد", 70, false).read_only(),
                         widgets::make_column("quantity_change", "نرخ تبديل", 70, false).read_only(),
                         widgets::make_column("c_quantity", "", 30, false).read_only(),
                         widgets::make_column("c_dollar", "", 30, false).read_only(),
                         widgets::make_column("c_group_taf", "", 30, false).read_only(),
                         widgets::make_column("c_control_save", "", 30, false).read_only(),
                         widgets::make_column("c_control_aghdam", "", 30, false).read_only(),
                         widgets::make_column("taf_ok", "", 30, false).read_only(),
                         widgets::make_column("kharid", "", 30, false).read_only(),
                         widgets::make_column("sale", "", 30, false).read_only(),
                         widgets::make_column("check_number", "تفصيلي 2", 96).read_only(),
                         widgets::make_column("gharar", "شماره قرارداد", 90).read_only(),
                         widgets::make_column("nagad", "", 30, false).read_only(),
                         widgets::make_column("no_nagad", "", 30, false).read_only(),
                         widgets::make_column("anbar", "", 30, false).read_only(),
                         widgets::make_column("no_anbar", "", 30, false).read_only(),
                         widgets::make_column("dabir", "", 30, false).read_only(),
                         widgets::make_column("no_dabir", "", 30, false).read_only()});
    lines_->set_read_only(true);
    lines_->set_enter_as_tab(true);
    v->addWidget(lines_, 1);
    auto* totals = new QHBoxLayout;
    // These boxes are filled by `show_balance`, after loading from the voucher's lines and after
    // the focus leaves the grid from its cells.
    for (const char* name : {"sum_debit", "sum_credit", "mandeh"})
        totals->addWidget(widgets::read_only_box(page, name));
    auto* side_word = widgets::read_only_box(page, "Text4");
    side_word->setText(n("مانده"));
    totals->addWidget(side_word);
    totals->addWidget(widgets::read_only_box(page, "con_mandeh"));
    v->addLayout(totals);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    // 0: the names of the selected line's account levels.
    auto* names = new QWidget;
    auto* ng = new QGridLayout(names);
    const std::pair<const char*, const char*> name_boxes[] = {{"colname", "كل"}, {"moeinname", "معين"},
                                                              {"tafname", "تفصيلي"}, {"centername", "مركز"},
                                                              {"projehname", "پروژه"}};
    int at = 0;
    // `at` grows only in the second call, so a caption and its box share one grid row.
    for (const auto& [name, caption] : name_boxes) {
        ng->addWidget(new QLabel(n(caption), names), at, 0);
        ng->addWidget(widgets::read_only_box(names, name), at++, 1);
    }
    inner->addTab(names, n("نام حساب"));
    // 1: the action log.
    history_ = new widgets::data_grid;
    history_->setObjectName(n("history"));
    history_->set_columns({widgets::make_column("carbar", "نام کاربر", 150).read_only(),
                           widgets::make_column("amal", "نوع عمل", 120).read_only(),
                           widgets::make_column("datetime", "تاريخ / زمان", 160).read_only()});
    history_->set_read_only(true);
    inner->addTab(history_, n("ثبت "));
    // 2: the reference fields.
    auto* ataf = new QWidget;
    auto* ag = new QGridLayout(ataf);
    ag->addWidget(new QLabel(n("شماره عطف"), ataf), 0, 0);
    ag->addWidget(widgets::read_only_box(ataf, "mnumber_ataf"), 0, 1);
    ag->addWidget(new QLabel(n("تاريخ عطف"), ataf), 1, 0);
    ag->addWidget(widgets::read_only_box(ataf, "mdate_ataf"), 1, 1);
    ag->addWidget(new QLabel(n("شرح عطف"), ataf), 2, 0);
    ag->addWidget(widgets::read_only_box(ataf, "mdesc_ataf"), 2, 1);
    inner->addTab(ataf, n("عطف"));
    // 3: the source documents of the selected line.
    auto* links = new QWidget;
    auto* lg = new QGridLayout(links);
    // Adds one source row: caption in column 0, boxes from column 1, button in column 3. Two boxes
    // therefore fill the space exactly, as with `MANBAR` in column 1 and `MNO_ANBAR` in column 2;
    // a third would land on the button. `caption` is a reference to a pointer so that the label
    // members are set here and `select_line` can reword them later. A null `button` leaves the row
    // without one.
    auto source_row = [&](int row, QLabel*& caption, const char* caption_text, std::initializer_list<const char*> fields,
                          const char* button) {
        caption = new QLabel(n(caption_text), links);
        lg->addWidget(caption, row, 0);
        int col = 1;
        for (const char* f : fields) lg->addWidget(widgets::read_only_box(links, f), row, col++);
        if (button) {
            auto* b = widgets::push_button(links, button, n("..."));
            lg->addWidget(b, row, 3);
            // All these buttons share one slot, and the captured object name tells `open_source`
            // which of them was pressed.
            const QString name = QString::fromLatin1(button);
            connect(b, &QPushButton::clicked, this, [this, name] { open_source(name); });
        }
    };
    // The opening captions of the sales and purchase rows are more than decoration: `open_source`
    // compares them with the same words to tell a sale from a return. A change of wording has to
    // be made here, in `select_line` and in `open_source` alike.
    source_row(0, label_zavlin_, "فروش", {"MSALE"}, "SSCommand3");
    source_row(1, label_kharid_, "خريد", {"MKHARID"}, "SSCommand9");
    source_row(2, label_anbar_, "حواله انبار", {"MANBAR", "MNO_ANBAR"}, "SSCommand12");
    source_row(3, label_nagad_, "نقدينگي", {"MNAGAD", "MNO_NAGAD"}, "SSCommand10");
    QLabel* contract = nullptr;
    source_row(4, contract, "قرارداد", {"MGHARAR"}, "SSCommand11");
    QLabel* second = nullptr;
    source_row(5, second, "تفصيلي2", {"MCHECK"}, nullptr);
    // The ledger button stands where the clerk knows it and does nothing.
    auto* ledger = new QPushButton(n("دفتر حسابداري"), links);
    ledger->setObjectName(n("SSCommand2"));
    lg->addWidget(ledger, 6, 3);
    auto* mno_kharid = widgets::read_only_box(links, "mno_kharid");
    mno_kharid->hide();
    inner->addTab(links, n("پيگيري"));
    // 4: the remarks, with the remark's picture button, which does nothing.
    auto* remarks_page = new QWidget;
    auto* rl = new QHBoxLayout(remarks_page);
    auto* remarks = new QPlainTextEdit(remarks_page);
    remarks->setObjectName(n("Mattach"));
    remarks->setReadOnly(true);
    rl->addWidget(remarks);
    QPushButton* remark_picture = widgets::push_button(remarks_page, "image_nameh", QString());
    widgets::show_picture(remark_picture, widgets::picture::remark);
    rl->addWidget(remark_picture, 0, Qt::AlignTop);
    inner->addTab(remarks_page, n("ملاحظات"));
    // 5: the referrals.
    referrals_ = new widgets::data_grid;
    referrals_->setObjectName(n("SSDBGrid_auto"));
    referrals_->set_columns({widgets::make_column("faras", "فرستنده", 110).read_only(),
                             widgets::make_column("date", "تاريخ ارسال", 130).read_only(),
                             widgets::make_column("arja", "گيرنده", 110).read_only(),
                             widgets::make_column("pasokh", "پاسخ گيرنده", 200).read_only(),
                             widgets::make_column("return_date", "تاريخ پاسخ", 130).read_only(),
                             widgets::make_column("sound", "نام پاسخ دهنده", 110).read_only(),
                             widgets::make_column("ok", "تاييد", 50).read_only(),
                             widgets::make_column("not_ok", "عدم تاييد", 60).read_only()});
    referrals_->set_read_only(true);
    for (const char* flag : {"ok", "not_ok"}) widgets::show_as_check_box(referrals_, n(flag));
    inner->addTab(referrals_, n("اتوماسيون"));
    // 6: the reply to a referral.
    inner->addTab(reply_, n("تاييد سند"));
    v->addWidget(inner);
    tabs_->addTab(page, n("ورود اطلاعات"));

    auto* pictures = new QWidget;
    auto* pv = new QVBoxLayout(pictures);
    picture_ = new widgets::picture_panel(pictures);
    picture_->setObjectName(n("ImgEdit1"));
    picture_->set_fit(true);
    pv->addWidget(picture_, 1);
    auto* pb = new QHBoxLayout;
    auto* next = new QPushButton(n("تصوير بعدي"), pictures);
    next->setObjectName(n("picture_next"));
    auto* previous = new QPushButton(n("تصوير قبلي"), pictures);
    previous->setObjectName(n("picture_pre"));
    pb->addWidget(next);
    pb->addWidget(previous);
    pb->addStretch(1);
    pv->addLayout(pb);
    tabs_->addTab(pictures, n("تصوير "));

    connect(con_hasab_, &QPushButton::clicked, this, [this] { switch_account_columns(); });
    connect(next, &QPushButton::clicked, this, [this] { next_picture(); });
    connect(previous, &QPushButton::clicked, this, [this] { previous_picture(); });
    // Index 1 is the picture tab. Loading on the tab change means that opening a voucher does not
    // read image data nobody looks at.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) show_first_picture();
    });
    // The signal's arguments are ignored and the current row is read from the grid instead. A move
    // between columns of the same row also arrives here and simply fills the boxes again.
    connect(lines_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) {
        select_line(lines_->current_row());
    });
    connect(lines_, &widgets::data_grid::left, this, [this] { totals_from_grid(); });
}

// Copies `voucher_` into the controls, or puts them in the empty state when there is no voucher.
// The grid is cleared first in both cases, so rows do not pile up. The two lists at the end are
// filled in either case, with 0 as the number when nothing was found.
void hasab_sanad_view::swap() {
    auto text = [&](const char* name) { return findChild<QLineEdit*>(n(name)); };
    lines_->clear_rows();
    if (!voucher_) {
        empty_file();
    } else {
        const voucher_view& v = *voucher_;
        text("mserial")->setText(QString::number(v.serial));
        text("MDATE")->setText(v.date);
        // A tracking number of 0 means that there is none and is shown as a blank rather than as
        // "0". The date row number below follows the same rule.
        text("mpaygir")->setText(v.paygir == 0 ? QString() : QString::number(v.paygir));
        text("mradif_date")->setText(v.radif_date == 0 ? QString() : QString::number(v.radif_date));
        text("mcopy")->setText(v.copy);
        text("mstation")->setText(v.station);
        findChild<QCheckBox*>(n("mcontrol_red"))->setChecked(v.control_red == 1);
        findChild<QCheckBox*>(n("mcontrol_green"))->setChecked(v.control_green == 1);
        findChild<QPlainTextEdit*>(n("Mattach"))->setPlainText(v.attach);
        text("mnumber_ataf")->setText(v.number_ataf);
        text("mdate_ataf")->setText(v.date_ataf);
        text("mdesc_ataf")->setText(v.desc_ataf);
        // The totals are added up from the loaded lines while the rows are written, so they do not
        // depend on how the grid formats its cells.
        core::money debit, credit;
        for (const voucher_view_line& l : v.lines) {
            // Blanks only the exact text "0"; a value such as "0.00" stays as stored.
            auto zero_blank = [](const QString& t) { return t == QLatin1String("0") ? QString() : t; };
            // The values follow the column order set in `build`. The code column joins two parts,
            // so `number3` "12" and `number4` "345" show as "12/345". An empty `number5` becomes
            // "0", whereas a zero debit or credit becomes a blank, so that a line shows an amount
            // only on the side it belongs to. Amounts go in as plain rials without separators; the
            // column format is left to present them, and `totals_from_grid` parses them again.
            lines_->add_row({l.hasab_name, l.number3 + QLatin1Char('/') + l.number4, l.taf_name,
                             l.number5.isEmpty() ? QStringLiteral("0") : l.number5, l.center, l.projeh, l.explain,
                             l.debit.is_zero() ? QString() : QString::number(l.debit.rials()),
                             l.credit.is_zero() ? QString() : QString::number(l.credit.rials()), l.number1, l.number2,
                             l.number3, l.number4, zero_blank(l.dollar), l.no_dollar, zero_blank(l.dollar_change),
                             l.quantity, l.quantity_change, l.c_quantity, l.c_dollar, l.c_group_taf,
                             l.c_control_save, l.c_control_aghdam, l.taf_ok, l.kharid, l.sale, l.check_number,
                             l.gharar, QString::number(l.nagad), QString::number(l.no_nagad),
                             QString::number(l.anbar), QString::number(l.no_anbar), QString::number(l.dabir),
                             QString::number(l.no_dabir)});
            debit += l.debit;
            credit += l.credit;
        }
        // With this pattern a total of zero is left blank after loading.
        show_balance(debit, credit, n("###,###"));
        final_->setEnabled(true);
        // The picture tells whether the voucher is final; the caption stays.
        widgets::show_list_picture(final_, {"ImageList1", v.final == QLatin1String("0") ? 3 : 2});
        // The counterpart of `empty_file`, which switches both marks off when there is no voucher.
        for (const char* name : {"mcontrol_red", "mcontrol_green"}) findChild<QCheckBox*>(n(name))->setEnabled(true);
        // `select_line` is called directly, so the detail boxes are filled whether or not
        // `set_current` reports a change of row.
        if (lines_->row_count() > 0) {
            lines_->set_current(0, n("explain"));
            select_line(0);
        }
    }
    // The referrals and the action log, by the numbers shown (0 without a voucher).
    voucher_view_store store(*session_.conn, session_.company);
    referrals_->clear_rows();
    // The referrals are looked up by the tracking number but the action log below by the serial,
    // so the two numbers must not be exchanged. The flags are written as "-1" for yes and "0" for
    // no, into the two columns that `build` turned into check boxes.
    for (const voucher_referral& r : store.referrals(voucher_ ? voucher_->paygir : 0))
        referrals_->add_row({r.faras, r.zaman_arja, r.mahal, r.pasokh, r.zaman_pasokh, r.person_pasokh,
                             r.ok ? QStringLiteral("-1") : QStringLiteral("0"),
                             r.not_ok ? QStringLiteral("-1") : QStringLiteral("0")});
    history_->clear_rows();
    for (const voucher_action& a : store.actions(voucher_ ? voucher_->serial : 0))
        history_->add_row({a.carbar, a.amal, a.datetime});
}

// The state of the screen when the tracking number leads to no voucher: an empty date mask, zeros
// for serial and copy, and the final, name/code and check mark controls disabled. It leaves the
// grid alone, which `swap` has already cleared.
void hasab_sanad_view::empty_file() {
    auto text = [&](const char* name) { return findChild<QLineEdit*>(n(name)); };
    final_->setEnabled(false);
    text("MDATE")->setText(n("    /  /  "));
    text("mserial")->setText(QStringLiteral("0"));
    text("mpaygir")->clear();
    text("mradif_date")->clear();
    text("mcopy")->setText(QStringLiteral("0"));
    // A cleared number box reads as 0 in `open_source`, which then stops before any lookup.
    for (const char* name : {"MNAGAD", "MKHARID", "MANBAR", "MSALE", "MGHARAR", "MCHECK"}) text(name)->clear();
    text("MNO_NAGAD")->setText(QStringLiteral("0"));
    text("MNO_ANBAR")->setText(QStringLiteral("0"));
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        findChild<QCheckBox*>(n(name))->setChecked(false);
        findChild<QCheckBox*>(n(name))->setEnabled(false);
    }
    for (const char* name : {"MDATE", "mserial", "mpaygir", "mcopy", "MNAGAD", "MNO_NAGAD", "MKHARID", "MANBAR",
                             "MNO_ANBAR", "MSALE", "MGHARAR", "MCHECK"})
        text(name)->setEnabled(false);
    con_hasab_->setEnabled(false);
}

// Brings everything that depends on the current line up to date: source numbers, the captions of
// the source rows, the optional columns and the account names. The row is checked first because
// the grid may have no current row, and then a negative number arrives.
void hasab_sanad_view::select_line(int row) {
    if (row < 0 || row >= lines_->row_count()) return;
    auto text = [&](const char* name) { return findChild<QLineEdit*>(n(name)); };
    auto cell = [&](const char* c) { return lines_->text(row, n(c)); };
    text("MKHARID")->setText(cell("kharid"));
    text("MSALE")->setText(cell("sale"));
    text("mno_kharid")->setText(cell("dabir"));
    // `dabir` marks a return when it holds anything but a blank or "0". With "1", for example,
    // both captions change to their return wording, and `open_source` then opens the return
    // screens; with "0" they go back to purchase and sale.
    const bool returns = cell("dabir").trimmed() != QLatin1String("0") && !cell("dabir").trimmed().isEmpty();
    label_kharid_->setText(returns ? n("مرجوعي خريد") : n("خريد"));
    label_zavlin_->setText(returns ? n("مرجوعي فروش") : n("فروش"));
    text("MANBAR")->setText(cell("anbar"));
    text("MNO_ANBAR")->setText(cell("no_anbar"));
    // Only "1" means a warehouse receipt; any other value, a blank included, is captioned as an
    // issue. `open_source` makes the same split, but from the `MNO_ANBAR` box instead of the
    // caption.
    label_anbar_->setText(cell("no_anbar").trimmed() == QLatin1String("1") ? n("رسيد انبار") : n("حواله انبار"));
    text("MNAGAD")->setText(cell("nagad"));
    text("MNO_NAGAD")->setText(cell("no_nagad"));
    // Another kind leaves the label as it was.
    const QString kind = treasury_kind_text(cell("no_nagad").toInt());
    // The text comes from `no_nagad`, and a cell that is not a number counts as 0 in that lookup.
    if (!kind.isEmpty()) label_nagad_->setText(kind);
    text("MCHECK")->setText(cell("check_number"));
    text("MGHARAR")->setText(cell("gharar"));
    // The flag belongs to the line but visibility belongs to the whole grid: moving from a line
    // with "1" to one with "0" hides the three currency columns for every row.
    const bool currency = cell("c_dollar").trimmed() == QLatin1String("1");
    // Shown at their set widths (1000, 1500 and 1000 twips; 1000 for the quantities).
    for (const auto& [c, width] : {std::pair{"no_dollar", 67}, {"dollar", 100}, {"dollar_change", 67}}) {
        lines_->set_column_visible(n(c), currency);
        // Pixels are twips divided by 15: 1000 / 15 is 66.7, rounded to 67, and 1500 / 15 is 100.
        // The width is set at each showing, so a width dragged by the user lasts only until the
        // next line is selected.
        if (currency) lines_->set_column_width(n(c), width);
    }
    // Works like the currency flag but independently of it, so a line can show either group, both
    // or neither.
    const bool quantity = cell("c_quantity").trimmed() == QLatin1String("1");
    for (const char* c : {"quantity", "quantity_change"}) {
        lines_->set_column_visible(n(c), quantity);
        if (quantity) lines_->set_column_width(n(c), 67);
    }
    voucher_view_store store(*session_.conn, session_.company);
    guarded(this, n("SSDBGrid1"), [&] {
        // Only the ledger, centre and project names need a query, by the codes in the line; the
        // other two names are already in the row.
        text("colname")->setText(store.ledger_name(cell("number3")));
        text("moeinname")->setText(cell("hasab_name"));
        text("tafname")->setText(cell("taf_name"));
        text("centername")->setText(store.center_name(cell("center")));
        text("projehname")->setText(store.projeh_name(cell("projeh")));
    });
}

// Shared by the two ways of totalling, which differ only in `zero_format`. The size and the side
// of the balance both come from `balance_of`, so they cannot disagree.
void hasab_sanad_view::show_balance(core::money debit, core::money credit, const QString& zero_format) {
    const voucher_balance b = balance_of(debit, credit);
    findChild<QLineEdit*>(n("sum_debit"))->setText(amount_text(debit, zero_format));
    findChild<QLineEdit*>(n("sum_credit"))->setText(amount_text(credit, zero_format));
    findChild<QLineEdit*>(n("mandeh"))->setText(amount_text(b.size, zero_format));
    findChild<QLineEdit*>(n("con_mandeh"))->setText(b.side);
}

void hasab_sanad_view::totals_from_grid() {
    // Leaving the grid counts its own cells again; here a zero total shows "0".
    core::money debit, credit;
    // A cell that yields no amount counts as zero, which lets the blanks written by `swap` pass.
    // For a voucher with a single line of 1500 debit, `sum_credit` is blank after loading and
    // turns to "0" once the focus has left the grid.
    for (int r = 0; r < lines_->row_count(); ++r) {
        debit += core::money::parse(lines_->text(r, n("debit")).trimmed()).value_or(core::money());
        credit += core::money::parse(lines_->text(r, n("credit")).trimmed()).value_or(core::money());
    }
    show_balance(debit, credit, n("###,##0"));
}

// Switches the two account columns between names and codes. `code_mode_` is turned over first, so
// below it already means the mode being entered; `apply_column_rules` reads it too and keeps the
// choice when it runs again.
void hasab_sanad_view::switch_account_columns() {
    // Each newly shown column takes the width of the column it replaces.
    code_mode_ = !code_mode_;
    const std::pair<const char*, const char*> swaps[] = {{"hasab_name", "num_hasab"}, {"taf_name", "number5"}};
    for (const auto& [name_column, code_column] : swaps) {
        const QString from = n(code_mode_ ? name_column : code_column), to = n(code_mode_ ? code_column : name_column);
        // The width must be read while the old column is still visible, because Qt reports 0 for a
        // hidden one.
        const int width = lines_->columnWidth(lines_->column_index(from));
        lines_->set_column_visible(to, true);
        lines_->set_column_width(to, width);
        lines_->set_column_visible(from, false);
    }
    // The caption names what the next press will show, not what is shown now.
    con_hasab_->setText(code_mode_ ? n("نام حساب") : n("كد حساب"));
    lines_->setFocus();
    // The current cell may lie in a column that has just been hidden, so it moves to the first
    // visible account column. This also takes the user back to the first line.
    if (lines_->row_count() > 0) lines_->set_current(0, n(code_mode_ ? "num_hasab" : "hasab_name"));
}

// Opens the review screen of the current line's source document. `button` is the object name of
// the pressed button; the number and the kind come from the boxes and captions left by
// `select_line`, not from the grid.
void hasab_sanad_view::open_source(const QString& button) {
    // Only the sales, purchase and warehouse buttons act, and only with the viewing right.
    if (!session_.has_right(n("MENU_AMKAN_ROYAT"))) return;
    auto text = [&](const char* name) { return findChild<QLineEdit*>(n(name))->text().trimmed(); };
    guarded(this, button, [&] {
        voucher_source source;
        qint64 serial = 0;
        // The sale or return choice is made by comparing the caption with the word for a sale;
        // anything else counts as a return. The purchase branch works the same way.
        if (button == QLatin1String("SSCommand3")) {
            serial = text("MSALE").toLongLong();
            source = label_zavlin_->text() == n("فروش") ? voucher_source::sale : voucher_source::sale_return;
        } else if (button == QLatin1String("SSCommand9")) {
            serial = text("MKHARID").toLongLong();
            source = label_kharid_->text() == n("خريد") ? voucher_source::purchase : voucher_source::purchase_return;
        } else if (button == QLatin1String("SSCommand12")) {
            serial = text("MANBAR").toLongLong();
            source = text("MNO_ANBAR") == QLatin1String("1") ? voucher_source::stock_receipt
                                                               : voucher_source::stock_issue;
        } else {
            return;  // the treasury and contract buttons do nothing
        }
        // A blank box, a "0" and a text that is not a number all convert to 0, so a line without
        // such a source ends here without a message.
        if (serial == 0) return;
        // The document is checked before any screen opens, so a number whose document is gone
        // gives a message in place of an empty review.
        if (!voucher_view_store(*session_.conn, session_.company).source_exists(source, serial)) {
            active_prompts().message(this, missing_source_text(source));
            return;
        }
        // The review screen of the source document, on that document.
        struct review {
            const char* screen;
            QString caption;
        };
        // Gives each kind of source its own screen and caption. A kind added to `voucher_source`
        // needs a case here, or it falls through to an empty screen name.
        const review r = [source]() -> review {
            switch (source) {
                case voucher_source::sale: return {"sale_sanad_view", n("فاكتور فروش")};
                case voucher_source::sale_return: return {"sale_return_view", n("مرجوع فاكتور فروش")};
                case voucher_source::purchase: return {"kharid_sanad_view", n("فاكتور خريد")};
                case voucher_source::purchase_return: return {"kharid_return_view", n("مرجوع فاكتور خريد")};
                case voucher_source::stock_receipt: return {"stock_resid_view", n("رسيد انبار")};
                case voucher_source::stock_issue: return {"stock_haval_view", n("حواله انبار")};
            }
            return {"", {}};
        }();
        // The serial goes along as the key on which the named screen opens.
        open_named_screen_on(this, n(r.screen), r.caption, serial);
    });
}

// Reads picture number `radif` of the voucher and passes it to the overload that displays it. When
// the store has no such number, the picture on display and `picture_no_` stay as they are.
void hasab_sanad_view::show_picture(int radif) {
    const std::optional<QByteArray> bytes =
        voucher_view_store(*session_.conn, session_.company).picture(voucher_ ? voucher_->serial : 0, radif);
    if (bytes) show_picture(radif, *bytes);
}

void hasab_sanad_view::show_picture(int radif, const QByteArray& bytes) {
    // An empty image is skipped.
    if (bytes.isEmpty()) return;
    // The picture is shown from memory; no file is written.
    picture_->set_bytes(bytes);
    // `picture_no_` is the number on display and the starting point for both buttons, so it
    // changes only along with the image itself.
    picture_no_ = radif;
}

// Called at each visit to the picture tab. `pictures_of_` remembers the serial whose first picture
// was found.
void hasab_sanad_view::show_first_picture() {
    const qint64 serial = voucher_ ? voucher_->serial : 0;
    // Coming back to the tab for the same voucher does no new read and leaves the picture the user
    // had paged to.
    if (serial == pictures_of_) return;
    guarded(this, n("SSTab1"), [&] {
        const std::optional<QByteArray> first = voucher_view_store(*session_.conn, session_.company).picture(serial, 1);
        // A voucher without picture 1 is looked up again at every visit; one whose picture 1 holds
        // no image is not.
        pictures_of_ = first ? serial : 0;
        // Panel and number are reset together before the first picture is shown. If there is none,
        // the panel stays empty and the next button starts again from 1.
        picture_->clear();
        picture_no_ = 0;
        if (first) show_picture(1, *first);
    });
}

// Tries the number after the one on display and falls back to the highest stored one. With
// pictures 1, 2 and 4, pressing next on 2 finds no 3 and goes to 4; pressing it on 4 finds no 5
// and shows 4 again.
void hasab_sanad_view::next_picture() {
    guarded(this, n("picture_next"), [&] {
        voucher_view_store store(*session_.conn, session_.company);
        const qint64 serial = voucher_ ? voucher_->serial : 0;
        int wanted = picture_no_ + 1;
        std::optional<QByteArray> bytes = store.picture(serial, wanted);
        // Past the last number the highest picture shows again.
        if (!bytes) {
            wanted = store.last_picture(serial);
            // No pictures at all: the panel stays as it is.
            if (wanted <= 0) return;
            bytes = store.picture(serial, wanted);
        }
        if (bytes) show_picture(wanted, *bytes);
    });
}

void hasab_sanad_view::previous_picture() {
    guarded(this, n("picture_pre"), [&] {
        // At 1, and at 0 when nothing has been shown yet, there is nothing before and the button
        // does nothing.
        if (picture_no_ > 1) show_picture(picture_no_ - 1);
    });
}

// Sets column visibility from `settings_`, `code_mode_` and the current line without reading the
// database, so it can be repeated whenever a layout may have changed the grid. `settings_` must
// have been loaded before.
void hasab_sanad_view::apply_column_rules() {
    // The code parts never show; the settings' columns at their own widths (700 and 1440 twips);
    // the account columns by the mode; the currency and quantity columns by the selected line.
    for (const char* c : {"number1", "number2", "number3", "number4"}) lines_->set_column_visible(n(c), false);
    // Each entry holds the column, whether the settings want it, and its width in pixels: 700 / 15
    // is 46.7, rounded to 47, and 1440 / 15 is 96. A width of 0, as for `gharar`, keeps the one
    // the grid already has.
    const std::tuple<const char*, bool, int> optional[] = {{"gharar", settings_.gharar, 0},
                                                           {"center", settings_.center, 47},
                                                           {"projeh", settings_.projeh, 47},
                                                           {"check_number", settings_.control_check, 96}};
    for (const auto& [c, shown, width] : optional) {
        lines_->set_column_visible(n(c), shown);
        if (shown && width > 0) lines_->set_column_width(n(c), width);
    }
    lines_->set_column_visible(n("hasab_name"), !code_mode_);
    lines_->set_column_visible(n("taf_name"), !code_mode_);
    lines_->set_column_visible(n("num_hasab"), code_mode_);
    lines_->set_column_visible(n("number5"), code_mode_);
    // Without a current row the first line decides. In an empty grid row 0 fails the test below,
    // and all five optional columns are hidden.
    const int row = lines_->current_row() >= 0 ? lines_->current_row() : 0;
    if (row < lines_->row_count()) {
        const bool currency = lines_->text(row, n("c_dollar")).trimmed() == QLatin1String("1");
        for (const char* c : {"no_dollar", "dollar", "dollar_change"}) lines_->set_column_visible(n(c), currency);
        const bool quantity = lines_->text(row, n("c_quantity")).trimmed() == QLatin1String("1");
        for (const char* c : {"quantity", "quantity_change"}) lines_->set_column_visible(n(c), quantity);
    } else {
        for (const char* c : {"no_dollar", "dollar", "dollar_change", "quantity", "quantity_change"})
            lines_->set_column_visible(n(c), false);
    }
}

void hasab_sanad_view::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Once only: later showings must not repeat the rules over what the user has since changed in
    // the grid.
    if (placed_) return;
    placed_ = true;
    // The main window may have given the grid the saved layout again after the opening: the
    // settings still rule.
    apply_column_rules();
}

// Acts only when `screen_activated` says that the event activates this screen; other change events
// go no further than the base class.
void hasab_sanad_view::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!screen_activated(this, e)) return;
    activated_ = true;
    // The action log and the referrals take taller rows at the larger zoom factors (250 and 300 twips).
    const int height = session_.zoom == 25 ? 17 : (session_.zoom == 50 || session_.zoom == 75) ? 20 : 0;
    // The heights are twips divided by 15: 250 gives 16.7, rounded to 17, for zoom 25, and 300
    // gives 20 for zoom 50 and 75. Any other zoom yields 0, and the rows keep their height.
    if (height > 0)
        for (widgets::data_grid* g : {history_, referrals_}) g->verticalHeader()->setDefaultSectionSize(height);
}

bool hasab_sanad_view::eventFilter(QObject* o, QEvent* e) {
    // These controls pass the focus on as soon as they receive it.
    if (e->type() == QEvent::FocusIn && passers_.contains(o)) {
        // Focus that comes back after a popup closes or the window is activated again is not the
        // user entering the control. Passing it on would shift the focus each time a menu closes
        // or the window is switched.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    }
    // The remarks ignore Enter.
    if (e->type() == QEvent::KeyPress && o->objectName() == QLatin1String("Mattach")) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true ends the event here, so the key reaches neither the text box nor this
        // screen's `keyPressEvent`.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    // A focus event gets here even for the passing controls, so they still handle it; the move
    // itself is queued and runs after the current focus change is complete. If the next control is
    // a passing one too, the same happens again from there.
    return QWidget::eventFilter(o, e);
}

// Escape closes the screen the same way as a finished reply, through the MDI frame when there is
// one. The return keeps the key from also reaching the base class.
void hasab_sanad_view::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace accounting
