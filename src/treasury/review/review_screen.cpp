#include "treasury/review/review_screen.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/cartable_link.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_screen.h"
#include "treasury/cheque_states.h"
#include "treasury/review/review_reply_panel.h"

namespace treasury {

namespace {

qint64& open_serial(int kind) {
    static qint64 serials[5] = {0, 0, 0, 0, 0};
    return serials[std::clamp(kind, 1, 4)];
}

widgets::grid_column column(const char* name, const char* caption, int width, const QString& format = {}) {
    widgets::grid_column c;
    c.name = QString::fromLatin1(name);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.format = format;
    return c;
}

widgets::data_grid* list_grid(QWidget* parent, const char* name, std::vector<widgets::grid_column> columns) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->set_columns(std::move(columns));
    g->set_read_only(true);
    return g;
}

QString rials(core::money m) {
    return m.format(true);
}

}  // namespace

void register_review_screens() {
    for (int kind = 1; kind <= 4; ++kind) {
        screen_registry::add(review_kind_of(kind).screen, [kind](QWidget* p) {
            // The cartable hands its row over; a screen opened otherwise gets none.
            review_context context = pending_review_context();
            pending_review_context() = {};
            // The personal cartable hands its row over through the shared link; an item from an
            // archive list only shows the document.
            if (context.empty()) {
                if (const auto item = cartable_link::take(review_kind_of(kind).referral)) {
                    if (!item->answerable) {
                        open_serial(kind) = item->document;
                    } else {
                        context.inbox = item->inbox;
                        context.document = item->document;
                        context.subject = item->subject;
                        context.sender = item->sender;
                        context.kind_text = item->kind_text;
                    }
                }
            }
            const qint64 serial = context.empty() ? open_serial(kind) : context.document;
            return make_review_screen(current_session(), kind, serial, context, p);
        });
    }
}

QWidget* make_review_screen(session_state& session, int kind, qint64 serial, const review_context& context,
                            QWidget* parent) {
    // A cheque document is reviewed on its entry screen, read-only.
    if (kind == cheque_receipt_kind || kind == cheque_payment_kind)
        return new cheque_screen(session, kind, serial, context, parent);
    return new review_screen(session, kind, serial, context, parent);
}

void open_review(int kind, qint64 serial) {
    const QString name = review_kind_of(kind).screen;
    open_serial(kind) = serial;
    // A review screen already open is closed, so that it shows the document asked for.
    if (QWidget* open = find_open_screen(name)) open->window()->close();
    open_screen(name, [name] { return screen_registry::create(name); });
}

