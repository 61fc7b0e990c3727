/*
 * Shows one warehouse receipt or issue on a review screen, with its lines, action history,
 * referrals, reply panel and scanned pictures. The constructor builds the widgets, reads the
 * settings and then calls `swap`, which loads a document into the widgets or empties them;
 * finalising goes through `swap` again. `shown_` holds the serial on display, 0 for none, and the
 * picture, reply and finalising code rely on it. The buttons beside the linked numbers open other
 * screens by their registered names. A screen opened from the cartable finds its item in the
 * shared `open_cartable_context`, which has to be set before the widget is constructed.
 */
#include "stock/warehouse_document_view.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "documents/referral_reply_panel.h"
#include "library/cartable_link.h"
#include "library/input_checks.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/settings_rows.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/text_format.h"
#include "stock/barcode_collector_frame.h"
#include "stock/production_card_queries.h"
#include "stock/stock_barcode2.h"
#include "stock/stock_request_view.h"
#include "stock/tolid_generate_view.h"
#include "stock/warehouse_document_final.h"

namespace stock {

namespace {

// Stands in the date boxes when no document is shown.
const QString empty_date = QStringLiteral("    /  /  ");
constexpr int remark_length = 500;

// One name serves three purposes: the widget's object name, the base of its layout file and the
// key in the screen registry. It has to stay equal to the keys given in `register_stock_screens`.
QString screen_name(documents::slip_kind k) {
    return k == documents::slip_kind::receipt ? QStringLiteral("stock_resid_view") : QStringLiteral("stock_haval_view");
}

// A zero in a link or number field means there is none and is shown as a blank box. The opening
// methods read that blank back as 0.
QString number_or_empty(qint64 n) {
    return n == 0 ? QString() : QString::number(n);
}

}  // namespace

// The order of the steps matters. The widgets must exist before the layout, the settings or a
// document can be put into them, the settings must be read before `swap` uses them for the column
// visibility, and the cartable test needs the `shown_` that `swap` sets.
warehouse_document_view::warehouse_document_view(session_state& session, documents::slip_kind kind, qint64 serial,
                                                 QWidget* parent)
    : QWidget(parent), session_(session), kind_(kind) {
    setObjectName(screen_name(kind));
    setWindowTitle(receipt() ? QStringLiteral("اسناد وارده & انبارداري ") : QStringLiteral("اسناد صادره & انبارداري"));
    setLayoutDirection(Qt::RightToLeft);
    build();
    if (!session_.layout_report_folder.isEmpty()) {
        // The first opening finds no layout file and writes the grid's built-in layout, for
        // example to `stock_resid_view.grd`; later openings load that file. Receipts and issues
        // have separate files because their object names differ.
        const QString path = QDir(session_.layout_report_folder).filePath(objectName() + QStringLiteral(".grd"));
        if (QFileInfo::exists(path))
            lines_->load_layout(path);
        else
            lines_->save_layout(path);
    }
    // Without a connection the settings keep their defaults, and `swap` below reports the document
    // as missing.
    if (session_.conn) {
        settings_ = read_warehouse_view_settings(*session_.conn, session_.company);
        // The issue's review also gives the company its sales settings row when it has none.
        if (!receipt()) ensure_settings_row(*session_.conn, QStringLiteral("sale_setup"), session_.company);
    }
    apply_settings();
    sum_quantity_->setText(QStringLiteral("0"));
    // The cartable item as it was when the screen opened. The reply panel's `allowed` hook later
    // compares it with the item that is open at that moment.
    context_ = open_cartable_context();
    swap(serial);
    // Opened from the cartable item about this document: the viewing is recorded, and the answer
    // may be sent when the item is one to answer.
    const bool about_this = context_ && context_->kind_text.trimmed() == cartable_kind_text(kind_) &&
                            context_->sanad == shown_ && shown_ != 0;
    // `about_this` also requires `shown_` to be nonzero, so no viewing is recorded for a document
    // that failed to load.
    if (about_this && session_.conn)
        guarded(this, QStringLiteral("رويت"), [this] {
            write_viewing_row(*session_.conn, {session_.company, session_.user_serial, session_.user_name,
                                               session_.today},
                              kind_, *context_);
        });
    // For an item from the answered or sent list, where `open_warehouse_document` sets tab 1, the
    // panel starts with the answer already given. An answerable item has tab 0 and starts without
    // one.
    if (about_this && (context_->tab == 1 || context_->tab == 2)) reply_->set_answer(context_->pasokh);
    // Comes last because the `allowed` hook depends on both `context_` and `shown_`.
    reply_->refresh();
}

// Creates the widgets without any document data. Several object names set here are looked up again
// elsewhere, such as `history` and `SSDBGrid_auto` in `changeEvent`, so a renamed widget needs its
// users changed too.
void warehouse_document_view::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);
    auto* entry = new QWidget(tabs);
    tabs->addTab(entry, QStringLiteral(" ورود اطلاعات "));
    auto* page = new QVBoxLayout(entry);

    // Header.
    auto* head = new QGridLayout;
    page->addLayout(head);
    int row = 0, col = 0;
    // Fills the header from left to right in the grid's own order, three caption and box pairs to
    // a row. The fourth pair lands in row 1, columns 0 and 1. `label` hands the caption widget
    // back for those captions that change with the document.
    auto place = [&](const QString& caption, QWidget* w, QLabel** label = nullptr) {
        auto* l = new QLabel(caption, entry);
        if (label) *label = l;
        head->addWidget(l, row, col * 2);
        head->addWidget(w, row, col * 2 + 1);
        if (++col == 3) col = 0, ++row;
    };
    mserial_ = widgets::read_only_box(entry, QStringLiteral("mserial"));
    place(receipt() ? QStringLiteral("شماره") : QStringLiteral("شماره سند"), mserial_);
    mdate_ = widgets::read_only_box(entry, QStringLiteral("MDATE"));
    mdate_->setFocusPolicy(Qt::NoFocus);
    place(QStringLiteral("تاريخ سند"), mdate_);
    stock_list_ = widgets::read_only_box(entry, QStringLiteral("stock_list"));
    place(QStringLiteral("انبار كالا"), stock_list_);
    person_list_ = widgets::read_only_box(entry, QStringLiteral("person_list"));
    // Created without a caption: `swap` chooses the wording from the nature of the document each
    // time.
    place(QString(), person_list_, &label_person_);
    label_person_->setObjectName(QStringLiteral("Label_person"));
    min_out_ = widgets::read_only_box(entry, QStringLiteral("MIN_OUT"));
    place(QStringLiteral("ماهيت"), min_out_);
    mstation_ = widgets::read_only_box(entry, QStringLiteral("mstation"));
    place(QStringLiteral("ايستگاه"), mstation_);
    mbarg_ = widgets::read_only_box(entry, QStringLiteral("mbarg"));
    place(QStringLiteral("شماره برگه"), mbarg_);

    // Puts a box and a small "..." button side by side in one holder, which then takes the box's
    // cell in the header grid. Adding the box to the holder's layout also makes the holder its
    // parent. The caller connects the button.
    auto with_button = [&](QLineEdit* box, const QString& button_name) {
        auto* holder = new QWidget(entry);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        auto* b = widgets::push_button(holder, button_name, QStringLiteral("..."));
        widgets::show_list_picture(b, {"ImageList3", 2});
        b->setFixedWidth(28);
        h->addWidget(box);
        h->addWidget(b);
        return std::make_pair(holder, b);
    };
    mataf_ = widgets::read_only_box(entry, QStringLiteral("mataf"));
    auto [ataf_holder, ataf_button] = with_button(mataf_, QStringLiteral("SSCommand8"));
    ataf_button_ = ataf_button;
    place(QStringLiteral("سند عطف"), ataf_holder);
    mtolid_ = widgets::read_only_box(entry, QStringLiteral("mtolid"));
    auto [tolid_holder, tolid_button] = with_button(mtolid_, QStringLiteral("SSCommand4"));
    place(QStringLiteral("کارت توليد"), tolid_holder);
    connect(tolid_button, &QPushButton::clicked, this, &warehouse_document_view::open_production_card);
    mkharid_zavlin_ = widgets::read_only_box(entry, QStringLiteral("mkharid_zavlin"));
    auto [trade_holder, trade_button] = with_button(mkharid_zavlin_, QStringLiteral("SSCommand1"));
    place(QString(), trade_holder, &label_kharid_zavlin_);
    connect(trade_button, &QPushButton::clicked, this, &warehouse_document_view::open_trade_document);
    label_kharid_zavlin_->setObjectName(QStringLiteral("Label_kharid_zavlin"));
    connect(ataf_button_, &QPushButton::clicked, this, &warehouse_document_view::open_reference);

    auto* marks = new QHBoxLayout;
    page->addLayout(marks);
    // These boxes only display stored marks, so they are disabled and the user cannot toggle them.
    auto check = [&](const QString& name, const QString& caption) {
        auto* c = widgets::check_box(entry, name, caption);
        c->setEnabled(false);
        marks->addWidget(c);
        return c;
    };
    // The captions of this mark and the next come from the company's settings, in
    // `apply_settings`.
    mcontrol_red_ = check(QStringLiteral("mcontrol_red"), QString());
    mcontrol_green_ = check(QStringLiteral("mcontrol_green"), QString());
    maslah_ = check(QStringLiteral("MASLAH"), QStringLiteral("اصلاحي"));
    mbatel_ = check(QStringLiteral("mbatel"), QStringLiteral("باطل شده"));
    final_ = new QPushButton(QStringLiteral("قطعي نمودن"), entry);
    final_->setObjectName(QStringLiteral("final"));
    // Being checkable, the button flips its own state on a click before `clicked` is emitted;
    // `finalise` puts it back first.
    final_->setCheckable(true);
    // The button finalises the document: it is the only road to final stock for a company that
    // writes its receipts and slips non-final, so the keyboard reaches it by Tab as well.
    final_->setFocusPolicy(Qt::StrongFocus);
    final_->setToolTip(QStringLiteral("قطعي نمودن"));
    connect(final_, &QPushButton::clicked, this, &warehouse_document_view::finalise);
    marks->addWidget(final_);
    marks->addStretch();
    sum_quantity_ = new QLabel(entry);
    sum_quantity_->setObjectName(QStringLiteral("sum_quantity"));
    marks->addWidget(sum_quantity_);

    // Lines.
    lines_ = new widgets::data_grid(entry);
    lines_->setObjectName(QStringLiteral("SSDBGRID1"));
    // Rows are added by position, so the order of these columns and the list built in `swap` must
    // change together. The columns of width 0 carry values along with the row without being shown.
    std::vector<widgets::grid_column> cols = {
        widgets::make_column(QStringLiteral("part"), QStringLiteral("كد كالا"), 90).read_only(),
        widgets::make_column(QStringLiteral("part_name"), QStringLiteral("نام كالا"), 180).read_only(),
        widgets::make_column(QStringLiteral("center_name"), QStringLiteral("مركز"), 90).read_only(),
        widgets::make_column(QStringLiteral("projeh_name"), QStringLiteral("پروژه"), 90).read_only(),
        widgets::make_column(QStringLiteral("request"), QStringLiteral("درخواست"), 70).read_only(),
        widgets::make_column(QStringLiteral("quantity"), QStringLiteral("تعداد"), 80).read_only(),
        widgets::make_column(QStringLiteral("center_code"), QString(), 0, false).read_only(),
        widgets::make_column(QStringLiteral("projeh_code"), QString(), 0, false).read_only(),
        widgets::make_column(QStringLiteral("expire_date"), QStringLiteral("تاريخ اعتبار"), 90).read_only(),
        widgets::make_column(QStringLiteral("tolid_date"), QStringLiteral("تاريخ توليد"), 90).read_only(),
        widgets::make_column(QStringLiteral("lot_number"), QStringLiteral("سري ساخت"), 90).read_only(),
        widgets::make_column(QStringLiteral("gharar"), QStringLiteral("شماره قرارداد"), 90).read_only(),
        widgets::make_column(QStringLiteral("dabir"), QStringLiteral("رديف انديكاتور"), 90).read_only(),
        widgets::make_column(QStringLiteral("no_dabir"), QStringLiteral("نوع نامه"), 90).read_only(),
        widgets::make_column(QStringLiteral("dish"), QString(), 90).read_only(),
        widgets::make_column(QStringLiteral("dish_serial"), QString(), 90).read_only(),
        widgets::make_column(QStringLiteral("description"), QStringLiteral("توضيحات"), 160).read_only(),
        widgets::make_column(QStringLiteral("quantity_first"), QString(), 0, false).read_only(),
        widgets::make_column(QStringLiteral("dish_serial_first"), QString(), 0, false).read_only(),
    };
    // An issue has one more hidden column here. `swap` adds its value under the same condition and
    // at the same place; otherwise the unit serials after it would slide into the wrong columns.
    if (!receipt()) cols.push_back(widgets::make_column(QStringLiteral("part_first"), QString(), 0, false).read_only());
    for (const char* c : {"serial_in", "serial_out", "date1", "date2", "attach"})
        cols.push_back(widgets::make_column(QString::fromLatin1(c), QString(), 0, false).read_only());
    lines_->set_columns(cols);
    page->addWidget(lines_, 1);

    // Remark, history, transport fields, referrals.
    auto* lower = new QTabWidget(entry);
    lower->setObjectName(QStringLiteral("SSTab2"));
    page->addWidget(lower);
    // The remark takes typing (never stored): at most 500 characters, no line breaks, and its
    // text passes the text check on leaving.
    auto* remark_page = new QWidget(lower);
    auto* remark_row = new QHBoxLayout(remark_page);
    remark_row->setContentsMargins(0, 0, 0, 0);
    mattach_ = new QPlainTextEdit(remark_page);
    mattach_->setObjectName(QStringLiteral("Mattach"));
    // Sends the box's key and focus events through `eventFilter`, which handles Enter and the
    // check on leaving.
    mattach_->installEventFilter(this);
    // Cuts pasted text as well as typed text: after a paste that makes 620 characters the first
    // 500 remain. Signals are blocked during the replacement so that it does not call this handler
    // again, and the cursor is moved because `setPlainText` puts it back at the start.
    connect(mattach_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mattach_->toPlainText();
        if (t.size() <= remark_length) return;
        QSignalBlocker quiet(mattach_);
        mattach_->setPlainText(t.left(remark_length));
        mattach_->moveCursor(QTextCursor::End);
    });
    remark_row->addWidget(mattach_, 1);
    auto* remark_icon = new QPushButton(remark_page);
    remark_icon->setObjectName(QStringLiteral("image_nameh"));
    widgets::show_list_picture(remark_icon, {"tasvir", 20});
    remark_row->addWidget(remark_icon, 0, Qt::AlignTop);
    lower->addTab(remark_page, QStringLiteral("ملاحظات"));
    history_ = new widgets::data_grid(lower);
    history_->setObjectName(QStringLiteral("history"));
    history_->set_columns(
        {widgets::make_column(QStringLiteral("carbar"), QStringLiteral("نام کاربر"), 140).read_only(),
         widgets::make_column(QStringLiteral("amal"), QStringLiteral("نوع عمل"), 100).read_only(),
         widgets::make_column(QStringLiteral("zaman"), QStringLiteral("تاريخ / زمان"), 160).read_only()});
    lower->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    // Index 0 to 7 means the same field in these names, in the captions, in `settings_.takmil` and
    // in the value list in `swap`. Index 2 is the date, which `empty_file` treats separately.
    const char* transport_boxes[8] = {"mnum_distribute", "mnum_gomrok",  "mdate_distribute", "mcar_driver",
                                      "mnum_barnameh",   "mname_driver", "mno_car",          "mname_barnameh"};
    const char* transport_captions[8] = {"شماره پخش ",    "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                         "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};
    // Four fields to a page: index 5 goes to the second page, row 1, as 5 % 4 is 1. The label
    // names count from one, so that field's label is `mtakmil6`.
    for (int page_no = 0; page_no < 2; ++page_no) {
        auto* p = new QWidget(lower);
        auto* g = new QGridLayout(p);
        for (int i = page_no * 4; i < page_no * 4 + 4; ++i) {
            transport_label_[i] = new QLabel(QString::fromUtf8(transport_captions[i]), p);
            transport_label_[i]->setObjectName(QStringLiteral("mtakmil%1").arg(i + 1));
            transport_[i] = widgets::read_only_box(p, QString::fromLatin1(transport_boxes[i]));
            g->addWidget(transport_label_[i], i % 4, 0);
            g->addWidget(transport_[i], i % 4, 1);
        }
        lower->addTab(p, page_no == 0 ? QStringLiteral("تكميلي 1") : QStringLiteral("تكميلي 2"));
    }
    referrals_ = new widgets::data_grid(lower);
    referrals_->setObjectName(QStringLiteral("SSDBGrid_auto"));
    referrals_->set_columns(
        {widgets::make_column(QStringLiteral("faras"), QStringLiteral("فرستنده"), 120).read_only(),
         widgets::make_column(QStringLiteral("date"), QStringLiteral("تاريخ ارسال"), 120).read_only(),
         widgets::make_column(QStringLiteral("arja"), QStringLiteral("گيرنده"), 120).read_only(),
         widgets::make_column(QStringLiteral("pasokh"), QStringLiteral("پاسخ گيرنده"), 160).read_only(),
         widgets::make_column(QStringLiteral("return_date"), QStringLiteral("تاريخ پاسخ"), 120).read_only(),
         widgets::make_column(QStringLiteral("sound"), QStringLiteral("نام پاسخ دهنده"), 120).read_only(),
         widgets::make_column(QStringLiteral("ok"), QStringLiteral("تاييد"), 50).read_only(),
         widgets::make_column(QStringLiteral("not_ok"), QStringLiteral("عدم تاييد"), 60).read_only()});
    lower->addTab(referrals_, QStringLiteral("اتوماسيون"));

    // The answer to the referral the document was opened from.
    // Sent only while the cartable is still open and about this document; a refused answer
    // leaves the screen open for a correction, anything else closes it.
    documents::referral_reply_panel::hooks h;
    h.text_for_mark = answer_for_mark;
    // The cartable context is shared, and opening another document screen replaces or resets it
    // while this one stays open. Comparing the inbox numbers keeps an answer from being sent once
    // a different item has taken its place.
    h.allowed = [this] {
        const std::optional<cartable_context>& now = open_cartable_context();
        return now && reply_allowed(context_, kind_, shown_) && now->inbox == context_->inbox;
    };
    // Uses the connection and `context_` without testing them, so both must be present when it is
    // called. It hands back the inbox number of the item answered.
    h.write = [this](const documents::referral_reply_panel::answer& a) {
        send_referral_answer(*session_.conn,
                             {session_.company, session_.user_serial, session_.user_name, session_.today}, kind_,
                             shown_, *context_, {a.ok, a.not_ok, a.text});
        return context_->inbox;
    };
    reply_ = new documents::referral_reply_panel(std::move(h), lower);
    reply_->set_still_open([] { return open_cartable_context().has_value(); });
    connect(reply_, &documents::referral_reply_panel::done, this, &QWidget::close);
    // The reply button takes the main window's save picture.
    if (auto* save = reply_->findChild<QPushButton*>(QStringLiteral("m_save")))
        widgets::show_list_picture(save, {"MAIN_IMAGELIST", 7});
    lower->addTab(reply_, QStringLiteral("تاييد سند"));

    // The document's scanned pictures, one at a time.
    auto* pictures = new QWidget(tabs);
    auto* pv = new QVBoxLayout(pictures);
    picture_ = new widgets::picture_panel(pictures);
    picture_->setObjectName(QStringLiteral("ImgEdit1"));
    picture_->set_fit(false);
    pv->addWidget(picture_, 1);
    auto* pb = new QHBoxLayout;
    pv->addLayout(pb);
    auto* previous = new QPushButton(QStringLiteral("تصوير قبلي"), pictures);
    previous->setObjectName(QStringLiteral("picture_pre"));
    auto* next = new QPushButton(QStringLiteral("تصوير بعدي"), pictures);
    next->setObjectName(QStringLiteral("picture_next"));
    widgets::show_list_picture(next, {"MAIN_IMAGELIST", 2});
    widgets::show_list_picture(previous, {"MAIN_IMAGELIST", 3});
    // In the right-to-left layout the button added first stands at the right, so "next" is to the
    // right of "previous".
    pb->addWidget(next);
    pb->addWidget(previous);
    pb->addStretch();
    tabs->addTab(pictures, QStringLiteral(" تصوير "));
    // Pictures are read only when their tab comes to the front, so a document whose pictures
    // nobody looks at costs no picture query. Changes to another tab are ignored.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, pictures](int) {
        if (tabs->currentWidget() != pictures || !session_.conn) return;
        show_picture(pager_.open(*session_.conn, session_.company, kind_, shown_));
    });
    // No serial is passed here or for the previous picture: the pager stays with the document it
    // was given by `open`, and the buttons can be reached only on the tab whose choice calls that.
    connect(next, &QPushButton::clicked, this, [this] {
        if (session_.conn) show_picture(pager_.next(*session_.conn, session_.company, kind_));
    });
    connect(previous, &QPushButton::clicked, this, [this] {
        if (session_.conn) show_picture(pager_.previous(*session_.conn, session_.company, kind_));
    });
    resize(1000, 640);
}

