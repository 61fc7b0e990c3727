// The cheque screens' header: the document's boxes and look-ups, and the page below it with the
// centre, project, contract, voucher, cash-flow category and currency, over the settlement lists.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cash/cash_balance_screen.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_screen.h"
#include "treasury/cheque_states.h"
#include "treasury/review/review_reply_panel.h"
#include "treasury/treasury_screen_parts.h"
#include "treasury/treasury_search_panel.h"
#include "treasury/treasury_store_parts.h"

namespace treasury {

QWidget* cheque_screen::build_header(QWidget* page) {
    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("SSFrame4"));
    auto* g = new QGridLayout(header);
    serial_ = widgets::read_only_box(header, "mserial");
    barg_ = widgets::text_box(header, "mbarg", 10);
    filter_number_keys(barg_, key_filter_kind::digits);  // a leaf number typed is kept as typed
    date_ = checked_date_box(header, "mdate");
    person_list_ = widgets::lookup_box(header, "person_list");
    mperson_ = widgets::text_box(header, receipt() ? "mperson" : "MPERSON");
    person_ = widgets::text_box(header, "mperson_code", 10);
    mno_person_ = widgets::text_box(header, "mno_person");
    QPushButton* babat_list = make_description_box(header);
    account_list_ = new QComboBox(header);
    account_list_->setObjectName(receipt() ? QStringLiteral("pos_list") : QStringLiteral("bank_list"));
    std::vector<std::pair<qint64, QString>> offered;
    for (const auto& a : accounts_)
        // Received cheques go to a cash box, issued ones are drawn on a bank account; a confined
        // user is offered his own account alone.
        if (scope_.bank != 0 ? a.serial == scope_.bank : a.nature == (receipt() ? 2 : 1))
            // The receiving place reads bank, branch and number; the paying account as its cheques
            // name it.
            offered.emplace_back(a.serial,
                                 receipt() ? QStringList{a.name, a.branch, a.number}.join(QLatin1Char(',')) : a.text);
    set_account_entries(account_list_, receipt() ? QStringLiteral("محل تحويل") : QStringLiteral("نام بانک"), offered);
    if (receipt())
        add_account_companions(account_list_, "mpos", "mpos_code");
    else
        add_account_companions(account_list_, "MBANK", "mbank_code");
    moein_list_ = widgets::lookup_box(header, "moein_list");
    auto label = [&](const QString& text) { return new QLabel(text, header); };
    g->addWidget(label(QStringLiteral("شماره")), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(label(QStringLiteral("برگه")), 0, 2);
    g->addWidget(barg_, 0, 3);
    g->addWidget(label(QStringLiteral("تاريخ")), 0, 4);
    g->addWidget(date_, 0, 5);
    g->addWidget(label(QStringLiteral("شخص")), 1, 0);
    g->addLayout(person_row_with_record(*this, session(), header, person_list_, mno_person_, person_), 1, 1);
    g->addWidget(label(QStringLiteral("بابت")), 1, 2);
    auto* babat_row = new QHBoxLayout;
    babat_row->addWidget(babat_, 1);
    babat_row->addWidget(babat_list);
    g->addLayout(babat_row, 1, 3, 1, 3);
    g->addWidget(label(receipt() ? QStringLiteral("محل تحويل") : QStringLiteral("محل پرداخت")), 2, 0);
    auto* account_row = new QHBoxLayout;
    account_row->addWidget(account_list_, 1);
    g->addLayout(account_row, 2, 1);
    if (!receipt()) {
        // The quick balance of the paying account.
        auto* balance = new QPushButton(QStringLiteral("موجودي"), header);
        balance->setObjectName(QStringLiteral("SSCommand7"));
        balance->setToolTip(QStringLiteral("موجودي نهايي حساب"));
        account_row->addWidget(balance);
        connect(balance, &QPushButton::clicked, this, [this] {
            guarded(QStringLiteral("SSCommand7"),
                    [this] { open_cash_balance(account_list_->currentData().toLongLong()); });
        });
    }
    g->addWidget(label(QStringLiteral("تشخيص حساب")), 2, 2);
    g->addWidget(moein_list_, 2, 3);
    if (receipt()) {
        // The default account of the cheques passed on.
        moein_vaghozar_ = widgets::lookup_box(header, "moein_list_vaghozar");
        g->addWidget(label(QStringLiteral("تشخيص حساب واگذاري ")), 2, 4);
        g->addWidget(moein_vaghozar_, 2, 5);
        watch(moein_vaghozar_);
    }
    // The labels that say the user's cashier and seller controls are in force.
    auto* pos_label = label(receipt() ? QStringLiteral("كنترل صندوقدار فعال شده ") : QStringLiteral("كنترل صندوقدار فعال شده"));
    pos_label->setObjectName(QStringLiteral("mnagad_control_pos"));
    pos_label->setVisible(scope_.bank != 0);
    auto* center_label = label(QStringLiteral("كنترل فروشنده فعال شده است"));
    center_label->setObjectName(QStringLiteral("mnagad_control_center"));
    center_label->setVisible(!scope_.center.trimmed().isEmpty());
    g->addWidget(pos_label, 3, 0, 1, 2);
    g->addWidget(center_label, 3, 2, 1, 2);
    // The find boxes over the serial and the leaf number (leaf numbers count per account).
    auto* finds = new find_boxes(*this);
    g->addWidget(add_serial_find(*finds, header, serial_, QStringLiteral("اين شماره سند وجود ندارد")), 0, 1);
    g->addWidget(add_leaf_find(*finds, header, barg_, account_list_, QStringLiteral("اين شماره برگه وجود ندارد")), 0,
                 3);
    for (QLineEdit* e : {mperson_, person_, mno_person_}) e->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{date_, person_list_, babat_, account_list_, moein_list_})
        watch(w);
    refill_descriptions();
    return header;
}