review_screen::review_screen(session_state& s, int kind, qint64 serial, review_context context, QWidget* parent)
    : QWidget(parent), session_(s), kind_(kind), serial_(serial), context_(std::move(context)) {
    const review_kind& k = review_kind_of(kind);
    setObjectName(k.screen);
    setWindowTitle(QStringLiteral("بررسي ") + k.words.trimmed().section(QLatin1Char(' '), 0, 2) +
                   QStringLiteral(" & نقدينگي "));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool cash = kind == cash_receipt_kind || kind == cash_payment_kind;
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    serial_box_ = new QLineEdit(this);
    serial_box_->setObjectName(QStringLiteral("mserial"));
    serial_box_->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("شماره"), this));
    top->addWidget(serial_box_);
    control_red_ = new QCheckBox(this);
    control_red_->setObjectName(QStringLiteral("mcontrol_red"));
    control_green_ = new QCheckBox(this);
    control_green_->setObjectName(QStringLiteral("mcontrol_green"));
    top->addWidget(control_red_);
    top->addWidget(control_green_);
    if (kind == cheque_payment_kind) {
        tahvil_ = new QCheckBox(QStringLiteral("تحويل شده"), this);
        tahvil_->setObjectName(QStringLiteral("mtahvil"));
        top->addWidget(tahvil_);
    }
    top->addStretch(1);
    v->addLayout(top);
    if (cash) {
        v->addWidget(build_cash_fields());
    } else {
        header_ = list_grid(this, "SSDBGrid6", {column("caption", "شرح", 160), column("value", "مقدار", 420)});
        v->addWidget(header_, 2);
    }
    if (kind == cheque_receipt_kind || kind == cheque_payment_kind) {
        rows_ = list_grid(
            this, "SSDBGrid1",
            {column("check_hasab", "شماره چک", 110), column("bank_hasab", "بانک", 100),
             column("resead_date", "سررسيد", 90), column("money", "مبلغ", 120), column("situation", "وضعيت", 140)});
        v->addWidget(rows_, 2);
    }
    if (cash) {
        // The sales invoices and returns, and the purchase invoices, the document settles.
        links_ = list_grid(this, "SSDBGrid4",
                           {column("name", "شماره فاکتور", 110), column("money", "مبلغ", 120),
                            column("year", "سال قبل", 60), column("no_kharid_zavlin", "مرجوعي", 60)});
        purchases_ = list_grid(this, "SSDBGrid5",
                               {column("name", "سريال خريد", 110), column("money", "مبلغ", 120),
                                column("year", "سال قبل", 60), column("no_kharid_zavlin", "مرجوعي", 60)});
        auto* lists = new QHBoxLayout;
        lists->addWidget(links_);
        lists->addWidget(purchases_);
        v->addLayout(lists, 1);
    } else {
        links_ = list_grid(this, "SSDBGrid4",
                           {column("what", "نوع", 110), column("number", "شماره", 110), column("money", "مبلغ", 120),
                            column("year", "سال", 60)});
        v->addWidget(links_, 1);
    }
    referrals_ = list_grid(this, "SSDBGrid_auto",
                           {column("faras", "فرستنده", 110), column("date", "تاريخ ارسال", 110),
                            column("arja", "گيرنده", 110), column("pasokh", "پاسخ گيرنده", 200),
                            column("return_date", "تاريخ پاسخ", 110), column("sound", "نام پاسخ دهنده", 110),
                            column("ok", "تاييد", 50), column("not_ok", "عدم تاييد", 60)});
    v->addWidget(referrals_, 1);

    reply_ = new review_reply_panel(session_, kind, context_, this);
    v->addWidget(reply_);
    tabs->addTab(page, kind == cash_payment_kind ? QStringLiteral(" ورود اطلاعات ") : QStringLiteral(" ورود اطلاعات"));
    auto* picture_page = new QWidget;
    auto* pv = new QVBoxLayout(picture_page);
    picture_ = new widgets::picture_panel(picture_page);
    picture_->setObjectName(QStringLiteral("ImgEdit1"));
    pv->addWidget(picture_);
    tabs->addTab(picture_page, QStringLiteral("تصوير "));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) guarded(this, QStringLiteral("SSTab1"), [this] { show_picture(); });
    });

    // Only a reviewer of a cheque payment sets the marks, each written at once.
    const bool marks = kind == cheque_payment_kind;
    if (marks) {
        connect(control_red_, &QCheckBox::clicked, this, [this] { mark(control_red_, QStringLiteral("control_red")); });
        connect(control_green_, &QCheckBox::clicked, this,
                [this] { mark(control_green_, QStringLiteral("control_green")); });
        connect(tahvil_, &QCheckBox::clicked, this, [this] { mark(tahvil_, QStringLiteral("tahvil")); });
    }
    bool shown = false;
    guarded(this, objectName(), [&] {
        // The marks carry the company's captions.
        const auto titles = cash_store(treasury_context::from(session_)).mark_titles();
        control_red_->setText(titles.first);
        control_green_->setText(titles.second);
        shown = show_document();
        if (shown) show_referrals();
    });
    // Marks are set on a document shown, only on a cheque payment, by a user with the mark's right.
    for (const auto& [box, right] : {std::pair{control_red_, "MENU_NAGAD_CONTROL_RED"},
                                     std::pair{control_green_, "MENU_NAGAD_CONTROL_GREEN"},
                                     std::pair{tahvil_, "MENU_NAGAD_UPDATEABLE"}})
        if (box) box->setEnabled(marks && shown && session_.has_right(QString::fromLatin1(right)));
    reply_->set_shown(serial_);
    resize(820, 620);
}

