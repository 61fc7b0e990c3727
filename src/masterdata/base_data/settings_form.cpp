#include "masterdata/base_data/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <map>
#include <stdexcept>

#include "library/data_lines.h"
#include "library/error_handler.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/account_field.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "schema/table_declaration.h"

namespace masterdata::base_data {

namespace {

const QString invalid_entry = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// "شماره 3" stands for 3 in the layout drop-downs (the number in its last two characters);
// other items stand for themselves.
QVariant item_value(const QString& item) {
    static const QString prefix = QStringLiteral("شماره ");
    if (item.startsWith(prefix)) return item.right(2).trimmed().toLongLong();
    return item.trimmed();
}

// The hidden companion of an account drop-down, named as the screens name it.
QString companion_name(const QString& control) {
    if (control.startsWith(QLatin1String("moein_list"))) return QStringLiteral("mmoein") + control.mid(10);
    if (control == QLatin1String("TAF_LIST")) return QStringLiteral("mTAF");
    if (control.startsWith(QLatin1String("TAF_LIST"))) return QStringLiteral("mtaf") + control.mid(8);
    return control + QStringLiteral("1");
}

}  // namespace

QString layout_items(const std::vector<int>& numbers) {
    QStringList items;
    for (int n : numbers) items << QStringLiteral("شماره ") + QString::number(n);
    return items.join(QLatin1Char('|'));
}

namespace {

const std::pair<const char*, setup_control::kind_t> control_kinds[] = {
    {"check", setup_control::check},   {"locked", setup_control::locked},
    {"excl", setup_control::excl},     {"text", setup_control::text},
    {"number", setup_control::number}, {"ledger", setup_control::ledger},
    {"detail", setup_control::detail}, {"combo_fixed", setup_control::combo_fixed},
    {"layout", setup_control::layout}, {"choice", setup_control::choice},
    {"shown", setup_control::shown},   {"heading", setup_control::heading},
};

}  // namespace

settings_description read_settings_description(const QString& text, const QString& source) {
    settings_description d;
    for (const data_line& l : data_file_lines(text, source)) {
        const QStringList& w = l.words;
        const QString& key = w[0];
        if (key == u"screen") {
            l.expect_words(2);
            d.name = w[1];
        } else if (key == u"title") {
            l.expect_words(2);
            d.title = w[1];
        } else if (key == u"pages") {
            d.pages = w.mid(1);
        } else if (key == u"right") {
            l.expect_words(2);
            d.right = w[1];
        } else if (key == u"size") {
            l.expect_words(3);
            d.size = QSize(l.whole(1), l.whole(2));
        } else if (key == u"openers") {
            l.expect_words(2);
            d.opener_columns = l.whole(1);
        } else if (key == u"open") {
            if (w.size() == 6 && w[4] == u"page") {
                const int page = l.whole(5);
                if (page < 1 || page > d.pages.size()) l.fail("no such page");
                d.opener_pages.insert(w[1], page);
            } else {
                l.expect_words(4);
            }
            d.openers.emplace_back(w[1], w[2], w[3]);
        } else if (!key.isEmpty() && key[0].isDigit()) {
            if (w.size() < 6) l.fail("wrong number of words");
            setup_control c;
            c.page = l.whole(0);
            if (c.page < 1 || c.page > d.pages.size()) l.fail("no such page");
            const auto kind = std::find_if(std::begin(control_kinds), std::end(control_kinds),
                                           [&](const auto& k) { return w[1] == QLatin1String(k.first); });
            if (kind == std::end(control_kinds)) l.fail("no such kind of control");
            c.kind = kind->second;
            c.control = w[2] == u"-" ? QString() : w[2];
            c.column = w[3] == u"-" ? QString() : w[3];
            c.value = l.whole(4);
            c.caption = w[5];
            for (qsizetype at = 6; at < w.size();) {
                if (w[at] == u"items" && at + 1 < w.size()) {
                    c.items = w[at + 1];
                    at += 2;
                } else if (w[at] == u"none" && at + 1 < w.size()) {
                    c.none = l.whole(at + 1);
                    at += 2;
                } else if (w[at] == u"otherwise" && at + 1 < w.size()) {
                    c.otherwise = l.whole(at + 1);
                    at += 2;
                } else if (w[at] == u"layouts") {
                    std::vector<int> numbers;
                    for (++at; at < w.size() && !w[at].isEmpty() && w[at][0].isDigit(); ++at)
                        numbers.push_back(l.whole(at));
                    c.items = layout_items(numbers);
                } else {
                    l.fail("unknown word");
                }
            }
            d.controls.push_back(c);
        } else {
            l.fail("unknown line");
        }
    }
    return d;
}

const settings_description& settings_file(const QString& name) {
    static std::map<QString, settings_description> read;
    const auto found = read.find(name);
    if (found != read.end()) return found->second;
    const QString path = QStringLiteral(":/settings/") + name + QStringLiteral(".txt");
    return read.emplace(name, read_settings_description(resource_text(path), path)).first->second;
}

settings_form::settings_form(QTabWidget* tabs, const QStringList& page_captions,
                             const std::vector<setup_control>& controls, const QString& table)
    : table_(controls) {
    for (const QString& p : page_captions) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        scroll->setWidget(page);
        forms_.push_back(form);
        tabs->addTab(scroll, p);
    }
    for (const setup_control& c : table_) {
        QWidget* w = nullptr;
        QFormLayout* form = forms_[c.page - 1];
        QWidget* page = form->parentWidget();
        const QString& name = c.control;
        switch (c.kind) {
            case setup_control::check:
            case setup_control::locked:
            case setup_control::excl: {
                auto* box = new QCheckBox(c.caption, page);
                if (c.kind == setup_control::locked) {
                    box->setChecked(true);
                    box->setEnabled(false);
                    box->setFocusPolicy(Qt::NoFocus);
                }
                form->addRow(box);
                w = box;
                break;
            }
            case setup_control::text:
            case setup_control::shown: {
                auto* e = new QLineEdit(page);
                // As long as its column holds (20 where the column is not a sized text).
                const int declared =
                    table.isEmpty() || c.column.isEmpty() ? 0 : schema::declared_text_length(table, c.column);
                e->setMaxLength(declared > 0 ? declared : 20);
                e->setReadOnly(c.kind == setup_control::shown);
                form->addRow(c.caption, e);
                w = e;
                break;
            }
            case setup_control::number: {
                auto* e = new QLineEdit(page);
                e->setMaxLength(12);
                e->setMaximumWidth(160);
                filter_number_keys(e);
                const int empty_value = c.value;
                widgets::on_every_leave(e, [e, empty_value] {
                    if (e->text().trimmed().isEmpty()) e->setText(QString::number(empty_value));
                });
                form->addRow(c.caption, e);
                w = e;
                break;
            }
            case setup_control::ledger:
            case setup_control::detail: {
                auto* box =
                    make_account_field(page, name, companion_name(name),
                                       c.kind == setup_control::ledger ? account_level::ledger : account_level::detail);
                form->addRow(c.caption, box);
                w = box;
                break;
            }
            case setup_control::combo_fixed:
            case setup_control::choice: {
                auto* b = new QComboBox(page);
                if (c.kind == setup_control::combo_fixed) {
                    b->addItems(c.items.split(QLatin1Char('|')));
                    b->setEnabled(b->count() > 1);  // a single fixed item is shown, not chosen
                }
                form->addRow(c.caption, b);
                w = b;
                break;
            }
            case setup_control::heading: {
                auto* l = new QLabel(c.caption, page);
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
                l->setWordWrap(true);
                form->addRow(l);
                w = l;
                break;
            }
            case setup_control::layout: {
                auto* b = new QComboBox(page);
                b->addItems(c.items.split(QLatin1Char('|')));
                auto* n = new QLineEdit(page);
                n->setObjectName(c.column);
                n->setMaximumWidth(60);
                // The number behind the list: digits only, 0 when left empty; the list's choice
                // is what is saved.
                filter_number_keys(n);
                widgets::on_every_leave(n, [n] {
                    if (n->text().trimmed().isEmpty()) n->setText(QStringLiteral("0"));
                });
                controls_.insert(n->objectName(), n);
                QObject::connect(b, &QComboBox::currentTextChanged, n,
                                 [n](const QString& item) { n->setText(item_value(item).toString()); });
                auto* row = new QHBoxLayout;
                row->addWidget(b, 1);
                row->addWidget(n);
                form->addRow(c.caption, row);
                w = b;
                break;
            }
        }
        if (name.isEmpty()) continue;  // a frame caption
        w->setObjectName(name);
        controls_.insert(name, w);
    }
    // Exclusive boxes: ticking one unticks the others of its column.
    QHash<QString, QStringList> groups;
    for (const setup_control& c : table_)
        if (c.kind == setup_control::excl) groups[c.column] << c.control;
    QWidget* screen = tabs->parentWidget() ? tabs->parentWidget() : tabs;
    for (const QStringList& group : std::as_const(groups)) fields::make_exclusive(screen, group);
}