QWidget* cheque_screen::build_references(QWidget* page) {
    auto* box = new QWidget(page);
    auto* v = new QVBoxLayout(box);
    auto* frame = new QWidget(box);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* g = new QGridLayout(frame);
    center_list_ = widgets::lookup_box(frame, "center_list");
    projeh_list_ = widgets::lookup_box(frame, "projeh_list");
    sorat_list_ = widgets::lookup_box(frame, "sorat_list");
    mcenter_ = widgets::text_box(frame, receipt() ? "mcenter" : "MCENTER");
    center_ = widgets::text_box(frame, "mcenter_code", 5);
    mprojeh_ = widgets::text_box(frame, receipt() ? "mprojeh" : "MPROJEH");
    projeh_ = widgets::text_box(frame, "mprojeh_code", 5);
    sorat_ = widgets::text_box(frame, "msorat", 50);
    // The contract: picked from the company's final contracts by number, or typed; the text is kept
    // as it stands (the save checks that such a contract exists).
    gharar_ = contract_box(*this, session(), frame);
    hasab_ = widgets::read_only_box(frame, "list_hasab_sanad");
    filter_number_keys(hasab_, key_filter_kind::digits);  // a voucher number: digits only
    watch(hasab_);
    no_dollar_ = new QComboBox(frame);
    no_dollar_->setObjectName(QStringLiteral("mno_dollar"));
    no_dollar_->setEditable(false);  // a currency is picked, never typed
    dollar_ = widgets::text_box(frame, receipt() ? "mdollar_res" : "mdollar_pay", 15);
    dollar_change_ = widgets::text_box(frame, "mdollar_change", 11);
    // The issued cheque's voucher button opens the voucher the box names.
    QPushButton* voucher = nullptr;
    if (!receipt()) {
        voucher = new QPushButton(QStringLiteral("..."), frame);
        voucher->setObjectName(QStringLiteral("SSCommand3"));
        voucher->setToolTip(QStringLiteral("سند حسابداري"));
    }
    auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), frame); };
    g->addWidget(label("مركز"), 0, 0);
    g->addWidget(center_list_, 0, 1);
    g->addWidget(label("پروژه"), 0, 2);
    g->addWidget(projeh_list_, 0, 3);
    g->addWidget(label("ش قرارداد"), 0, 4);
    g->addWidget(gharar_, 0, 5);
    g->addWidget(label("سند مالي"), 0, 6);
    g->addWidget(hasab_, 0, 7);
    if (voucher) g->addWidget(voucher, 0, 8);
    g->addWidget(label("صورت گردش"), 1, 0);
    g->addWidget(sorat_list_, 1, 1);
    g->addWidget(label("نوع ارز"), 1, 2);
    g->addWidget(no_dollar_, 1, 3);
    g->addWidget(label("ارز"), 1, 4);
    g->addWidget(dollar_, 1, 5);
    g->addWidget(label("نرخ تبديل"), 1, 6);
    g->addWidget(dollar_change_, 1, 7);
    for (QLineEdit* e : {mcenter_, center_, mprojeh_, projeh_, sorat_}) e->hide();
    v->addWidget(frame);
    v->addWidget(build_settlements(box, false), 1);
    for (QWidget* w : std::initializer_list<QWidget*>{center_list_, projeh_list_, sorat_list_, gharar_, no_dollar_,
                                                      dollar_, dollar_change_})
        watch(w);
    for (QLineEdit* e : {dollar_, dollar_change_}) {
        e->installEventFilter(this);
        filter_number_keys(e);
    }
    if (voucher)
        connect(voucher, &QPushButton::clicked, this, [this] {
            guarded(QStringLiteral("SSCommand3"), [this] {
                open_voucher_of(*this, session(), hasab_->text().remove(QLatin1Char(',')).trimmed().toLongLong());
            });
        });
    return box;
}

}  // namespace treasury
