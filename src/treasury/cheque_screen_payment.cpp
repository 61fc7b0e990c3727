// The issued-cheque screen's own fields: the cheque, its bearer, delivery, collection and return
// marks, and the print of its leaf.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "shell/shell_state.h"
#include "treasury/cheque_leaf.h"
#include "treasury/cheque_screen.h"
#include "treasury/review/review_store.h"

namespace treasury {

namespace {

// The currency's frame `SSFrame1` on the basic page: its kind, amount and rate.
QFrame* currency_frame(QWidget* page, QWidget* kind, QWidget* amount, QWidget* rate) {
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* f = new QFormLayout(frame);
    f->addRow(QStringLiteral("نوع ارز"), kind);
    f->addRow(QStringLiteral("مبلغ ارز"), amount);
    f->addRow(QStringLiteral("نرخ تبديل"), rate);
    return frame;
}

}  // namespace

QWidget* cheque_screen::build_payment_fields(QWidget* page) {
    auto* box = new QWidget(page);
    auto* f = new QFormLayout(box);
    money_ = widgets::text_box(box, "mmoney_pay", 19);
    number_ = widgets::text_box(box, "mnumber_check", 20);
    align_left_while_focused(number_);
    due_ = checked_date_box(box, "mresead_date");
    hamel_ = widgets::check_box(box, "mhamel", QStringLiteral("حامل"));
    other_ = widgets::check_box(box, "mother", QStringLiteral("حذف حامل"));
    attach_ = widgets::text_box(box, "mattach", 1000);
    tahvil_ = widgets::check_box(box, "mtahvil", QStringLiteral("تحويل شده"));
    vosol_ = widgets::check_box(box, "mvosol", QStringLiteral("وصول شده"));
    return_ = widgets::check_box(box, "mreturn", QStringLiteral("برگشتي"));
    vosol_date_ = checked_date_box(box, "mvosol_date");
    sorat_bank_ = widgets::text_box(box, "msorat_bank", 10);
    batel_ = widgets::check_box(box, "mbatel", QStringLiteral("باطل"));
    control_red_ = widgets::check_box(box, "mcontrol_red", QStringLiteral("كنترل شد"));
    control_green_ = widgets::check_box(box, "mcontrol_green", QStringLiteral("كنترل شد"));
    f->addRow(QStringLiteral("مبلغ"), money_);
    f->addRow(QStringLiteral("ش چك "), number_);
    f->addRow(QStringLiteral("سررسيد"), due_);
    f->addRow(hamel_);
    f->addRow(other_);
    f->addRow(tahvil_);
    f->addRow(QStringLiteral("توضيحات"), attach_);
    auto* print = new QPushButton(QStringLiteral("چاپ چک"), box);
    print->setObjectName(QStringLiteral("SSCommand15"));
    print->setToolTip(QStringLiteral("چاپ چک"));
    f->addRow(print);
    connect(print, &QPushButton::clicked, this, [this] { print_leaf(); });
    auto* marks = new QHBoxLayout;
    marks->addWidget(vosol_);
    marks->addWidget(return_);
    marks->addWidget(batel_);
    marks->addWidget(control_red_);
    marks->addWidget(control_green_);
    marks->addStretch(1);
    f->addRow(marks);
    f->addRow(QStringLiteral("تاريخ"), vosol_date_);
    f->addRow(QStringLiteral("صورتحساب بانك"), sorat_bank_);
    // The collection's voucher with the button that opens it, and the ledger book number.
    vosol_hasab_ = widgets::text_box(box, "list_hasab_sanad1");
    filter_number_keys(vosol_hasab_, key_filter_kind::digits);
    auto* collection_voucher = new QPushButton(QStringLiteral("..."), box);
    collection_voucher->setObjectName(QStringLiteral("SSCommand8"));
    collection_voucher->setToolTip(QStringLiteral("سند حسابداري"));
    auto* voucher_row = new QHBoxLayout;
    voucher_row->addWidget(vosol_hasab_, 1);
    voucher_row->addWidget(collection_voucher);
    f->addRow(QStringLiteral("سند حسابداري"), voucher_row);
    connect(collection_voucher, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("SSCommand8"), [this] {
            open_voucher_of(*this, session(), vosol_hasab_->text().remove(QLatin1Char(',')).trimmed().toLongLong());
        });
    });
    daftar_ = widgets::text_box(box, "mdaftar", 10);
    filter_number_keys(daftar_);  // digits, comma and point
    f->addRow(QStringLiteral("شماره دفتر"), daftar_);
    watch(vosol_hasab_);
    watch(daftar_);
    for (QWidget* w : std::initializer_list<QWidget*>{money_, number_, due_, hamel_, vosol_, return_, vosol_date_,
                                                      sorat_bank_, attach_, batel_})
        watch(w);
    money_->installEventFilter(this);
    for (QLineEdit* e : {money_, number_})
        filter_number_keys(e);
    // Collection and return exclude each other; unticking one leaves the other.
    connect(vosol_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) return_->setChecked(false);
    });
    connect(return_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) vosol_->setChecked(false);
    });
    // The delivery mark of a stored cheque is written at once.
    // On the review the reviewer's mark (refused on a final document without the right over final
    // documents); a refusal shows the stored mark again.
    connect(tahvil_, &QCheckBox::clicked, this, [this](bool on) {
        if (adding() || mode() != screen_mode::shown) return;
        const bool done = guarded(QStringLiteral("mtahvil"), [this, on] {
            if (read_only_mode())
                review_store(treasury_context::from(session())).set_mark(kind_, identity_, QStringLiteral("tahvil"), on);
            else
                store().set_delivered(identity_, on);
            identity_ = store().identity(kind_, identity_.serial);
        });
        if (!done) quietly([&] { tahvil_->setChecked(!on); });
    });
    return box;
}

