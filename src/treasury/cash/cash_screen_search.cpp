// The search tab of the cash screens: the filter boxes of the panel `SSPanel5`, the search that
// fills the list `SSDBGrid3` with its total, the exclusive state boxes and the clearing of the
// criteria. The store binds every typed value.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/refusal.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "treasury/cash/cash_screen.h"

namespace treasury {

namespace {

// The numeric value of a typed text: the number it starts with, separators dropped; 0 when none.
qint64 numeric(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    int i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    return t.left(i).toLongLong();
}

}  // namespace

QWidget* cash_screen::build_search_tab() {
    const bool receipt = kind_ == cash_receipt_kind;
    auto* page = new QWidget;
    auto* panel = new QWidget(page);
    search_panel_ = panel;
    panel->setObjectName(QStringLiteral("SSPanel5"));
    auto* g = new QGridLayout(panel);
    int row = 0, column = 0;
    // Each filter takes a label and a box; four pairs to a row.
    auto place = [&](const QString& caption, QWidget* w) {
        if (!caption.isEmpty()) g->addWidget(new QLabel(caption, panel), row, column);
        g->addWidget(w, row, column + 1);
        column += 2;
        if (column >= 8) {
            column = 0;
            ++row;
        }
    };
    auto text = [&](const char* name, const char* caption, int length) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        place(QString::fromUtf8(caption), e);
        return e;
    };
    auto date = [&](const char* name, const char* caption) {
        auto* d = new widgets::jalali_date_edit(panel);
        d->setObjectName(QString::fromLatin1(name));
        connect(d, &QLineEdit::editingFinished, d, [d] {
            if (d->isEnabled() && !validate_jalali_date(d->date_text())) d->setFocus();
        });
        place(QString::fromUtf8(caption), d);
        return d;
    };
    auto tick = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), panel);
        c->setObjectName(QString::fromLatin1(name));
        place(QString(), c);
        return c;
    };
    auto* from = date("mdate1", "از تاريخ");
    auto* to = date("mdate2", "تا");
    auto* copy_date = new QPushButton(QStringLiteral("تا"), panel);
    copy_date->setObjectName(QStringLiteral("SSCommand2"));
    place(QString(), copy_date);
    connect(copy_date, &QPushButton::clicked, this, [from, to] { to->set_date_text(from->date_text()); });
    text("mperson_code1", "شخص", 10);
    auto* money1 = text("mmoney1", "از مبلغ", 19);
    auto* money2 = text("mmoney2", "تا", 19);
    auto* copy_money = new QPushButton(QStringLiteral("تا"), panel);
    copy_money->setObjectName(QStringLiteral("SSCommand7"));
    place(QString(), copy_money);
    connect(copy_money, &QPushButton::clicked, this, [money1, money2] { money2->setText(money1->text()); });
    text("mbabat1", "بابت", 100);
    text("mattach1", "ملاحظات", 100);
    text("mcenter_code1", "مركز هزينه", 5);
    text("mprojeh_code1", "پروژه", 5);
    auto* banks = new QComboBox(panel);
    banks->setObjectName(QStringLiteral("bank_list1"));
    banks->addItem(QString(), 0);
    for (const auto& a : accounts_) banks->addItem(a.text, a.serial);
    place(receipt ? QStringLiteral("محل دريافت") : QStringLiteral("محل پرداخت"), banks);
    text("mhasab1", "حسابداري", 10);
    text("sorat_list1", "صورت گردش", 50);
    text("mgharar1", "قرارداد", 20);
    text("mfish1", "فيش واريز", 10);
    text("mdaftar1", "دفتر", 10);
    text("mkharid", "سريال خريد", 10);
    tick("mkharid_year", "سال قبل");
    tick("mkharid_return", "مرجوعي");
    text("mzavlin", "فاكتور فروش", 10);
    tick("mzavlin_year", "سال قبل");
    tick("mzavlin_return", "مرجوعي");
    tick("mbatel1", "باطل شده");
    // The state boxes of a pair (and the three referral boxes) exclude each other.
    const std::vector<std::vector<std::pair<const char*, const char*>>> groups = {
        {{"only_final", "اسناد قطعي"}, {"only_unfinal", "اسناد غير قطعي"}},
        {{"check_control_red", "كنترل شده"}, {"check_uncontrol_red", "كنترل نشده"}},
        {{"check_control_green", "كنترل شده"}, {"check_uncontrol_green", "كنترل نشده"}},
        {{"ok_auto", "تاييد Auto"}, {"not_ok_auto", "عدم تاييد Auto"}, {"not_pasokh_auto", "عدم پاسخ Auto"}}};
    for (const auto& group : groups) {
        std::vector<QCheckBox*> boxes;
        for (const auto& [name, caption] : group) boxes.push_back(tick(name, caption));
        for (QCheckBox* b : boxes)
            connect(b, &QCheckBox::clicked, this, [b, boxes](bool on) {
                if (!on) return;
                for (QCheckBox* other : boxes)
                    if (other != b) other->setChecked(false);
            });
    }
    auto* users = new QComboBox(panel);
    users->setObjectName(QStringLiteral("list_carbar_auto"));
    users->setEditable(true);
    guarded(QStringLiteral("list_carbar_auto"), [&] {
        for (const QString& u : store().automation_users()) users->addItem(u);
    });
    users->setEditText(QString());
    place(QStringLiteral("کاربر Auto"), users);
    // A typed name must be one of the list's.
    connect(users->lineEdit(), &QLineEdit::editingFinished, this, [this, users] {
        const QString typed = users->currentText().trimmed();
        if (!typed.isEmpty() && users->findText(typed) < 0) {
            active_prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
            users->setFocus();
        }
    });

    auto* calc = new QPushButton(QStringLiteral("محاسبه"), panel);
    calc->setObjectName(QStringLiteral("m_calc"));
    auto* undo = new QPushButton(QStringLiteral("پاك كن"), panel);
    undo->setObjectName(QStringLiteral("m_undo"));
    ++row;
    g->addWidget(calc, row, 0);
    g->addWidget(undo, row, 1);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { run_search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    auto* v = new QVBoxLayout(page);
    v->addWidget(panel);
    v->addStretch(1);
    return page;
}