// No value means leave the picture as it is, while empty bytes mean clear it. Bytes the panel does
// not accept clear it too, so the previous picture is not left standing for a different one.
void warehouse_document_view::show_picture(const std::optional<QByteArray>& bytes) {
    if (!bytes) return;
    if (bytes->isEmpty() || !picture_->set_bytes(*bytes)) picture_->clear();
}

// A transport caption that is unset in the settings keeps the text given in `build`. The two marks
// and the two `dish` columns have no wording of their own and take whatever the settings hold,
// even if it is empty.
void warehouse_document_view::apply_settings() {
    for (int i = 0; i < 8; ++i)
        if (settings_.takmil[i]) transport_label_[i]->setText(*settings_.takmil[i]);
    mcontrol_red_->setText(settings_.title_red);
    mcontrol_green_->setText(settings_.title_green);
    lines_->set_caption(QStringLiteral("dish"), settings_.dish_name);
    lines_->set_caption(QStringLiteral("dish_serial"), settings_.dish_name2);
}

// Replaces everything on display with the document `serial`, or with the empty state when it
// cannot be loaded. It is also used to show the same document again, so each part is cleared or
// overwritten rather than added to.
void warehouse_document_view::swap(qint64 serial) {
    lines_->clear_rows();
    std::optional<warehouse_document> d;
    // With no connection `d` stays empty and takes the same path as a serial that does not exist,
    // including the message.
    if (session_.conn) d = load_warehouse_document(*session_.conn, session_.company, kind_, serial);
    if (!d) {
        active_prompts().message(
            this, QStringLiteral(" شماره سند ") + QString::number(serial) + QStringLiteral(" وجود ندارد "));
        empty_file();
        // Serial 0 empties both grids of whatever an earlier document left there.
        fill_history_and_referrals(0);
    } else {
        shown_ = d->serial;
        // Kept for `open_trade_document`, which needs it to choose between an ordinary trade
        // document and a return.
        no_kharid_zavlin_ = d->no_kharid_zavlin;
        mserial_->setText(QString::number(d->serial));
        mdate_->setText(d->date);
        stock_list_->setText(d->stock_name);
        person_list_->setText(d->person_name);
        min_out_->setText(d->in_out);
        mstation_->setText(d->station);
        mbarg_->setText(number_or_empty(d->barg));
        mataf_->setText(number_or_empty(d->ataf));
        mtolid_->setText(number_or_empty(d->tolid));
        mkharid_zavlin_->setText(number_or_empty(d->kharid_zavlin));
        mcontrol_red_->setChecked(d->control_red);
        mcontrol_green_->setChecked(d->control_green);
        maslah_->setChecked(d->aslah);
        mbatel_->setChecked(d->batel);
        final_->setEnabled(true);
        // Any value other than an empty one or "0" counts as final. The result is remembered apart
        // from the button, whose own state changes with each click.
        shown_final_ = d->final != QLatin1String("0") && !d->final.isEmpty();
        final_->setChecked(shown_final_);
        // This also fires the length handler, so a stored remark of more than 500 characters is
        // shown cut; the stored text is not touched.
        mattach_->setPlainText(d->attach);
        const QString transport[8] = {d->num_distribute, d->num_gomrok,  d->date_distribute, d->car_driver,
                                      d->num_barnameh,   d->name_driver, d->no_car,          d->name_barnameh};
        for (int i = 0; i < 8; ++i) transport_[i]->setText(transport[i]);
        for (const warehouse_line& l : d->lines) {
            // The values follow the column order in `build`. The quantity is given twice: the
            // visible cell is blank for zero, while `quantity_first` keeps the plain number.
            // `dish_serial` is repeated in the same way. A `dabir` of "0" is blanked on receipts
            // only.
            QStringList v = {l.part,
                             l.part_name,
                             l.center_name,
                             l.projeh_name,
                             number_or_empty(l.request_number),
                             l.quantity.is_zero() ? QString() : l.quantity.format(-1, true),
                             l.center,
                             l.projeh,
                             l.expire_date,
                             l.tolid_date,
                             l.lot_number,
                             l.gharar,
                             receipt() && l.dabir == QLatin1String("0") ? QString() : l.dabir,
                             l.no_dabir,
                             l.dish,
                             l.dish_serial,
                             l.description,
                             l.quantity.format(-1, false),
                             l.dish_serial};
            if (!receipt()) v << l.part;
            v << l.serial_in << l.serial_out << l.date1 << l.date2 << l.attach;
            lines_->add_row(v);
        }
        // Adds up all lines, whatever their items are, and shows at least one and at most two
        // decimals: 1250 appears as 1,250.0.
        sum_quantity_->setText(widgets::format_number(d->total_quantity().format(2, false), QStringLiteral("###,##0.0#")));
        fill_history_and_referrals(d->serial);
    }
    // The labels that follow the document's nature and its trade link.
    const QString in_out = min_out_->text();
    // The texts are chosen after both outcomes above. With no document the nature box is empty and
    // `d` has no value, so the general wording is used, for the person as well as for the trade
    // link.
    if (receipt()) {
        label_person_->setText(in_out == QStringLiteral("خريدهاي داخلي") ? QStringLiteral("فروشنده")
                                                                         : QStringLiteral("تحويل دهنده"));
        label_kharid_zavlin_->setText(d && d->no_kharid_zavlin != 0 ? QStringLiteral("مرجوعي فروش")
                                                                    : QStringLiteral("سريال خريد"));
    } else {
        label_person_->setText(in_out == QStringLiteral("فروش") ? QStringLiteral("خريدار")
                                                                : QStringLiteral("تحويل گيرنده"));
        label_kharid_zavlin_->setText(d && d->no_kharid_zavlin != 0 ? QStringLiteral("مرجوعي خريد")
                                                                    : QStringLiteral("سريال فروش"));
    }
    // Columns shown by the settings.
    lines_->set_column_visible(QStringLiteral("dish"), settings_.dish);
    // The visibility is set at the end of every `swap`, and so after the constructor has loaded
    // the saved layout; for these columns the company's settings have the last word. Both `dish`
    // columns follow one flag.
    lines_->set_column_visible(QStringLiteral("dish_serial"), settings_.dish);
    lines_->set_column_visible(QStringLiteral("center_name"), settings_.center);
    lines_->set_column_visible(QStringLiteral("projeh_name"), settings_.projeh);
    // One setting governs the expiry date, the production date and the lot number together.
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        lines_->set_column_visible(QString::fromLatin1(c), settings_.expire_date);
    lines_->set_column_visible(QStringLiteral("gharar"), settings_.gharar);
    lines_->set_column_visible(QStringLiteral("dabir"), settings_.dabir);
    lines_->set_column_visible(QStringLiteral("no_dabir"), settings_.dabir);
}

