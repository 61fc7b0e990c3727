// The look-up boxes of the cash screens: the person, the cost centre and the project of the
// document (bound as every treasury screen binds them), F9 on their lists, the counter
// account, the cash-flow category and the currencies.

#include <QComboBox>
#include <QLineEdit>

#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/user_prompts.h"
#include "platform/widgets/lookup_combo.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

void cash_screen::bind_lookups() {
    bind_coded_box(*this, session(), lookups_,
                   {person_list_, mperson_, person_, mno_person_, false, cash_person_columns()},
                   QStringLiteral("list_file_person"));
    filter_by_words_on_f9(person_list_, QStringLiteral("name"));
    bind_coded_box(*this, session(), lookups_, {center_list_, mcenter_, center_}, QStringLiteral("list_center"),
                   scope_.center);
    bind_coded_box(*this, session(), lookups_, {projeh_list_, mprojeh_, projeh_}, QStringLiteral("list_projeh"));
    filter_by_text_on_f9(center_list_, QStringLiteral("center_name"));
    filter_by_text_on_f9(projeh_list_, QStringLiteral("projeh_name"));

    guarded(QStringLiteral("moein_list"), [this] {
        cash_store s = store();
        // The accounts the company allows for the kind, else every ledger account.
        const db::row_set accounts = s.counter_accounts(kind_);
        if (accounts.empty()) {
            bind_lookup(moein_list_, lookups_, session(), QStringLiteral("list_hasab_moein"));
        } else {
            moein_list_->set_columns(
                {widgets::make_column(QStringLiteral("number"), QStringLiteral("معين"), 90),
                 widgets::make_column(QStringLiteral("name"), QStringLiteral("نام حساب"), 200),
                 widgets::make_column(QStringLiteral("taf_ok"), QStringLiteral("تفصيلي پذير"), 80)});
            moein_list_->set_display_column(QStringLiteral("number"));
            moein_list_->set_rows(accounts);
        }
        moein_list_->setEditText(QString());
        sorat_list_->set_columns({widgets::make_column(QStringLiteral("name"), QStringLiteral("نام"), 200),
                                  widgets::make_column(QStringLiteral("amal"), QStringLiteral("فعاليت"), 100)});
        sorat_list_->set_display_column(QStringLiteral("name"));
        sorat_list_->set_rows(s.categories(kind_));
        sorat_list_->setEditText(QString());
        for (const QString& currency : s.currencies()) no_dollar_->addItem(currency);
    });
    // The counter account is the box's text; the category is set only by choosing a row.
    connect(moein_list_, &QComboBox::editTextChanged, this, [this](const QString& t) { moein_->setText(t.trimmed()); });
    connect(sorat_list_, &widgets::lookup_combo::chosen, this,
            [this](int) { sorat_->setText(sorat_list_->currentText().trimmed()); });
    sorat_list_->set_leave_check([this] {
        const QString typed = sorat_list_->currentText().trimmed();
        if (typed.isEmpty()) {
            sorat_->clear();
            return true;
        }
        if (typed != sorat_->text().trimmed()) {
            active_prompts().message(this, not_in_list_text());
            return false;
        }
        return true;
    });
}

void cash_screen::show_currency(const QString& stored) {
    // The payment review shows the kind by the figure format, a kind of 0 as nothing.
    const QString currency = reviewing_ && kind_ == cash_payment_kind && stored.trimmed() == QLatin1String("0")
                                 ? QString()
                                 : stored;
    // A stored currency that the list no longer holds is shown all the same.
    int at = no_dollar_->findText(currency);
    if (at < 0 && !currency.trimmed().isEmpty()) {
        no_dollar_->addItem(currency);
        at = no_dollar_->count() - 1;
    }
    if (at < 0) at = no_dollar_->findText(QString(20, QLatin1Char(' ')));
    no_dollar_->setCurrentIndex(at);
}

void cash_screen::show_lookups() {
    show_coded_boxes({{person_list_, mperson_, person_, mno_person_}, {center_list_, mcenter_, center_},
                      {projeh_list_, mprojeh_, projeh_}});
}

}  // namespace treasury
