/*
 * Adds the purchase screen's own controls and click rules to the shared settings frame and carries
 * values between the controls and the company's row. Loading reads the row into loaded_ and shows
 * it through the field binding. Saving lays the controls over a copy of loaded_, checks the
 * result, stores it and reads the row back. The click rules act only on user clicks, so the check
 * before the save still has to catch a bad combination that came from the stored row.
 */
#include "masterdata/base_data/kharid_setup_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/kharid_setup_tools.h"
#include "masterdata/lists/list_queries.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/master_refusal.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/input_rules.h"

namespace masterdata::base_data {

namespace {

// One binding serves all screens of this type, so it holds no screen's state; the screen is passed
// in at each load and read.
const field_binding<kharid_settings>& kharid_fields() {
    static const auto b = settings_binding<kharid_settings>(settings_file(QStringLiteral("kharid_setup")).controls,
                                                            kharid_setting, set_kharid_setting);
    return b;
}

}  // namespace

kharid_setup_screen::kharid_setup_screen(session_state& s, QWidget* parent)
    : settings_screen(s, settings_file(QStringLiteral("kharid_setup")), parent) {
    // The casts here and below are unchecked: each name must be a control of that type in the
    // `kharid_setup` settings file.
    for (const char* n : {"auto_final", "auto_rasead", "auto_hasab"}) {
        auto* box = static_cast<QCheckBox*>(form_->control(QString::fromLatin1(n)));
        connect(box, &QCheckBox::clicked, this, [this, box] { apply_option_rules(box); });
    }
    // The return and request layouts are only picked from their lists.
    for (const char* name : {"mform_factor_return", "mform_factor_request"})
        widgets::pick_only(static_cast<QComboBox*>(form_->control(QString::fromLatin1(name))));
    // Pairs of which exactly one is ticked after any click.
    for (auto [a, b] : {std::pair{"date_report1", "date_report2"}, std::pair{"add_new_date1", "add_new_date2"}}) {
        auto* first = static_cast<QCheckBox*>(form_->control(QString::fromLatin1(a)));
        auto* second = static_cast<QCheckBox*>(form_->control(QString::fromLatin1(b)));
        // clicked comes from the user and not from setChecked, so the two handlers cannot set each
        // other off. Clicking a ticked date_report1 passes false, which ticks date_report2.
        connect(first, &QCheckBox::clicked, this, [second](bool on) { second->setChecked(!on); });
        connect(second, &QCheckBox::clicked, this, [first](bool on) { first->setChecked(!on); });
    }
    auto* pish_def = new QPushButton(QStringLiteral("مقادير پيش فرض"), this);
    pish_def->setObjectName(QStringLiteral("pish_def"));
    auto* update_part = new QPushButton(QStringLiteral("محاسبه مجدد آخرين و  بالاترين قيمت خريد كالاها"), this);
    update_part->setObjectName(QStringLiteral("update_part"));
    auto* purge = new QPushButton(QStringLiteral("حذف اطلاعات ثبت"), this);
    purge->setObjectName(QStringLiteral("SSCommand7"));
    connect(pish_def, &QPushButton::clicked, this, [this] { default_captions(); });
    connect(update_part, &QPushButton::clicked, this, [this] { recalculate(); });
    connect(purge, &QPushButton::clicked, this, [this] { purge_log(); });
    // The default captions stand under the caption boxes, the recalculation on the first page and
    // the purge on the second.
    int row = 0;
    // getWidgetPosition fills row: with the last caption box in row 7, the button goes into row 8.
    QFormLayout::ItemRole role;
    QFormLayout* second = form_->page(2);
    second->getWidgetPosition(form_->control(QStringLiteral("mtakmil6")), &row, &role);
    second->insertRow(row + 1, pish_def);
    form_->page(1)->addRow(update_part);
    second->addRow(purge);
    load(objectName(), [this, &s] {
        form_->read_account_lists(s);
        loaded_ = kharid_settings_store::load(*s.conn, s.company);
        kharid_fields().load(this, loaded_);
        // The receipt natures are listed; the automatic receipt always takes this one.
        form_->show_fixed_choice(QStringLiteral("auto_in_out"), lists::stock_list_in_out(*s.conn, 1, s.company),
                                 QStringLiteral("خريدهاي داخلي"));
    });
}

kharid_setup_screen::~kharid_setup_screen() = default;

// Runs after the click, so isChecked already gives the new state. While auto_final is ticked, both
// steps can be set freely.
void kharid_setup_screen::apply_option_rules(QWidget* clicked) {
    auto box = [this](const char* n) { return static_cast<QCheckBox*>(form_->control(QString::fromLatin1(n))); };
    if (!box("auto_final")->isChecked()) {
        // Clearing the automatic finalising clears its two steps; a step ticked without it is cleared at once.
        if (clicked == box("auto_final")) {
            box("auto_rasead")->setChecked(false);
            box("auto_hasab")->setChecked(false);
        } else if (auto* b = qobject_cast<QCheckBox*>(clicked)) {
            // Ticking auto_rasead without auto_final ends here and is undone; unticking it also
            // ends here and changes nothing.
            b->setChecked(false);
        }
    }
}

kharid_settings kharid_setup_screen::settings_from_controls() {
    // Starting from the loaded row keeps the values of settings that have no control on the
    // screen.
    kharid_settings st = loaded_;
    kharid_fields().read(this, st);
    // Set after the read, so it replaces whatever the binding took for this column.
    st.auto_in_out = QStringLiteral("خريدهاي داخلي");
    return st;
}

void kharid_setup_screen::write_settings() {
    const kharid_settings st = settings_from_controls();
    // Thrown before anything is written, so a refusal leaves both the row and loaded_ as they
    // were.
    if (const auto r = check_kharid_settings(*s_.conn, s_.company, st)) throw *r;
    kharid_settings_store::save(master_context::from(s_), st);
    // Read back because the save leaves some columns alone; loaded_ then holds what the row really
    // contains, as the base for the next save.
    loaded_ = kharid_settings_store::load(*s_.conn, s_.company);
}

void kharid_setup_screen::default_captions() {
    const QStringList captions{QStringLiteral("شماره بارنامه"), QStringLiteral("شماره پخش"),
                               QStringLiteral("نام راننده"),    QStringLiteral("شماره گمرکي"),
                               QStringLiteral("تاريخ پخش"),     QStringLiteral("شماره خودرو")};
    // The boxes count from 1 and the list from 0: i = 0 fills mtakmil1 and i = 5 fills mtakmil6.
    // Only the controls change; the row keeps its captions until a save.
    for (int i = 0; i < captions.size(); ++i)
        static_cast<QLineEdit*>(form_->control(QStringLiteral("mtakmil%1").arg(i + 1)))->setText(captions[i]);
}

void kharid_setup_screen::recalculate() {
    run_price_recalculation(this, QStringLiteral("update_part"),
                            [this] { recalculate_purchase_prices(master_context::from(s_)); });
}

void kharid_setup_screen::purge_log() {
    if (!prompts().yes_no(this, QStringLiteral(" اطلاعات ثبت مربوط به کليه فرمهاي سيستم خريد حذف ميگردند \r\r لطفا قبل "
                                               "از تاييد فايل پشتيبان تهيه نماييد\r\r ادامه .... ")))
        return;
    // Handlers are tried in order, so the refusal must stand before the catch-all: it is shown as
    // a plain message, other failures as errors. Both return, so the closing notice appears only
    // after a finished purge.
    try {
        purge_purchase_action_log(master_context::from(s_), s_);
    } catch (const master_refusal& r) {
        prompts().message(this, r.message());
        return;
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("SSCommand7"));
        return;
    }
    prompts().notice(this, QStringLiteral(" حذف انجام شد "));
}

}  // namespace masterdata::base_data