// Puts the screen into the state of showing nothing. Setting `shown_` to 0 is what the rest of the
// class goes by: `finalise` stops on it, and no answer or picture can refer to the earlier
// document.
void warehouse_document_view::empty_file() {
    shown_ = 0;
    shown_final_ = false;
    final_->setEnabled(false);
    final_->setChecked(false);
    mdate_->setText(empty_date);
    mserial_->setText(QStringLiteral("0"));
    // Clearing the link boxes also disarms their buttons, since the opening methods take their
    // numbers from the text shown here and treat a blank as no link.
    for (QLineEdit* b : {stock_list_, person_list_, min_out_, mstation_, mbarg_, mataf_, mtolid_, mkharid_zavlin_})
        b->clear();
    mattach_->clear();
    for (int i = 0; i < 8; ++i) {
        transport_[i]->setText(i == 2 ? empty_date : QString());
        transport_[i]->setEnabled(false);
    }
    for (QCheckBox* c : {mcontrol_red_, mcontrol_green_, maslah_, mbatel_}) c->setChecked(false);
    mdate_->setEnabled(false);
    mserial_->setEnabled(false);
    if (!receipt()) {
        mstation_->setEnabled(false);
        min_out_->setEnabled(false);
    }
    sum_quantity_->setText(QStringLiteral("0"));
}