bool review_screen::show_document() {
    const treasury_context ctx = treasury_context::from(session_);
    serial_box_->setText(QString::number(serial_));
    if (header_) header_->clear_rows();
    links_->clear_rows();
    if (purchases_) purchases_->clear_rows();
    auto field = [&](const char* caption, const QString& value) {
        header_->add_row({QString::fromUtf8(caption), value});
    };
    if (kind_ == cash_receipt_kind || kind_ == cash_payment_kind) {
        const auto loaded = cash_store(ctx).load(kind_, serial_);
        if (!loaded) return false;
        const cash_document& d = loaded->document;
        show_cash_fields(d);
        control_red_->setChecked(d.control_red == 1);
        control_green_->setChecked(d.control_green == 1);
        for (const cash_settlement& l : d.settlements) {
            const QStringList row{l.number, rials(l.amount), QString::number(l.year),
                                  QString::number(l.no_kharid_zavlin)};
            if (l.what == cash_settlement::against::sale) links_->add_row(row);
            if (l.what == cash_settlement::against::purchase) purchases_->add_row(row);
        }
        return true;
    }
    const auto loaded = cheque_store(ctx).load(kind_, serial_);
    if (!loaded) return false;
    const cheque_document& d = loaded->document;
    field("تاريخ", d.date);
    field("شخص", d.person);
    field("بابت", d.babat);
    field("برگه", QString::number(d.barg));
    field("قطعي", d.final == 1 ? QStringLiteral("قطعي شده") : QString());
    control_red_->setChecked(d.control_red == 1);
    control_green_->setChecked(d.control_green == 1);
    if (tahvil_) tahvil_->setChecked(d.tahvil);
    for (const cheque_row& r : d.cheques) {
        QString state;
        if (kind_ == cheque_receipt_kind) {
            const auto st = received_state(r.situation);
            state = st ? st->name : QString();
        } else {
            state = r.situation == 3   ? QStringLiteral("وصول شده")
                    : r.situation == 4 ? QStringLiteral("برگشتي")
                                       : QString();
        }
        rows_->add_row({r.check_hasab, r.bank_hasab, r.resead_date, rials(r.amount), state});
    }
    for (const settlement_link& l : d.links)
        links_->add_row({l.statement_kind ? QStringLiteral("صورت وضعيت") : QStringLiteral("فاکتور"),
                         l.zavlin.isEmpty() ? l.kharid : l.zavlin, rials(l.amount), QString::number(l.year)});
    return true;
}

QWidget* review_screen::build_cash_fields() {
    const bool receipt = kind_ == cash_receipt_kind;
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("SSFrame2"));
    auto* g = new QGridLayout(frame);
    int row = 0, column = 0;
    auto box = [&](const char* name, const QString& caption, int span = 1) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        g->addWidget(new QLabel(caption, frame), row, column);
        g->addWidget(e, row, column + 1, 1, span);
        column += 1 + span;
        if (column >= 8) {
            column = 0;
            ++row;
        }
        boxes_[QString::fromLatin1(name)] = e;
    };
    box("mbarg", QStringLiteral("برگه"));
    box("mdate", QStringLiteral("تاريخ"));
    box(receipt ? "mmoney_res" : "mmoney_pay", QStringLiteral("مبلغ"));
    batel_ = new QCheckBox(QStringLiteral("باطل شده"), frame);
    batel_->setObjectName(QStringLiteral("mbatel"));
    batel_->setEnabled(false);
    g->addWidget(batel_, row, column, 1, 2);
    column += 2;
    box("person_list", QStringLiteral("شخص"), 3);
    box("bank_list", receipt ? QStringLiteral("محل دريافت") : QStringLiteral("محل پرداخت"), 3);
    box("mbabat", QStringLiteral("بابت"), 7);
    box("mdaftar", QStringLiteral("دفتر"));
    box("mfish", QStringLiteral("ش فيش واريز"));
    box("center_list", QStringLiteral("مركز هزينه"));
    box("projeh_list", QStringLiteral("پروژه"));
    box("list_hasab_sanad", QStringLiteral("سند حسابداري"));
    box("moein_list", QStringLiteral("تشخيص حساب"));
    box("sorat_list", QStringLiteral("صورت گردش"));
    box("mgharar", QStringLiteral("شماره قرارداد"));
    box("mNO_DOLLAR", QStringLiteral("نوع ارز"));
    box(receipt ? "mDOLLAR_res" : "mDOLLAR_pay", QStringLiteral("ارز"));
    box("mdollar_change", QStringLiteral("نرخ تبديل"));
    box("final", QStringLiteral("قطعي"));
    box("mattach", QStringLiteral("ملاحظات"), 7);
    return frame;
}