namespace {
const QString ledger_kind = QStringLiteral("list_hasab_moein");
const QString detail_kind = QStringLiteral("list_hasab_taf");

// The rows an account drop-down shows, from the shared list of its kind: the code and name
// trimmed, and for the ledgers whether the account takes detail accounts, as "بله" or "خير".
db::row_set account_field_rows(const db::row_set& shared, bool ledgers) {
    const int number = shared.column_index(QStringLiteral("number"));
    const int name = shared.column_index(QStringLiteral("name"));
    const int taf_ok = shared.column_index(QStringLiteral("taf_ok"));
    const auto text = [&shared](int r, int column) {
        return column < 0 ? QString() : shared.value_at(r, column).toString().trimmed();
    };
    std::vector<QVector<QVariant>> rows;
    for (int r = 0; r < shared.record_count(); ++r) {
        QVector<QVariant> row{text(r, number), text(r, name)};
        if (ledgers)
            row.push_back(taf_ok >= 0 && shared.value_at(r, taf_ok).toLongLong() == 1 ? QStringLiteral("بله")
                                                                                       : QStringLiteral("خير"));
        rows.push_back(std::move(row));
    }
    QStringList columns{QStringLiteral("number"), QStringLiteral("name")};
    if (ledgers) columns << QStringLiteral("taf_ok");
    return db::row_set(columns, std::move(rows));
}
}  // namespace