// Clears before it fills, so showing the same document again after finalising does not list its
// rows twice. The grids are emptied even when there is no connection.
void warehouse_document_view::fill_history_and_referrals(qint64 serial) {
    history_->clear_rows();
    referrals_->clear_rows();
    if (!session_.conn) return;
    for (const warehouse_action& a : warehouse_history(*session_.conn, session_.company, kind_, serial))
        history_->add_row({a.carbar, a.amal, a.zaman});
    // The two answer columns carry "-1" for yes and stay blank for no. Both are blank on a
    // referral that has neither mark.
    const QString tick = QStringLiteral("-1");
    for (const warehouse_referral& r : warehouse_referrals(*session_.conn, session_.company, kind_, serial))
        referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound, r.ok ? tick : QString(),
                             r.not_ok ? tick : QString()});
}

// The referenced document of the other kind (`ataf`): the receipt screen opens the issue screen
// without checks (a missing issue is reported there); the issue screen checks the receipt first.
void warehouse_document_view::open_reference() {
    // The number is read back from the box: "57" gives 57, and a blank box gives 0, which means
    // there is nothing to open.
    const qint64 n = mataf_->text().trimmed().toLongLong();
    if (n == 0) return;
    const documents::slip_kind other = receipt() ? documents::slip_kind::issue : documents::slip_kind::receipt;
    if (!receipt() && session_.conn && !warehouse_document_exists(*session_.conn, session_.company, other, n)) {
        active_prompts().message(this, QStringLiteral(" اين شماره سند وجود ندارد "));
        return;
    }
    open_named_screen_on(this, screen_name(other),
                         receipt() ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"), n);
}

// The production card the document belongs to: checked to exist, then shown to a user with the
// right to view linked documents.
void warehouse_document_view::open_production_card() {
    const qint64 n = mtolid_->text().trimmed().toLongLong();
    if (n == 0 || !session_.conn) return;
    // Existence is tested before the right to view, so a user without the right still learns that
    // the card is missing.
    if (!production_card_exists(*session_.conn, session_.company, n)) {
        active_prompts().message(this, QStringLiteral(" اين شماره کارت توليد وجود ندارد "));
        return;
    }
    if (!session_.has_right(QStringLiteral("MENU_AMKAN_ROYAT"))) {
        active_prompts().message(this, QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                                           QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        return;
    }
    open_named_screen_on(this, QStringLiteral("tolid_generate_view"), QStringLiteral("كارت توليد"), n);
}

// The trade document the warehouse document was written for: it must exist with the kind the
// link names, and the user must be allowed to view linked documents. Its review screen opens on it.
void warehouse_document_view::open_trade_document() {
    const qint64 n = mkharid_zavlin_->text().trimmed().toLongLong();
    // `no_kharid_zavlin_` keeps its value when a later load fails, so it counts only while a
    // document is shown.
    const bool linked_return = shown_ != 0 && no_kharid_zavlin_ != 0;
    // The kinds the link may point to: a receipt refers to kind 2, or to 5 or 7 when it is a
    // return; an issue to kind 1, or to 6 or 8. The screen chosen further down has to follow the
    // same four cases.
    const std::vector<int> kinds = receipt() ? (linked_return ? std::vector<int>{5, 7} : std::vector<int>{2})
                                             : (linked_return ? std::vector<int>{6, 8} : std::vector<int>{1});
    if (n != 0 && session_.conn && !trade_document_exists(*session_.conn, session_.company, n, kinds)) {
        active_prompts().message(this, QStringLiteral(" اين شماره سند وجود ندارد "));
        return;
    }
    if (!session_.has_right(QStringLiteral("MENU_AMKAN_ROYAT"))) {
        active_prompts().message(this, QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                                           QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        return;
    }
    // Tested only after the right to view: with a blank box, a user without the right gets the
    // refusal, and one with the right sees nothing happen.
    if (n == 0) return;
    struct target {
        const char* screen;
        QString caption;
    };
    // Each case pairs a registered screen name with its window caption. An issue that is not a
    // return, linked to number 57, opens `sale_sanad_view` on 57.
    const target t = receipt() ? (linked_return ? target{"sale_return_view", QStringLiteral("مرجوعي فروش")}
                                                : target{"kharid_sanad_view", QStringLiteral("فاكتور خريد")})
                               : (linked_return ? target{"kharid_return_view", QStringLiteral("مرجوعي خريد")}
                                                : target{"sale_sanad_view", QStringLiteral("فاكتور فروش")});
    // The review opens on the linked document itself.
    open_named_screen_on(this, QString::fromLatin1(t.screen), t.caption, n);
}

// Finalises the document shown (after a confirmation) and shows it again; a click never changes
// the mark by itself, which follows the stored document.
void warehouse_document_view::finalise() {
    // The click has already flipped the button, so the mark is set back to the stored state before
    // any of the early returns below can leave it wrong.
    final_->setChecked(shown_final_);
    if (shown_ == 0 || !session_.conn) return;
    if (shown_final_) {
        active_prompts().message(this, QStringLiteral(" سند قطعي شده ميباشد "));
        return;
    }
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    // Set only when the call has returned normally. After a failure it stays false, and neither
    // the reload nor the success notice follows.
    bool done = false;
    guarded(this, QStringLiteral("final"), [&] {
        finalise_warehouse_document(warehouse_final_context::from(session_), kind_, shown_);
        done = true;
    });
    if (!done) return;
    // Loads the document again instead of just setting the mark, so the button, the history and
    // the lines show what is now stored.
    swap(shown_);
    active_prompts().notice(this, QStringLiteral(" قطعي نمودن انجام گرديد "));
}

namespace {

// The screen of `kind`: opened from the personal cartable it shows the document its item is about
// and may answer it; otherwise the document the opener named.
QWidget* open_warehouse_document(documents::slip_kind kind, qint64 named, QWidget* parent) {
    // The item is looked up under the automation's kind code, 18 or 19, not under the document's
    // own.
    const std::optional<cartable_link::item> item = cartable_link::take(automation_kind(kind));
    if (item) {
        // A row of the answered or sent list brings the answer already given.
        const QString given = item->answerable ? QString() : item->answer;
        // Tells the constructor which case it has: 0 for an item still to be answered, 1 for one
        // whose earlier answer is to be shown.
        const int tab = item->answerable ? 0 : 1;
        // Has to be filled before the widget is made, because the constructor reads it to record
        // the viewing and set up the reply panel.
        open_cartable_context() =
            cartable_context{item->document, item->inbox, item->subject, item->sender, item->kind_text, given, tab};
    } else {
        // Opened in any other way, the screen must not find an item left by an earlier one, or it
        // could take it as its own and offer a reply.
        open_cartable_context().reset();
    }
    // The item's document takes precedence over the serial named by the opener.
    return new warehouse_document_view(current_session(), kind, item ? item->document : named, parent);
}

}  // namespace

bool warehouse_document_view::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mattach_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true swallows the key, so Enter adds no line to the remark; both the main
            // and the keypad key are covered.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        // When the text does not pass the check, the focus returns to the box, so the user stays
        // there until it is changed. The event itself is still passed on below.
        if (event->type() == QEvent::FocusOut && !is_safe_text(mattach_->toPlainText())) mattach_->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void warehouse_document_view::changeEvent(QEvent* e) {
    // The two grids are given by the object names set in `build`. The lines grid is not among
    // them.
    if (screen_activated(this, e))
        set_activation_row_heights(this, session_.zoom, {QStringLiteral("history"), QStringLiteral("SSDBGrid_auto")});
    QWidget::changeEvent(e);
}

void register_stock_screens() {
    // The key must match what `screen_name` returns, since `open_reference` opens the other kind
    // through it. A value that is no number becomes serial 0, which is then looked up like any
    // other serial.
    screen_registry::add_keyed(QStringLiteral("stock_resid_view"), [](QWidget* p, const QVariant& serial) {
        return open_warehouse_document(documents::slip_kind::receipt, serial.toLongLong(), p);
    });
    screen_registry::add_keyed(QStringLiteral("stock_haval_view"), [](QWidget* p, const QVariant& serial) {
        return open_warehouse_document(documents::slip_kind::issue, serial.toLongLong(), p);
    });
    // The remaining stock screens register through functions of their own; calling them here lets
    // one call cover them together with the two above.
    register_barcode_screens();
    register_unit_collectors();
    register_production_card_screen();
    register_goods_request_screens();
}

}  // namespace stock
