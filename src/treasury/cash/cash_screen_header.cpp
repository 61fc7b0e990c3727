// The cash screens' header: the document's boxes, its person, counter account and currency rows,
// and the buttons beside them.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <map>

#include "library/document_referral.h"
#include "library/lookup_binding.h"
#include "library/input_checks.h"
#include "library/line_description.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/review/review_reply_panel.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury/treasury_screen_parts.h"
#include "treasury/treasury_store_parts.h"

namespace treasury {

QWidget* cash_screen::build_header(QWidget* page) {
    const bool receipt = kind_ == cash_receipt_kind;
    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("SSFrame4"));
    auto* g = new QGridLayout(header);
    serial_ = widgets::read_only_box(header, "mserial");
    barg_ = widgets::text_box(header, "mbarg", 10);
    date_ = checked_date_box(header, "mdate");
    vosol_date_ = checked_date_box(header, "mvosol_date");
    person_ = widgets::text_box(header, "mperson_code", 10);
    mperson_ = widgets::text_box(header, "mperson");
    mno_person_ = widgets::text_box(header, "mno_person");
    mcenter_ = widgets::text_box(header, "mcenter");
    mprojeh_ = widgets::text_box(header, "mprojeh");
    person_list_ = widgets::lookup_box(header, "person_list");
    center_list_ = widgets::lookup_box(header, "center_list");
    projeh_list_ = widgets::lookup_box(header, "projeh_list");
    // The cash boxes and bank accounts offered, each with its serial beside its name.
    bank_list_ = new QComboBox(header);
    bank_list_->setObjectName(QStringLiteral("bank_list"));
    std::vector<std::pair<qint64, QString>> offered;
    for (const auto& a : accounts_) offered.emplace_back(a.serial, a.text);
    set_account_entries(bank_list_, QStringLiteral("بانک و صندوق"), offered);
    // No cash box or account chosen: its code is 0, as for the person, centre and project.
    add_account_companions(bank_list_, "mbank", "mbank_code", QStringLiteral("0"));
    // A cash box is picked or typed; on leaving, a typed name must be the one picked, and an
    // emptied box names none.
    bank_list_->setEditable(true);
    bank_list_->setInsertPolicy(QComboBox::NoInsert);
    check_on_leave(bank_list_, [this] {
        const QString typed = bank_list_->currentText().trimmed();
        auto* chosen = findChild<QLineEdit*>(QStringLiteral("mbank"));
        if (typed.isEmpty()) {
            bank_list_->setCurrentIndex(0);
            return true;
        }
        if (chosen && typed != chosen->text().trimmed()) {
            active_prompts().message(this, not_in_list_text());
            return false;
        }
        return true;
    });
    money_ = widgets::text_box(header, receipt ? "mmoney_res" : "mmoney_pay", 19);
    dollar_ = widgets::text_box(header, receipt ? "mDOLLAR_res" : "mDOLLAR_pay", 19);
    no_dollar_ = new QComboBox(header);
    no_dollar_->setObjectName(QStringLiteral("mNO_DOLLAR"));
    // The currencies are picked, never typed.
    no_dollar_->setEditable(false);
    dollar_change_ = widgets::text_box(header, "mdollar_change", 15);
    QPushButton* babat_list = make_description_box(header);
    attach_ = widgets::text_box(header, "mattach", 1000);
    center_ = widgets::text_box(header, "mcenter_code", 5);
    projeh_ = widgets::text_box(header, "mprojeh_code", 5);
    // The contract: picked from the company's final contracts by number, or typed.
    gharar_ = contract_box(*this, session(), header);
    moein_ = widgets::text_box(header, "mmoein", 20);
    sorat_ = widgets::text_box(header, "msorat", 50);
    moein_list_ = widgets::lookup_box(header, "moein_list");
    sorat_list_ = widgets::lookup_box(header, "sorat_list");
    fish_ = widgets::text_box(header, "mfish", 10);
    daftar_ = widgets::text_box(header, "mdaftar", 10);
    dabir_ = widgets::text_box(header, "MDABIR", 10);
    no_dabir_ = new QComboBox(header);
    no_dabir_->setObjectName(QStringLiteral("MNO_DABIR"));
    no_dabir_->addItems({QStringLiteral("وارده"), QStringLiteral("صادره"), QStringLiteral("داخلي")});
    hasab_ = widgets::text_box(header, "list_hasab_sanad");
    hasab_->setToolTip(QStringLiteral("شماره سند پيگيري"));
    // The leaf, book and follow-up numbers are whole numbers: digits only.
    for (QLineEdit* e : {barg_, daftar_, hasab_}) filter_number_keys(e, key_filter_kind::digits);
    batel_ = widgets::check_box(header, "mbatel", QStringLiteral("باطل"));
    control_red_ = widgets::check_box(header, "mcontrol_red", QString());
    control_green_ = widgets::check_box(header, "mcontrol_green", QString());
    auto* balance = new QPushButton(QStringLiteral("موجودي"), header);
    balance->setObjectName(QStringLiteral("SSCommand6"));
    balance->setToolTip(QStringLiteral("موجودي نهايي حساب"));

    auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), header); };
    pos_label_ = label("كنترل صندوقدار فعال شده است");
    pos_label_->setObjectName(QStringLiteral("mnagad_control_pos"));
    pos_label_->setVisible(scope_.bank != 0);
    center_label_ = label("كنترل فروشنده فعال شده است");
    center_label_->setObjectName(QStringLiteral("mnagad_control_center"));
    center_label_->setVisible(!scope_.center.trimmed().isEmpty());
    g->addWidget(pos_label_, 8, 0, 1, 3);
    g->addWidget(center_label_, 8, 3, 1, 3);
    g->addWidget(label("شماره"), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(label("برگه"), 0, 2);
    g->addWidget(barg_, 0, 3);
    g->addWidget(label("تاريخ"), 0, 4);
    g->addWidget(date_, 0, 5);
    g->addWidget(label("وصول"), 0, 6);
    g->addWidget(vosol_date_, 0, 7);
    // The person's own record, natural or legal by the person's kind.
    g->addWidget(label("شخص"), 1, 0);
    g->addLayout(person_row_with_record(*this, session(), header, person_list_, mno_person_, person_), 1, 1);
    g->addWidget(label(receipt ? "محل دريافت" : "محل پرداخت"), 1, 2);
    g->addWidget(bank_list_, 1, 3, 1, 3);
    g->addWidget(balance, 1, 6);
    g->addWidget(label("مبلغ"), 2, 0);
    g->addWidget(money_, 2, 1);
    g->addWidget(label("ارز"), 2, 2);
    g->addWidget(dollar_, 2, 3);
    g->addWidget(label("نوع ارز"), 2, 4);
    g->addWidget(no_dollar_, 2, 5);
    g->addWidget(label("نرخ تبديل"), 2, 6);
    g->addWidget(dollar_change_, 2, 7);
    g->addWidget(label("بابت"), 3, 0);
    g->addWidget(babat_, 3, 1, 1, 4);
    g->addWidget(babat_list, 3, 5);
    g->addWidget(label("توضيحات"), 4, 0);
    g->addWidget(attach_, 4, 1, 1, 5);
    g->addWidget(label("مركز هزينه"), 5, 0);
    g->addWidget(center_list_, 5, 1);
    g->addWidget(label("پروژه"), 5, 2);
    g->addWidget(projeh_list_, 5, 3);
    g->addWidget(label("شماره قرارداد"), 5, 4);
    g->addWidget(gharar_, 5, 5);
    g->addWidget(label("تشخيص حساب"), 5, 6);
    g->addWidget(moein_list_, 5, 7);
    g->addWidget(label("صورت گردش"), 6, 0);
    g->addWidget(sorat_list_, 6, 1);
    g->addWidget(label("ش فيش واريز"), 6, 2);
    g->addWidget(fish_, 6, 3);
    g->addWidget(label("دفتر"), 6, 4);
    g->addWidget(daftar_, 6, 5);
    g->addWidget(label("سند حسابداري"), 6, 6);
    g->addWidget(hasab_, 6, 7);
    auto* voucher = new QPushButton(QStringLiteral("..."), header);
    voucher->setObjectName(QStringLiteral("SSCommand3"));
    voucher->setToolTip(QStringLiteral("سند حسابداري"));
    g->addWidget(voucher, 6, 8);
    // The find boxes, hidden over the serial, the leaf number and the deposit slip; the deposit-slip
    // box opens while a new document is entered too, and then fills it from the document found.
    auto* finds = new find_boxes(*this);
    g->addWidget(add_serial_find(*finds, header, serial_, QStringLiteral(" اين شماره سند وجود ندارد ")), 0, 1);
    // The leaf numbers of the cash box of the document shown.
    g->addWidget(add_leaf_find(*finds, header, barg_, bank_list_, QStringLiteral(" اين شماره برگه وجود ندارد ")), 0,
                 3);
    g->addWidget(finds->add(
                     header, "mfind_fish", fish_,
                     [this](const QString& t) {
                         // A slip no document holds leaves the screen on no stored document (its
                         // fields stay in sight): a new document cancelled after it clears the screen.
                         const std::optional<qint64> found = store().serial_of_fish(kind_, t);
                         if (!found && !adding()) set_stored_code(QString());
                         return found;
                     },
                     QStringLiteral(" اين شماره فيش وجود ندارد "),
                     [this](qint64 serial) {
                         // The found document's values fill the fields; the screen stays a new document.
                         if (const auto found = cash_store(treasury_context::from(session())).load(kind_, serial))
                             show_document(found->document);
                     }),
                 6, 3);
    connect(voucher, &QPushButton::clicked, this, [this] { open_voucher(); });
    // The letter boxes carry their labels on the receipt only.
    if (receipt) g->addWidget(label("نوع نامه"), 7, 0);
    g->addWidget(no_dabir_, 7, 1);
    if (receipt) g->addWidget(label("رديف انديكاتور"), 7, 2);
    g->addWidget(dabir_, 7, 3);
    g->addWidget(batel_, 7, 4);
    g->addWidget(control_red_, 7, 5);
    g->addWidget(control_green_, 7, 6);

    for (QWidget* w : std::initializer_list<QWidget*>{
             barg_,          date_,   vosol_date_, person_list_,   bank_list_, money_,       dollar_,       no_dollar_,
             dollar_change_, babat_,  attach_,     center_list_,   projeh_list_,    gharar_,      moein_list_,   sorat_list_,
             fish_,          daftar_, dabir_,      no_dabir_, batel_,     control_red_, control_green_})
        watch(w);
    // The codes and chosen texts are the look-up boxes' hidden companions.
    for (QLineEdit* e : {person_, mperson_, mno_person_, center_, mcenter_, projeh_, mprojeh_, moein_, sorat_}) e->hide();
    bind_lookups();
    // The captions of the approval marks are the company's.
    guarded(QStringLiteral("mcontrol_red"), [this] {
        const auto titles = store().mark_titles();
        control_red_->setText(titles.first);
        control_green_->setText(titles.second);
    });
    // Amounts show plain while edited and with separators after; a bad number is said at once.
    // The amounts, the currency amount and the rate show bare while edited and grouped after.
    for (QLineEdit* e : {money_, dollar_, dollar_change_}) {
        e->installEventFilter(this);
        filter_number_keys(e);
    }
    connect(balance, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("SSCommand6"), [this] { open_cash_balance(bank_list_->currentData().toLongLong()); });
    });
    refill_descriptions();
    return header;
}