void review_screen::show_cash_fields(const cash_document& d) {
    const bool receipt = kind_ == cash_receipt_kind;
    const treasury_context ctx = treasury_context::from(session_);
    auto set = [&](const char* name, const QString& value) { boxes_.at(QString::fromLatin1(name))->setText(value); };
    QString bank;
    for (const account_choice& a : cheque_store(ctx).accounts())
        if (a.serial == d.bank) bank = a.text;
    set("mbarg", QString::number(d.barg));
    set("mdate", d.date);
    set(receipt ? "mmoney_res" : "mmoney_pay", d.amount.is_zero() ? QString() : rials(d.amount));
    batel_->setChecked(d.batel);
    set("person_list", review_store(ctx).person_name(d.person));
    set("bank_list", bank);
    set("mbabat", d.babat.trimmed());
    set("mdaftar", QString::number(d.daftar));
    set("mfish", d.fish);
    set("center_list", d.center.trimmed());
    set("projeh_list", d.projeh.trimmed());
    set("list_hasab_sanad", d.hasab == 0 ? QString() : QString::number(d.hasab));
    set("moein_list", d.hasab_finding);
    set("sorat_list", d.sorat);
    set("mgharar", d.gharar);
    set("mNO_DOLLAR", d.no_dollar);
    set(receipt ? "mDOLLAR_res" : "mDOLLAR_pay", d.dollar.format(2, true));
    set("mdollar_change", d.dollar_change.is_zero() ? QString() : d.dollar_change.format(0, true));
    set("final", d.final == 1 ? QStringLiteral("قطعي شده") : QString());
    set("mattach", d.attach.trimmed());
}

void review_screen::show_referrals() {
    referrals_->clear_rows();
    const auto tick = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    for (const cash_referral& r : review_store(treasury_context::from(session_)).referrals(kind_, serial_))
        referrals_->add_row(
            {r.faras, r.zaman_arja, r.mahal, r.pasokh, r.zaman_pasokh, r.person_pasokh, tick(r.ok), tick(r.not_ok)});
}

void review_screen::show_picture() {
    if (serial_ == 0 || serial_ == picture_serial_) return;
    const QByteArray bytes = review_store(treasury_context::from(session_)).first_picture(kind_, serial_);
    // A document without a picture is looked up again at the next switch to the tab.
    picture_serial_ = bytes.isEmpty() ? 0 : serial_;
    if (bytes.isEmpty() || !picture_->set_bytes(bytes)) picture_->clear();
}

void review_screen::mark(QCheckBox* box, const QString& column) {
    const bool on = box->isChecked();
    const bool done = guarded(
        this, box->objectName(), [&] { review_store(treasury_context::from(session_)).set_mark(kind_, serial_, column, on); });
    // A refused mark shows the stored value again.
    if (!done) {
        const QSignalBlocker quiet(box);
        box->setChecked(!on);
    }
}

void review_screen::save_reply() {
    reply_->save_reply();
}

}  // namespace treasury
