// The look-up boxes of the cash screens: the person, the cost centre and the project of the
// document, each a drop-down of the shared list beside hidden companion fields (the text chosen
// and the code the save reads). A text typed but not chosen from the list is refused on leaving;
// an emptied box empties the code. F9 narrows the person list to the typed words.

#include <QLineEdit>

#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/user_prompts.h"
#include <QComboBox>
#include "platform/widgets/lookup_combo.h"
#include "treasury/cash/cash_screen.h"

namespace treasury {

void cash_screen::bind_coded_box(widgets::lookup_combo* box, const QString& kind, QLineEdit* chosen, QLineEdit* code,
                                 QLineEdit* person_kind) {
    guarded(box->objectName(), [&] {
        if (box != center_list_ || scope_.center.trimmed().isEmpty()) {
            bind_lookup(box, lookups_, session(), kind);
            return;
        }
        // A user confined to a centre is offered that centre alone: a copy that is not re-read.
        const lookup_kind* k = lookups_.catalogue().find(kind);
        const db::row_set& all = lookups_.rows(*session().conn, session().company, kind);
        const QStringList columns = all.columns();
        std::vector<QVector<QVariant>> rows;
        for (int i = 0; i < all.record_count(); ++i) {
            if (all.value_at(i, QStringLiteral("center_code")).toString().trimmed() != scope_.center.trimmed()) continue;
            QVector<QVariant> r;
            for (int j = 0; j < columns.size(); ++j) r << all.value_at(i, j);
            rows.push_back(r);
        }
        std::vector<widgets::grid_column> shown;
        for (const lookup_column& lc : k->columns)
            shown.push_back(documents::document_column(lc.name, lc.caption, {}, lc.width, lc.visible));
        box->set_columns(shown);
        box->set_display_column(k->display_column);
        box->set_value_column(k->value());
        box->set_rows(db::row_set(columns, rows));
    });
    const QString name_column = box->display_column();
    auto take_row = [box, code, person_kind] {
        code->setText(box->value().toString().trimmed());
        if (person_kind) person_kind->setText(box->value(QStringLiteral("no_person")).toString().trimmed());
    };
    connect(box, &widgets::lookup_combo::chosen, this, [box, chosen, take_row](int) {
        chosen->setText(box->currentText().trimmed());
        take_row();
    });
    box->set_leave_check([this, box, chosen, code, person_kind, name_column, take_row] {
        const QString typed = box->currentText().trimmed();
        if (!typed.isEmpty() && typed != chosen->text().trimmed()) {
            active_prompts().message(this, not_in_list_text());
            return false;
        }
        if (typed.isEmpty()) {
            chosen->clear();
            code->clear();
            if (person_kind) person_kind->setText(QStringLiteral("0"));
            return true;
        }
        if (box->position() >= 0 && box->value(name_column).toString().trimmed() == typed) take_row();
        return true;
    });
}

void cash_screen::bind_lookups() {
    bind_coded_box(person_list_, QStringLiteral("list_file_person"), mperson_, person_, mno_person_);
    filter_by_words_on_f9(person_list_, QStringLiteral("name"));
    bind_coded_box(center_list_, QStringLiteral("list_center"), mcenter_, center_, nullptr);
    bind_coded_box(projeh_list_, QStringLiteral("list_projeh"), mprojeh_, projeh_, nullptr);

    guarded(QStringLiteral("moein_list"), [this] {
        cash_store s = store();
        // The accounts the company allows for the kind, else every ledger account.
        const db::row_set accounts = s.counter_accounts(kind_);
        if (accounts.empty()) {
            bind_lookup(moein_list_, lookups_, session(), QStringLiteral("list_hasab_moein"));
        } else {
            moein_list_->set_columns({documents::document_column(QStringLiteral("number"), QStringLiteral("معين"), {}, 90),
                                      documents::document_column(QStringLiteral("name"), QStringLiteral("نام حساب"), {}, 200),
                                      documents::document_column(QStringLiteral("taf_ok"), QStringLiteral("تفصيلي پذير"), {}, 80)});
            moein_list_->set_display_column(QStringLiteral("number"));
            moein_list_->set_rows(accounts);
        }
        moein_list_->setEditText(QString());
        sorat_list_->set_columns({documents::document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 200),
                                  documents::document_column(QStringLiteral("amal"), QStringLiteral("فعاليت"), {}, 100)});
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

void cash_screen::show_currency(const QString& currency) {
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
    // Each box shows the name of the code's row; a code the list does not hold shows nothing.
    const std::tuple<widgets::lookup_combo*, QLineEdit*, QLineEdit*> boxes[] = {
        {person_list_, mperson_, person_}, {center_list_, mcenter_, center_}, {projeh_list_, mprojeh_, projeh_}};
    for (const auto& [box, chosen, code] : boxes) {
        const QString value = code->text().trimmed();
        if (!value.isEmpty() && box->select_value(value)) {
            chosen->setText(box->currentText().trimmed());
            if (box == person_list_) mno_person_->setText(box->value(QStringLiteral("no_person")).toString().trimmed());
        } else {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            chosen->clear();
        }
    }
}

}  // namespace treasury