void cash_screen::arrange_pages() {
    const bool receipt = kind_ == cash_receipt_kind;
    QWidget* header = serial_->parentWidget();
    const auto caption = [header](const char* text) -> QLabel* {
        for (QLabel* l : header->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == QString::fromUtf8(text)) return l;
        return nullptr;
    };
    // A box moves with its caption (when it has one) to its place on a page's grid; the find box
    // laid over it moves with it.
    const auto move = [&](QGridLayout* g, int row, int column, const char* text, QWidget* box,
                          QWidget* over = nullptr) {
        if (text)
            if (QLabel* l = caption(text)) g->addWidget(l, row, column);
        g->addWidget(box, row, column + 1);
        if (over) g->addWidget(over, row, column + 1);
    };
    auto* inner = findChild<QTabWidget*>(QStringLiteral("SSTab2"));

    // The basic page: the remark, the account determination, the book, the deposit slip, the
    // voucher with its button, the centre and the project, the approval marks with the referral
    // button, then the currency frame.
    auto* basic = new QWidget;
    basic_grid_ = new QGridLayout(basic);
    move(basic_grid_, 0, 0, "توضيحات", attach_);
    move(basic_grid_, 1, 0, "تشخيص حساب", moein_list_);
    move(basic_grid_, 1, 2, "دفتر", daftar_);
    move(basic_grid_, 2, 0, "ش فيش واريز", fish_, findChild<QWidget*>(QStringLiteral("mfind_fish")));
    auto* voucher = new QHBoxLayout;
    voucher->addWidget(hasab_, 1);
    if (QWidget* b = findChild<QWidget*>(QStringLiteral("SSCommand3"))) voucher->addWidget(b);
    if (QLabel* l = caption("سند حسابداري")) basic_grid_->addWidget(l, 2, 2);
    basic_grid_->addLayout(voucher, 2, 3);
    move(basic_grid_, 3, 0, "مركز هزينه", center_list_);
    move(basic_grid_, 3, 2, "پروژه", projeh_list_);
    marks_row_ = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{control_red_, control_green_,
                                                      findChild<QWidget*>(QStringLiteral("m_auto"))})
        if (w) marks_row_->addWidget(w);
    marks_row_->addStretch(1);
    basic_grid_->addLayout(marks_row_, 4, 0, 1, 4);
    auto* currency = new QGroupBox(basic);
    currency->setObjectName(QStringLiteral("SSFrame3"));
    auto* cg = new QGridLayout(currency);
    move(cg, 0, 0, "نوع ارز", no_dollar_);
    move(cg, 0, 2, "ارز", dollar_);
    move(cg, 0, 4, "نرخ تبديل", dollar_change_);
    basic_grid_->addWidget(currency, 5, 0, 1, 4);
    basic_grid_->setRowStretch(6, 1);
    inner->insertTab(0, basic, QStringLiteral("اطلاعات پايه "));

    // The invoice page: after the lists, the cash-flow category, the contract and the automation
    // letter (captioned on the receipt).
    QWidget* invoices = sales_->parentWidget();
    auto* iv = static_cast<QVBoxLayout*>(invoices->layout());
    auto* references = new QWidget(invoices);
    auto* rg = new QGridLayout(references);
    move(rg, 0, 0, "صورت گردش", sorat_list_);
    move(rg, 0, 2, "شماره قرارداد", gharar_);
    move(rg, 1, 0, receipt ? "نوع نامه" : nullptr, no_dabir_);
    move(rg, 1, 2, receipt ? "رديف انديكاتور" : nullptr, dabir_);
    iv->addWidget(references);
    inner->setCurrentIndex(0);
}