void cheque_screen::print_leaf() {
    // A failure of the print is reported and leaves the screen as it was.
    guarded(QStringLiteral("SSCommand15"), [this] {
        leaf_input in;
        in.account = account_list_->currentData().toLongLong();
        in.due_date = due_->date_text();
        in.amount = money_of(money_->text());
        in.amount_text = money_->text().trimmed();
        in.no_payee = other_->isChecked();
        in.bearer = hamel_->isChecked();
        in.person = person_->text().trimmed();
        in.babat = babat_->currentText();
        in.attach = attach_->text();
        auto leaf = print_cheque_leaf(session(), in, shell_session().month_names);
        if (!leaf) return;
        if (!leaf->message.isEmpty()) active_prompts().notice(this, leaf->message);
        auto* preview = new report::report_preview(std::move(leaf->document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void cheque_screen::arrange_payment_review() {
    // The header holds the whole cheque: its amount, number, due date, bearer mark and voucher;
    // beside it the cancelled mark and the clearing. The basic page holds the book number, the
    // account determination, the currency, the marks and the remark.
    QWidget* header = serial_->parentWidget();
    auto* g = qobject_cast<QGridLayout*>(header->layout());
    QWidget* basic = money_->parentWidget();
    auto* f = qobject_cast<QFormLayout*>(basic->layout());
    QWidget* references = findChild<QWidget*>(QStringLiteral("SSFrame1"));
    if (!g || !f || !references) return;
    const auto drop_label = [](QWidget* in, const QString& text) {
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->text() == text) {
                delete l;
                return;
            }
    };
    const auto unlabel = [f](QWidget* w) {
        if (QWidget* l = f->labelForField(w)) delete l;
    };
    const int row = g->rowCount();
    const auto place = [&](QGridLayout* in, int r, int c, const QString& caption, QWidget* w) {
        in->addWidget(new QLabel(caption, in->parentWidget()), r, c);
        in->addWidget(w, r, c + 1);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{money_, number_, due_, vosol_date_, sorat_bank_}) unlabel(w);
    place(g, row, 0, QStringLiteral("مبلغ"), money_);
    place(g, row, 2, QStringLiteral("ش چك "), number_);
    place(g, row, 4, QStringLiteral("سررسيد"), due_);
    g->addWidget(hamel_, row + 1, 0);
    drop_label(references, QStringLiteral("حسابداري"));
    place(g, row + 1, 2, QStringLiteral("حسابداري"), hasab_);
    auto* clearing = new QFrame(header);
    clearing->setObjectName(QStringLiteral("SSFrame6"));
    clearing->setFrameShape(QFrame::StyledPanel);
    auto* c = new QGridLayout(clearing);
    drop_label(basic, QStringLiteral("سند حسابداري"));
    c->addWidget(vosol_, 0, 0);
    c->addWidget(return_, 0, 1);
    place(c, 1, 0, QStringLiteral("تاريخ"), vosol_date_);
    place(c, 2, 0, QStringLiteral("صورتحساب بانك"), sorat_bank_);
    place(c, 3, 0, QStringLiteral("سند حسابداري"), vosol_hasab_);
    g->addWidget(batel_, row + 2, 0);
    g->addWidget(clearing, row + 2, 1, 1, 5);
    drop_label(header, QStringLiteral("تشخيص حساب"));
    for (const char* text : {"نوع ارز", "مبلغ ارز", "نرخ تبديل"}) drop_label(references, QString::fromUtf8(text));
    f->insertRow(0, QStringLiteral("تشخيص حساب"), moein_list_);
    // The currency in a frame of its own on the basic page.
    QFrame* currency = currency_frame(basic, no_dollar_, dollar_, dollar_change_);
    f->insertRow(1, currency);

    // The payment review's second page holds the centre with the statement and the project with
    // the contract, each pair in its frame (the statement and petty-cash lists are the entry
    // screen's); the invoices follow it.
    const auto pair_frame = [](QWidget* in, const char* name, const QString& first_caption, QWidget* first,
                               const QString& second_caption, QWidget* second) {
        auto* frame = new QFrame(in);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* pf = new QFormLayout(frame);
        pf->addRow(first_caption, first);
        pf->addRow(second_caption, second);
        return frame;
    };
    auto* inner = findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    for (int i = 0; inner && i < inner->count(); ++i) {
        if (inner->tabText(i) != QStringLiteral("صورت وضعيت و تنخواه")) continue;
        inner->removeTab(i);
        auto* page = new QWidget;
        auto* pv = new QHBoxLayout(page);
        auto* frames = new QVBoxLayout;
        frames->addWidget(pair_frame(page, "SSFrame2", QStringLiteral("مركز"), center_list_,
                                     QStringLiteral("صورت گردش"), sorat_list_));
        frames->addWidget(pair_frame(page, "SSFrame3", QStringLiteral("پروژه"), projeh_list_,
                                     QStringLiteral("ش قرارداد"), gharar_));
        frames->addStretch(1);
        pv->addLayout(frames);
        pv->addStretch(1);
        // The hidden name and code boxes go with their look-ups; the old frame keeps only the
        // entry screen's voucher button and its labels.
        for (QLineEdit* e : {mcenter_, center_, sorat_, mprojeh_, projeh_}) e->setParent(page);
        delete references;
        inner->insertTab(1, page, QStringLiteral("صورت وضعيت و تنخواه"));
        break;
    }
    // The invoices page holds the two invoice lists themselves, not the entry screen's inner tabs
    // nor its totals.
    if (auto* nested = findChild<QTabWidget*>(QStringLiteral("SSTab3")); nested && nested->parentWidget()) {
        QWidget* lists = nested->widget(0);
        nested->removeTab(0);
        if (QLayout* holder = nested->parentWidget()->layout()) delete holder->replaceWidget(nested, lists);
        delete nested;
        for (const auto& [grid, total] : totals_)
            if (lists->isAncestorOf(total)) total->hide();
        for (QLabel* l : lists->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("جمع")) l->hide();
    }
    // Beside the remark, its two picture buttons, which do nothing on the review.
    if (auto* f = qobject_cast<QFormLayout*>(attach_->parentWidget()->layout())) {
        auto* row = new QWidget(attach_->parentWidget());
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        const struct {
            const char* name;
            const char* caption;
            widgets::picture picture;
        } buttons[] = {{"attach", "ملاحظات", widgets::picture::remark},
                       {"image_nameh", "ذخيره صوت", widgets::picture::record_voice}};
        for (const auto& button : buttons) {
            QPushButton* b = widgets::push_button(row, button.name, QString::fromUtf8(button.caption));
            widgets::show_picture(b, button.picture);
            h->addWidget(b);
        }
        h->addStretch(1);
        f->addRow(row);
    }
}

void cheque_screen::arrange_payment_entry() {
    // The document frame holds the whole cheque: amount, number, due date, voucher and bearer
    // mark; beside it the collection and the cancelled mark. The inner tabs: the basic data (book
    // number, marks, account determination, currency, remark), the statements with the centre,
    // project, contract and category, the invoices, the automation.
    QWidget* header = serial_->parentWidget();
    auto* g = qobject_cast<QGridLayout*>(header->layout());
    auto* entry = qobject_cast<QVBoxLayout*>(header->parentWidget()->layout());
    auto* inner = findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    auto* invoice_tabs = findChild<QTabWidget*>(QStringLiteral("SSTab3"));
    QWidget* references = findChild<QWidget*>(QStringLiteral("SSFrame1"));
    QWidget* basic_fields = money_->parentWidget();
    if (!g || !entry || !inner || !invoice_tabs || !references) return;
    const auto page_titled = [inner](const QString& text) -> QWidget* {
        for (int i = 0; i < inner->count(); ++i)
            if (inner->tabText(i) == text) return inner->widget(i);
        return nullptr;
    };
    QWidget* statements = page_titled(QStringLiteral("صورت وضعيت و تنخواه"));
    QWidget* automation = page_titled(QStringLiteral("اتوماسيون و اطلاعات ثبت"));
    QWidget* invoices = invoice_tabs->widget(0);
    if (!statements || !automation || !invoices) return;
    // What the pieces were built in is kept out of sight (their labels stay with it).
    auto* built_in = new QWidget(this);
    built_in->hide();
    for (QWidget* w : {basic_fields, references->parentWidget()}) w->setParent(built_in);
    references->setObjectName(QString());
    invoice_tabs->setObjectName(QString());
    invoice_tabs->removeTab(0);
    for (QLabel* l : header->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("تشخيص حساب")) delete l;

    header->setObjectName(QStringLiteral("SSFrame5"));
    const auto place = [](QGridLayout* in, int r, int c, const QString& caption, QWidget* w) {
        in->addWidget(new QLabel(caption, in->parentWidget()), r, c);
        in->addWidget(w, r, c + 1);
    };
    const auto with_button = [](QWidget* w, const char* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(w, 1);
        if (QWidget* b = w->window()->findChild<QPushButton*>(QString::fromLatin1(button))) row->addWidget(b);
        return row;
    };
    const int row = g->rowCount();
    place(g, row, 0, QStringLiteral("مبلغ"), money_);
    place(g, row, 2, QStringLiteral("ش چك "), number_);
    place(g, row, 4, QStringLiteral("سررسيد"), due_);
    g->addWidget(new QLabel(QStringLiteral("حسابداري"), header), row + 1, 0);
    g->addLayout(with_button(hasab_, "SSCommand3"), row + 1, 1);
    g->addWidget(hamel_, row + 1, 2);

    auto* collection = new QFrame;
    collection->setObjectName(QStringLiteral("SSFrame6"));
    collection->setFrameShape(QFrame::StyledPanel);
    auto* c = new QGridLayout(collection);
    c->addWidget(vosol_, 0, 0);
    c->addWidget(return_, 0, 1);
    place(c, 1, 0, QStringLiteral("تاريخ"), vosol_date_);
    place(c, 2, 0, QStringLiteral("صورتحساب بانك"), sorat_bank_);
    c->addWidget(new QLabel(QStringLiteral("سند حسابداري"), collection), 3, 0);
    c->addLayout(with_button(vosol_hasab_, "SSCommand8"), 3, 1);
    auto* cancelled = new QFrame;
    cancelled->setObjectName(QStringLiteral("SSFrame4"));
    cancelled->setFrameShape(QFrame::StyledPanel);
    auto* cl = new QVBoxLayout(cancelled);
    batel_->setText(QStringLiteral("باطل شده"));
    cl->addWidget(batel_);
    cl->addStretch(1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(collection, 1);
    frames->addWidget(cancelled);
    if (QWidget* print = findChild<QPushButton*>(QStringLiteral("SSCommand15"))) frames->addWidget(print);
    entry->insertLayout(1, frames);

    auto* basic = new QWidget;
    auto* bv = new QVBoxLayout(basic);
    auto* marks = new QFrame(basic);
    marks->setObjectName(QStringLiteral("SSFrame2"));
    marks->setFrameShape(QFrame::StyledPanel);
    auto* mf = new QFormLayout(marks);
    mf->addRow(other_);
    mf->addRow(QStringLiteral("شماره دفتر"), daftar_);
    mf->addRow(tahvil_);
    mf->addRow(control_red_);
    mf->addRow(control_green_);
    mf->addRow(QStringLiteral("تشخيص حساب"), moein_list_);
    QFrame* currency = currency_frame(basic, no_dollar_, dollar_, dollar_change_);
    // The remark in its raised picture box, with the voice button (which does nothing) and the
    // remark's icon beside it.
    auto* remark = new QFrame(basic);
    remark->setObjectName(QStringLiteral("Picture1"));
    remark->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* rh = new QHBoxLayout(remark);
    rh->addWidget(widgets::picture_label(remark, "attach", widgets::picture::remark, 24));
    rh->addWidget(attach_, 1);
    QPushButton* voice = widgets::push_button(remark, "image_nameh", QStringLiteral("ذخيره صوت"));
    widgets::show_picture(voice, widgets::picture::record_voice);
    rh->addWidget(voice);
    auto* frames_row = new QHBoxLayout;
    frames_row->addWidget(marks, 1);
    frames_row->addWidget(currency, 1);
    bv->addLayout(frames_row);
    bv->addWidget(remark);
    bv->addStretch(1);

    auto* links = new QFrame;
    links->setObjectName(QStringLiteral("SSFrame3"));
    links->setFrameShape(QFrame::StyledPanel);
    auto* lg = new QGridLayout(links);
    place(lg, 0, 0, QStringLiteral("مركز"), center_list_);
    place(lg, 0, 2, QStringLiteral("پروژه"), projeh_list_);
    place(lg, 1, 0, QStringLiteral("ش قرارداد"), gharar_);
    place(lg, 1, 2, QStringLiteral("صورت گردش"), sorat_list_);
    for (QLineEdit* hidden : {mcenter_, center_, mprojeh_, projeh_, sorat_}) {
        lg->addWidget(hidden, 2, 0);
        hidden->hide();
    }
    if (auto* sl = qobject_cast<QVBoxLayout*>(statements->layout())) sl->addWidget(links);

    while (inner->count() > 0) inner->removeTab(0);
    inner->addTab(basic, QStringLiteral("اطلاعات پايه "));
    inner->addTab(statements, QStringLiteral("صورت وضعيت و تنخواه"));
    inner->addTab(invoices, QStringLiteral("فاکتورهاي خريد و فروش"));
    inner->addTab(automation, QStringLiteral("اتوماسيون و اطلاعات ثبت"));
}

}  // namespace treasury