void settings_form::read_account_lists(session_state& s) {
    const bool first = !session_;
    session_ = &s;
    lists_.forget();
    show_account_rows(true);
    show_account_rows(false);
    if (!first) return;
    for (const setup_control& c : table_) {
        if (c.kind != setup_control::ledger && c.kind != setup_control::detail) continue;
        if (c.value != 1) continue;  // its list is taken as it was read
        auto* box = static_cast<widgets::lookup_combo*>(controls_.value(c.control));
        const bool ledgers = c.kind == setup_control::ledger;
        QObject::connect(box, &widgets::lookup_combo::opened, box, [this, ledgers] {
            run_guarded(QStringLiteral("lookup"), [&] { refresh_accounts(ledgers); });
        });
    }
}

void settings_form::show_account_rows(bool ledgers) {
    db::connection& c = *session_->conn;
    const db::row_set rows =
        account_field_rows(lists_.rows(c, session_->company, ledgers ? ledger_kind : detail_kind), ledgers);
    const setup_control::kind_t kind = ledgers ? setup_control::ledger : setup_control::detail;
    for (const setup_control& k : table_)
        if (k.kind == kind) set_account_rows(static_cast<widgets::lookup_combo*>(controls_.value(k.control)), rows);
}

void settings_form::refresh_accounts(bool ledgers) {
    if (!session_ || !session_->conn) return;
    // Every field of the kind shows the shared list, so all of them take its new reading.
    if (lists_.refresh(*session_->conn, session_->company, ledgers ? ledger_kind : detail_kind))
        show_account_rows(ledgers);
}

void settings_form::show_fixed_choice(const QString& control, const QStringList& names, const QString& fixed) {
    auto* b = qobject_cast<QComboBox*>(controls_.value(control));
    if (!b) return;
    b->clear();
    b->addItems(names);
    if (b->findText(fixed) < 0) b->addItem(fixed);
    b->setCurrentText(fixed);
    b->setEnabled(false);
}

void settings_form::set_choice_rows(const QString& control, const db::row_set& rows, const QString& code,
                                    const QString& name) {
    auto* b = qobject_cast<QComboBox*>(controls_.value(control));
    if (!b) return;
    const QString kept = b->currentData().toString();
    b->clear();
    // The listed rows alone: nothing stands chosen until one is (a row storing none shows none).
    const int ci = rows.column_index(code), ni = rows.column_index(name);
    for (int r = 0; r < rows.record_count(); ++r)
        b->addItem(rows.value_at(r, ni).toString().trimmed(), rows.value_at(r, ci).toString().trimmed());
    b->setCurrentIndex(kept.isEmpty() ? -1 : b->findData(kept));
}