void cash_screen::run_search() {
    auto box = [&](const char* name) { return search_panel_->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    auto ticked = [&](const char* name) {
        return search_panel_->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    };
    auto* banks = search_panel_->findChild<QComboBox*>(QStringLiteral("bank_list1"));
    // A confined user names his centre (seller control) or else his cash box (cashier control).
    if (scope_.any()) {
        if (!scope_.center.trimmed().isEmpty() && box("mcenter_code1")->text().trimmed().isEmpty()) {
            box("mcenter_code1")->setFocus();
            throw refusal(QStringLiteral(" مرکز مشخص نشده است ..... مرکز بايد مشخص گردد "));
        }
        if (scope_.center.trimmed().isEmpty() && banks->currentData().toLongLong() == 0) {
            banks->setFocus();
            throw refusal(QStringLiteral(" حساب مشخص نشده است ..... حساب بايد مشخص گردد "));
        }
    }
    for (const char* name : {"mmoney1", "mmoney2", "mhasab1"})
        if (box(name)->text().trimmed().isEmpty()) box(name)->setText(QStringLiteral("0"));
    cash_search f;
    f.date_from = search_panel_->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"))->date_text();
    f.date_to = search_panel_->findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate2"))->date_text();
    f.person = box("mperson_code1")->text();
    f.money_from = core::money::from_rials(numeric(box("mmoney1")->text()));
    f.money_to = core::money::from_rials(numeric(box("mmoney2")->text()));
    f.babat = box("mbabat1")->text();
    f.attach = box("mattach1")->text();
    f.center = box("mcenter_code1")->text();
    f.projeh = box("mprojeh_code1")->text();
    f.bank = banks->currentData().toLongLong();
    f.hasab = numeric(box("mhasab1")->text());
    f.sorat = box("sorat_list1")->text();
    f.gharar = box("mgharar1")->text();
    f.fish = box("mfish1")->text();
    f.daftar = numeric(box("mdaftar1")->text());
    f.batel = ticked("mbatel1");
    using state = cash_search::state;
    auto pair = [&](const char* yes, const char* no) {
        return ticked(yes) ? state::yes : ticked(no) ? state::no : state::any;
    };
    f.final = pair("only_final", "only_unfinal");
    f.red = pair("check_control_red", "check_uncontrol_red");
    f.green = pair("check_control_green", "check_uncontrol_green");
    f.kharid = box("mkharid")->text();
    f.zavlin = box("mzavlin")->text();
    f.kharid_year = ticked("mkharid_year");
    f.zavlin_year = ticked("mzavlin_year");
    f.kharid_return = ticked("mkharid_return");
    f.zavlin_return = ticked("mzavlin_return");
    using answer = cash_search::answer;
    f.referral = ticked("ok_auto")           ? answer::approved
                 : ticked("not_ok_auto")     ? answer::refused
                 : ticked("not_pasokh_auto") ? answer::unanswered
                                             : answer::any;
    f.auto_user = search_panel_->findChild<QComboBox*>(QStringLiteral("list_carbar_auto"))->currentText();
    const cash_search_result found = store().search(kind_, f);
    results_->fill(found.rows);
    sum_sum_res_->setText(found.total.format(true));
}

void cash_screen::clear_search() {
    for (QLineEdit* e : search_panel_->findChildren<QLineEdit*>()) {
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(e))
            d->clear_date();
        else
            e->clear();
    }
    for (QCheckBox* c : search_panel_->findChildren<QCheckBox*>()) c->setChecked(false);
    search_panel_->findChild<QComboBox*>(QStringLiteral("bank_list1"))->setCurrentIndex(0);
    search_panel_->findChild<QComboBox*>(QStringLiteral("list_carbar_auto"))->setEditText(QString());
    // With the list emptied the navigation runs over every document of the kind again.
    results_->clear_rows();
    sum_sum_res_->setText(QStringLiteral("0"));
}

}  // namespace treasury