void cash_screen::arrange_review() {
    // The basic page takes the remark's two picture buttons (which do nothing here) and the
    // finality button beside the marks; the referral button stays in the button row.
    auto* pictures = new QHBoxLayout;
    QWidget* basic = attach_->parentWidget();
    QPushButton* voice = widgets::push_button(basic, "image_nameh", QStringLiteral("ذخيره صوت"));
    widgets::show_picture(voice, widgets::picture::record_voice);
    QPushButton* remark = widgets::push_button(basic, "attach", QString());
    remark->setToolTip(QStringLiteral("ملاحظات"));
    widgets::show_picture(remark, widgets::picture::remark);
    pictures->addWidget(voice);
    pictures->addWidget(remark);
    pictures->addStretch(1);
    basic_grid_->addLayout(pictures, 0, 2, 1, 2);
    if (QWidget* referral = findChild<QWidget*>(QStringLiteral("m_auto"))) record_bar_->insertWidget(1, referral);
    marks_row_->insertWidget(2, final_);
    // The remark has no caption here: its picture box stands beside it. The currency stands in
    // the frame its own design names.
    for (QLabel* l : basic->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("توضيحات")) l->hide();
    if (QWidget* currency = basic->findChild<QWidget*>(QStringLiteral("SSFrame3")))
        currency->setObjectName(QStringLiteral("SSFrame1"));
    // The account, book, slip, voucher, centre, project and the marks with the finality button
    // (the page's rows 1 to 4) stand in the frame `Frame4`.
    auto* frame = new QFrame(basic);
    frame->setObjectName(QStringLiteral("Frame4"));
    auto* fg = new QGridLayout(frame);
    for (int i = basic_grid_->count() - 1; i >= 0; --i) {
        int r = 0, c = 0, rows = 0, columns = 0;
        basic_grid_->getItemPosition(i, &r, &c, &rows, &columns);
        if (r < 1 || r > 4) continue;
        QLayoutItem* item = basic_grid_->takeAt(i);
        if (QWidget* w = item->widget()) {
            fg->addWidget(w, r - 1, c, rows, columns);
            delete item;
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            fg->addLayout(l, r - 1, c, rows, columns);
        } else {
            delete item;
        }
    }
    basic_grid_->addWidget(frame, 1, 0, 4, 4);

    // The totals and the person account buttons are the entry screen's.
    QWidget* invoices = sales_->parentWidget();
    for (QLineEdit* total : {sum_zavlin_, sum_kharid_}) total->hide();
    for (QLabel* l : invoices->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("جمع")) l->hide();
    for (const char* name : {"sale_person", "kharid_person"})
        if (QWidget* w = invoices->findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    // Beside the lists, the frame of the category and contract keeps the automation letter's
    // kind and indicator row hidden, with their captions.
    if (QWidget* references = gharar_->parentWidget()) references->setObjectName(QStringLiteral("Frame3"));
    no_dabir_->hide();
    dabir_->hide();
    for (QLabel* l : invoices->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("نوع نامه") || l->text() == QStringLiteral("رديف انديكاتور")) l->hide();

    // The statement and petty-cash page, the arrival date, the balance, person and voucher
    // buttons, the description list and the cashier's notes are the entry screen's.
    auto* inner = findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    if (QWidget* others = statements_->parentWidget()) {
        inner->removeTab(inner->indexOf(others));
        others->hide();
    }
    QLabel* arrival = nullptr;
    for (QLabel* l : serial_->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("وصول")) arrival = l;
    for (QWidget* w : std::initializer_list<QWidget*>{vosol_date_, arrival, pos_label_, center_label_})
        if (w) w->hide();
    for (const char* name : {"SSCommand6", "SSCommand1", "SSCommand3", "SSCommand_babat", "history"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    inner->setCurrentIndex(0);

    // Every value shows in a plain text box: each pick box gives its place and its name to a
    // read-only box that shows its text (only the hidden letter kind stays a pick box).
    for (QComboBox* box : std::initializer_list<QComboBox*>{person_list_, bank_list_, center_list_, projeh_list_,
                                                            moein_list_, sorat_list_, no_dollar_, babat_, gharar_}) {
        QWidget* holder = box->parentWidget();
        if (!holder || !holder->layout()) continue;
        auto* shown = new QLineEdit(holder);
        shown->setReadOnly(true);
        shown->setFocusPolicy(box->focusPolicy());
        shown->setText(box->currentText());
        connect(box, &QComboBox::currentTextChanged, shown, &QLineEdit::setText);
        delete holder->layout()->replaceWidget(box, shown);
        shown->setObjectName(box->objectName());
        box->setObjectName(QString());
        box->hide();
    }
}

}  // namespace treasury