void show_setting(const setup_control& c, QWidget* w, const QVariant& v) {
    switch (c.kind) {
        case setup_control::check:
            static_cast<QCheckBox*>(w)->setChecked(v.toLongLong() == 1);
            break;
        case setup_control::locked:
        case setup_control::shown:
        case setup_control::heading:
            break;
        case setup_control::excl:
            static_cast<QCheckBox*>(w)->setChecked(c.otherwise ? v.toLongLong() != *c.otherwise
                                                               : v.toLongLong() == c.value);
            break;
        case setup_control::text:
            widgets::show_whole(static_cast<QLineEdit*>(w), v.toString().trimmed());
            break;
        case setup_control::number:
            widgets::show_whole(static_cast<QLineEdit*>(w), QString::number(v.toLongLong()));
            break;
        case setup_control::ledger:
        case setup_control::detail:
            show_account(static_cast<widgets::lookup_combo*>(w), v.toString());
            break;
        case setup_control::combo_fixed:
        case setup_control::layout: {
            auto* b = static_cast<QComboBox*>(w);
            const QString stored = v.toString().trimmed();
            int at = -1;
            for (int i = 0; i < b->count(); ++i)
                if (item_value(b->itemText(i)).toString() == stored) at = i;
            // A layout number the list does not offer is shown and kept as stored.
            if (at < 0 && c.kind == setup_control::layout) {
                b->addItem(QStringLiteral("شماره ") + stored);
                at = b->count() - 1;
            }
            if (at < 0 && b->count() == 1) at = 0;  // the one fixed item
            b->setCurrentIndex(at);
            // The number box beside a layout list shows the number also when the list already
            // stood on the item.
            if (c.kind == setup_control::layout)
                if (auto* n = b->parentWidget()->findChild<QLineEdit*>(c.column))
                    n->setText(item_value(b->currentText()).toString());
            break;
        }
        case setup_control::choice: {
            auto* b = static_cast<QComboBox*>(w);
            const QString stored = v.toString().trimmed();
            int at = stored.isEmpty() ? -1 : b->findData(stored);
            if (at < 0 && !stored.isEmpty()) {  // a code no longer listed is shown and kept
                b->addItem(stored, stored);
                at = b->count() - 1;
            }
            b->setCurrentIndex(at);  // none stored: none shown, none saved
            break;
        }
    }
}

std::optional<QVariant> read_setting(const setup_control& c, QWidget* w) {
    switch (c.kind) {
        case setup_control::check:
            return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
        case setup_control::locked:
            return 1;
        case setup_control::shown:
        case setup_control::heading:
        case setup_control::excl:
            return std::nullopt;
        case setup_control::text:
            return static_cast<QLineEdit*>(w)->text().trimmed();
        case setup_control::number: {
            const QString t = static_cast<QLineEdit*>(w)->text().trimmed();
            if (t.isEmpty()) return c.value;
            const auto n = read_whole_number_text(t);
            if (!n || *n < 0) throw refusal(invalid_entry, c.control);
            return *n;
        }
        case setup_control::ledger:
        case setup_control::detail:
            return account_text(static_cast<widgets::lookup_combo*>(w));
        case setup_control::combo_fixed:
        case setup_control::layout:
            return item_value(static_cast<QComboBox*>(w)->currentText());
        case setup_control::choice:
            return static_cast<QComboBox*>(w)->currentData().toString();
    }
    return std::nullopt;
}

void run_price_recalculation(QWidget* owner, const QString& control, const std::function<void()>& work) {
    if (!prompts().yes_no(owner, QStringLiteral("توجه داشته باشيد اين عمل  يك پردازش وقت گير ميباشد..... ادامه ")))
        return;
    begin_busy();
    try {
        work();
    } catch (...) {
        end_busy();
        prompts().error(owner, std::current_exception(), control);
        return;
    }
    end_busy();
    prompts().notice(owner, QStringLiteral(" پردازش پايان گرفت "));
}

}  // namespace masterdata::base_data
