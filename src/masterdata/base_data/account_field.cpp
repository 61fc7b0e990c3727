#include "masterdata/base_data/account_field.h"

#include <QLabel>
#include <QLineEdit>

#include "library/lookup_binding.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace masterdata::base_data {

namespace {

const char* companion_property = "account_companion";
const char* label_property = "account_name_label";

QLabel* name_label_of(const widgets::lookup_combo* box) {
    return qobject_cast<QLabel*>(box->property(label_property).value<QObject*>());
}

// The name of the listed account of that code; empty when it is not listed.
QString listed_name(widgets::lookup_combo* box, const QString& code) {
    const db::row_set& rows = box->rows();
    const int number = rows.column_index(QStringLiteral("number"));
    const int name = rows.column_index(QStringLiteral("name"));
    if (number < 0 || name < 0 || code.isEmpty()) return {};
    for (int r = 0; r < rows.record_count(); ++r)
        if (rows.value_at(r, number).toString().trimmed() == code) return rows.value_at(r, name).toString().trimmed();
    return {};
}

}  // namespace

widgets::lookup_combo* make_account_field(QWidget* parent, const QString& name, const QString& companion,
                                          account_level level, QLabel* name_label) {
    auto* box = widgets::lookup_box(parent, name);
    auto* hidden = widgets::text_box(parent, companion);
    hidden->hide();
    box->setProperty(companion_property, QVariant::fromValue<QObject*>(hidden));
    if (name_label) box->setProperty(label_property, QVariant::fromValue<QObject*>(name_label));
    const bool ledger = level == account_level::ledger;
    std::vector<widgets::grid_column> cols{
        widgets::make_column(QStringLiteral("number"), ledger ? QStringLiteral("معين") : QStringLiteral("تفصيلي"), 90),
        widgets::make_column(QStringLiteral("name"), QStringLiteral("نام حساب"), 220)};
    if (ledger) cols.push_back(widgets::make_column(QStringLiteral("taf_ok"), QStringLiteral("تفصيلي پذير"), 80));
    box->set_columns(std::move(cols));
    box->set_display_column(QStringLiteral("number"));
    QObject::connect(box, &widgets::lookup_combo::chosen, box, [box, hidden](int) {
        const QString code = box->value(QStringLiteral("number")).toString().trimmed();
        hidden->setText(code);
        if (QLabel* l = name_label_of(box)) l->setText(box->value(QStringLiteral("name")).toString().trimmed());
    });
    // Only the account last chosen (or shown with the record) stands: any other text, a listed
    // code typed over it too, is refused.
    require_last_choice(
        box, parent, [hidden] { return hidden->text(); },
        [box, hidden] {
            hidden->clear();
            if (QLabel* l = name_label_of(box)) l->clear();
        },
        {});
    return box;
}

void set_account_rows(widgets::lookup_combo* box, const db::row_set& rows) {
    const QString shown = account_text(box);
    box->set_rows(rows);
    box->setEditText(shown);
    if (QLabel* l = name_label_of(box)) l->setText(listed_name(box, shown));
}

void show_account(widgets::lookup_combo* box, const QString& code) {
    const QString c = code.trimmed();
    box->setEditText(c);
    if (QLineEdit* hidden = account_companion(box)) hidden->setText(c);
    if (QLabel* l = name_label_of(box)) l->setText(listed_name(box, c));
}

QString account_text(const widgets::lookup_combo* box) {
    return box->currentText().trimmed();
}

QLineEdit* account_companion(const widgets::lookup_combo* box) {
    return qobject_cast<QLineEdit*>(box->property(companion_property).value<QObject*>());
}

}  // namespace masterdata::base_data
